/*
 * Fills a temporary program folder with default data, points the server's paths at it until
 * destruction, and runs SQL on its database, with a new connection for each call.
 */
#include "tests/support/server/DataFolder.h"

#include "platform/data/Recordset.h"
#include "server/foundation/DefaultData.h"
#include "server/foundation/ProgramPaths.h"

namespace testing_support {

DataFolder::DataFolder()
{
    // The base class is built before this body runs, so dataPath() already names the folder.
    marlbeck::BuildDefaultData(dataPath());
    marlbeck::setDataPath(dataPath());
    marlbeck::setDatabasePath(databasePath());
    marlbeck::setSettingsFilePath(dataPath() + "Corda.ini");
    marlbeck::setPolicyFilePath(dataPath() + "Default.chr");
    marlbeck::setRecoveryFilePath(dataPath() + "Recovery.log");
    marlbeck::setErrorLogPath(dataPath() + "Error.log");
}

DataFolder::~DataFolder()
{
    // The paths are set through free functions, not kept in this object, so two folders alive at
    // once would overwrite each other's.
    marlbeck::ClearProgramPaths();
}

platform::ConnectionPtr DataFolder::open() const
{
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + databasePath());
    return cn;
}

void DataFolder::exec(const QString& sql, const QList<platform::Variant>& parameters) const
{
    open()->Execute(sql, parameters);
}

platform::Variant DataFolder::scalar(const QString& sql, const QList<platform::Variant>& parameters) const
{
    platform::Recordset rs;
    rs.Open(sql, open(), platform::adOpenStatic, platform::adLockReadOnly, parameters);
    return rs.isEOF() ? platform::Variant() : rs.Fields(0).Value();
}

} // namespace testing_support
