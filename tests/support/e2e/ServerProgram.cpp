/*
 * Prepares the installed server for a test and works its log-in window. The constructor builds
 * default data where the installation is valid, and the data methods reach the database, options
 * and recovery log under that same dataPath(). The log-in steps are static and touch only the
 * XSession they are given, so they hold nothing between calls.
 */
#include "tests/support/e2e/ServerProgram.h"

#include "platform/data/Connection.h"
#include "platform/ini/Profile.h"
#include "server/foundation/DefaultData.h"
#include "tests/support/e2e/OwnNetwork.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>

namespace e2e {

ServerProgram::ServerProgram()
    : InstalledProgram(QStringLiteral("server/Marlbeck"), QProcess::ForwardedChannels),
      m_turn(QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(Port)))
{
    if (m_valid)
        marlbeck::BuildDefaultData(dataPath());
}

bool ServerProgram::takeTurn()
{
    // With a network of its own the lock is never touched; otherwise tryLock waits up to 90 000
    // ms.
    return hasOwnNetwork() || m_turn.tryLock(90 * 1000);
}

bool ServerProgram::portIsFree()
{
    QTcpServer probe;
    // The probe stops listening when it goes out of scope, which leaves the port to the server
    // afterwards.
    return probe.listen(QHostAddress::Any, quint16(Port));
}

QString ServerProgram::databaseConnection() const
{
    return QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + dataPath() + "/Corda.mdb";
}

void ServerProgram::addWorkstation(int id, const QString& machineName, const QString& machineIP, bool damaged) const
{
    platform::Connection db;
    db.Open(databaseConnection());
    // Values bind to the question marks by position, so their order must follow the columns; the
    // policy is a literal and takes none. The ID is narrowed to 16 bits, so it must not exceed
    // 32767.
    db.Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy],"
               "[MarkAsDamaged]) VALUES (?,?,?,?,'Default',?)",
               {qint16(id), QStringLiteral("PC%1").arg(id), machineName, machineIP, damaged});
    db.Close();
}

bool ServerProgram::setOption(const QString& section, const QString& key, const QString& value) const
{
    return bool(platform::Profile::writeString(dataPath() + "/Corda.ini", section, key, value));
}

bool ServerProgram::writeRecovery(const QByteArray& text) const
{
    QFile file(dataPath() + "/Recovery.log");
    // WriteOnly truncates, so the text replaces the whole log; a partial write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString ServerProgram::recovery(const QString& section, const QString& key, const QString& fallback) const
{
    return platform::Profile::getString(dataPath() + "/Recovery.log", section, key, fallback, 0);
}

QString ServerProgram::walkInStart(int pc) const
{
    QFile file(dataPath() + "/Recovery.log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // For pc 2, a line "2=|3|start|" gives "start". The leading line break keeps "12=" from
    // matching, and means the entry needs a line above it.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\n%1=\\|3\\|([^|]*)\\|").arg(pc))
                                          .match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<XSession::Window> ServerProgram::waitForLogInWindow(XSession& x)
{
    return x.waitForDrawn(QStringLiteral("LOG IN"), QPoint(300, 5), QColor(20, 60, 112));
}

bool ServerProgram::typeDefaultOperator(XSession& x, const XSession::Window& logIn)
{
    if (!x.waitForFocus(logIn.id, Wait))
        return false;
    x.click(logIn.id, QPoint(150, 116));
    x.type(logIn.id, QString::fromLatin1(marlbeck::DefaultOperatorUserName));
    x.click(logIn.id, QPoint(150, 146));
    x.type(logIn.id, QString::fromLatin1(marlbeck::DefaultOperatorPassword));
    return true;
}

void ServerProgram::enter(XSession& x, const XSession::Window& logIn)
{
    x.click(logIn.id, QPoint(170, 182));
}

bool ServerProgram::logIn(XSession& x)
{
    const std::optional<XSession::Window> window = waitForLogInWindow(x);
    // Enter is pressed only after both boxes were typed into.
    if (!window || !typeDefaultOperator(x, *window))
        return false;
    enter(x, *window);
    return true;
}

} // namespace e2e
