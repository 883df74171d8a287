// The product catalogue with its editor: New, Edit, Enter and Cancel, the checks of a save, and what a refused
// save keeps.
#include "server/pos/frmSearch.h"
#include "tests/server/pos/CatalogueFixture.h"

#include "platform/ui/Twips.h"

#include <QStyle>

using namespace marlbeck;
using namespace pos_tests;
using platform::Date;
using platform::RecordEditing;

namespace {

class Catalogue : public CatalogueFixture {};

TEST_F(Catalogue, OpensOnEveryProductWithPricesAsMoneyAndTheFirstRowCurrent)
{
    frmPOS& w = openCatalogue();
    ASSERT_EQ(w.grdStock->Rows(), 4);
    EXPECT_EQ(w.grdStock->TextMatrix(0, 2), "Cost Price");
    EXPECT_EQ(w.grdStock->TextMatrix(3, 0), "C3");
    EXPECT_EQ(w.grdStock->TextMatrix(3, 3), "$4.15");
    EXPECT_EQ(w.grdStock->Row(), 1);
    EXPECT_EQ(currentCode(w), "A1");
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    EXPECT_FALSE(w.cmdEnter->isEnabled());
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    // Code to Stock stand whole beside the vertical scroll bar: a stock figure is never cut by it.
    int codeToStock = 0;
    for (int col = 0; col <= 4; ++col)
        codeToStock += platform::twipsToPixels(w.grdStock->ColWidth(col));
    const int beside = w.grdStock->width() - 2 * w.grdStock->frameWidth() -
                       w.grdStock->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_LE(codeToStock, beside);
}

TEST_F(Catalogue, ANewProductTakesBothDatesAndAnEditOnlyTheUpdatedDate)
{
    frmPOS& w = openCatalogue();
    click(w.cmdNew);
    frmPOSStock* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(RecordEditing().AddingRecord());
    EXPECT_EQ(e->txtCode->text(), "");
    EXPECT_EQ(e->cboSupplier->ListIndex(), -1);
    EXPECT_FALSE(e->chkServiceType->isChecked());
    EXPECT_TRUE(e->txtStock->isEnabled());
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.cmdNew->isEnabled());
    EXPECT_TRUE(w.cmdEnter->isEnabled());

