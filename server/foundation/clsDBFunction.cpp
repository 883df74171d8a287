/*
 * Writes the income ledger, books settlements as one transaction and looks up products and level
 * names, over one connection and one working recordset. Lookups and writers reach the database
 * through connection(), which opens it again if needed, and run inside common::trap, so a failure
 * comes back as false, null or no value. Between BeginSettlement and CommitSettlement the DBAdd
 * methods note a failed row in m_settlementFailed, and the commit saves or rolls back by that
 * flag. The working recordset is shared, so a new lookup or write closes the result of the one
 * before.
 */
#include "server/foundation/clsDBFunction.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/ProgramWide.h"
#include "common/Trap.h"
#include "platform/runtime/Format.h"
#include "server/foundation/LedgerUpgrade.h"
#include "server/foundation/clsDatabase.h"

#include <QRandomGenerator>

#include <memory>

namespace marlbeck {

using namespace platform;

namespace {

// The text ends in a space because FindProduct appends its WHERE or ORDER BY directly. Both prices
// come back as formatted currency text, not as numbers.
const QString kLookup = QStringLiteral(
    "SELECT Code,Description,Format(CostPrice,'Currency') as [Cost Price],Format(SellingPrice,'Currency') as "
    "[Selling Price] from POS ");

constinit platform::ProgramObject<clsDBFunction> helper{"DbHelper"};

// The tokens of the settlements booked, one key each.
const QString kTokens = QStringLiteral("[Settlement Tokens]");

// Zero padding keeps every token 16 characters long: a draw of 0x2F becomes 000000000000002F.
QString drawToken()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar('0')).toUpper();
}

} // namespace

clsDBFunction& DbHelper()
{
    return helper();
}

void ReleaseDbHelper()
{
    helper.release();
}

// Both objects are created before the connection is opened, so when the opening fails they stay in
// place and connection() can try again at the next use.
clsDBFunction::clsDBFunction()
{
    common::trap(QStringLiteral("clsDBFunction.Class_Initialize"), [&] {
        // Read once: this object reopens the path that was set when it was created, whatever
        // setDatabasePath does later.
        m_connectionString = DatabaseConnectionString();
        m_connection = std::make_shared<Connection>();
        m_rs = std::make_shared<Recordset>();
        m_connection->setCursorLocation(adUseClient);
        m_rs->setCursorType(adOpenKeyset);
        m_rs->setLockType(adLockOptimistic);
        m_rs->setActiveConnection(m_connection);
        // Created for an operator's request, it learns at once that another program holds the database; the
        // next use opens it again, a ledger writer with the connection's own wait.
        const BusyWaitScope wait(*m_connection, OperatorBusyWait);
        openConnection();
    });
}

void clsDBFunction::openConnection()
{
    m_connection->Open(m_connectionString, QString(), QString());
    // An older data folder is brought up to date at the start; one the start found held is brought up to date here.
    // A database that cannot take the changes (read-only) books no settlement either: nothing to report here.
    try {
        UpgradeLedger(*m_connection);
    } catch (const std::exception&) {
    }
}

// Checks the recordset as well, so a caller may use m_rs straight after this call without a test
// of its own.
Connection& clsDBFunction::connection()
{
    if (!m_rs || !m_connection)
        Error::raise(ErrNo::ObjectVariableNotSet);
    if (m_connection->State() != adStateOpen)
        openConnection();
    return *m_connection;
}

// A settlement neither committed nor cancelled is rolled back, so none of its rows stay. The catch
// is there because an exception must not leave a destructor.
clsDBFunction::~clsDBFunction()
{
    try {
        if (m_inSettlement && m_connection && m_connection->InTransaction())
            m_connection->RollbackTrans();
    } catch (const std::exception&) {
    }
}

// Needed before each new Open of the working recordset, as ADO refuses to open a recordset that is
// already open.
void clsDBFunction::closeWorking()
{
    if (m_rs && m_rs->State() == adStateOpen)
        m_rs->Close(); // drops whatever it still holds
}

void clsDBFunction::CStrSecurityLevel(const GridAccess& objMSHFlexgrid)
{
    common::trap(QStringLiteral("clsDBFunction.CStrSecurityLevel(objMSHFlexgrid)"), [&] {
        connection();
        closeWorking();
        m_rs->Open(QStringLiteral("Select * FROM [(Security Level)]"));
        objMSHFlexgrid.setRedraw(false);
        const int rows = objMSHFlexgrid.rows();
        for (int row = 1; row < rows; ++row) {
            objMSHFlexgrid.setCol(4);
            objMSHFlexgrid.setRow(row);
            const QString text = objMSHFlexgrid.text();
            // Only numbers are looked up; a cell that already shows a level name is not numeric
            // and stays as it is.
            if (!isNumeric(text))
                continue;
            // Each search starts again at the first record, because the previous one leaves the
            // cursor on its hit or at the end, and the grid's rows may come in any order of
            // levels.
            m_rs->Find(QStringLiteral("LevelID='") + text + u'\'', 0, adSearchForward, int(adBookmarkFirst));
            objMSHFlexgrid.setText(m_rs->isEOF() ? QString() : displayText(m_rs->Fields("Level").Value()));
        }
        objMSHFlexgrid.setRedraw(true);
    });
}

