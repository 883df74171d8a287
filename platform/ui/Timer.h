#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// The timer control: ticks every Interval milliseconds while Enabled and the interval is above 0. Tests do not
// wait for it: they call Tick (or the window's handler) directly.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, const QString& name = QString());

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds); // 0 to 65535; 0 stops the ticks
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether it would tick now.
    bool isRunning() const { return m_timer.isActive(); }
    // One tick now, as the running timer would give.
    void Tick() { Q_EMIT timer(); }

Q_SIGNALS:
    void timer();

private:
    void restart();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
};

} // namespace platform