    QTest::keyClicks(e->txtCode, "B1");
    QTest::keyClicks(e->txtDescription, "Bagel");
    e->cboSupplier->setText("Brightway");
    e->cboDepartment->setText("Drinks");
    e->txtCost->setText("1.10");
    e->txtSell->setText("2.75");
    e->txtStock->setText("4");
    QTest::keyClick(e->txtStock, Qt::Key_Return); // Enter in the stock box saves as the button does
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored("B1", "Supplier").toString(), "S2");
    EXPECT_EQ(stored("B1", "Department").toString(), "D1");
    EXPECT_EQ(stored("B1", "SellingPrice").toCurrency(), money("2.75"));
    EXPECT_EQ(stored("B1", "CreatedDate").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(stored("B1", "UpdatedDate").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(sounds().last(), "Enter");
    EXPECT_FALSE(RecordEditing().pending());
    // The new product is highlighted, and the data source stands on it.
    EXPECT_EQ(w.grdStock->TextMatrix(w.grdStock->Row(), 0), "B1");
    EXPECT_EQ(currentCode(w), "B1");
    EXPECT_TRUE(w.cmdNew->isEnabled());
    EXPECT_FALSE(w.cmdEnter->isEnabled());

    clock.set(Date::fromDate(2026, 12, 14, 9, 0, 0));
    click(w.cmdEdit);
    e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->txtCode->text(), "B1");
    EXPECT_EQ(e->cboSupplier->Text(), "Brightway");
    e->txtSell->setText("$3.10");
    click(e->cmdEnter);
    EXPECT_EQ(stored("B1", "SellingPrice").toCurrency(), money("3.10"));
    EXPECT_EQ(stored("B1", "CreatedDate").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(stored("B1", "UpdatedDate").toDate(), Date::fromDate(2026, 12, 14));
    EXPECT_EQ(w.grdStock->TextMatrix(w.grdStock->Row(), 3), "$3.10");
}

TEST_F(Catalogue, ABlankCodeKeepsTheEditorAndCancelDropsTheNewRow)
{
    frmPOS& w = openCatalogue();
    click(w.cmdNew);
    QTest::keyClicks(editor()->txtDescription, "Nameless");
    click(editor()->cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Blank: Product Code cannot be blank !"});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtDescription->text(), "Nameless");
    click(editor()->cmdCancel);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS").toLong(), 3);
    EXPECT_EQ(w.CoreCLS->RecordCount().toLong(), 3);
    EXPECT_EQ(sounds().last(), "Cancel");
    EXPECT_TRUE(w.cmdNew->isEnabled());
}

TEST_F(Catalogue, ValuesThatDoNotFitTheirColumnAndADuplicateCodeAreRefusedByName)
{
    frmPOS& w = openCatalogue();
    struct Case {
        const char* box;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"txtSell", "abc", "Invalid: Selling Price \"abc\" is not a valid value !"},
        {"txtStock", "12x", "Invalid: Stock \"12x\" is not a valid value !"},
        // A comma that groups no thousands is no number: never a cost of 15.00 or a stock of 15.
        {"txtCost", "1,5", "Invalid: Cost Price \"1,5\" is not a valid value !"},
        {"txtStock", "1,5", "Invalid: Stock \"1,5\" is not a valid value !"},
        {"txtReminder", "99999999999", "Invalid: Reminder \"99999999999\" is not a valid value !"},
        {"txtCode", "c3", "Duplicate: Product Code \"c3\" is already used by another product !"},
        // An emptied price or stock is no value either (the cashier cannot sell without a price), and a price below
        // nothing would pay the customer.
        {"txtSell", "", "Invalid: Selling Price \"\" is not a valid value !"},
        {"txtCost", "", "Invalid: Cost Price \"\" is not a valid value !"},
        {"txtStock", "", "Invalid: Stock \"\" is not a valid value !"},
        {"txtSell", "-1.50", "Invalid: Selling Price \"-1.50\" is not a valid value !"},
        {"txtCost", "($0.80)", "Invalid: Cost Price \"($0.80)\" is not a valid value !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        prompts.clear();
        click(w.cmdEdit); // on A1
        auto* box = editor()->findChild<platform::BoundTextBox*>(c.box);
        box->setText(c.typed);
        click(editor()->cmdEnter);
        EXPECT_EQ(messages(), QStringList{c.message});
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(box->text(), c.typed);
        click(editor()->cmdCancel);
    }
    EXPECT_EQ(stored("A1", "SellingPrice").toCurrency(), money("1.50"));
    EXPECT_EQ(stored("A1", "Stock").toLong(), 12);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS WHERE Code = 'A1'").toLong(), 1);
    // A product keeps its own code, in any case.
    click(w.cmdEdit);
    editor()->txtCode->setText("a1");
    click(editor()->cmdEnter);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS WHERE Code = 'a1'").toLong(), 1);

    // A service has no cost, stock or reminder to type: those boxes, disabled, may stay empty; its price may not.
    click(w.cmdNew);
    editor()->chkServiceType->setValue(1);
    editor()->txtCode->setText("S9");
    editor()->txtDescription->setText("Scanning");
    prompts.clear();
    click(editor()->cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Invalid: Selling Price \"\" is not a valid value !"});
    editor()->txtSell->setText("0.50");
    click(editor()->cmdEnter);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored("S9", "SellingPrice").toCurrency(), money("0.50"));
}

