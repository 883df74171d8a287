/*
 * Answers where the program lives and what it is called, a value set by the caller winning over
 * what Qt reports. The overrides and the window-name source are function-local statics made on
 * first use, and their setters need no QCoreApplication. Folders set and paths joined go through
 * nativePath first, so either separator may be passed in.
 */
#include "platform/runtime/App.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

namespace {
QString& pathOverride()
{
    static QString p;
    return p;
}
QString& exeOverride()
{
    static QString n;
    return n;
}
std::function<QString()>& activeWindowSource()
{
    static std::function<QString()> source;
    return source;
}
} // namespace

QString App::activeWindowName()
{
    return activeWindowSource() ? activeWindowSource()() : QString();
}

void App::setActiveWindowNameSource(std::function<QString()> source)
{
    activeWindowSource() = std::move(source);
}

QString App::path()
{
    if (!pathOverride().isEmpty())
        return pathOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QStringLiteral(".");
}

void App::setPath(const QString& folder)
{
    QString f = nativePath(folder);
    // The size test keeps a bare "/" whole; chopped to empty, it would count as no override.
    while (f.size() > 1 && f.endsWith('/'))
        f.chop(1);
    pathOverride() = f;
}

QString App::exeName()
{
    if (!exeOverride().isEmpty())
        return exeOverride();
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QString();
}

void App::setExeName(const QString& name)
{
    exeOverride() = name;
}

QString App::file(const QString& windowsRelative)
{
    QString rel = nativePath(windowsRelative);
    if (!rel.startsWith('/'))
        rel.prepend('/');
    return path() + rel;
}

QString nativePath(const QString& windowsPath)
{
    QString p = windowsPath;
    p.replace('\\', '/');
    // One pass only halves a run, "////" becoming "//", so it repeats until no pair is left.
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

} // namespace platform
