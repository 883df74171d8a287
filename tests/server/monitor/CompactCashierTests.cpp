// The compact cashier inside the action panel: goods billed to a running session by code and unit count or from
// the catalogue's lists, lines deleted again, each change in the grid, the record, the recovery file and the total
// at once, and every bill read back after a restart as it was shown.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/advCommandButton.h"
#include "platform/ini/Profile.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "tests/support/Screenshots.h"
#include "server/foundation/ProgramPaths.h"
#include "tests/support/DatabaseHold.h"
#include "tests/support/server/Money.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace marlbeck;
using namespace monitor_tests;
using platform::Currency;

namespace {

using testing_support::money;

// Drives the cashier in PC 2's action panel with key and mouse events, then compares what it left
// in the grid, the session's record and the recovery file. SetUp() prepares a four-product
// catalogue and one running session before the program starts. A test acts on the open panel
// inside the function given to cashier(), usually through sell() or a Delete key, and checks the
// lasting state after cashier() returns. gridRows(), recordRows() and shownNow() share one text
// format, so the same expected list serves for each place; fileLine() and total() show the stored
// text itself.
class CompactCashier : public MonitorFixture {
protected:
    void SetUp() override
    {
        rows(3);
        product("A1", "Cola can", "0.80", "1.50");
        product("B2", "Chips", "2.10", "3.50");
        product("C3", "Coffee cup", "1.00", "4.15");
        product("D4", "Tea cup", "0.50", "2.00");
        // The running session exists only because the file describes it, so this has to be written
        // before start().
        recovery("[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
        // With "0" the panel's action "1" opens the cashier inside the panel; with "1" the same
        // action opens a separate frmCashier.
        option("CashierMenu", "0");
        start();
    }
    void product(const QString& code, const QVariant& description, const char* cost, const char* selling)
    {
        // A null description is stored as a database NULL, not as empty text; the test of a
        // product without description depends on the difference.
        data.exec("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES (?,?,?,?)",
                  {code, description.isNull() ? platform::Variant::null() : platform::Variant(description.toString()),
                   money(cost), money(selling)});
    }

    // The compact cashier of PC 2 opened from its panel, handed to `act`; the panel is unloaded afterwards if the
    // action left it open.
    void cashier(const std::function<void(frmWorkstationMenu&)>& act)
    {
        // The function is only registered here and runs when the double-click below opens the
        // panel, so this call must come first.
        withPanel([&](frmWorkstationMenu& panel) {
            runAction(panel, "1");
            act(panel);
            // Read while the panel still exists, because it is unloaded afterwards either way.
            // False therefore means that the action itself closed it.
            panelOpen = panel.isVisible();
        });
        doubleClick(2);
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // The Delete key as X sends it, with the character 127 on its press, pressed and released on the bill grid.
    static void pressDelete(frmWorkstationMenu& panel)
    {
        // The events are built by hand so that the press is certain to carry character 127 as its
        // text. A grid that forwards typed characters to the product box must not forward this
        // one.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)));
        QApplication::sendEvent(panel.grdMinorPOS, &press);
        EXPECT_EQ(panel.txtProduct->text(), ""); // the press types nothing
        // The deletion question comes on the release, so a test must queue its answer before
        // calling this method.
        QApplication::sendEvent(panel.grdMinorPOS, &release);
    }
    // A product code (or any text) typed into an empty product box and Enter, then a unit count and Enter.
    static void sell(frmWorkstationMenu& panel, const QString& code, const QString& unit = QString())
    {
        panel.txtProduct->clear();
        QTest::keyClicks(panel.txtProduct, code);
        // The first Enter looks the text up. If it is a product code, the same box turns into the
        // unit box, offering 1.
        enter(panel.txtProduct);
        // Without a unit argument nothing is typed and the offered 1 is billed.
        if (!unit.isNull())
            QTest::keyClicks(panel.txtProduct, unit); // the "1" shown is selected: the count replaces it
        // Sent whether or not the first Enter found a product. Nothing is checked here, so a test
        // that expects a refusal has to examine the panel itself.
        enter(panel.txtProduct);
    }
    // Reads rows 1 to POSLineCount(), since row 0 holds the headings. Text left in a row below the
    // last line would not show up here, which is why the deletion tests also read the vacated row
    // directly.
    static QStringList gridRows(const frmWorkstationMenu& panel)
    {
        QStringList rows;
        for (int r = 1; r <= panel.POSLineCount(); ++r)
            rows << panel.grdMinorPOS->TextMatrix(r, 0) + " x" + panel.grdMinorPOS->TextMatrix(r, 1);
        return rows;
    }
    // Uses the record's own lines and never the grid. The record of PC n must exist, as it is
    // dereferenced unchecked.
    QStringList recordRows(int n) const
    {
        QStringList rows;
        for (const auto& line : *record(n))
            rows << line->Description() + " x" + QString::number(line->Unit());
        return rows;
    }
    // The section is the PC's number and the key the line's number, counted from 1. "(none)" means
    // that the key is absent, which differs from a deleted line, whose key stays with bars only.
    QString fileLine(int pc, int line) const
    {
        return platform::Profile::getString(data.dataPath() + "Recovery.log", QString::number(pc),
                                            QString::number(line), "(none)", 0);
    }
    // An emptied bill gives "" here, while a bill never written gives "(none)".
    QString total(int pc) const
    {
        return platform::Profile::getString(data.dataPath() + "Recovery.log", QString::number(pc), "Total", "(none)",
                                            0);
    }
    // What the grid shows when the cashier opens now.
    QStringList shownNow()
    {
        QStringList shown;
        cashier([&](frmWorkstationMenu& panel) { shown = gridRows(panel); });
        return shown;
    }

    // Set anew by each cashier() call, shownNow() included, so it tells about the latest opening
    // only.
    bool panelOpen = false;
};

} // namespace

TEST_F(CompactCashier, ACodeEnterEnterBillsOneUnitEverywhereAndOKClosesWithTheLineKept)
{
    QWidget* focused = nullptr;
    cashier([&](frmWorkstationMenu& panel) {
        EXPECT_EQ(panel.lblAction->text(), "CASHIER");
        EXPECT_EQ(panel.focusWidget(), panel.txtProduct);
        EXPECT_EQ(panel.lblHint->text(), "PRODUCT");
        // The heading takes one of the 100 rows, so 99 lines fit before the grid has to grow.
        EXPECT_EQ(panel.grdMinorPOS->Rows(), 100);
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(0, 0), "Product");
        EXPECT_EQ(panel.grdMinorPOS->ColWidth(0), 2000);
        EXPECT_EQ(panel.grdMinorPOS->ColWidth(1), 500);

        QTest::keyClicks(panel.txtProduct, "A1");
        enter(panel.txtProduct);
        EXPECT_EQ(panel.txtProduct->text(), "1");
        EXPECT_EQ(panel.txtProduct->selectedText(), "1");
        EXPECT_EQ(panel.lblHint->text(), "UNIT");
        // OK is disabled while a count is awaited, so the bill cannot be closed with a product
        // half entered.
        EXPECT_FALSE(panel.cmdOK->Enabled());
        // Forgets the sounds made so far, so that the next check sees those of the billing alone.
        player.clear();
        enter(panel.txtProduct);
        EXPECT_EQ(sounds(), QStringList({"Update"}));
        EXPECT_EQ(gridRows(panel), QStringList({"Cola can x1"}));
        EXPECT_EQ(panel.txtProduct->text(), "");
        EXPECT_EQ(panel.lblHint->text(), "PRODUCT");
        EXPECT_TRUE(panel.cmdOK->Enabled());
        focused = panel.focusWidget();
        // Focus moves to OK after a billing, so one more Enter closes the cashier.
        EXPECT_EQ(focused, panel.cmdOK);

        player.clear();
        enter(panel.cmdOK);
        EXPECT_EQ(sounds(), QStringList({"Enter"}));
    });
    EXPECT_FALSE(panelOpen);
    EXPECT_EQ(recordRows(2), QStringList({"Cola can x1"}));
    EXPECT_EQ(record(2)->TotalPurchased(), money("1.5"));
    // The fields are code, description, cost price, selling price and units. Amounts lose their
    // trailing zeros: 0.80 is stored as 0.8 and 1.50 as 1.5.
    EXPECT_EQ(fileLine(2, 1), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(total(2), "1.5");
    EXPECT_EQ(shownNow(), QStringList({"Cola can x1"}));

    // After the restart the bill has to come from the recovery file, which proves that the line
    // was stored completely.
    restart();
    EXPECT_EQ(recordRows(2), QStringList({"Cola can x1"}));
    EXPECT_EQ(shownNow(), QStringList({"Cola can x1"}));
}

TEST_F(CompactCashier, ACashierBillingTheWorkstationEndsItsUseFirstSoTheBillsAgree)
{
    // Goods billed to PC 2 in a cashier window of its own (the option changed meanwhile), which stays open.
    option("CashierMenu", "1");
    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "1"); });
    doubleClick(2);
    frmCashier* billing = forms::Loaded<frmCashier>();
    ASSERT_NE(billing, nullptr);
    // Waits until the window is really active before the option changes back, so its opening is
    // finished under the old setting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == billing; }, Wait));
    option("CashierMenu", "0");

    cashier([&](frmWorkstationMenu& panel) { sell(panel, "A1", "1"); });
    // The separate window must be gone; otherwise two cashiers would each hold their own view of
    // the same bill.
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
    EXPECT_EQ(recordRows(2), QStringList({"Cola can x1"}));
    EXPECT_EQ(fileLine(2, 1), "|A1|Cola can|0.8|1.5|1||");
    // Closing that window must not end the session: PC 2 is still in use.
    EXPECT_EQ(record(2)->Status(), pcInUseNonMember);
}