TEST_F(Catalogue, ARefusedSaveKeepsTheEditorAndItsChangeAndWritesNothing)
{
    frmPOS& w = openCatalogue();
    data.exec("CREATE TRIGGER refuse BEFORE UPDATE ON POS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    click(w.cmdEdit);
    editor()->txtDescription->setText("Cola can 330ml");
    click(editor()->cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Update: Can not update database ! "});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtDescription->text(), "Cola can 330ml");
    EXPECT_TRUE(RecordEditing().EditingRecord());
    EXPECT_EQ(stored("A1", "Description").toString(), "Cola can");
    EXPECT_TRUE(sounds().isEmpty() || sounds().last() != "Enter");
    // Once the file takes it, the same change is saved.
    data.exec("DROP TRIGGER refuse");
    click(editor()->cmdEnter);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored("A1", "Description").toString(), "Cola can 330ml");
}

TEST_F(Catalogue, AServiceDisablesCostReminderAndStockAndKeepsTheirValues)
{
    frmPOS& w = openCatalogue();
    click(w.cmdEdit); // A1, goods with 12 in stock
    frmPOSStock* e = editor();
    EXPECT_TRUE(e->txtStock->isEnabled());
    e->chkServiceType->setChecked(true);
    for (QWidget* box :
         {static_cast<QWidget*>(e->txtCost), static_cast<QWidget*>(e->txtReminder), static_cast<QWidget*>(e->txtStock)})
        EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(e->txtSell->isEnabled());
    EXPECT_EQ(e->txtStock->text(), "12");
    click(e->cmdEnter);
    EXPECT_EQ(stored("A1", "Stock").toLong(), 12);
    EXPECT_TRUE(stored("A1", "ServiceType").toBool());
    // Supplier emptied by Delete in its list.
    click(w.cmdEdit);
    e = editor();
    e->cboSupplier->setFocus();
    QTest::keyClick(e->cboSupplier, Qt::Key_Delete);
    EXPECT_EQ(e->cboSupplier->ListIndex(), -1);
    click(e->cmdEnter);
    EXPECT_TRUE(stored("A1", "Supplier").isNull());
}

TEST_F(Catalogue, ClosingTheCatalogueClosesTheEditorAndSavesNothing)
{
    frmPOS& w = openCatalogue();
    click(w.cmdEdit);
    editor()->txtDescription->setText("Half typed");
    w.Unload();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_EQ(stored("A1", "Description").toString(), "Cola can");
}

TEST_F(Catalogue, ShowAllClosesTheEditorDropsItsChangeAndListsEveryProductAgain)
{
    frmPOS& w = openCatalogue();
    click(w.cmdNew);
    QTest::keyClicks(editor()->txtCode, "X1");
    w.fraSearchResult->show();
    click(w.cmdShowAll);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_FALSE(w.fraSearchResult->isVisible());
    EXPECT_EQ(w.grdStock->Rows(), 4);
    EXPECT_EQ(currentCode(w), "A1");
    click(w.cmdEdit);
    click(editor()->cmdEnter);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS").toLong(), 3);
}

} // namespace

namespace {

// Clicked with the mouse in the active catalogue, New and Edit open the editor on the record they begin: the focus
// the clicked button loses goes to Enter, not on round the window to the grid, whose getting the focus drops it.
TEST_F(Catalogue, NewAndEditClickedInTheActiveWindowKeepTheirRecord)
{
    frmPOS& w = openCatalogue();
    for (bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "New" : "Edit");
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        click(adding ? w.cmdNew : w.cmdEdit);
        ASSERT_NE(editor(), nullptr);
        EXPECT_TRUE(w.cmdEnter->isEnabled());
        EXPECT_EQ(platform::RecordEditing().AddingRecord(), adding);
        EXPECT_EQ(platform::RecordEditing().EditingRecord(), !adding);
        EXPECT_EQ(editor()->txtCode->text().isEmpty(), adding) << editor()->txtCode->text().toStdString();
        EXPECT_EQ(w.CoreCLS->RecordCount().toLong(), adding ? 4 : 3);
        click(editor()->cmdCancel);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_FALSE(platform::RecordEditing().pending());
    }
}

} // namespace

