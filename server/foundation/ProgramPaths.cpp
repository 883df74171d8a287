/*
 * Holds the paths the server works with in one program-wide object, which the setters reach
 * through paths() and the getters through read(). The error log path is the exception: it is kept
 * in the common code, and its two functions only pass it on.
 */
#include "server/foundation/ProgramPaths.h"

#include "common/clsError.h"
#include "platform/runtime/ProgramWide.h"

namespace marlbeck {

namespace {
struct Paths {
    QString data, database, settings, policy, recovery;
};
constinit platform::ProgramObject<Paths> paths{"ProgramPaths"};

// A path is read without creating anything: unset, it is empty.
QString read(QString Paths::*path)
{
    const Paths* p = paths.peek();
    return p ? p->*path : QString();
}
} // namespace

QString DataPath()
{
    return read(&Paths::data);
}
QString DatabasePath()
{
    return read(&Paths::database);
}
QString SettingsFilePath()
{
    return read(&Paths::settings);
}
QString PolicyFilePath()
{
    return read(&Paths::policy);
}
QString RecoveryFilePath()
{
    return read(&Paths::recovery);
}
QString ErrorLogPath()
{
    return common::ErrorLogPathValue();
}

void setDataPath(const QString& path)
{
    paths().data = path;
}
void setDatabasePath(const QString& path)
{
    paths().database = path;
}
void setSettingsFilePath(const QString& path)
{
    paths().settings = path;
}
void setPolicyFilePath(const QString& path)
{
    paths().policy = path;
}
void setRecoveryFilePath(const QString& path)
{
    paths().recovery = path;
}
void setErrorLogPath(const QString& path)
{
    common::setErrorLogPathValue(path);
}

// Once the object is released the getters give empty texts again, until a setter is called. The
// error log path lies outside that object and so has to be emptied separately.
void ClearProgramPaths()
{
    paths.release();
    common::setErrorLogPathValue(QString());
}

} // namespace marlbeck
