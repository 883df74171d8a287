#include "server/foundation/ProgramPaths.h"

#include "common/clsError.h"

namespace marlbeck {

namespace {
struct Paths {
    QString data, database, settings, policy, recovery;
};
Paths& paths()
{
    static Paths p;
    return p;
}
} // namespace

QString& DataPath()
{
    return paths().data;
}
QString& DatabasePath()
{
    return paths().database;
}
QString& SettingsFilePath()
{
    return paths().settings;
}
QString& PolicyFilePath()
{
    return paths().policy;
}
QString& RecoveryFilePath()
{
    return paths().recovery;
}
QString& ErrorLogPath()
{
    return common::ErrorLogPathValue();
}

void ClearProgramPaths()
{
    paths() = Paths{};
    ErrorLogPath().clear();
}

} // namespace marlbeck
