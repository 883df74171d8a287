// What the operator types in the catalogue, supplier and department windows is stored on the record it was typed
// for, or dropped where the windows drop it, never saved to another record nor lost to a key.
#include "server/datawindows/DataWindowGrid.h"
#include "server/pos/ProductRules.h"
#include "server/pos/frmPOSDepartment.h"
#include "server/pos/frmPOSSupplier.h"
#include "server/pos/frmSearch.h"
#include "tests/server/pos/CatalogueFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WindowManagerClose.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>

namespace {

using namespace marlbeck;
using platform::RecordEditing;

class EntryKept : public pos_tests::CatalogueFixture {
protected:
    static void activate(QWidget& w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Types into the editor's description, as the operator does after clicking into the editor.
    static void typeDescription(const QString& text)
    {
        frmPOSStock& e = *editor();
        activate(e);
        e.txtDescription->setFocus();
        e.txtDescription->selectAll();
        QTest::keyClicks(e.txtDescription, text);
    }
    platform::Date updated(const char* code) const { return stored(code, "UpdatedDate").toDate(); }
    // The day the products were stored and the day of the test's saves.
    static platform::Date before() { return platform::Date::fromDate(2026, 1, 5); }
    static platform::Date today() { return platform::Date::fromDate(2026, 12, 12); }
};

// A grid click clears the flags and leaves the editor open on the clicked product; what is typed there next is
// dropped by the next move of the grid's row, by a click or by an arrow key, as the first click dropped the edit.
TEST_F(EntryKept, AnEditTypedAfterAGridClickIsDroppedByTheNextMoveOfTheRow)
{
    struct Case {
        const char* move;
        int typedOn; // the grid row clicked before typing
        const char* typedCode;
        const char* savedCode; // the product the editor's Enter then saves
    };
    const Case cases[] = {{"click", 3, "C3", "A1"}, {"arrow key", 2, "B2", "C3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        frmPOS& w = openCatalogue();
        activate(w);
        click(w.cmdEdit);
        activate(w);
        clickRow(w, c.typedOn);
        ASSERT_FALSE(RecordEditing().pending());
        ASSERT_NE(editor(), nullptr);
        typeDescription(QStringLiteral("MUG TYPED ON %1").arg(QLatin1String(c.typedCode)));
        activate(w);
        if (c.typedOn == 3)
            clickRow(w, 1);
        else
            key(w, Qt::Key_Down);
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->txtCode->text(), QLatin1String(c.savedCode));
        click(editor()->cmdEnter);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS WHERE Description LIKE 'MUG%'").toLong(), 0);
        EXPECT_EQ(updated(c.typedCode), before());
        EXPECT_EQ(updated(c.savedCode), today());
        forms::frmPOS().Unload();
    }
}

// The window manager's close of the editor (Alt+F4, a panel's close) ends it as its Cancel does: what was typed there,
// for the product Edit opened or for one a grid click showed since, is dropped, and the next New saves only itself.
TEST_F(EntryKept, AChangeAbandonedByTheWindowManagersCloseOfTheEditorIsNeverSavedLater)
{
    struct Case {
        const char* name;
        int clickedRow; // 0: none, the change is typed on the product Edit opened
        const char* typedOn;
    };
    for (const Case& c : {Case{"after a grid click", 3, "C3"}, Case{"on the product edited", 0, "A1"}}) {
        SCOPED_TRACE(c.name);
        frmPOS& w = openCatalogue();
        activate(w);
        click(w.cmdEdit);
        if (c.clickedRow) {
            activate(w);
            clickRow(w, c.clickedRow);
        }
        const QString described = stored(c.typedOn, "Description").toString();
        typeDescription(QStringLiteral("GHOST"));
        testing_support::windowManagerClose(*editor());
        ASSERT_EQ(editor(), nullptr) << "the editor stays after the window manager's close";
        EXPECT_FALSE(RecordEditing().pending());
        EXPECT_TRUE(w.cmdNew->isEnabled());

        click(w.cmdNew);
        ASSERT_NE(editor(), nullptr);
        editor()->txtCode->setText(QStringLiteral("D4"));
        editor()->txtDescription->setText(QStringLiteral("Donut"));
        editor()->txtCost->setText(QStringLiteral("0.40"));
        editor()->txtSell->setText(QStringLiteral("1.20"));
        editor()->txtStock->setText(QStringLiteral("6"));
        click(editor()->cmdEnter);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(stored("D4", "Description").toString(), "Donut");
        EXPECT_EQ(stored(c.typedOn, "Description").toString(), described);
        EXPECT_EQ(updated(c.typedOn), before());
        EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS WHERE Description = 'GHOST'").toLong(), 0);
        data.exec("DELETE FROM POS WHERE Code = 'D4'");
        forms::frmPOS().Unload();
    }
}

// Whatever the data source holds pending when Enter saves, every product written carries the day of the save.
TEST_F(EntryKept, ASaveStampsEveryProductItWrites)
{
    frmPOS& w = openCatalogue();
    click(w.cmdEdit); // on A1
    w.CoreCLS->MoveLast();
    w.CoreCLS->setFields(Variant(QStringLiteral("Description")), Variant(QStringLiteral("Coffee mug")));
    w.CoreCLS->MoveFirst();
    editor()->txtDescription->setText(QStringLiteral("Cola tin"));
    click(editor()->cmdEnter);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(stored("A1", "Description").toString(), "Cola tin");
    EXPECT_EQ(stored("C3", "Description").toString(), "Coffee mug");
    EXPECT_EQ(updated("A1"), today());
    EXPECT_EQ(updated("C3"), today());
    EXPECT_EQ(updated("B2"), before());
}

// Enter on the grid runs the catalogue's Edit, also while the editor is open and the catalogue's default button is
// its Enter: the editor stays, now editing the highlighted product.
TEST_F(EntryKept, EnterInTheGridWithTheEditorOpenEditsTheHighlightedProduct)
{
    frmPOS& w = openCatalogue();
    activate(w);
    click(w.cmdEdit);
    activate(w);
    clickRow(w, 2);
    ASSERT_FALSE(RecordEditing().pending());
    player.clear();
    QTest::keyClick(w.grdStock, Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->txtCode->text(), "B2");
    EXPECT_TRUE(RecordEditing().EditingRecord());
    EXPECT_FALSE(sounds().contains("Enter"));
    EXPECT_EQ(updated("B2"), before());
}

// Two codes that differ only in the case of a letter are one code, an accented letter too.
TEST_F(EntryKept, AProductCodeIsTakenInAnyCaseOfAnyLetter)
{
    addProduct(QStringLiteral("CAFÉ"), "Coffee", "1.00", "2.00", 1, false);
    EXPECT_TRUE(ProductCodeTaken(QStringLiteral("café"), Variant::null()));
    EXPECT_TRUE(ProductCodeTaken(QStringLiteral("Café"), Variant(QStringLiteral("A1"))));
    EXPECT_FALSE(ProductCodeTaken(QStringLiteral("café"), Variant(QStringLiteral("CAFÉ"))));
    EXPECT_FALSE(ProductCodeTaken(QStringLiteral("cafe"), Variant::null()));

    frmPOS& w = openCatalogue();
    click(w.cmdNew);
    editor()->txtCode->setText(QStringLiteral("café"));
    editor()->txtCost->setText(QStringLiteral("1.00"));
    editor()->txtSell->setText(QStringLiteral("2.00"));
    editor()->txtStock->setText(QStringLiteral("1"));
    click(editor()->cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Duplicate: Product Code \"café\" is already used by another product !"});
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM POS").toLong(), 4);
    ASSERT_NE(editor(), nullptr);
    click(editor()->cmdCancel);
}

TEST_F(EntryKept, TheMagnifierBesideSearchOpensTheSearch)
{
    frmPOS& w = openCatalogue();
    // The click lands on what the picture shows, as the pointer's does.
    const QPoint middle = w.picSearch->rect().center();
    QWidget* shown = w.picSearch->childAt(middle);
    QWidget* hit = shown ? shown : w.picSearch;
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(w.picSearch, middle));
    EXPECT_NE(forms::Loaded<frmSearch>(), nullptr);
}