TEST_F(CompactCashier, ASettlementOfTheWorkstationStillToBePaidComesToTheFrontInstead)
{
    // PC 2 logged out: its settlement's usage line is in the record only, while the cashier is open.
    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "0"); });
    doubleClick(2);
    // A QPointer turns null when the form is deleted, so the later check detects a closed
    // settlement instead of reading a dangling pointer.
    QPointer<frmCashier> settling = forms::Loaded<frmCashier>();
    ASSERT_TRUE(settling);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == settling; }, Wait));
    ASSERT_EQ(record(2)->BillingCount(), 1);

    // The monitor is made active first. Without this the settlement would still be in front, and
    // the last wait would pass without anything having brought it there.
    monitor().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == &monitor(); }, Wait));
    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "1"); });
    doubleClick(2);
    EXPECT_FALSE(forms::Loaded<frmWorkstationMenu>());
    ASSERT_TRUE(settling && settling->isLoaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == settling; }, Wait));
    EXPECT_EQ(settling->CashierStatus(), csSettlementPending);
    EXPECT_EQ(record(2)->BillingCount(), 1); // the usage line, once
}

TEST_F(CompactCashier, TheCatalogueListsAllProductsOrThoseWhoseDescriptionHoldsTheText)
{
    cashier([&](frmWorkstationMenu& panel) {
        enter(panel.txtProduct); // an empty box: every product
        platform::FlexGrid& list = *panel.grdProductList;
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(panel.focusWidget(), &list);
        // Four products and the heading row.
        EXPECT_EQ(list.Rows(), 5);
        EXPECT_EQ(list.ColWidth(0), 600);
        EXPECT_EQ(list.ColWidth(2), 0); // the cost column hidden
        // Widths are in twips. The description gets what the 600 of the code column leaves, which
        // fills the list exactly because the cost column is 0 wide.
        EXPECT_EQ(list.ColWidth(1), platform::widthTwips(&list) - 600);
        EXPECT_EQ(panel.MousePointer(), platform::Pointer::Default);

        // A piece of a description that is no code lists the matches, the cost column shown.
        QTest::keyClicks(panel.txtProduct, "cup");
        enter(panel.txtProduct);
        // "Coffee cup" and "Tea cup" match, plus the heading row.
        EXPECT_EQ(list.Rows(), 3);
        EXPECT_EQ(list.TextMatrix(1, 0), "C3");
        EXPECT_EQ(list.TextMatrix(2, 0), "D4");
        EXPECT_GT(list.ColWidth(2), 0);
        // The list opens on its first match, C3, so one Down reaches D4.
        QTest::keyClick(&list, Qt::Key_Down);
        enter(&list);
        EXPECT_FALSE(list.isVisible());
        // Choosing from the list only fills in the code. It still takes an Enter to look it up and
        // another to bill it, as if it had been typed.
        EXPECT_EQ(panel.txtProduct->text(), "D4");
        EXPECT_EQ(panel.txtProduct->selectedText(), "D4");
        enter(panel.txtProduct);
        EXPECT_TRUE(panel.POSUnitEntry());
        enter(panel.txtProduct);
        EXPECT_EQ(gridRows(panel), QStringList({"Tea cup x1"}));

        // A character typed in the list starts a new product text.
        panel.txtProduct->clear();
        enter(panel.txtProduct);
        QTest::keyClick(&list, Qt::Key_B);
        EXPECT_EQ(panel.txtProduct->text(), "b");
        EXPECT_EQ(panel.focusWidget(), panel.txtProduct);
        EXPECT_TRUE(list.isVisible());
    });
}

