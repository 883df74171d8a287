#include "platform/runtime/StopPoint.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace platform {

namespace {
bool named(const QByteArray& step)
{
    // Read at each step, so that a test may set it for one part of a run only.
    const QByteArray wanted = qgetenv("CAFE_STOP_AT");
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

} // namespace platform
