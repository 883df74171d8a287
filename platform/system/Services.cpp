#include "platform/system/Services.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform::system {

namespace {
Programs* g_programs = nullptr;
} // namespace

bool Programs::startEditor(const QString& file)
{
    const QString visual = qEnvironmentVariable("VISUAL");
    if (!visual.isEmpty())
        return start(visual, {file});
    for (const char* editor : {"gnome-text-editor", "gedit", "kate", "mousepad", "xed", "pluma", "xdg-open"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!path.isEmpty())
            return start(path, {file});
    }
    return false;
}

bool Programs::start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

Programs& programs()
{
    static Programs real;
    return g_programs ? *g_programs : real;
}

void installPrograms(Programs* service) { g_programs = service; }

} // namespace platform::system
