#pragma once

#include "platform/runtime/Clock.h"

#include <algorithm>

namespace testing_support {

// The system's clock, telling how deep the handlers' DoEvents ran inside one another. Installs itself while alive.
class NestingClock : public platform::Clock {
public:
    NestingClock() { platform::Clock::install(this); }
    ~NestingClock() override { platform::Clock::install(nullptr); }
    NestingClock(const NestingClock&) = delete;
    NestingClock& operator=(const NestingClock&) = delete;

    // The most DoEvents that ran inside one another so far.
    int deepest() const { return m_deepest; }

protected:
    void processPendingEvents() override
    {
        m_deepest = std::max(m_deepest, ++m_depth);
        platform::Clock::processPendingEvents();
        --m_depth;
    }

private:
    int m_depth = 0;
    int m_deepest = 0;
};

} // namespace testing_support
