#pragma once

#include "platform/data/Recordset.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const;
    sqlite3_stmt* get() const { return m_st; }
    // One step: SQLITE_ROW or SQLITE_DONE; raises the engine's failure for anything else.
    int step();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int m_rc;
};

// Runs statements without rows; raises the engine's failure.
void execute(sqlite3* db, const char* sql);

// Binds a parameter value in the form the engine stores for a column of the type.
void bindForType(sqlite3_stmt* st, int index, const Variant& v, DataTypeEnum type);

// A name as the engine reads it: [name].
inline QString bracket(const QString& name)
{
    return u'[' + name + u']';
}

// Raises a recordset's error, with the standard description when none is given.
[[noreturn]] void raiseRecordsetError(long number, const QString& description = QString());
// Raises the error of an operation on a closed recordset or connection.
[[noreturn]] void raiseClosed();

} // namespace platform
