#pragma once

#include "tests/server/shell/ConnectionFixture.h"

#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PopupMenu.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashier.h"
#include "server/cashier/frmCashierChange.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsRecovery.h"
#include "tests/support/FakeClock.h"
#include "tests/support/server/Money.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace cashier_tests {

using platform::Currency;

using testing_support::money;

// The server started and logged in on a fresh data folder with a catalogue, workstations, a fake clock and
// simulated workstations; the cashier opened as each of its openers opens it.
class CashierFixture : public connection_tests::ConnectionFixture {
protected:
    void addProduct(const QString& code, const QString& description, const char* cost, const char* selling)
    {
        data.exec("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES (?,?,?,?)",
                  {code, description, money(cost), money(selling)});
    }
    // The catalogue most tests sell from.
    void addCatalogue()
    {
        addProduct("A1", "Cola can", "0.80", "1.50");
        addProduct("B2", "Chips", "2.10", "3.50");
        addProduct("C3", "Coffee cup", "1.00", "4.15");
        addProduct("D4", "Cola bottle", "1.20", "2.25");
    }

    // Two workstations, then the server; the monitor's selection on workstation 1.
    marlbeck::frmContainer& startCafe()
    {
        addWorkstation(1, "PC-01", "WS1");
        addWorkstation(2, "PC-02", "WS2");
        addCatalogue();
        return start();
    }

    std::shared_ptr<marlbeck::clsPC> pc(int n) const { return marlbeck::PCs().Item(n); }

    // A walk-in session opened as the action panel opens one, minutes ago, with a prepaid credit.
    void openSession(qint16 n, double minutesAgo, const char* prepaid = "0")
    {
        const platform::Date start = clock.now().addMinutes(-minutesAgo);
        auto record = pc(n);
        record->setStartTime(start);
        record->setEndTime(platform::Date());
        record->setMembership(marlbeck::mbNonMember);
        record->setStatus(marlbeck::pcInUseNonMember);
        record->setPrepaidedCredit(money(prepaid));
        marlbeck::clsRecovery recovery;
        recovery.setRecoveryStartTime(n, start);
        recovery.setRecoveryEndTime(n, platform::Date());
        recovery.setRecoveryStatus(n, marlbeck::pcInUseNonMember);
        recovery.setRecoveryPrepaidedCredit(n, money(prepaid));
        marlbeck::forms::frmWorkstation().SetPCPicture(n, 4);
    }

