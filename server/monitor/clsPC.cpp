/*
 * Keeps a workstation's bill as a list of shared line objects and reckons the session's length and
 * charge from its start time. Setting the active PC fills the list from the recovery file; after
 * that the line methods change memory only, and clsBill writes the matching keys. Times and
 * charges are worked out from the clock at each call, so they grow while the session runs.
 */
#include "server/monitor/clsPC.h"

#include "server/monitor/clsRecovery.h"

#include "server/foundation/basEnhanceFunction.h"
#include "server/foundation/clsPolicy.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <cmath>

namespace marlbeck {

using platform::Currency;
using platform::Variant;

void clsPC::setActivePC(qint16 vData)
{
    clsRecovery recovery;
    setActivePC(vData, recovery);
}

// Replaces the whole list, so lines held only in memory are dropped from it.
void clsPC::setActivePC(qint16 vData, clsRecovery& Recovery)
{
    m_activePC = vData;
    m_billings.clear();
    // Lines 1, 2, 3 ... up to the first without a code; a line after a gap is never loaded.
    for (clsBilling& line : Recovery.Billings(m_activePC))
        m_billings.push_back(std::make_shared<clsBilling>(std::move(line)));
}

qint32 clsPC::TotalTime() const
{
    // The record's own start time: after a removal from the collection, the position named by ActivePC may
    // hold another workstation.
    return qint32(platform::dateDiff(QStringLiteral("n"), m_startTime, platform::Clock::current().now()));
}

// Whole hours only: 135 minutes give 2, and TotalMinute gives the remaining 15.
qint32 clsPC::TotalHour() const
{
    return TotalTime() / 60;
}

qint32 clsPC::TotalMinute() const
{
    return TotalTime() - 60 * TotalHour();
}

// The rate follows the argument, not the record's own membership. At a rate of 3.00, 135 minutes
// are 2 hours and 15 minutes: 6.00 + 0.75 = 6.75, which then goes through RoundOff. A value that
// is neither member nor non-member, such as the 0 of a reset workstation, costs nothing.
Currency clsPC::TotalUsage(MembershipEnum Membership) const
{
    clsPolicy policy;
    const double minutes =
        double(platform::dateDiff(QStringLiteral("n"), m_startTime, platform::Clock::current().now()));
    const double hours = std::trunc(minutes / 60);
    const double rest = minutes - 60 * hours;
    policy.setMembership(Membership);
    if (Membership != mbNonMember && Membership != mbMember)
        return Currency();
    // An empty or missing rate is no rate; any other text must read as an amount.
    const Variant rateText = policy.ChargeRate(1, scNormalRate, Membership);
    const double rate = displayText(rateText).trimmed().isEmpty() ? 0.0 : rateText.toDouble();
    const double charge = rate * hours + rate * (rest / 60);
    return Currency::fromDouble(basEnhanceFunction::RoundOff(Variant(charge), -1));
}

// Without a code the other arguments are ignored, but the blank line still counts; clsBill::MoveTo
// appends such lines and fills them.
std::shared_ptr<clsBilling> clsPC::NewBilling(const QString& Code, const QString& Description, Currency CostPrice,
                                              Currency SellingPrice, qint32 Unit)
{
    auto line = std::make_shared<clsBilling>();
    if (!Code.isEmpty()) {
        line->setCode(Code);
        line->setDescription(Description);
        line->setCostPrice(CostPrice);
        line->setSellingPrice(SellingPrice);
        line->setUnit(Unit);
    }
    m_billings.push_back(line);
    return line;
}

// Hands out the line itself, not a copy: setting a field on it changes the bill.
std::shared_ptr<clsBilling> clsPC::PurchasedItem(qint32 Index) const
{
    if (Index < 1 || Index > BillingCount())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_billings[size_t(Index - 1)];
}

// Later lines move down one number. The total is left to the caller.
void clsPC::RemoveBilling(qint32 Index)
{
    if (Index < 1 || Index > BillingCount())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    m_billings.erase(m_billings.begin() + (Index - 1));
}

} // namespace marlbeck