TEST_F(CompactCashier, AnUnknownTextIsNotFoundAndTheDefaultPointerComesBack)
{
    cashier([&](frmWorkstationMenu& panel) {
        QTest::keyClicks(panel.txtProduct, "zzz");
        enter(panel.txtProduct);
        EXPECT_EQ(panel.MousePointer(), platform::Pointer::Default);
        EXPECT_FALSE(panel.POSUnitEntry());
        EXPECT_FALSE(panel.grdProductList->isVisible());
    });
    // messageTexts() joins title and prompt as "title: prompt".
    EXPECT_EQ(messageTexts(), QStringList({"Product: Product not found"}));
    EXPECT_EQ(prompts.messages().first().style, platform::Msg::Information);
    // No key was written at all, not even a blank line.
    EXPECT_EQ(fileLine(2, 1), "(none)");
}

TEST_F(CompactCashier, ADatabaseHeldByAnotherProgramIsToldAndTheSameCodeBillsOnceItIsFree)
{
    const QString held = "Database: The database is busy or locked by another program.\r\nNothing has been added "
                         "to the bill; please try again.";
    cashier([&](frmWorkstationMenu& panel) {
        // The hold starts with the panel already open, so only the two lookups below meet the
        // locked database.
        testing_support::DatabaseHold hold(DatabasePath());
        ASSERT_TRUE(hold.holding());
        enter(panel.txtProduct); // the whole catalogue
        QTest::keyClicks(panel.txtProduct, "B2");
        enter(panel.txtProduct);
        // One message for the catalogue list and one for the code.
        EXPECT_EQ(messageTexts(), QStringList(2, held));
        EXPECT_FALSE(panel.POSUnitEntry());
        // The refused code stays selected, ready for another Enter or for being typed over.
        EXPECT_EQ(panel.txtProduct->selectedText(), "B2");
        EXPECT_EQ(record(2)->BillingCount(), 0);
        hold.release();
        sell(panel, "B2", "2");
    });
    EXPECT_EQ(record(2)->BillingCount(), 1);
    EXPECT_EQ(fileLine(2, 1), "|B2|Chips|2.1|3.5|2||");
}