class CodeTables : public EntryKept {
protected:
    CodeTables() { startAndLogIn(); }
    template <typename W> W& open(W& w)
    {
        w.Show();
        activate(w);
        return w;
    }
    static void tab(int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
};

// Tab goes round the entry's boxes and buttons; the grid, whose getting the focus drops the entry, is passed over
// while a record is being entered.
TEST_F(CodeTables, TabOutOfTheLastBoxKeepsTheNewRecord)
{
    {
        frmPOSDepartment& w = open(forms::frmPOSDepartment());
        click(w.cmdNew);
        ASSERT_TRUE(w.txtCode->hasFocus());
        QTest::keyClicks(w.txtCode, "D7");
        tab(1);
        QTest::keyClicks(QApplication::focusWidget(), "Snacks");
        tab(1);
        QTest::keyClicks(QApplication::focusWidget(), "crisps");
        tab(1);
        EXPECT_FALSE(w.grdData->hasFocus());
        EXPECT_TRUE(RecordEditing().AddingRecord());
        tab(6);
        EXPECT_TRUE(w.txtName->isVisible());
        click(w.cmdEnter);
        EXPECT_EQ(data.scalar("SELECT Name || '/' || Description FROM [POS Department] WHERE Code = 'D7'").toString(),
                  "Snacks/crisps");
        w.Unload();
    }
    frmPOSSupplier& w = open(forms::frmPOSSupplier());
    click(w.cmdNew);
    QTest::keyClicks(w.txtCode, "S7");
    tab(1);
    QTest::keyClicks(QApplication::focusWidget(), "Crumb Co");
    click(w.cmdShowAddress);
    ASSERT_TRUE(w.txtStreet->hasFocus());
    QTest::keyClicks(w.txtStreet, "1 Mill Lane");
    QStringList order;
    for (int i = 0; i < 14; ++i) {
        tab(1);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_FALSE(order.contains(w.grdData->objectName())) << order.join(' ').toStdString();
    EXPECT_TRUE(RecordEditing().AddingRecord());
    click(w.cmdEnter);
    EXPECT_EQ(data.scalar("SELECT Name || '/' || SupplierAddStreet FROM [POS Supplier] WHERE Code = 'S7'").toString(),
              "Crumb Co/1 Mill Lane");
}

// A code, a name or an address line longer than its column is refused by name, and the entry stays as typed, the
// refused box (in the address panel too, which opens for it) holding the focus.
TEST_F(CodeTables, ACodeNameOrAddressLongerThanItsColumnIsRefusedByName)
{
    struct Case {
        bool supplier;
        const char* box;
        QString typed;
        QString message;
    };
    const QString code(21, u'K'), name(51, u'n'), poscode = QStringLiteral("NW1 6XE-123456");
    const auto refused = [](const char* field, const QString& typed) {
        return QStringLiteral("Invalid: Supplier %1 \"%2\" is not a valid value !").arg(QLatin1String(field), typed);
    };
    const Case cases[] = {
        {true, "txtCode", code, QStringLiteral("Invalid: Supplier Code \"%1\" is not a valid value !").arg(code)},
        {true, "txtSupplier", name, QStringLiteral("Invalid: Supplier Name \"%1\" is not a valid value !").arg(name)},
        {true, "txtStreet", name, refused("Street", name)},
        {true, "txtArea", name, refused("Area", name)},
        {true, "txtPoscode", poscode, refused("Poscode", poscode)},
        {true, "txtCity", name, refused("City", name)},
        {true, "txtState", name, refused("State", name)},
        {true, "txtCountry", name, refused("Country", name)},
        {false, "txtCode", code, QStringLiteral("Invalid: Department Code \"%1\" is not a valid value !").arg(code)},
        {false, "txtDepartment", name,
         QStringLiteral("Invalid: Department Name \"%1\" is not a valid value !").arg(name)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        frmCodeTable& w = c.supplier ? static_cast<frmCodeTable&>(open(forms::frmPOSSupplier()))
                                     : static_cast<frmCodeTable&>(open(forms::frmPOSDepartment()));
        prompts.clear();
        click(w.cmdNew);
        w.txtCode->setText(QStringLiteral("X1"));
        w.txtName->setText(QStringLiteral("Name"));
        auto* box = w.findChild<platform::BoundTextBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        box->setText(c.typed);
        click(w.cmdEnter);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(RecordEditing().AddingRecord());
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->hasFocus());
        click(w.cmdCancel);
        w.Unload();
    }
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [POS Supplier] WHERE Code = 'X1'").toLong(), 0);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [POS Department] WHERE Code = 'X1'").toLong(), 0);
}

// The department window's header click first drops the pending entry and shows the record, then takes the focus.
TEST_F(CodeTables, TheDepartmentsHeaderClickDropsTheEntryFirst)
{
    frmPOSDepartment& w = open(forms::frmPOSDepartment());
    click(w.cmdEdit);
    w.txtName->setText(QStringLiteral("Typed"));
    w.grdData->setRowSel(0);
    w.grid().Click();
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_FALSE(w.txtName->isVisible());
    EXPECT_EQ(w.lblData[1]->text(), "Drinks");
    EXPECT_FALSE(w.CoreCLS->primaryRecordset()->hasPendingChanges());

    // Its menu: Edit, a separator, Delete (and the hidden Info).
    QStringList entries;
    for (QAction* a : w.mnuPopup->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, QStringList({"&Edit", "-", "&Delete", "&Info..."}));
    EXPECT_FALSE(w.mnuInfo->isVisible());
}

} // namespace
