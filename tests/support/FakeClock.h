#pragma once

#include "platform/runtime/Clock.h"

#include <QList>

#include <functional>

namespace testing_support {

// A clock that stands still until the test moves it; sleeping moves it. Installs itself while alive.
class FakeClock : public platform::Clock {
public:
    explicit FakeClock(platform::Date start = platform::Date::fromDate(2026, 12, 12, 10, 0, 0));
    ~FakeClock() override;

    platform::Date now() const override { return m_now; }
    double timer() const override;
    void sleep(int milliseconds) override;

    void set(platform::Date when) { m_now = when; }
    void advanceSeconds(double seconds) { m_now = m_now.addSeconds(seconds); }
    void advanceMinutes(double minutes) { m_now = m_now.addMinutes(minutes); }

    // Runs `gap` inside the next DoEvents, before the events pending then: what a handler lets run between two of
    // its steps, made to happen there.
    void duringNextDoEvents(std::function<void()> gap) { m_gap = std::move(gap); }

    int sleeps() const { return m_sleeps; }
    // The length of every sleep, in milliseconds, in order.
    const QList<int>& slept() const { return m_slept; }

protected:
    void processPendingEvents() override;

private:
    std::function<void()> m_gap;
    platform::Date m_now;
    int m_sleeps = 0;
    QList<int> m_slept;
};

} // namespace testing_support