TEST_F(CompactCashier, UnitCountsAreTheLeadingNumberRoundedToEven)
{
    // 2.5 and 3.5 lie halfway and go to the even neighbour, 2 and 4. "4x" counts up to the letter,
    // and "abc" has no leading number and gives 0. Zero and negative counts are billed as lines
    // too, hence six lines below.
    const struct {
        const char* typed;
        qint32 unit;
    } cases[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}, {"4x", 4}, {"abc", 0}, {"-1", -1}};
    cashier([&](frmWorkstationMenu& panel) {
        for (const auto& c : cases)
            sell(panel, "A1", c.typed);
    });
    // An assertion, because the loop below fetches all six lines and must not run on a shorter
    // bill.
    ASSERT_EQ(record(2)->BillingCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(record(2)->PurchasedItem(i + 1)->Unit(), cases[i].unit) << cases[i].typed;
        // A fresh clsRecovery reads the count from the file, independently of the record checked
        // above.
        EXPECT_EQ(clsRecovery().Unit(2, qint16(i + 1)), cases[i].unit) << cases[i].typed;
    }
    // 3 + 2 + 4 + 4 + 0 - 1 = 12 units of 1.50.
    EXPECT_EQ(record(2)->TotalPurchased(), money("18"));
    EXPECT_EQ(total(2), "18");
}

TEST_F(CompactCashier, APriceWithMoreDecimalsIsBilledAsTheCurrencyShowsIt)
{
    // Added after start(), so the lookup has to query the catalogue when the code is entered.
    product("E5", "Candy", "0.3333", "1.2551");
    cashier([&](frmWorkstationMenu& panel) { sell(panel, "E5", "2"); });
    const auto line = record(2)->PurchasedItem(1);
    EXPECT_EQ(line->SellingPrice(), money("1.26"));
    EXPECT_EQ(line->CostPrice(), money("0.33"));
    // The price is rounded before it is multiplied: 2 x 1.26 = 2.52, whereas 2 x 1.2551 = 2.5102
    // would show as 2.51.
    EXPECT_EQ(record(2)->TotalPurchased(), money("2.52"));
    EXPECT_EQ(fileLine(2, 1), "|E5|Candy|0.33|1.26|2||");
    EXPECT_EQ(total(2), "2.52");
}

