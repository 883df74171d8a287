// The rate policy editor's saves: each writes its keys through one pending change of the policy file, so a save
// is stored whole or not at all.
#include "server/foundation/clsPolicy.h"

namespace marlbeck {

// The setters in `writes` run between BeginChanges and CommitChanges, and the caller gets the
// result of the commit. A throw from a setter cancels the pending change and then goes on to the
// caller, so an exception never comes back as a plain false.
bool clsPolicy::saveTogether(const std::function<void()>& writes)
{
    BeginChanges();
    try {
        writes();
    } catch (...) {
        CancelChanges();
        throw;
    }
    return CommitChanges();
}

bool clsPolicy::SaveNormalRates(const RatePair& rates)
{
    // Capturing by reference holds because saveTogether runs the lambda before it returns, while
    // the arguments still live.
    return saveTogether([&] {
        setChargeRate(0, scNormalRate, mbMember, rates.member);
        setChargeRate(0, scNormalRate, mbNonMember, rates.nonMember);
    });
}

bool clsPolicy::SaveRounding(platform::Currency minimum, const platform::Variant& roundUp)
{
    return saveTogether([&] {
        setMinimumCharge(minimum);
        setRoundUp(roundUp);
    });
}

bool clsPolicy::SaveDailyChoice(bool use, qint32 type)
{
    return saveTogether([&] {
        setUseDailyScheme(use);
        setDailySchemeType(type);
    });
}

bool clsPolicy::SaveDiscount(bool use, double percent)
{
    return saveTogether([&] {
        setUseTotalDiscount(use);
        setTotalDiscountPercent(percent);
    });
}

bool clsPolicy::SaveDailyByHour(bool use, const QList<RatePair>& hours, const std::optional<RatePair>& following)
{
    return saveTogether([&] {
        setUseDailyScheme(use);
        // Rows count from 1 and the list from 0: three hours write rows 1 to 3 from hours[0] to
        // hours[2]. Rows past the end of the list are not written.
        for (int r = 1; r <= hours.size(); ++r) {
            setChargeRate(r, scDailyByHour, mbMember, hours[r - 1].member);
            setChargeRate(r, scDailyByHour, mbNonMember, hours[r - 1].nonMember);
        }
        // Row 0 holds the rate for the following hours; without one, this save does not write that
        // row.
        if (following) {
            setChargeRate(0, scDailyByHour, mbMember, following->member);
            setChargeRate(0, scDailyByHour, mbNonMember, following->nonMember);
        }
    });
}

bool clsPolicy::SaveDailyByPeriod(bool use, const QList<PeriodRates>& periods)
{
    return saveTogether([&] {
        setUseDailyScheme(use);
        // Each period brings its own row number, so its place in the list does not matter.
        for (const PeriodRates& p : periods) {
            setPeriodStart(p.row, p.start);
            setPeriodEnd(p.row, p.end);
            setChargeRate(p.row, scDailyByPeriod, mbMember, p.rates.member);
            setChargeRate(p.row, scDailyByPeriod, mbNonMember, p.rates.nonMember);
        }
    });
}

bool clsPolicy::SaveWeekly(bool use, const QList<RatePair>& days)
{
    return saveTogether([&] {
        setUseWeeklyScheme(use);
        // Day d takes days[d - 1]; an empty list writes only the switch.
        for (int d = 1; d <= days.size(); ++d) {
            setChargeRate(d, scWeekly, mbMember, days[d - 1].member);
            setChargeRate(d, scWeekly, mbNonMember, days[d - 1].nonMember);
        }
    });
}

} // namespace marlbeck
