/*
 * Gives the time, sleeps and runs pending events through one replaceable clock. Callers reach it
 * by current(), which falls back to a built-in one. doEvents holds the nesting mark around the
 * virtual processPendingEvents, so a replacement's events are marked too.
 */
#include "platform/runtime/Clock.h"

#include "platform/runtime/EventNesting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

namespace platform {

namespace {
Clock* g_installedClock = nullptr;
} // namespace

Date Clock::now() const
{
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second())); // the runtime keeps whole seconds
    return Date::fromDateTime(t);
}

double Clock::timer() const
{
    // Restarts from 0 at midnight, so a difference taken across it is negative.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void Clock::sleep(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(ulong(milliseconds));
}

void Clock::doEvents()
{
    const EventNesting::Scope nested;
    processPendingEvents();
}

void Clock::processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

Clock& Clock::current()
{
    static Clock system;
    return g_installedClock ? *g_installedClock : system;
}

void Clock::install(Clock* clock)
{
    g_installedClock = clock;
}

} // namespace platform
