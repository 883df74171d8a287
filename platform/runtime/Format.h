#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

namespace platform {

// The runtime's Format: named formats ("Short Date", "General Date", "Long Time", "Short Time",
// "Currency", "Fixed", "Standard", "General Number", "Percent") and patterns of dates
// (d m y h n s, AM/PM, "/" and ":" as the profile's separators) and of numbers (0 # , . %).
QString format(const Variant& value, const QString& pattern = QString());

// Val: the leading number of a text in the C form ("12abc" -> 12, "" -> 0); blanks are skipped.
double val(const QString& text);
// IsNumeric and IsDate with the profile's rules.
bool isNumeric(const Variant& v);
bool isDate(const Variant& v);

// Rounds a decimal text half away from zero to `places` decimals (the way Format rounds).
QString roundedDecimal(double value, int places);

} // namespace platform