namespace {

// A search rebinds the grid the editor is bound to: while the editor holds a new product or a change, Search is
// refused and what was typed is saved afterwards by Enter as it stands.
TEST_F(Catalogue, SearchIsRefusedWhileTheEditorHoldsAChange)
{
    frmPOS& w = openCatalogue();
    const QString updatedBefore = stored("A1", "UpdatedDate").toString();
    for (bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "New" : "Edit");
        prompts.clear();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (!adding)
            clickRow(w, 3);
        click(adding ? w.cmdNew : w.cmdEdit);
        ASSERT_NE(editor(), nullptr);
        frmPOSStock& e = *editor();
        e.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        if (adding) {
            e.txtCode->setFocus();
            QTest::keyClicks(e.txtCode, "N9");
            e.txtCost->setText("1.00");
            e.txtSell->setText("2.00");
            e.txtStock->setText("3");
        }
        e.txtDescription->setFocus();
        e.txtDescription->selectAll();
        QTest::keyClicks(e.txtDescription, adding ? "Nougat" : "Coffee mug");
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        click(w.cmdSearch);
        EXPECT_EQ(forms::Loaded<frmSearch>(), nullptr);
        EXPECT_EQ(messages(), QStringList{"Search: Save or cancel the change of this product first !"});
        ASSERT_EQ(editor(), &e);
        EXPECT_EQ(e.txtCode->text(), adding ? "N9" : "C3");
        click(e.cmdEnter);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(stored(adding ? "N9" : "C3", "Description").toString(), adding ? "Nougat" : "Coffee mug");
    }
    EXPECT_EQ(stored("A1", "Description").toString(), "Cola can");
    EXPECT_EQ(stored("A1", "UpdatedDate").toString(), updatedBefore);
}

} // namespace

namespace {

// What a field cannot hold as typed (a code past its 20 characters, a part of a unit in a count, a fifth decimal
// in a price) is refused by name, never stored cut or rounded.
TEST_F(Catalogue, TypedValuesTheFieldCannotHoldAreRefusedByName)
{
    frmPOS& w = openCatalogue();
    const QString longCode(300, u'K');
    struct Case {
        const char* box;
        QString typed;
        const char* name;
    };
    const Case cases[] = {
        {"txtCode", longCode, "Product Code"},
        {"txtDescription", QString(101, u'd'), "Product Description"},
        {"txtStock", QStringLiteral("2.5"), "Stock"},
        {"txtReminder", QStringLiteral("7.5"), "Reminder"},
        {"txtSell", QStringLiteral("0.00005"), "Selling Price"},
        {"txtCost", QStringLiteral("1.23456"), "Cost Price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        prompts.clear();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        clickRow(w, 1);
        click(w.cmdEdit);
        ASSERT_NE(editor(), nullptr);
        frmPOSStock& e = *editor();
        e.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        auto* box = e.findChild<platform::BoundTextBox*>(c.box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        click(e.cmdEnter);
        EXPECT_EQ(messages(),
                  QStringList{
                      QStringLiteral("Invalid: %1 \"%2\" is not a valid value !").arg(QLatin1String(c.name), c.typed)});
        ASSERT_EQ(editor(), &e);
        EXPECT_EQ(box->text(), c.typed);
        click(e.cmdCancel);
    }
    EXPECT_EQ(data.scalar("SELECT Code || '/' || Description || '/' || Stock || '/' || Reminder FROM POS WHERE "
                          "rowid = (SELECT MIN(rowid) FROM POS)")
                  .toString(),
              "A1/Cola can/12/2");
    EXPECT_EQ(stored("A1", "SellingPrice").toCurrency(), money("1.50"));
    EXPECT_EQ(stored("A1", "CostPrice").toCurrency(), money("0.80"));
    // A whole count and four decimals are taken as typed.
    click(w.cmdEdit);
    editor()->txtStock->setText("3.0");
    editor()->txtSell->setText("0.0005");
    click(editor()->cmdEnter);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored("A1", "Stock").toLong(), 3);
    EXPECT_EQ(stored("A1", "SellingPrice").toCurrency(), money("0.0005"));
}

} // namespace
