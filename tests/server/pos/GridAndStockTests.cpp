// The catalogue's grid (the data source on the highlighted row, keys, menu, column drag) and the add-stock dialog.
#include "server/datawindows/DataWindowGrid.h"
#include "server/pos/StockTotal.h"
#include "server/pos/frmSearch.h"
#include "tests/server/pos/CatalogueFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

using namespace marlbeck;
using namespace pos_tests;
using platform::RecordEditing;

namespace {

class CatalogueGrid : public CatalogueFixture {};

TEST_F(CatalogueGrid, EveryActionActsOnTheHighlightedProductAfterArrowKeysClicksAndRightClicks)
{
    frmPOS& w = openCatalogue();
    w.grdStock->setFocus();
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Down);
    EXPECT_EQ(w.grdStock->Row(), 3);
    EXPECT_EQ(currentCode(w), "C3");

    // The menu's Delete, after a right click on another row, asks about and deletes the highlighted product.
    platform::MenuScript menu;
    menu.choose("mnuDelete");
    prompts.answerMsgBox(platform::Msg::Yes);
    platform::FlexGrid& grid = *w.grdStock;
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, grid.cellRect(1, 1).center());
    ASSERT_EQ(menu.shown().size(), 1);
    EXPECT_EQ(messages(), QStringList{"Delete: Are you sure to delete this product ?\n\nC3  Coffee cup"});
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS WHERE Code = 'C3'").toLong(), 0);
    // The last row went: the new last row is highlighted and current.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(currentCode(w), "B2");

    // Add Stock follows Service Type: B2 is a service, A1 goods.
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.mnuAddStock->isEnabled());
    key(w, Qt::Key_Up);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_TRUE(w.mnuAddStock->isEnabled());

    // Enter and double click edit the highlighted product.
    clickRow(w, 2);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(2, 1).center());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtCode->text(), "B2");
    click(editor()->cmdCancel);
}

TEST_F(CatalogueGrid, AClickWhileTheEditorIsOpenDropsTheChangeAndRetargetsTheEditor)
{
    frmPOS& w = openCatalogue();
    click(w.cmdNew);
    QTest::keyClicks(editor()->txtCode, "N1");
    clickRow(w, 3);
    EXPECT_FALSE(RecordEditing().pending());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtCode->text(), "C3");
    EXPECT_EQ(w.CoreCLS->RecordCount().toLong(), 3);
    // Its Enter now saves that product as an edit.
    editor()->txtDescription->setText("Coffee mug");
    click(editor()->cmdEnter);
    EXPECT_EQ(stored("C3", "Description").toString(), "Coffee mug");
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS").toLong(), 3);
}

// A change typed into the editor after a grid click cleared the flags is still unconfirmed: deleting another product
// writes the deletion and nothing else.
TEST_F(CatalogueGrid, DeletingAProductSavesNoOtherProductsPendingChange)
{
    frmPOS& w = openCatalogue();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(w.cmdEdit);
    ASSERT_NE(editor(), nullptr);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clickRow(w, 1);
    ASSERT_FALSE(RecordEditing().pending());
    ASSERT_NE(editor(), nullptr);
    editor()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor()));
    editor()->txtDescription->setFocus();
    QTest::keyClicks(editor()->txtDescription, " typed");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clickRow(w, 3);
    prompts.answerMsgBox(platform::Msg::Yes);
    key(w, Qt::Key_Delete);
    EXPECT_EQ(messages(), QStringList{"Delete: Are you sure to delete this product ?\n\nC3  Coffee cup"});
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS WHERE Code = 'C3'").toLong(), 0);
    EXPECT_EQ(stored("A1", "Description").toString(), "Cola can");
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS").toLong(), 2);
}