TEST_F(CompactCashier, DeletingMovesTheLaterLinesUpInAllThreePlaces)
{
    cashier([&](frmWorkstationMenu& panel) {
        sell(panel, "A1", "1");
        sell(panel, "B2", "2");
        sell(panel, "C3", "3");
        // No at the question changes nothing.
        prompts.answerMsgBox(platform::Msg::No);
        panel.grdMinorPOS->setRow(2);
        QTest::keyClick(panel.grdMinorPOS, Qt::Key_Delete);
        EXPECT_EQ(panel.POSLineCount(), 3);
        // Yes: the release of the Delete key deletes the current row.
        prompts.answerMsgBox(platform::Msg::Yes);
        pressDelete(panel);
        EXPECT_EQ(gridRows(panel), QStringList({"Cola can x1", "Coffee cup x3"}));
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(3, 0), "");
    });
    const QStringList question = {"P.O.S: Delete Billing ?", "P.O.S: Delete Billing ?"};
    EXPECT_EQ(messageTexts(), question);
    EXPECT_EQ(prompts.messages().first().style, platform::Msg::Question | platform::Msg::YesNo);
    EXPECT_EQ(recordRows(2), QStringList({"Cola can x1", "Coffee cup x3"}));
    const auto moved = record(2)->PurchasedItem(2);
    EXPECT_EQ(moved->Code(), "C3");
    EXPECT_EQ(moved->CostPrice(), money("1"));
    EXPECT_EQ(moved->SellingPrice(), money("4.15"));
    // 1.50 + 3 x 4.15 = 13.95.
    EXPECT_EQ(record(2)->TotalPurchased(), money("13.95"));
    EXPECT_EQ(fileLine(2, 1), "|A1|Cola can|0.8|1.5|1||");
    // A moved line ends at its unit count, while a newly billed one has two more bars after it.
    // Readers must accept both forms.
    EXPECT_EQ(fileLine(2, 2), "|C3|Coffee cup|1|4.15|3"); // written over the deleted line's five bars
    // The vacated last line keeps its key with empty fields, which reading back treats as no line.
    EXPECT_EQ(fileLine(2, 3), "|||||");
    EXPECT_EQ(total(2), "13.95");

    // The only line left after two more deletions, by the pop-up menu of a right-button release.
    cashier([&](frmWorkstationMenu& panel) {
        for (int i = 0; i < 2; ++i) {
            prompts.answerMsgBox(platform::Msg::Yes);
            menus.choose("mnuDelete");
            // Row 1 both times: after the first deletion the remaining line has moved up into it.
            panel.grdMinorPOS->setRow(1);
            QTest::mouseClick(panel.grdMinorPOS->viewport(), Qt::RightButton, Qt::NoModifier,
                              panel.grdMinorPOS->cellRect(1, 0).center());
        }
        EXPECT_EQ(panel.POSLineCount(), 0);
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(1, 0), "");
    });
    ASSERT_EQ(menus.shown().size(), 2);
    EXPECT_EQ(menus.shown().first().visible, QStringList({"mnuDelete"}));
    EXPECT_EQ(record(2)->BillingCount(), 0);
    EXPECT_EQ(record(2)->TotalPurchased(), Currency());
    EXPECT_EQ(fileLine(2, 1), "|||||");
    EXPECT_EQ(total(2), "");

    restart();
    EXPECT_EQ(record(2)->BillingCount(), 0);
    EXPECT_EQ(shownNow(), QStringList());
}

