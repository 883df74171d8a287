/*
 * Tracks the usage line that a settlement adds to a bill and works out the amounts to pay. Two
 * counters are kept apart: m_usageLine is the line's position on the record's bill, m_shown the
 * number of rows in the grid. The usage charge must be set before the amounts are asked for.
 */
#include "server/cashier/clsSettlement.h"

#include "server/cashier/CashierText.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsPC.h"

#include "platform/runtime/Variant.h"

namespace marlbeck {

using platform::Currency;

QString clsSettlement::UsageCode()
{
    return QStringLiteral("0000");
}

QString clsSettlement::UsageDescription()
{
    return QStringLiteral("COMPUTER USAGE");
}

bool clsSettlement::IsUsageLine(const clsBilling& line)
{
    return line.Code() == UsageCode();
}

void clsSettlement::RowsChanged(int Last, qint32 Lines)
{
    m_shown = clsBill::LinesShown(m_shown, Last, Lines);
}

std::optional<Currency> clsSettlement::UsageUnitPrice(clsPolicy& Policy, qint32 Membership)
{
    if (Policy.UseDailyScheme() || Policy.UseWeeklyScheme())
        return std::nullopt;
    // A rate not stored counts as 0.
    const platform::Variant stored = Policy.ChargeRate(1, 1, Membership);
    const Currency rate = platform::displayText(stored).isEmpty() ? Currency() : stored.toCurrency();
    // With the total discount the unit price shown is the discount's part of the rate; it is never booked.
    return RoundedAsShown(Policy.UseTotalDiscount() ? rate * (Policy.TotalDiscountPercent() / 100.0) : rate);
}

qint16 clsSettlement::AddUsageLine(clsPC& Record, Currency CostPrice, Currency UnitPrice, qint32 Unit)
{
    Record.NewBilling(UsageCode(), UsageDescription(), CostPrice, UnitPrice, Unit);
    // Read after NewBilling, so the count is the new line's position. A second call would forget
    // the first line, so callers check that UsageLineIndex is 0.
    m_usageLine = qint16(Record.BillingCount());
    m_shown = qint16(m_shown + 1);
    return m_shown;
}

void clsSettlement::RemoveUsageLine(clsPC& Record)
{
    if (m_usageLine == 0)
        return;
    // The bill may have changed since, so the position must still exist and hold the usage code;
    // otherwise a sold item could be removed. The count is tested before the line is fetched.
    if (m_usageLine <= Record.BillingCount() && IsUsageLine(*Record.PurchasedItem(m_usageLine)))
        Record.RemoveBilling(m_usageLine);
    m_usageLine = 0;
}

clsSettlement::PaymentAmounts clsSettlement::Amounts(const clsPC& Record) const
{
    return {Record.TotalPurchased(), m_usage, Record.PrepaidedCredit()};
}

Currency clsSettlement::AmountDue(const PaymentAmounts& Amounts)
{
    // Each amount is rounded before the sum, so the result agrees with the figures on display. It
    // is negative when the credit exceeds the charges: 5.00 + 0.00 - 8.00 gives -3.00.
    return RoundedAsShown(Amounts.billing) + RoundedAsShown(Amounts.usage) - RoundedAsShown(Amounts.prepaid);
}

Currency clsSettlement::SubTotal(const clsPC& Record) const
{
    // Here the sum is rounded once: with two decimals shown, 1.004 + 1.004 gives 2.01, where
    // AmountDue reckons 1.00 + 1.00.
    return RoundedAsShown(Record.TotalPurchased() + m_usage);
}

} // namespace marlbeck
