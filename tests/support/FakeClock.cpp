/*
 * Keeps time as one stored moment, so a sleep returns at once after moving it forward.
 */
#include "tests/support/FakeClock.h"

#include <cmath>
#include <utility>

namespace testing_support {

FakeClock::FakeClock(platform::Date start) : m_now(start)
{
    platform::Clock::install(this);
}

FakeClock::~FakeClock()
{
    platform::Clock::install(nullptr);
}

double FakeClock::timer() const
{
    // The fraction of the day gives the seconds since midnight: 10:05:00 yields 36300.
    const double frac = m_now.serial() - std::floor(m_now.serial());
    return frac * 86400.0;
}

void FakeClock::sleep(int milliseconds)
{
    ++m_sleeps;
    m_slept << milliseconds;
    advanceSeconds(milliseconds / 1000.0);
}

void FakeClock::processPendingEvents()
{
    // Emptied before it is called, so a gap that itself runs DoEvents does not start again.
    if (std::function<void()> gap = std::exchange(m_gap, {}))
        gap();
    platform::Clock::processPendingEvents();
}

} // namespace testing_support
