#pragma once

#include "platform/data/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QString>

#include <functional>
#include <optional>

namespace marlbeck {

enum MemberPaymentEnum : qint32 {
    NewMemberPayment = 0, // the fee of a new member
    RenewalPayment = 1,   // a renewal fee
};

// The server's database work outside the data windows: the income-ledger writers, the product lookup and the
// level names of an operator grid. One connection and one working recordset per instance; a connection that could
// not be opened is opened again at the next use.
class clsDBFunction {
public:
    clsDBFunction();  // Class_Initialize
    ~clsDBFunction(); // releases the recordset and the connection

    // What CStrSecurityLevel needs of a grid: row count, current row and column, current cell text, redraw.
    struct GridAccess {
        std::function<int()> rows;
        std::function<void(int)> setRow;
        std::function<void(int)> setCol;
        std::function<QString()> text;
        std::function<void(const QString&)> setText;
        std::function<void(bool)> setRedraw;
    };
    // Writes the level name in place of each level number of grid column 4 (rows 1 to the last).
    void CStrSecurityLevel(const GridAccess& objMSHFlexgrid);
    template <typename Grid> void CStrSecurityLevel(Grid& objMSHFlexgrid)
    {
        CStrSecurityLevel(GridAccess{
            [&] { return int(objMSHFlexgrid.Rows()); }, [&](int r) { objMSHFlexgrid.setRow(r); },
            [&](int c) { objMSHFlexgrid.setCol(c); }, [&] { return QString(objMSHFlexgrid.Text()); },
            [&](const QString& t) { objMSHFlexgrid.setText(t); }, [&](bool on) { objMSHFlexgrid.setRedraw(on); }});
    }

    // The products whose code equals ProductCode, or whose description contains ProductDescription, or all of them;
    // nothing when both are given or the lookup fails. The typed texts are passed as parameters, never as query
    // text. The result is the working recordset itself: the next call on this instance closes it.
    platform::RecordsetPtr FindProduct(const QString& ProductCode, const QString& ProductDescription);

    // The ledger writers: each appends one row and saves it, without reading the rows already there; true when the
    // row was saved. A failed row is dropped and traced, so that later writes go on working. A services row also
    // carries the moment it was paid ([Paid At]): the settlement's moment, or the clock's outside a settlement.
    bool DBAddSale(const QString& ProductCode, const QString& ProductDescription, platform::Currency CostPrice,
                   platform::Currency SellingPrice, qint32 Unit, platform::Date SellingDate);
    bool DBAddService(qint16 Workstation, platform::Date StartAt, platform::Date EndAt, const QString& Policy,
                      const QString& MemberCode, platform::Currency TotalService, platform::Currency TotalPurchase);
    bool DBAddMemberPayment(const QString& MemberCode, platform::Currency Amount, MemberPaymentEnum MemberPaymentType,
                            platform::Date PaymentDate);

    // One settlement written whole or not at all: the rows written between BeginSettlement and CommitSettlement are
    // saved together; CommitSettlement saves nothing and returns false when any of them failed (or the saving
    // does), CancelSettlement drops them. Without BeginSettlement every writer saves its row at once.
    bool BeginSettlement();
    bool CommitSettlement();
    void CancelSettlement();

    // The token of the settlement begun: 16 hexadecimal digits drawn at random for it, which CommitSettlement saves
    // with its rows. The recovery file names it in the workstation's mark before the commit, so that a start of the
    // server can tell a settlement that was booked from one that was not. Empty outside a settlement.
    QString SettlementToken() const { return m_token; }
    // The moment of the settlement begun, taken by BeginSettlement: its services row is paid at it and its goods
    // lines are dated with it, so that the reports never find midnight between them.
    platform::Date SettlementMoment() const { return m_moment; }
    // Whether the settlement of that token was booked: one look-up of the key. Nothing when the database cannot
    // tell (traced).
    std::optional<bool> SettlementCommitted(const QString& Token);

    // The working recordset (tests and the cashier's product list read it).
    platform::RecordsetPtr workingRecordset() const { return m_rs; }

private:
    // Opens the connection and gives the database the table of the settlements' tokens.
    void openConnection();
    // The open connection: one whose last open failed (the database held by another program then) is opened again.
    platform::Connection& connection();
    // Appends one row to the ledger table (a bracketed name) and saves it.
    void writeRow(const QString& table, const std::vector<std::pair<const char*, platform::Variant>>& values);
    void closeWorking();

    QString m_connectionString;
    platform::ConnectionPtr m_connection;
    platform::RecordsetPtr m_rs;
    bool m_inSettlement = false;
    bool m_settlementFailed = false;
    QString m_token;
    platform::Date m_moment;
};

// The program-wide ledger object, created at first use; it lives until the process ends (tests release it).
clsDBFunction& DbHelper();
void ReleaseDbHelper();

} // namespace marlbeck
