/*
 * Starts a text editor and hands out the program-wide services. Each accessor looks at its slot on
 * every call, so an install call affects later calls but not references already taken. The slots
 * only borrow what is installed, so a double must outlive its installation.
 */
#include "platform/system/Services.h"
#include "platform/system/ServiceSlot.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform::system {

namespace {

ServiceSlot<Programs> g_programs;
ServiceSlot<Session> g_session;
ServiceSlot<Host> g_host;
ServiceSlot<Files> g_files;
ServiceSlot<Instance> g_instance;

} // namespace

bool Programs::startEditor(const QString& file)
{
    // Without a file the editor opens on a new, empty text.
    const QStringList arguments = file.isEmpty() ? QStringList() : QStringList{file};
    const QString visual = qEnvironmentVariable("VISUAL");
    // A set VISUAL decides alone: if it fails to start, no editor below is tried.
    if (!visual.isEmpty())
        return start(visual, arguments);
    for (const char* editor : {"gnome-text-editor", "gedit", "kate", "mousepad", "xed", "pluma", "xdg-open"}) {
        // xdg-open needs a file to open.
        if (file.isEmpty() && QLatin1String(editor) == QLatin1String("xdg-open"))
            continue;
        // The first editor found in PATH wins: with only kate and xdg-open present, kate starts.
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!path.isEmpty())
            return start(path, arguments);
    }
    return false;
}

bool Programs::start(const QString& program, const QStringList& arguments)
{
    // No shell is involved, so a file name with spaces stays one argument.
    return QProcess::startDetached(program, arguments);
}

Programs& programs()
{
    return g_programs.get();
}
void installPrograms(Programs* service)
{
    g_programs.installed = service;
}

Session& session()
{
    return g_session.get();
}
void installSession(Session* service)
{
    g_session.installed = service;
}

Host& host()
{
    return g_host.get();
}
void installHost(Host* service)
{
    g_host.installed = service;
}

Files& files()
{
    return g_files.get();
}
void installFiles(Files* service)
{
    g_files.installed = service;
}

Instance& instance()
{
    return g_instance.get();
}
void installInstance(Instance* service)
{
    g_instance.installed = service;
}

} // namespace platform::system
