#include "platform/ui/Timer.h"

#include "platform/runtime/Error.h"

namespace platform {

Timer::Timer(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_interval = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void Timer::restart()
{
    // Setting either property starts the count afresh, as on the original platform.
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

} // namespace platform