TEST_F(CompactCashier, ADeleteBelowTheLastLineBlanksNothing)
{
    recovery("[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n[2]\r\nTotal=1.5\r\n"
             "1=|A1|Cola can|0.8|1.5|1||\r\n3=|B2|Chips|2.1|3.5|1||\r\n");
    restart();
    // Taken after the restart, so anything start-up writes is not mistaken for an effect of the
    // deletion.
    const QByteArray before = data.read("Data/Recovery.log");
    cashier([&](frmWorkstationMenu& panel) {
        prompts.answerMsgBox(platform::Msg::Yes);
        panel.grdMinorPOS->setRow(3);
        QTest::keyClick(panel.grdMinorPOS, Qt::Key_Delete);
        EXPECT_EQ(gridRows(panel), QStringList({"Cola can x1"}));
    });
    EXPECT_EQ(data.read("Data/Recovery.log"), before);
    EXPECT_EQ(recordRows(2), QStringList({"Cola can x1"}));
    // The refused deletion leaves the grid, record and file alone but is noted in the error log
    // under its handler.
    EXPECT_TRUE(errorLog().contains("frmWorkstationMenu.mnuDelete_Click")) << errorLog().toStdString();
}

// The catalogue allows a product without a description: the bill goes on after it, in the file as everywhere.
TEST_F(CompactCashier, ALineWithoutDescriptionDoesNotEndTheBill)
{
    product("N1", QVariant(), "0.10", "0.50");
    cashier([&](frmWorkstationMenu& panel) {
        sell(panel, "N1", "2");
        sell(panel, "A1", "1");
    });
    // The missing description is an empty field between two bars; the other fields keep their
    // places.
    EXPECT_EQ(fileLine(2, 1), "|N1||0.1|0.5|2||");
    EXPECT_EQ(fileLine(2, 2), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(shownNow(), QStringList({" x2", "Cola can x1"}));
    cashier([&](frmWorkstationMenu& panel) { sell(panel, "B2", "1"); });
    EXPECT_EQ(fileLine(2, 2), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(fileLine(2, 3), "|B2|Chips|2.1|3.5|1||");
    restart();
    EXPECT_EQ(recordRows(2), QStringList({" x2", "Cola can x1", "Chips x1"}));
    EXPECT_EQ(shownNow(), QStringList({" x2", "Cola can x1", "Chips x1"}));
}

TEST_F(CompactCashier, TheGridGrowsForAHundredthLineAndMore)
{
    // 99 x 1.50 = 148.50, a bill that exactly fills the grid's initial 100 rows.
    QByteArray bill = "[Status]\r\n2=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n[2]\r\nTotal=148.5\r\n";
    for (int i = 1; i <= 99; ++i)
        bill += QByteArray::number(i) + "=|A1|Cola can|0.8|1.5|1||\r\n";
    recovery(bill);
    restart();
    cashier([&](frmWorkstationMenu& panel) {
        EXPECT_EQ(panel.POSLineCount(), 99);
        sell(panel, "B2", "1");
        sell(panel, "C3", "1");
        EXPECT_EQ(panel.POSLineCount(), 101);
        // 101 lines and the heading need at least 102 rows.
        EXPECT_GE(panel.grdMinorPOS->Rows(), 102);
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(100, 0), "Chips");
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(101, 0), "Coffee cup");
        // The line added is in sight.
        EXPECT_LT(panel.grdMinorPOS->cellRect(101, 0).bottom(), panel.grdMinorPOS->viewport()->height());
        prompts.answerMsgBox(platform::Msg::Yes);
        panel.grdMinorPOS->setRow(100);
        QTest::keyClick(panel.grdMinorPOS, Qt::Key_Delete);
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(100, 0), "Coffee cup");
        EXPECT_EQ(panel.grdMinorPOS->TextMatrix(101, 0), "");
    });
    EXPECT_EQ(record(2)->BillingCount(), 100);
    EXPECT_EQ(fileLine(2, 100), "|C3|Coffee cup|1|4.15|1");
    EXPECT_EQ(fileLine(2, 101), "|||||");
    // 148.50 + 3.50 + 4.15, less the deleted 3.50, is 152.65.
    EXPECT_EQ(total(2), "152.65");
    restart();
    const QStringList shown = shownNow();
    ASSERT_EQ(shown.size(), 100);
    EXPECT_EQ(shown.last(), "Coffee cup x1");
}

