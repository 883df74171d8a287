/*
 * Checks an operator's name and password against recordsets opened once in the constructor, then
 * answers rights queries from a string held in memory. Validate finds the operator's row, takes
 * the ID from it and follows its LevelID to the security level whose string Allowed reads.
 * InsertLog stamps its rows with the same ID, so a log-in comes first if the rows are to name an
 * operator. The three recordsets share one connection, and Validate moves the current row of two
 * of them.
 */
#include "server/shell/clsPassword.h"

#include "platform/runtime/ProgramWide.h"
#include "common/Trap.h"
#include "platform/runtime/Clock.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/clsDatabase.h"

namespace marlbeck {

namespace {

constinit platform::ProgramObject<clsPassword> passwordObject{"OperatorSecurity"};

// Text values are matched as the data layer's search matches them: exactly, but ignoring letter case.
bool sameText(const platform::Variant& a, const QString& b)
{
    // A null field matches nothing, not even an empty text.
    return !a.isNull() && QString::compare(platform::displayText(a), b, Qt::CaseInsensitive) == 0;
}

std::shared_ptr<platform::Recordset> openTable(const QString& query, const platform::ConnectionPtr& connection)
{
    auto rs = std::make_shared<platform::Recordset>();
    rs->Open(query, connection, platform::adOpenKeyset, platform::adLockOptimistic);
    return rs;
}

} // namespace

clsPassword::clsPassword()
{
    // Each step needs the one before: a failure leaves the later tables closed.
    m_connection = std::make_shared<platform::Connection>();
    m_operators = std::make_shared<platform::Recordset>();
    m_log = std::make_shared<platform::Recordset>();
    m_levels = std::make_shared<platform::Recordset>();
    QString opening; // the table being opened when a step fails
    const bool opened = common::trap(QStringLiteral("clsPassword.Class_Initialize"), [&] {
        m_connection->setCursorLocation(platform::adUseClient);
        m_connection->Open(DatabaseConnectionString());
        for (auto [table, rows] : {std::pair{"SETTING Password", &m_operators}, std::pair{"USERLOG", &m_log},
                                   std::pair{"(Security Level)", &m_levels}}) {
            // The name is noted before the open, so a failure leaves it standing for
            // m_unreadTable. When the connection itself fails the loop is not reached and the name
            // stays empty.
            opening = QString::fromLatin1(table);
            *rows = openTable(QStringLiteral("Select * from [%1]").arg(opening), m_connection);
        }
        opening.clear();
    });
    m_unreadTable = opening;
    // The error handler is asked only after a failure; with every table open, its last trace says
    // nothing about this object.
    m_causeLogged = opened || common::ErrorHandler().LastTraceLogged();
}

clsPassword::~clsPassword()
{
    // The recordsets are let go before the connection they were opened on, and a connection that
    // did not open is not closed.
    m_operators.reset();
    m_log.reset();
    m_levels.reset();
    if (m_connection && m_connection->State() == platform::adStateOpen)
        m_connection->Close();
}

bool clsPassword::Validate(const QString& sUserName, const QString& sPassword)
{
    bool result = false;
    common::trap(QStringLiteral("clsPassword.Validate(sUserName,sPassword)"),
                 [&] {
                     platform::Recordset& operators = *m_operators;
                     // The state is tested before the count, so a table that failed to open is not
                     // taken for an empty one.
                     if (operators.State() == platform::adStateOpen && operators.RecordCount() == 0) {
                         result = true; // no operator yet: anyone comes in, without rights
                         return;
                     }
                     // The user name is compared here rather than put into a search text, so that no character of it
                     // (an apostrophe above all) can change what is searched for.
                     operators.MoveFirst();
                     while (!operators.isEOF() && !sameText(operators.Fields("UserName").Value(), sUserName))
                         operators.MoveNext();
                     if (operators.isEOF())
                         return;
                     // Null is passed on as a flag of its own, because the display text alone is
                     // just a string.
                     const platform::Variant stored = operators.Fields("Password").Value();
                     if (!PasswordMatches(platform::displayText(stored), stored.isNull(), sPassword))
                         return;
                     result = true;
                     // The cursor must still stand on the matched operator here:
                     // rtnHashClearPassword writes to the current row, and the ID and LevelID
                     // below are read from it.
                     if (!IsPasswordHash(platform::displayText(stored)))
                         rtnHashClearPassword(sPassword);
                     m_activeUserID = operators.Fields("ID").Value().toLong();
                     const platform::Variant levelID = operators.Fields("LevelID").Value();
                     platform::Recordset& levels = *m_levels;
                     // The search starts again from the first row, since an earlier log-in leaves
                     // the cursor on its own level.
                     levels.MoveFirst();
                     while (!levels.isEOF() &&
                            !sameText(levels.Fields("LevelID").Value(), platform::displayText(levelID)))
                         levels.MoveNext();
                     m_rights = platform::displayText(levels.Fields("SecurityString").Value());
                 },
                 {sUserName, sPassword});
    return result;
}

void clsPassword::rtnHashClearPassword(const QString& sPassword)
{
    // Traced without the password; a failure in any trace mode ends here, so the log-in goes on.
    common::guarded([&] {
        common::trap(QStringLiteral("clsPassword.rtnHashClearPassword"), [&] {
            platform::Recordset& operators = *m_operators;
            try {
                operators.Fields("Password").setValue(HashPassword(sPassword));
                operators.Update();
            } catch (...) {
                // The pending edit is dropped, so that Validate goes on reading a row that is not
                // half changed. The rethrow then lets the trap trace the failure before the outer
                // guard ends it.
                if (operators.EditMode() != platform::adEditNone)
                    operators.CancelUpdate();
                throw;
            }
        });
    });
}

bool clsPassword::DatabaseReadable() const
{
    // Only the operator table counts: a failure on the log or the levels, which open after it,
    // still leaves this true.
    return m_connection && m_connection->State() == platform::adStateOpen && m_operators &&
           m_operators->State() == platform::adStateOpen;
}

bool clsPassword::Allowed(qint32 MainMenu, qint32 SubMenu)
{
    bool result = false;
    common::trap(QStringLiteral("clsPassword.Allowed(MainMenu,SubMenu)"),
                 [&] {
                     // The menu number is a position in the rights string, counted from 1:
                     // Allowed(0, 21) reads the character at index 20. A main menu other than 0
                     // wins over the sub-menu.
                     const qint32 p = MainMenu != 0 ? MainMenu : SubMenu;
                     if (p <= 0)
                         platform::Error::raise(platform::ErrNo::InvalidProcedureCall);
                     // A number past the end of the string is refused, so an empty rights string
                     // refuses every menu.
                     result = p <= m_rights.size() && m_rights.at(p - 1) == u'1';
                 },
                 {MainMenu, SubMenu});
    return result;
}

void clsPassword::InsertLog(const QString& ActionReason, const QString& ActionResult)
{
    common::trap(QStringLiteral("clsPassword.InsertLog(ActionReason,ActionResult)"),
                 [&] {
                     platform::Recordset& log = *m_log;
                     log.AddNew();
                     // The ID is 0 until a log-in or setActiveUserID gives another.
                     log.Fields("UserID").setValue(m_activeUserID);
                     log.Fields("ActionTime").setValue(platform::Clock::current().now());
                     log.Fields("Reason").setValue(ActionReason);
                     log.Fields("Result").setValue(ActionResult);
                     log.Update();
                 },
                 {ActionReason, ActionResult});
}

clsPassword& OperatorSecurity()
{
    return passwordObject();
}

void ReleaseOperatorSecurity()
{
    passwordObject.release();
}

} // namespace marlbeck
