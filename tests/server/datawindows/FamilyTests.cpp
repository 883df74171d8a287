// The grid handlers as the supplier and department windows configure them: GotFocus that always cancels, a menu
// that opens only while the window allows it, an Enter key without an action of its own, and a click whose
// selection ends on the header.
#include "common/clsError.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/PopupMenu.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/clsDatabase.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::RecordEditing;
using platform::Variant;

namespace {

class SupplierGrid : public ::testing::Test {
protected:
    SupplierGrid()
    {
        common::ErrorHandler().setTraceMode(common::LogOnly);
        data.exec("INSERT INTO [POS Supplier] (Code, Name) VALUES ('S1', 'Acme'), ('S2', 'Brightway'), ('S3', 'Cato')");
        menu.addAction("Edit")->setObjectName("mnuEdit");
        menu.setObjectName("mnuSupplier");
        // The grid on a window whose default button is the entry's Enter, as while a record is entered.
        window.setObjectName("frmPOSSupplier");
        window.resize(420, 260);
        grid.setParent(&window);
        grid.setFixedCols(0);
        grid.resize(400, 200);
        grid.setDataMember("Supplier");
        grid.setDataSource(&CoreCLS);
        defaultButton.setParent(&window);
        defaultButton.move(0, 220);
        defaultButton.setDefault(true);
        QObject::connect(&defaultButton, &QPushButton::clicked, [this] { ++defaultPresses; });
        window.Show();
        handlers = makeHandlers(nullptr);
    }
    // The handlers as the supplier window configures them, or with an Enter key of its own (the catalogue's).
    DataWindowGrid* makeHandlers(std::function<void()> enterKey)
    {
        DataGridFamily family;
        family.window = "frmPOSSupplier";
        family.grid = "grdSupplier";
        family.source = [this] { return &CoreCLS; };
        family.menu = &menu;
        family.menuAllowed = [this] { return menuAllowed; };
        family.positioned = [this] { ++positioned; };
        family.discarded = [this] { ++discarded; };
        family.gotFocusAlwaysCancels = true;
        family.headerSelected = [this] { ++headerClicks; };
        family.enterKey = std::move(enterKey);
        return new DataWindowGrid(grid, std::move(family));
    }
    ~SupplierGrid() override
    {
        window.Unload();
        grid.setParent(nullptr);
        defaultButton.setParent(nullptr);
        RecordEditing.release();
        common::ReleaseErrorHandler();
    }
    QString current() { return CoreCLS.Fields(Variant("Code")).Value().toString(); }

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
    clsDatabase CoreCLS;
    platform::FlexGrid grid;
    QPushButton defaultButton;
    platform::Form window;
    QMenu menu;
    DataWindowGrid* handlers = nullptr;
    bool menuAllowed = false;
    int positioned = 0, discarded = 0, headerClicks = 0, defaultPresses = 0;
};

TEST_F(SupplierGrid, TheDifferencesOfTheFamilyAreTheirsToConfigure)
{
    // Keys move the data source with the grid, once as the key is heard and once after the grid moved; Enter has no
    // action of its own, so the window's default button takes it.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(current(), "S2");
    EXPECT_EQ(positioned, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(defaultPresses, 1);
    EXPECT_EQ(current(), "S2");

    // GotFocus cancels and reports it with no flag set; a click drops a pending edit and reports it.
    CoreCLS.setFields(Variant("Supplier"), Variant("Changed"));
    handlers->GotFocus();
    EXPECT_EQ(discarded, 1);
    EXPECT_FALSE(CoreCLS.primaryRecordset()->hasPendingChanges());
    RecordEditing().beginEditing();
    CoreCLS.setFields(Variant("Supplier"), Variant("Changed"));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(3, 1).center());
    EXPECT_EQ(discarded, 2);
    EXPECT_EQ(current(), "S3");
    EXPECT_FALSE(RecordEditing().pending());

    // The menu opens only while the window allows it.
    platform::MenuScript script;
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, grid.cellRect(1, 1).center());
    EXPECT_TRUE(script.shown().isEmpty());
    menuAllowed = true;
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, grid.cellRect(1, 1).center());
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(current(), "S3"); // a right click moves nothing

    // A click whose selection ends on the header row goes to the window.
    grid.setRowSel(0);
    handlers->Click();
    EXPECT_EQ(headerClicks, 1);
}

// A grid whose window gives the Enter key an action of its own takes the key before the window's default button,
// on the row that is current when it goes down.
TEST_F(SupplierGrid, AnEnterKeyOfTheGridsOwnComesBeforeTheDefaultButton)
{
    delete handlers;
    QStringList edited;
    handlers = makeHandlers([this, &edited] { edited << current(); });
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(edited, QStringList{"S2"});
    EXPECT_EQ(defaultPresses, 0);
}

} // namespace
