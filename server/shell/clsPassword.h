#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QString>

#include <memory>

namespace marlbeck {

// The server's operator log-in check and rights query. Creating it opens its own connection and reads the
// operators, the log and the security levels once: a log-in sees the tables as they were then, and the rights
// taken at log-in hold for the whole run.
class clsPassword {
public:
    clsPassword();  // Class_Initialize
    ~clsPassword(); // Class_Terminate

    // Checks a log-in; on success takes the operator's ID and the rights of the operator's security level, and a
    // password still stored as typed is stored hashed from then on.
    // An empty operator table lets anyone in, without rights.
    bool Validate(const QString& sUserName, const QString& sPassword);
    // Whether the database could be opened and the operators read: without it no log-in can be checked.
    bool DatabaseReadable() const;
    // The table whose opening failed at creation ("SETTING Password", "USERLOG" or "(Security Level)"); the tables
    // after it stay closed. Empty when every table opened, or when the database itself could not be opened.
    const QString& UnreadTable() const { return m_unreadTable; }
    // Whether the cause of a failure at creation is in the error log (true when nothing failed).
    bool CauseLogged() const { return m_causeLogged; }
    // Whether the logged-in operator may use a main menu (MainMenu, SubMenu 0) or a sub-menu (0, SubMenu).
    bool Allowed(qint32 MainMenu, qint32 SubMenu);
    qint32 ActiveUserID() const { return m_activeUserID; }
    void setActiveUserID(qint32 vData) { m_activeUserID = vData; }
    // Appends one row to the user log for the logged-in operator.
    void InsertLog(const QString& ActionReason, const QString& ActionResult);

    // The rights string of the logged-in operator's level (empty before a log-in with rights).
    const QString& rights() const { return m_rights; }

private:
    // A password an older version stored as typed becomes its hash in one write of the operator's row; a write
    // that fails leaves the row as it was.
    void rtnHashClearPassword(const QString& sPassword);

    platform::ConnectionPtr m_connection;
    std::shared_ptr<platform::Recordset> m_operators;
    std::shared_ptr<platform::Recordset> m_log;
    std::shared_ptr<platform::Recordset> m_levels;
    qint32 m_activeUserID = 0;
    QString m_rights;
    QString m_unreadTable;
    bool m_causeLogged = true;
};

// The program-wide operator object, created at the first log-in attempt and kept for the whole run; the
// release is the program's reset between tests.
clsPassword& OperatorSecurity();
void ReleaseOperatorSecurity();

} // namespace marlbeck