// Chooses one of three queries by which texts are given and opens it on the working recordset. The
// result is set only after the Open succeeds, so a failure returns null.
RecordsetPtr clsDBFunction::FindProduct(const QString& ProductCode, const QString& ProductDescription)
{
    RecordsetPtr result;
    common::trap(QStringLiteral("clsDBFunction.FindProduct(ProductCode,ProductDescription)"),
                 [&] {
                     QString query;
                     QList<Variant> parameters;
                     if (!ProductCode.isEmpty() && ProductDescription.isEmpty()) {
                         query = kLookup + QStringLiteral("WHERE Code = ? ") + QStringLiteral("ORDER by  Code");
                         parameters << ProductCode;
                     } else if (ProductCode.isEmpty() && !ProductDescription.isEmpty()) {
                         // The typed piece is matched as it stands: a "%" or "_" in it is no wildcard.
                         query = kLookup + QStringLiteral("WHERE Description LIKE ? ESCAPE '!' ") +
                                 QStringLiteral("ORDER by  Code");
                         QString piece = ProductDescription;
                         // The escape character itself is doubled first; done later, this step
                         // would also double the marks put before % and _. For example 5%! becomes
                         // 5!%!! and is searched as %5!%!!%.
                         piece.replace(u'!', QStringLiteral("!!"))
                             .replace(u'%', QStringLiteral("!%"))
                             .replace(u'_', QStringLiteral("!_"));
                         parameters << QString(u'%' + piece + u'%');
                     } else if (ProductCode.isEmpty() && ProductDescription.isEmpty()) {
                         query = kLookup + QStringLiteral("ORDER by  Code");
                     } else {
                         return;
                     }
                     if (!m_rs || !m_connection)
                         Error::raise(ErrNo::ObjectVariableNotSet);
                     closeWorking();
                     // Set before connection(), so that a reopening also keeps to the operator's
                     // wait.
                     const BusyWaitScope wait(*m_connection, OperatorBusyWait);
                     connection();
                     m_rs->Open(query, m_connection, adOpenStatic, adLockReadOnly, parameters);
                     result = m_rs;
                 },
                 {ProductCode, ProductDescription});
    return result;
}

// Shared by the three DBAdd methods. Fields are addressed by name at run time, so a name the table
// does not have raises here; the error passes to the calling method, whose trap handles it.
void clsDBFunction::writeRow(const QString& table, const std::vector<std::pair<const char*, Variant>>& values)
{
    connection();
    closeWorking();
    // The new row is appended to an empty selection of its table: nothing of the table is read, so a row takes
    // the same time in a ledger of a year as in an empty one.
    m_rs->Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where False"), m_connection, adOpenKeyset,
               adLockOptimistic);
    try {
        m_rs->AddNew();
        for (const auto& [field, value] : values)
            m_rs->Fields(QString::fromLatin1(field)).setValue(value);
        m_rs->Update();
    } catch (...) {
        // The failed row must not stay pending: the next write would carry it along.
        try {
            m_rs->CancelUpdate();
        } catch (const std::exception&) {
        }
        // The inner handler has ended by now, so this passes on the error of the write itself, not
        // one from CancelUpdate.
        throw;
    }
}

bool clsDBFunction::DBAddSale(const QString& ProductCode, const QString& ProductDescription, Currency CostPrice,
                              Currency SellingPrice, qint32 Unit, Date SellingDate)
{
    bool saved = false;
    common::trap(QStringLiteral(
                     "clsDBFunction.DBAddSale(ProductCode,ProductDescription,CostPrice,SellingPrice,Unit,SellingDate)"),
                 [&] {
                     writeRow(QStringLiteral("[Profit Sales]"), {{"Product Code", ProductCode},
                                                                 {"Product Description", ProductDescription},
                                                                 {"Cost Price", CostPrice},
                                                                 {"Selling Price", SellingPrice},
                                                                 {"Unit", int(Unit)},
                                                                 {"Date", SellingDate}});
                     saved = true;
                 },
                 {ProductCode, ProductDescription, CostPrice, SellingPrice, int(Unit), SellingDate});
    // One lost row spoils the whole settlement. Outside a settlement the flag has no effect, since
    // BeginSettlement clears it.
    if (!saved)
        m_settlementFailed = true;
    return saved;
}

