/*
 * Makes a fresh data folder out of the default files compiled into the program as Qt resources.
 * BuildDefaultData first checks for existing files and loads the settings and policy texts, then
 * builds the database, and writes the two profile files and the reports last. The database is
 * filled in a file beside its final place and takes the real name only when complete; the other
 * files go through QSaveFile to the same end. Failures are raised as platform::Error, and files
 * finished before one stay in the folder.
 */
#include "server/foundation/DefaultData.h"
#include "server/foundation/PasswordHash.h"

#include "platform/data/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace;
// that is why this helper stands above marlbeck.
static void initDefaultDataResources()
{
    Q_INIT_RESOURCE(defaultdata);
}

namespace marlbeck {

using namespace platform;

namespace {

// The database password of Corda.mdb, as every opener's connection string carries it.
const QString kDatabasePassword = QStringLiteral("358146");

QByteArray resource(const QString& name)
{
    initDefaultDataResources();
    QFile f(QStringLiteral(":/defaultdata/") + name);
    if (!f.open(QIODevice::ReadOnly))
        Error::raise(ErrNo::FileNotFound, QStringLiteral("DefaultData"),
                     QStringLiteral("The default file %1 is missing from the program.").arg(name));
    return f.readAll();
}

void refuseExisting(const QString& path, bool overwrite)
{
    if (!overwrite && QFileInfo::exists(path))
        Error::raise(ErrNo::FileAlreadyExists, QStringLiteral("DefaultData"),
                     QStringLiteral("%1 exists already; it is kept.").arg(path));
}

// A settings file as the profile rules write it: CR LF line ends.
void writeProfile(const QString& path, const QByteArray& text)
{
    // Line ends are first brought down to LF, so that a text already holding CR LF does not end up
    // with CR CR LF.
    QByteArray body = text;
    body.replace("\r\n", "\n");
    body.replace("\n", "\r\n");
    QSaveFile out(path);
    // QSaveFile replaces the target only in commit(), so a failed open or a short write leaves an
    // earlier file at this path as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit())
        Error::raise(ErrNo::PermissionDenied, QStringLiteral("DefaultData"),
                     QStringLiteral("Could not write %1.").arg(path));
}

// The five report definitions; a folder's own are kept unless the whole folder is made afresh.
void writeReports(const QString& folder, bool overwrite)
{
    for (const char* name :
         {"Today Report.rpt", "Daily Report.rpt", "Weekly Report.rpt", "Monthly Report.rpt", "Yearly Report.rpt"}) {
        const QString path = folder + QString::fromLatin1(name);
        // An existing report is passed over one by one, where the database, settings and policy
        // files stop the whole build.
        if (!overwrite && QFileInfo::exists(path))
            continue;
        const QByteArray text = resource(QString::fromLatin1(name));
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
            Error::raise(ErrNo::PermissionDenied, QStringLiteral("DefaultData"),
                         QStringLiteral("Could not write %1.").arg(path));
    }
}

void buildDatabase(const QString& path)
{
    // The temporary file lies in the same folder as the target, so the final step is a plain
    // rename. A leftover of an interrupted build is removed first.
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    Connection::CreateDatabase(temporary, kDatabasePassword);
    try {
        auto cn = std::make_shared<Connection>();
        cn->Open(QStringLiteral("Jet OLEDB:Database Password='%1';Data Source=%2").arg(kDatabasePassword, temporary));
        cn->BeginTrans();
        cn->Execute(DefaultSchema());
        cn->Execute(
            QStringLiteral("INSERT INTO [(Security Level)] (LevelID, Level, Description, SecurityString) "
                           "VALUES (1, ?, ?, ?)"),
            {QString::fromLatin1(DefaultLevelName), QStringLiteral("Every right of the system"), QString(70, u'1')});
        // LevelID 1 refers to the level row inserted just before, and the operator gets the same
        // string of 70 ones. The password is stored hashed, the form PasswordMatches verifies.
        cn->Execute(QStringLiteral("INSERT INTO [SETTING Password] (ID, FullName, UserName, Password, LevelID, "
                                   "SecurityString) VALUES (1, ?, ?, ?, 1, ?)"),
                    {QStringLiteral("Administrator"), QString::fromLatin1(DefaultOperatorUserName),
                     HashPassword(QString::fromLatin1(DefaultOperatorPassword)), QString(70, u'1')});
        cn->Execute(QStringLiteral("INSERT INTO [SETTING Info] (Company1, Company2, Phone1, Phone2, Fax, Email, "
                                   "HomePage, Address, Logo) VALUES ('', '', '', '', '', '', '', '', '')"));
        cn->CommitTrans();
        cn->Close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // QFile::rename does not overwrite an existing file, so the old database has to go first; by
    // now the new one is committed and closed.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        Error::raise(ErrNo::PermissionDenied, QStringLiteral("DefaultData"),
                     QStringLiteral("Could not write %1.").arg(path));
    }
}

} // namespace

QString DefaultSchema()
{
    return QString::fromUtf8(resource(QStringLiteral("schema.sql")));
}

void BuildDefaultData(const QString& dataFolder, bool overwrite)
{
    QString folder = dataFolder;
    // The file names are appended directly, so "data" has to become "data/" or the database would
    // be named "dataCorda.mdb".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    if (!QDir().mkpath(folder))
        Error::raise(ErrNo::PathNotFound, QStringLiteral("DefaultData"),
                     QStringLiteral("Could not make %1.").arg(folder));
    const QString database = folder + QStringLiteral("Corda.mdb");
    const QString settings = folder + QStringLiteral("Corda.ini");
    const QString policy = folder + QStringLiteral("Default.chr");
    // All three checks come before the first write: a folder holding only Corda.ini is refused
    // without a database being built in it.
    refuseExisting(database, overwrite);
    refuseExisting(settings, overwrite);
    refuseExisting(policy, overwrite);
    // Both texts are loaded before buildDatabase, so a missing resource is raised while an
    // existing database is still in place.
    const QByteArray settingsText = resource(QStringLiteral("Corda.ini"));
    const QByteArray policyText = resource(QStringLiteral("Default.chr"));
    buildDatabase(database);
    writeProfile(settings, settingsText);
    writeProfile(policy, policyText);
    writeReports(folder, overwrite);
}

} // namespace marlbeck