TEST_F(CatalogueGrid, AHeaderDragMovesAColumnOnlyOnTheHeaderAndTheNextBindingRestoresTheOrder)
{
    frmPOS& w = openCatalogue();
    platform::FlexGrid& grid = *w.grdStock;
    DataWindowGrid& handlers = w.grid();
    const auto at = [&](int row, int col) {
        // The pointer over a cell, as the grid hears it (MouseRow, MouseCol).
        QMouseEvent move(QEvent::MouseMove, grid.cellRect(row, col).center(),
                         grid.viewport()->mapToGlobal(grid.cellRect(row, col).center()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    };
    // Pressed on the "Code" header, dropped on a data row: nothing moves.
    at(0, 0);
    handlers.MouseDown(1, 0, 100, 100);
    at(0, 1);
    handlers.MouseMove(1, 0, 150, 100);
    EXPECT_EQ(handlers.drag().DragColumn(), 1);
    at(2, 3);
    grid.Drag(2);
    handlers.DragDrop(&grid, 0, 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Code");
    // Dropped on the "Stock" header: the column goes there.
    at(0, 0);
    handlers.MouseDown(1, 0, 100, 100);
    handlers.MouseMove(1, 0, 150, 100);
    at(0, 4);
    grid.Drag(2);
    handlers.DragDrop(&grid, 0, 0);
    EXPECT_EQ(grid.TextMatrix(0, 4), "Code");
    EXPECT_EQ(grid.TextMatrix(1, 4), "A1");
    w.rtnBindingGrid();
    EXPECT_EQ(grid.TextMatrix(0, 0), "Code");
}

// A dragged heading changes only where a column shows: Add Stock's service test and the "ALL" search read the
// product's fields by name.
TEST_F(CatalogueGrid, AfterAHeaderDragAddStockAndTheAllSearchReadTheRightFields)
{
    frmPOS& w = openCatalogue();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    platform::FlexGrid& grid = *w.grdStock;
    DataWindowGrid& handlers = w.grid();
    const auto pointAt = [&](int row, int col) {
        QMouseEvent move(QEvent::MouseMove, grid.cellRect(row, col).center(),
                         grid.viewport()->mapToGlobal(grid.cellRect(row, col).center()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    };
    // "Service Type" dropped on "Code": every column before it moves one to the right.
    pointAt(0, 10);
    handlers.MouseDown(1, 0, 100, 100);
    handlers.MouseMove(1, 0, 150, 100);
    pointAt(0, 0);
    grid.Drag(2);
    handlers.DragDrop(&grid, 0, 0);
    ASSERT_EQ(grid.TextMatrix(0, 0), "Service Type");
    ASSERT_EQ(grid.TextMatrix(0, 5), "Stock");

    clickRow(w, 2); // B2, a service
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    clickRow(w, 3); // C3, goods
    EXPECT_TRUE(w.cmdAdd->isEnabled());

    click(w.cmdSearch);
    frmSearch* dialog = forms::Loaded<frmSearch>();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_EQ(dialog->cboSearchBy->currentText(), "ALL");
    dialog->txtSearch->setFocus();
    dialog->txtSearch->selectAll();
    QTest::keyClicks(dialog->txtSearch, "7");
    QTest::keyClick(dialog->txtSearch, Qt::Key_Return);
    EXPECT_EQ(forms::Loaded<frmSearch>(), nullptr);
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(w.txtRecordFound->text(), "1");
    EXPECT_EQ(currentCode(w), "C3"); // its stock
}

TEST_F(CatalogueGrid, AnEmptyCatalogueStillAsksBeforeADeleteAndOpensItsMenu)
{
    data.exec("DELETE FROM POS");
    frmPOS& w = openCatalogue();
    EXPECT_EQ(w.grdStock->Rows(), 1);
    click(w.cmdEdit);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_EQ(editor(), nullptr);
    prompts.answerMsgBox(platform::Msg::Yes);
    w.grdStock->setFocus();
    key(w, Qt::Key_Delete);
    EXPECT_EQ(messages(), QStringList{"Delete: Are you sure to delete this product ?"});
    platform::MenuScript menu;
    QTest::mouseClick(w.grdStock->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 40));
    EXPECT_EQ(menu.shown().size(), 1);
    EXPECT_EQ(w.CoreCLS->RecordCount().toLong(), 0);
}

TEST(StockTotal, SumsOverTheStockColumnsRange)
{
    struct Case {
        const char* remained;
        const char* added;
        const char* total;
        bool changed;
        bool refused;
    };
    const Case cases[] = {
        {"12", "5", "17", true, false},       {"12", "-3", "9", true, false},
        {"12", "+4", "16", true, false},      {"12", "2.0", "14", true, false},
        {"12", "2.5", "12", false, true},     {"12", "1,5", "12", false, true},
        {"12", "abc", "12", false, true},     {"12", "", "12", false, false},
        {"40000", "1", "40001", true, false}, {"2147483647", "1", "2147483647", false, true},
        {"12", "1e12", "12", false, true},    {"abc", "5", "abc", false, true},
    };
    for (const Case& c : cases) {
        const StockTotal t = StockTotal::of(c.remained, c.added);
        EXPECT_EQ(t.text, c.total) << c.remained << " + " << c.added;
        EXPECT_EQ(t.changed, c.changed) << c.remained << " + " << c.added;
        EXPECT_EQ(!t.refusal.isEmpty(), c.refused) << c.remained << " + " << c.added;
    }
}

class AddStock : public CatalogueFixture {
protected:
    // Opens the dialog on the highlighted product and runs `steps` in it while it is shown.
    void addStock(frmPOS& w, const std::function<void(frmPOSTotal&)>& steps)
    {
        platform::Form::setModalHook([&](platform::Form& f) {
            auto* dialog = qobject_cast<frmPOSTotal*>(&f);
            ASSERT_NE(dialog, nullptr);
            steps(*dialog);
        });
        click(w.cmdAdd);
        platform::Form::setModalHook({});
    }
};

TEST_F(AddStock, EnterStoresTheTotalOfThisProductAndEscapeOrARefusedSumStoresNothing)
{
    frmPOS& w = openCatalogue(); // A1 with 12
    struct Case {
        const char* added;
        qint32 stored;
    };
    const Case cases[] = {{"5", 17}, {"-3", 14}, {"6", 20}};
    for (const Case& c : cases) {
        addStock(w, [&](frmPOSTotal& d) {
            EXPECT_EQ(d.lblDescription->text(), "Cola can");
            d.txtAdded->setText(c.added);
            QTest::keyClick(d.txtAdded, Qt::Key_Return);
            EXPECT_FALSE(d.isLoaded());
        });
        EXPECT_EQ(stored("A1", "Stock").toLong(), c.stored) << c.added;
        EXPECT_EQ(w.grdStock->TextMatrix(1, 4), QString::number(c.stored)) << c.added;
        EXPECT_EQ(currentCode(w), "A1");
    }
    EXPECT_EQ(sounds().count("Enter"), 3);

    // A quantity that is no whole number of units is refused by name, as the product editor refuses it in the same
    // column: the dialog stays with what was typed, and nothing is stored or sounded.
    for (const char* added : {"1,5", "abc", "2.5"}) {
        addStock(w, [&](frmPOSTotal& d) {
            d.txtAdded->setText(added);
            EXPECT_EQ(d.txtTotal->text(), "20") << added;
            prompts.clear();
            QTest::keyClick(d.txtAdded, Qt::Key_Return);
            EXPECT_EQ(
                messages(),
                QStringList{
                    QStringLiteral("Invalid: Stock Added \"%1\" is not a valid value !").arg(QLatin1String(added))});
            EXPECT_TRUE(d.isLoaded()) << added;
            EXPECT_EQ(d.txtAdded->text(), added);
            QTest::keyClick(d.txtAdded, Qt::Key_Escape);
        });
        EXPECT_EQ(stored("A1", "Stock").toLong(), 20) << added;
    }
    EXPECT_EQ(sounds().count("Enter"), 3);

    // Escape: nothing stored and nothing left pending for the next save.
    addStock(w, [&](frmPOSTotal& d) {
        d.txtAdded->setText("100");
        EXPECT_EQ(d.txtTotal->text(), "120");
        QTest::keyClick(d.txtAdded, Qt::Key_Escape);
    });
    EXPECT_FALSE(w.CoreCLS->primaryRecordset()->hasPendingChanges());
    click(w.cmdEdit);
    click(editor()->cmdEnter);
    EXPECT_EQ(stored("A1", "Stock").toLong(), 20);

    // A sum past the column's range: the total shows the stock remained and Enter says why.
    data.exec("UPDATE POS SET Stock = 2147483640 WHERE Code = 'A1'");
    w.cmdShowAll_Click();
    addStock(w, [&](frmPOSTotal& d) {
        d.txtAdded->setText("10");
        EXPECT_EQ(d.txtTotal->text(), "2147483640");
        prompts.clear();
        QTest::keyClick(d.txtAdded, Qt::Key_Return);
        EXPECT_EQ(messages(), QStringList{"Add Stock: The total stock must be from -2147483648 to 2147483647 !"});
        EXPECT_TRUE(d.isLoaded());
    });
    EXPECT_EQ(stored("A1", "Stock").toLong(), 2147483640);
}

TEST_F(AddStock, ARefusedCommitLeavesTheStockAsStoredAndIsNotOfferedWhileAChangeIsPending)
{
    frmPOS& w = openCatalogue();
    data.exec("CREATE TRIGGER refuse BEFORE UPDATE ON POS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    addStock(w, [&](frmPOSTotal& d) {
        d.txtAdded->setText("5");
        click(d.cmdAdd);
    });
    EXPECT_EQ(messages(), QStringList{"Update: Can not update database ! "});
    EXPECT_EQ(stored("A1", "Stock").toLong(), 12);
    EXPECT_EQ(w.grdStock->TextMatrix(1, 4), "12");
    EXPECT_FALSE(w.CoreCLS->primaryRecordset()->hasPendingChanges());
    data.exec("DROP TRIGGER refuse");

    // The editor's change would go with the stock: Add Stock waits for its Enter or Cancel.
    click(w.cmdEdit);
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    clickRow(w, 1); // the click drops the edit; typing after it is a change pending without the flags
    editor()->txtDescription->setText("Typed");
    prompts.clear();
    bool shown = false;
    platform::Form::setModalHook([&](platform::Form&) { shown = true; });
    w.cmdAdd_Click();
    platform::Form::setModalHook({});
    EXPECT_FALSE(shown);
    EXPECT_EQ(messages(), QStringList{"Add Stock: Save or cancel the change of this product first !"});
}

} // namespace