    // The openers. Each gets a window of its own, as the monitor and the main window open it.
    marlbeck::frmCashier& openCounterSale() // the monitor's Space key
    {
        marlbeck::frmCashier& w = marlbeck::forms::Fresh<marlbeck::frmCashier>();
        w.setCashierType(marlbeck::ctCounterSale);
        w.Show(platform::ShowStyle::Modeless, &main());
        w.lblCompName->setText(QString());
        return activated(w);
    }
    marlbeck::frmCashier& openAddBilling(qint16 n) // Add Billing of the action panel
    {
        marlbeck::SelectedPC()(1) = n;
        marlbeck::frmCashier& w = marlbeck::forms::Fresh<marlbeck::frmCashier>();
        w.setCashierAction(marlbeck::caSaleOfGoods);
        w.setCashierStatus(marlbeck::csEntering);
        w.setCashierType(marlbeck::ctWorkstation);
        w.Show(platform::ShowStyle::Modeless, &marlbeck::forms::frmWorkstation());
        w.lblCompName->setText(pc(n)->Caption());
        return activated(w);
    }
    marlbeck::frmCashier& openLogOut(qint16 n) // LOG OUT of the action panel
    {
        marlbeck::SelectedPC()(1) = n;
        marlbeck::frmCashier& w = marlbeck::forms::Fresh<marlbeck::frmCashier>();
        w.setCashierAction(marlbeck::caSettlement);
        w.setCashierStatus(marlbeck::csSettlementPending);
        pc(n)->setEndTime(clock.now());
        w.setStaticComputerUsage(pc(n)->TotalUsage(pc(n)->Membership()));
        w.Show(platform::ShowStyle::Modeless, &main());
        return activated(w);
    }
    static marlbeck::frmCashier& activated(marlbeck::frmCashier& w)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == &w; }, Wait));
        return w;
    }

    // The operator's keys.
    static void type(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Typing as a person types: each key goes to the control that has the focus at that moment.
    static void typeAtFocus(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // A product by its code, counted in the unit box: Enter after each box.
    static void addByCode(marlbeck::frmCashier& w, const QString& code, const QString& units)
    {
        w.txtCode->setFocus();
        w.txtCode->clear();
        type(w.txtCode, code);
        enter(w.txtCode);
        type(w.txtUnit, units);
        enter(w.txtUnit);
    }
    static void selectBillRow(marlbeck::frmCashier& w, int row)
    {
        platform::FlexGrid& grid = *w.grdMajorPOS;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(row, 1).center());
    }
    // The payment dialog of the cashier's Enter button.
    static marlbeck::frmCashierChange& openPayment(marlbeck::frmCashier& w)
    {
        click(w.cmdEnterLogOut);
        marlbeck::frmCashierChange* dialog = w.PaymentDialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static void pay(marlbeck::frmCashierChange& dialog, const QString& cash)
    {
        dialog.txtCash->setText(cash);
        enter(dialog.txtCash);
    }

    // The rows booked so far.
    int servicesRows() const { return data.scalar("SELECT COUNT(*) FROM [Profit Services]").toLong(); }
    int salesRows() const { return data.scalar("SELECT COUNT(*) FROM [Profit Sales]").toLong(); }
    QString recoveryValue(const QString& section, const QString& key) const
    {
        return platform::Profile::getString(marlbeck::RecoveryFilePath(), section, key, QStringLiteral("<none>"), 0);
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : prompts.messages())
            texts << m.title + ": " + m.prompt;
        return texts;
    }

    // A bill line as expected: code, description, selling price and units.
    struct Line {
        QString code, description;
        Currency cost, selling;
        qint32 unit;
    };
    // The served record's bill in its three places at once: the record's lines, bill-grid rows 1 to TotalRowInGrid
    // (and no "No" below them) and the recovery file's keys 1 to n (and none with a code after them), and the goods
    // total in the record, the recovery file's "Total" and the sub total. A settlement's usage line is the record's
    // and the grid's last line only.
    void expectBill(const marlbeck::frmCashier& w, qint16 n, const QList<Line>& lines, bool usageLine = false)
    {
        SCOPED_TRACE(QStringLiteral("bill of PC %1").arg(n).toStdString());
        const auto record = pc(n);
        const int shown = int(lines.size()) + (usageLine ? 1 : 0);
        ASSERT_EQ(record->BillingCount(), shown);
        ASSERT_EQ(w.Settlement().TotalRowInGrid(), shown);
        marlbeck::clsRecovery recovery;
        Currency total;
        for (int k = 1; k <= int(lines.size()); ++k) {
            SCOPED_TRACE(k);
            const Line& l = lines[k - 1];
            const auto line = record->PurchasedItem(k);
            EXPECT_EQ(line->Code(), l.code);
            EXPECT_EQ(line->Description(), l.description);
            EXPECT_EQ(line->CostPrice(), l.cost);
            EXPECT_EQ(line->SellingPrice(), l.selling);
            EXPECT_EQ(line->Unit(), l.unit);
            EXPECT_EQ(recovery.Code(n, k), l.code);
            EXPECT_EQ(recovery.Description(n, k), l.description);
            EXPECT_EQ(recovery.CostPrice(n, k), l.cost);
            EXPECT_EQ(recovery.SellingPrice(n, k), l.selling);
            EXPECT_EQ(recovery.Unit(n, k), l.unit);
            const platform::FlexGrid& g = *w.grdMajorPOS;
            EXPECT_EQ(g.TextMatrix(k, 0), QString::number(k));
            EXPECT_EQ(g.TextMatrix(k, 1), l.code);
            EXPECT_EQ(g.TextMatrix(k, 2), l.description);
            EXPECT_EQ(g.TextMatrix(k, 3), marlbeck::CurrencyText(l.selling));
            EXPECT_EQ(g.TextMatrix(k, 5), QString::number(l.unit));
            EXPECT_EQ(g.TextMatrix(k, 6), marlbeck::CurrencyText(l.selling * qint64(l.unit)));
            total += l.selling * qint64(l.unit);
        }
        EXPECT_TRUE(recovery.Code(n, qint16(lines.size() + 1)).isEmpty());
        if (usageLine) {
            EXPECT_EQ(record->PurchasedItem(shown)->Code(), "0000");
            EXPECT_EQ(w.grdMajorPOS->TextMatrix(shown, 1), "0000");
        }
        for (int r = shown + 1; r < w.grdMajorPOS->Rows(); ++r)
            ASSERT_TRUE(w.grdMajorPOS->TextMatrix(r, 0).isEmpty()) << "row " << r;
        EXPECT_EQ(record->TotalPurchased(), total);
        EXPECT_EQ(recovery.TOTAL(n), total);
        // No goods: the total is empty, "0" after a reset, or not written yet.
        const QString stored = recoveryValue(QString::number(n), "Total");
        if (total == Currency())
            EXPECT_TRUE(stored.isEmpty() || stored == "0" || stored == "<none>") << stored.toStdString();
        else
            EXPECT_EQ(stored, platform::Regional::current().numberText(total));
    }

    testing_support::FakeClock clock{platform::Date::fromDate(2026, 12, 12, 14, 0, 0)};
};

} // namespace cashier_tests
