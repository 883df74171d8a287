#pragma once

// The texts of the scheme grids' cells: hour labels, amounts the locale's way, and the checks a cell passes before
// the policy store takes it. Shared by the advanced panel's files.
#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

namespace marlbeck::scheme_cells {

// The label of the last row of a by-hour scheme: the rates for the hours after the listed ones.
QString followingHours();
// The ordinal label of a by-hour row: "1st Hour" to "9th Hour"; empty for any other row.
QString hourLabel(int row);
// A cell's text read as an amount the locale's way.
std::optional<platform::Currency> amount(const QString& text);
// An amount written the locale's way; a text that is no amount stays as it is.
QString currencyForm(const QString& text);
// The weekly adjustment that changes nothing: "+" and zero.
QString neutral();
// The message for a value that is no number.
void invalidValue();
// A cell the store would refuse or could not read as an amount: the operator is told, and false comes back.
bool acceptableRate(const QString& text);
// A weekly cell: a sign followed by an amount.
bool acceptableAdjustment(const QString& text);

} // namespace marlbeck::scheme_cells