bool clsDBFunction::DBAddService(qint16 Workstation, Date StartAt, Date EndAt, const QString& Policy,
                                 const QString& MemberCode, Currency TotalService, Currency TotalPurchase)
{
    bool saved = false;
    const Date paid = m_inSettlement ? m_moment : Clock::current().now();
    common::trap(QStringLiteral("clsDBFunction.DBAddService(Workstation,StartAt,EndAt,Policy,MemberCode,TotalService,"
                                "TotalPurchase)"),
                 [&] {
                     writeRow(QStringLiteral("[Profit Services]"), {{"PC ID", Workstation},
                                                                    {"Policy", Policy},
                                                                    {"Member", MemberCode},
                                                                    {"Start At", StartAt},
                                                                    {"End At", EndAt},
                                                                    {"Service", TotalService},
                                                                    {"Purchase", TotalPurchase},
                                                                    {"Paid At", paid}});
                     saved = true;
                 },
                 {Workstation, StartAt, EndAt, Policy, MemberCode, TotalService, TotalPurchase});
    if (!saved)
        m_settlementFailed = true;
    return saved;
}

bool clsDBFunction::DBAddMemberPayment(const QString& MemberCode, Currency Amount, MemberPaymentEnum MemberPaymentType,
                                       Date PaymentDate)
{
    bool saved = false;
    common::trap(
        QStringLiteral("clsDBFunction.DBAddMemberPayment(MemberCode As String, Amount As Currency, MemberPaymentType "
                       "As MemberPaymentEnum, PaymentDate)"),
        [&] {
            // The payment type is stored as its number, 0 for a new member and 1 for a renewal, so
            // renumbering the enum would change the meaning of rows already saved.
            writeRow(QStringLiteral("[Profit Member]"), {{"Membercode", MemberCode},
                                                         {"Amount", Amount},
                                                         {"Type", int(MemberPaymentType)},
                                                         {"Date", PaymentDate}});
            saved = true;
        },
        {MemberCode, Amount, int(MemberPaymentType), PaymentDate});
    if (!saved)
        m_settlementFailed = true;
    return saved;
}

bool clsDBFunction::BeginSettlement()
{
    bool begun = false;
    common::trap(QStringLiteral("clsDBFunction.BeginSettlement"), [&] {
        // Settlements do not nest: one left open is rolled back before the new one begins.
        if (m_inSettlement)
            CancelSettlement();
        // The flag below is set only once BeginTrans has succeeded; if it raises, the writers go
        // on saving each row at once.
        connection().BeginTrans();
        m_inSettlement = true;
        m_settlementFailed = false;
        m_token = drawToken();
        m_moment = Clock::current().now();
        begun = true;
    });
    return begun;
}

// Ends the settlement in every case and clears its token, so SettlementToken must be read before
// this call. The return value tells whether the rows were saved.
bool clsDBFunction::CommitSettlement()
{
    bool committed = false;
    common::trap(QStringLiteral("clsDBFunction.CommitSettlement"), [&] {
        if (!m_inSettlement)
            Error::raise(ErrNo::InvalidProcedureCall, QString(), QStringLiteral("No settlement was begun."));
        closeWorking();
        m_inSettlement = false;
        // The failed writer has already traced its error, so the other rows are dropped without a
        // second one. The return leaves only the trapped step; the resets below still run.
        if (m_settlementFailed) {
            m_connection->RollbackTrans();
            return;
        }
        // Inserted inside the transaction, so the token is saved exactly when the settlement's
        // rows are.
        m_connection->Execute(QStringLiteral("INSERT INTO ") + kTokens + QStringLiteral(" ([Token]) VALUES (?)"),
                              {m_token});
        m_connection->CommitTrans();
        committed = true;
    });
    // A transaction is still open here when the insert or the commit raised; without this
    // rollback, later rows would join the failed settlement.
    if (!committed && m_connection && m_connection->InTransaction()) {
        try {
            m_connection->RollbackTrans();
        } catch (const std::exception&) {
        }
    }
    m_inSettlement = false;
    m_settlementFailed = false;
    m_token.clear();
    m_moment = Date();
    return committed;
}

// The state is reset before the rollback, so a rollback that raises cannot leave the object inside
// a settlement. With no transaction open, the call just resets the state and closes the working
// recordset.
void clsDBFunction::CancelSettlement()
{
    common::trap(QStringLiteral("clsDBFunction.CancelSettlement"), [&] {
        m_inSettlement = false;
        m_settlementFailed = false;
        m_token.clear();
        m_moment = Date();
        closeWorking();
        if (m_connection && m_connection->InTransaction())
            m_connection->RollbackTrans();
    });
}

// False means that the key was looked up and is absent. A failure on the way leaves no value,
// which a caller must keep apart from false.
std::optional<bool> clsDBFunction::SettlementCommitted(const QString& Token)
{
    std::optional<bool> committed;
    common::trap(QStringLiteral("clsDBFunction.SettlementCommitted(Token)"),
                 [&] {
                     connection();
                     // A recordset of its own: the working one may be the product list a cashier shows.
                     Recordset rs;
                     rs.Open(QStringLiteral("SELECT [Token] FROM ") + kTokens + QStringLiteral(" WHERE [Token] = ?"),
                             m_connection, adOpenForwardOnly, adLockReadOnly, {Token});
                     committed = !rs.isEOF();
                 },
                 {Token});
    return committed;
}

} // namespace marlbeck
