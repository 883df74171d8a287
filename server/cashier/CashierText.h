#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

namespace marlbeck {

// The texts of the cashier and its payment dialog and the amounts read back from them. Money is shown in the
// locale's currency format and read back with the locale's rules; an amount "as shown" has the decimals that
// format shows.

// The unit count of a unit-box text: the number at its start (blanks ignored, "." the decimal point whatever the
// locale, a sign and an exponent read; 0 when the text starts with no number), rounded to the nearest whole number
// with halves to the even one. Overflow (error 6) outside the 32-bit range.
qint32 UnitCount(const QString& UnitText);

// An amount in the locale's currency format, and that amount read back: what the operator sees.
QString CurrencyText(platform::Currency amount);
platform::Currency RoundedAsShown(platform::Currency amount);

// The amount of a text in the locale's currency or number format (" - $5.00" and "($5.00)" are negative);
// type mismatch (error 13) when it is none.
platform::Currency AmountOfText(const QString& text);
// The same, or nothing for a text that is no amount of money (letters, an amount beyond the currency's range).
std::optional<platform::Currency> TypedAmount(const QString& text);

// What the operator is told when Recovery.log refuses a bill change or the mark of a settlement: nothing changed,
// nothing was booked.
QString RecoveryRefusedText();

// What the operator is told when a change to a workstation's session is refused while a window serves it: the
// change refused ("The session could not be moved"), the window and the workstation's caption.
QString HeldOpenText(const QString& refused, const QString& window, const QString& caption);
// What the operator is told when another program holds the database: that, and what was left undone.
QString DatabaseBusyText(const QString& undone);
QString NothingAddedText();

// The elapsed time of a usage line: the hours with at least two digits, ":", the minutes with two.
QString ElapsedText(qint32 hours, qint32 minutes);

} // namespace marlbeck
