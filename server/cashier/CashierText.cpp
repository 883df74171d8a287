/*
 * Turns amounts, counts and times into the texts the cashier shows, and typed or shown texts back
 * into numbers. Amounts go out through CurrencyText and come back through AmountOfText, on which
 * both the rounding and the forgiving reader are built.
 */
#include "server/cashier/CashierText.h"

#include "server/foundation/DatabaseHeld.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"

namespace marlbeck {

using platform::Currency;

qint32 UnitCount(const QString& UnitText)
{
    // "2.5" gives 2, "3.5" gives 4 and "12 pcs" gives 12.
    return platform::Variant(platform::val(UnitText)).toLong();
}

QString CurrencyText(Currency amount)
{
    return platform::Regional::current().currencyText(amount);
}

Currency RoundedAsShown(Currency amount)
{
    // The trip through the text does the rounding: where the format shows two decimals, 2.3456
    // becomes 2.35.
    return AmountOfText(CurrencyText(amount));
}

Currency AmountOfText(const QString& text)
{
    return platform::Variant(text).toCurrency();
}

std::optional<Currency> TypedAmount(const QString& text)
{
    try {
        return AmountOfText(text);
    } catch (const platform::Error&) {
        // Only platform errors become "no amount"; other exceptions pass through.
        return std::nullopt;
    }
}

QString ElapsedText(qint32 hours, qint32 minutes)
{
    // The widths are minimums: 5 and 7 give "05:07", 123 and 7 give "123:07". Minutes above 59 are
    // not carried into the hours.
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QChar('0')).arg(minutes, 2, 10, QChar('0'));
}

QString HeldOpenText(const QString& refused, const QString& window, const QString& caption)
{
    // One arg call fills all three places at once, so a "%1" inside a caption stays as it is.
    return QStringLiteral("%1 while the %2 of %3 is open. Close it first; nothing has changed.")
        .arg(refused, window, caption);
}

QString DatabaseBusyText(const QString& undone)
{
    return DatabaseHeldText(undone);
}

QString NothingAddedText()
{
    return QStringLiteral("Nothing has been added to the bill; please try again.");
}

QString RecoveryRefusedText()
{
    return QStringLiteral("Can not update recovery file ! \r\nNothing has been changed.");
}

} // namespace marlbeck
