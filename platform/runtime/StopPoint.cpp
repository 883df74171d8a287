#include "platform/runtime/StopPoint.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

#include <unistd.h>

namespace platform {

namespace {
bool named(const QByteArray& step, const char* variable = "CAFE_STOP_AT")
{
    // Read at each step, so that a test may set it for one part of a run only.
    const QByteArray wanted = qgetenv(variable);
    return !wanted.isEmpty() && wanted == step;
}
} // namespace

void StopPoint(const char* step)
{
    if (named(QByteArray(step)))
        ::_exit(StoppedExitCode);
}

void StopPoint(const char* step, int n)
{
    if (named(QByteArray(step) + '.' + QByteArray::number(n)))
        ::_exit(StoppedExitCode);
}

void WaitPoint(const char* step)
{
    static bool waited = false;
    if (waited || !named(QByteArray(step), "CAFE_WAIT_AT"))
        return;
    waited = true;
    const QString hold = qEnvironmentVariable("CAFE_WAIT_WHILE");
    if (hold.isEmpty()) {
        QThread::msleep(5000);
        return;
    }
    // Told, for the test to know that the handler waits now.
    QFile(hold + QStringLiteral(".waiting")).open(QIODevice::WriteOnly);
    while (QFileInfo::exists(hold))
        QThread::msleep(50);
}

} // namespace platform
