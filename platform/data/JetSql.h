#pragma once

#include "platform/data/Recordset.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct sqlite3;

namespace platform::jet {

// The declared type of a column decides how its values are stored and read back.
DataTypeEnum typeFromDeclared(const QString& declaredType);

// Dates are stored as ISO text, to the second.
QString dateToStorage(Date d);
std::optional<Date> dateFromStorage(const QString& text);

// A stored value (the engine's storage class 1 integer, 2 float, 3 text, 5 null) read as the column's kind.
// A text that is not of the kind stays a text.
Variant fromStored(int storage, qint64 i, double d, const QString& text, DataTypeEnum type);

// Converts a value to the kind of a field (what a field then holds); raises DataErr::ErrorsOccurred when the value
// does not convert. Null and empty give null.
Variant coerce(const Variant& value, DataTypeEnum type);

// Looks up the declared type of a column among the tables a query reads ("" when unknown).
using ColumnTypeLookup = std::function<QString(const QStringList& tables, const QString& column)>;

// Translates a query of the system's dialect into the engine's: #m/d/yyyy# date literals and "text" literals become
// ISO and single-quoted texts, a bare Now becomes Now(), and Format(x, f) becomes the registered JetFormat, told the
// declared type of a plain column (so money formats as money); in a condition a date format's text is read back as
// a date, as the dialect compares a date column with a date text. Bracketed names pass unchanged. Raises
// DataErr::CommandError for a date literal that is not a date.
QString translate(const QString& sql, const ColumnTypeLookup& lookup = {});

// The tables a query names after FROM and JOIN.
QStringList tablesOf(const QString& sql);

// Registers Now(), Date(), JetFormat(value, format[, declaredType]), JetCDate(text) and UCase(text) on a
// connection; the clock is the program's Clock, the texts follow the current regional settings.
void registerFunctions(sqlite3* db);

} // namespace platform::jet