TEST_F(CompactCashier, EscapeClosesFromEveryControlAndOKActsOnKeysOnly)
{
    // Opens a new cashier for each control, since a successful Escape has closed the previous one.
    // `where` picks the control once the panel is open and may first bring it into view.
    auto closes = [&](const std::function<QWidget*(frmWorkstationMenu&)>& where) {
        cashier([&](frmWorkstationMenu& panel) {
            QWidget* w = where(panel);
            QTest::keyClick(w, Qt::Key_Escape);
            panelOpen = panel.isVisible();
        });
        return !panelOpen;
    };
    EXPECT_TRUE(closes([](frmWorkstationMenu& p) { return p.txtProduct; }));
    EXPECT_TRUE(closes([](frmWorkstationMenu& p) {
        // The product list is shown only after an Enter in the empty box.
        enter(p.txtProduct);
        return p.grdProductList;
    }));
    EXPECT_TRUE(closes([](frmWorkstationMenu& p) { return p.grdMinorPOS; }));
    EXPECT_TRUE(closes([](frmWorkstationMenu& p) { return p.cmdOK; }));

    cashier([&](frmWorkstationMenu& panel) {
        player.clear();
        // A mouse click on OK neither closes the panel nor makes a sound.
        QTest::mouseClick(panel.cmdOK, Qt::LeftButton, Qt::NoModifier, panel.cmdOK->rect().center());
        EXPECT_TRUE(panel.isVisible());
        EXPECT_TRUE(sounds().isEmpty());
        // "+" on "OK !" goes back to the product box for the next product.
        QTest::keyClick(panel.cmdOK, Qt::Key_Plus);
        EXPECT_EQ(panel.focusWidget(), panel.txtProduct);
        EXPECT_FALSE(panel.POSUnitEntry());
        // Enter in the bill grid goes to the product box too; another character starts a product text there.
        QTest::keyClick(panel.grdMinorPOS, Qt::Key_A);
        EXPECT_EQ(panel.txtProduct->text(), "a");
        EXPECT_TRUE(panel.isVisible());
    });
    EXPECT_TRUE(record(2)->BillingCount() == 0);
}

TEST_F(CompactCashier, ABillChangeTheFileRefusesChangesNothing)
{
    cashier([&](frmWorkstationMenu& panel) { sell(panel, "A1", "1"); });
    const QString path = data.dataPath() + "Recovery.log";
    const QByteArray before = data.read("Data/Recovery.log");
    // The refusal comes from the file system, so the test needs an account that file permissions
    // bind.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    cashier([&](frmWorkstationMenu& panel) {
        player.clear();
        sell(panel, "B2", "2");
        // The grid gets its row only if the file took the line; otherwise screen and file would
        // disagree after a restart.
        EXPECT_EQ(gridRows(panel), QStringList({"Cola can x1"}));
        EXPECT_TRUE(panel.POSUnitEntry()); // the count is still there to try again
        EXPECT_TRUE(sounds().isEmpty());
        // Answered Yes, so it is the failed write that keeps the line, not the operator.
        prompts.answerMsgBox(platform::Msg::Yes);
        panel.grdMinorPOS->setRow(1);
        QTest::keyClick(panel.grdMinorPOS, Qt::Key_Delete);
        EXPECT_EQ(gridRows(panel), QStringList({"Cola can x1"}));
    });
    // Made writable again so that later steps can use the file as usual.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(data.read("Data/Recovery.log"), before);
    EXPECT_EQ(recordRows(2), QStringList({"Cola can x1"}));
    EXPECT_EQ(record(2)->TotalPurchased(), money("1.5"));
    // One failed commit for the sale and one for the deletion.
    EXPECT_EQ(errorLog().count("clsRecovery.CommitChanges"), 2) << errorLog().toStdString();
    // The operator is told each time.
    QStringList told;
    // Filtered by title, because the deletion question is among the messages as well.
    for (const auto& m : prompts.messages())
        if (m.title == "Update")
            told << m.prompt;
    EXPECT_EQ(told, QStringList(2, "Can not update recovery file ! \r\nNothing has been changed."));
}

// Pictures for a person to look at (<build>/screenshots): the bill of three lines and the catalogue's list.
TEST_F(CompactCashier, Pictures)
{
    cashier([&](frmWorkstationMenu& panel) {
        sell(panel, "A1", "1");
        sell(panel, "B2", "12");
        sell(panel, "C3", "3");
        // Only the saving is checked; the picture is not compared with anything.
        EXPECT_TRUE(panel.grab().save(testing_support::screenshotFolder() + "/compact-cashier-bill.png"));
        // Billing left the focus on OK, so it is put back in the product box before Enter opens
        // the list.
        panel.txtProduct->setFocus();
        enter(panel.txtProduct);
        EXPECT_TRUE(panel.grab().save(testing_support::screenshotFolder() + "/compact-cashier-list.png"));
    });
}
