// The supplier and department windows, the point-of-sale options page and the unique codes of their tables.
#include "platform/data/Connection.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/CodeIndexes.h"
#include "server/pos/frmPOSDepartment.h"
#include "server/pos/frmPOSOptions.h"
#include "server/pos/frmPOSSupplier.h"
#include "tests/server/pos/CatalogueFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>

namespace {

using marlbeck::frmPOSDepartment;
using marlbeck::frmPOSSupplier;
namespace forms = marlbeck::forms;

// Works the supplier and department windows and the options page with clicks and keys, then checks
// labels, messages, sounds, the settings file and the database. An entry begins with New or Edit,
// may pass through the address panel, and ends with Enter, which writes it, or Cancel, which drops
// it. The RecordEditing flags tell which kind of entry is open. The grid drops the open record
// when it gets the focus, so tests that depend on focus first wait for the window to be active.
// The last tests run the same steps on both windows through their common base, frmCodeTable.
class SupplierWindow : public pos_tests::CatalogueFixture {
protected:
    SupplierWindow()
    {
        // The two suppliers get different partial addresses, S1 a country alone and S2 a postcode
        // and city alone, so that the address block can be checked with parts missing.
        data.exec("UPDATE [POS Supplier] SET SupplierAddCountry = 'Norway' WHERE Code = 'S1'");
        data.exec("UPDATE [POS Supplier] SET SupplierAddPoscode = '0150', SupplierAddCity = 'Oslo' WHERE Code = 'S2'");
        startAndLogIn();
    }
    frmPOSSupplier& open()
    {
        frmPOSSupplier& w = forms::frmPOSSupplier();
        w.Show();
        return w;
    }
    // Row 0 is the heading, so records start at row 1: with the two suppliers of the fixture, row
    // 2 is S2. The click goes to the viewport, the widget that receives a scroll area's mouse
    // events.
    static void clickRow(marlbeck::frmCodeTable& w, int row)
    {
        QTest::mouseClick(w.grdData->viewport(), Qt::LeftButton, Qt::NoModifier, w.grdData->cellRect(row, 0).center());
    }
    // The keys are added to what the box already holds, so tests that replace a name clear the box
    // first.
    static void type(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }
    // A table name cannot be bound as a parameter, so it is put into the statement as it stands.
    // Callers include the brackets, which a name with a space needs.
    qint64 count(const char* table) const
    {
        return data.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLong();
    }
};

TEST_F(SupplierWindow, ShowsTheChosenSupplierWithItsAddressBlock)
{
    frmPOSSupplier& w = open();
    EXPECT_EQ(marlbeck::MenuState().SubMenuSelected(), 32);
    EXPECT_EQ(w.lblData[0]->text(), "S1");
    EXPECT_EQ(w.lblData[1]->text(), "Acme Foods");
    EXPECT_EQ(w.lblData[3]->text(), "Norway\r\n"); // only a country
    // Each address line that has content ends in CR LF, the last one too, and an empty line takes
    // no room. S1 therefore shows one line, with no blank ones above it for the street and the
    // city.
    clickRow(w, 2);
    EXPECT_EQ(w.lblData[0]->text(), "S2");
    EXPECT_EQ(w.lblData[3]->text(), "0150 Oslo\r\n"); // postcode and city alone
}

TEST_F(SupplierWindow, ANewSupplierAndItsAddressAreSavedInOneWrite)
{
    frmPOSSupplier& w = open();
    click(w.cmdNew);
    type(w.txtCode, "S9");
    type(w.txtName, "Cato");
    click(w.cmdShowAddress);
    ASSERT_TRUE(w.ctlAddress->isVisible());
    // mapTo gives the button's corner in the window's coordinates, for comparison with the panel's
    // geometry.
    const QPoint button = w.cmdShowAddress->mapTo(&w, QPoint(0, 0));
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it: the panel stands directly on top of the button.
    EXPECT_EQ(w.ctlAddress->geometry().bottom() + 1, button.y());
    EXPECT_EQ(w.ctlAddress->x(), button.x());
    type(w.txtStreet, "1 Quay Road");
    type(w.txtCountry, "Ireland");
    // OK closes the panel only. The street and country wait with the code and name until Enter
    // writes them together.
    click(w.cmdOK);
    EXPECT_FALSE(w.ctlAddress->isVisible());
    EXPECT_EQ(count("[POS Supplier]"), 2); // nothing written before Enter
    click(w.cmdEnter);
    // In SQL, joining with a NULL gives NULL, so this comparison fails if either the street or the
    // country was not stored.
    EXPECT_EQ(data.scalar("SELECT SupplierAddStreet || '/' || SupplierAddCountry FROM [POS Supplier] WHERE Code='S9'")
                  .toString(),
              "1 Quay Road/Ireland");
    EXPECT_EQ(sounds().filter("Enter").size(), 1);
    EXPECT_EQ(w.lblData[0]->text(), "S9");
    EXPECT_EQ(w.lblData[3]->text(), "1 Quay Road\r\nIreland\r\n");
    EXPECT_TRUE(w.cmdNew->isEnabled());
}

TEST_F(SupplierWindow, ABlankOrTakenCodeKeepsTheEntry)
{
    frmPOSSupplier& w = open();
    click(w.cmdNew);
    // The code is still blank here. The refusal leaves the entry open, so the code typed next goes
    // into the same new supplier.
    click(w.cmdEnter);
    type(w.txtCode, "s2"); // codes compare without case
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList({"Blank: Supplier Code cannot be blank !",
                                       "Duplicate: Supplier Code \"s2\" is already used by another supplier !"}));
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_EQ(w.txtCode->text(), "s2");
    EXPECT_EQ(count("[POS Supplier]"), 2);
    // Keeping its own code is no duplicate.
    click(w.cmdCancel);
    click(w.cmdEdit);
    w.txtName->clear();
    type(w.txtName, "Acme Food Co");
    click(w.cmdEnter);
    EXPECT_EQ(data.scalar("SELECT Name FROM [POS Supplier] WHERE Code='S1'").toString(), "Acme Food Co");
}

TEST_F(SupplierWindow, CancelAndSaveCloseTheAddressPanel)
{
    frmPOSSupplier& w = open();
    click(w.cmdEdit);
    w.txtName->clear();
    type(w.txtName, "Changed");
    click(w.cmdShowAddress);
    click(w.cmdCancel);
    EXPECT_FALSE(w.ctlAddress->isVisible());
    EXPECT_EQ(w.lblData[1]->text(), "Acme Foods");
    EXPECT_EQ(sounds().filter("Cancel").size(), 1);
    EXPECT_EQ(data.scalar("SELECT Name FROM [POS Supplier] WHERE Code='S1'").toString(), "Acme Foods");

    // This time the panel is open when Enter is clicked. No field is changed, so its closing does
    // not depend on there being something new to save.
    click(w.cmdEdit);
    click(w.cmdShowAddress);
    click(w.cmdEnter);
    EXPECT_FALSE(w.ctlAddress->isVisible());
}

// In the active window the address panel's OK and close box, in New and in Edit, keep the record being entered:
// the focus the hidden panel gives up must not land on the grid, whose getting it drops the record.
TEST_F(SupplierWindow, TheAddressPanelClosesWithoutDroppingTheRecord)
{
    frmPOSSupplier& w = open();
    // hasFocus() is false for every widget of an inactive window. Without this wait the check that
    // the grid has no focus would pass without proving anything.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (bool adding : {true, false}) {
        for (bool closeBox : {false, true}) {
            // The four rounds are New with OK (S9), New with the close box (S8), then Edit of S1
            // with each. Two added to the fixture's two suppliers make the four counted at the
            // end.
            const QString code = QStringLiteral("S%1").arg(adding ? (closeBox ? 8 : 9) : 1);
            if (adding) {
                click(w.cmdNew);
                type(w.txtCode, code);
                type(w.txtName, "Cato");
            } else {
                // The New rounds leave the supplier they saved on display, so S1 has to be chosen
                // again before Edit.
                clickRow(w, 1);
                ASSERT_EQ(w.lblData[0]->text(), "S1");
                click(w.cmdEdit);
            }
            click(w.cmdShowAddress);
            ASSERT_TRUE(w.txtStreet->hasFocus());
            // The second Edit round finds the street saved by the first, "1 Quay Road", which
            // would otherwise be joined to the new text.
            w.txtStreet->clear();
            type(w.txtStreet, closeBox ? "2 Mill Lane" : "1 Quay Road");
            click(closeBox ? w.cmdCloseBox : w.cmdOK);
            EXPECT_FALSE(w.ctlAddress->isVisible());
            EXPECT_FALSE(w.grdData->hasFocus()) << adding << closeBox;
            EXPECT_EQ(platform::RecordEditing().AddingRecord(), adding) << closeBox;
            EXPECT_EQ(platform::RecordEditing().EditingRecord(), !adding) << closeBox;
            // If the record had been dropped, Enter would have nothing to save and the stored
            // street would mislead, so the test stops here.
            ASSERT_TRUE(w.cmdEnter->isEnabled()) << adding << closeBox;
            click(w.cmdEnter);
            EXPECT_EQ(data.scalar("SELECT SupplierAddStreet FROM [POS Supplier] WHERE Code = ?", {code}).toString(),
                      closeBox ? "2 Mill Lane" : "1 Quay Road")
                << adding << closeBox;
        }
    }
    EXPECT_EQ(count("[POS Supplier]"), 4);
}

TEST_F(SupplierWindow, DeletionNamesAndRemovesTheHighlightedSupplier)
{
    frmPOSSupplier& w = open();
    clickRow(w, 2);
    // The answer has to be queued before the call, because the question is asked and answered
    // inside it.
    prompts.answerMsgBox(platform::Msg::No);
    w.mnuDelete_Click();
    EXPECT_EQ(count("[POS Supplier]"), 2);
    // The labels were left on S1 by a cancelled entry: the question still names the highlighted row.
    click(w.cmdNew);
    click(w.cmdCancel);
    prompts.answerMsgBox(platform::Msg::Yes);
    QTest::keyClick(w.grdData, Qt::Key_Delete);
    // Both questions are recorded, the one answered No as well. Both name S2, so neither the
    // refusal nor the cancelled entry moved the highlight.
    EXPECT_EQ(messages(), QStringList({"Delete: Are you sure to delete S2 ?", "Delete: Are you sure to delete S2 ?"}));
    EXPECT_EQ(count("[POS Supplier]"), 1);
    EXPECT_EQ(data.scalar("SELECT Code FROM [POS Supplier]").toString(), "S1");
    EXPECT_EQ(w.lblData[0]->text(), "S1");
}

TEST_F(SupplierWindow, TheMenusEditStartsEditing)
{
    frmPOSSupplier& w = open();
    w.mnuEdit->trigger();
    EXPECT_TRUE(w.txtCode->isVisible());
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_TRUE(platform::RecordEditing().EditingRecord());
}

TEST_F(SupplierWindow, AnEmptyTable)
{
    data.exec("DELETE FROM [POS Supplier]");
    frmPOSSupplier& w = open();
    EXPECT_EQ(w.grdData->Rows(), 1);
    EXPECT_TRUE(w.lblData[0]->text().isEmpty());
    click(w.cmdEdit);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    // The question is asked even without a supplier. The code in it is then empty, which leaves
    // two spaces before the question mark, and Yes deletes nothing.
    prompts.answerMsgBox(platform::Msg::Yes);
    w.mnuDelete_Click();
    EXPECT_EQ(messages(), QStringList({"Delete: Are you sure to delete  ?"}));
    EXPECT_EQ(count("[POS Supplier]"), 0);
}

TEST_F(SupplierWindow, TheDepartmentTwin)
{
    frmPOSDepartment& w = forms::frmPOSDepartment();
    w.Show();
    // Showing a window also marks its place in the menu: 33 under main menu 3 here, where the
    // supplier window sets 32.
    EXPECT_EQ(marlbeck::MenuState().SubMenuSelected(), 33);
    EXPECT_EQ(marlbeck::MenuState().MainMenuSelected(), 3);
    EXPECT_EQ(w.lblData[1]->text(), "Drinks");
    click(w.cmdNew);
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList({"Blank: Deparment Code cannot be blank !"}));
    click(w.cmdCancel);
    clickRow(w, 2);
    w.mnuEdit->trigger();
    EXPECT_TRUE(w.txtCode->isVisible());
    EXPECT_EQ(w.txtCode->text(), "D2");
    w.txtName->clear();
    type(w.txtName, "Service desk");
    click(w.cmdEnter);
    EXPECT_EQ(data.scalar("SELECT Name FROM [POS Department] WHERE Code='D2'").toString(), "Service desk");
    prompts.answerMsgBox(platform::Msg::No);
    w.mnuDelete_Click();
    // An answer of No keeps the highlight on row 2 as well as the record.
    EXPECT_EQ(w.grdData->Row(), 2);
    EXPECT_EQ(count("[POS Department]"), 2);
}

TEST_F(SupplierWindow, OptionsAreStoredOnlyByOK)
{
    // Reads the file anew at each call, so it tells what was stored and not what a window shows.
    const auto stored = [&] { return QString::fromLatin1(data.read("Data/Corda.ini")).contains("ReminderAlert=True"); };
    marlbeck::frmPOSOptions& first = forms::frmPOSOptions();
    first.Show();
    EXPECT_FALSE(first.chkReminderAlert->isChecked());
    first.chkReminderAlert->setChecked(true);
    click(first.cmdApply);
    EXPECT_TRUE(stored());
    EXPECT_EQ(sounds().filter("Enter").size(), 1);

    marlbeck::frmPOSOptions& second = forms::frmPOSOptions();
    second.Show();
    EXPECT_TRUE(second.chkReminderAlert->isChecked());
    // The box now differs from the file: cleared on screen, True in the file. If Cancel wrote the
    // setting, stored() would turn false. The third window tries cmdExit in the same way.
    second.chkReminderAlert->setChecked(false);
    click(second.cmdCancel);
    EXPECT_TRUE(stored());
    EXPECT_EQ(sounds().filter("Cancel").size(), 1);

    marlbeck::frmPOSOptions& third = forms::frmPOSOptions();
    third.Show();
    third.chkReminderAlert->setChecked(false);
    click(third.cmdExit);
    EXPECT_TRUE(stored());
    EXPECT_FALSE(forms::Loaded<marlbeck::frmPOSOptions>());
}

TEST_F(SupplierWindow, CodesAreUniqueAlsoInAFolderMadeBefore)
{
    // A fresh folder refuses a second S1.
    EXPECT_ANY_THROW(data.exec("INSERT INTO [POS Supplier] (Code) VALUES ('S1')"));
    // A folder made before: no index, and duplicates already in it.
    data.exec("DROP INDEX [POS Supplier Code]");
    // Both indexes are dropped but only the supplier table is given a duplicate, so one call has
    // to deal with a table it can index and one it cannot.
    data.exec("DROP INDEX [POS Department Code]");
    data.exec("INSERT INTO [POS Supplier] (Code, Name) VALUES ('S1', 'Acme again')");
    // A unique index cannot be built over repeated codes. The table that has them is returned and
    // keeps its rows, two from the fixture and the second S1, while the department table gets its
    // index back, as the refused D1 below shows.
    EXPECT_EQ(marlbeck::EnsureCodeIndexes(), QStringList({"[POS Supplier]"}));
    EXPECT_EQ(count("[POS Supplier]"), 3);
    EXPECT_EQ(errorLog().count("used more than once"), 1);
    EXPECT_TRUE(errorLog().contains("[POS Supplier] holds codes used more than once, kept as they are: S1"));
    EXPECT_ANY_THROW(data.exec("INSERT INTO [POS Department] (Code) VALUES ('D1')"));
    // The window still refuses a new duplicate.
    frmPOSSupplier& w = open();
    click(w.cmdNew);
    // The supplier table has no unique index now, so the refusal of S2 has to come from the
    // window's own check.
    type(w.txtCode, "S2");
    click(w.cmdEnter);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(count("[POS Supplier]"), 3);
}

} // namespace

namespace {

// Clicked with the mouse in the active window, New and Edit keep the record they begin: the focus the clicked button
// loses goes to Enter, not on round the window to the grid, whose getting the focus drops the record.
TEST_F(SupplierWindow, NewAndEditClickedInTheActiveWindowKeepTheirRecord)
{
    for (marlbeck::frmCodeTable* w :
         std::initializer_list<marlbeck::frmCodeTable*>{&forms::frmPOSSupplier(), &forms::frmPOSDepartment()}) {
        w->Show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (bool adding : {true, false}) {
            SCOPED_TRACE(w->objectName().toStdString() + (adding ? " New" : " Edit"));
            click(adding ? w->cmdNew : w->cmdEdit);
            EXPECT_TRUE(w->cmdEnter->isEnabled());
            EXPECT_TRUE(w->txtCode->isVisible());
            EXPECT_EQ(platform::RecordEditing().AddingRecord(), adding);
            EXPECT_EQ(platform::RecordEditing().EditingRecord(), !adding);
            // New starts with an empty code box and Edit with the code of the current record, so
            // the box is empty exactly when adding.
            EXPECT_EQ(w->txtCode->text().isEmpty(), adding) << w->txtCode->text().toStdString();
            // Ends the entry before the next round, so that Edit starts with neither flag left
            // over from New.
            click(w->cmdCancel);
            EXPECT_TRUE(w->cmdNew->isEnabled());
            EXPECT_FALSE(platform::RecordEditing().pending());
        }
        w->Unload();
    }
}

// The description of a supplier or department takes several lines, typed with Enter, in a box with a vertical
// scroll bar, as tall as its label.
TEST_F(SupplierWindow, TheDescriptionTakesSeveralLines)
{
    for (marlbeck::frmCodeTable* w :
         std::initializer_list<marlbeck::frmCodeTable*>{&forms::frmPOSSupplier(), &forms::frmPOSDepartment()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->Show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        click(w->cmdNew);
        type(w->txtCode, "X7");
        auto* box = w->findChild<platform::BoundTextArea*>("txtDescription");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The box may be up to 4 pixels lower than the label and still counts as equally tall.
        EXPECT_GE(box->height(), w->lblData[2]->height() - 4);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, "Open all day");
        // Return has to break the line inside the box and not save the entry, which is why Enter
        // is expected to be still enabled afterwards.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "Pays monthly");
        EXPECT_TRUE(w->cmdEnter->isEnabled());
        click(w->cmdEnter);
        // Comparing addresses tells which of the two windows this round is using, and so which
        // table to read.
        const char* table = w == &forms::frmPOSSupplier() ? "[POS Supplier]" : "[POS Department]";
        // The split accepts LF and CR LF alike, so the test fixes the two lines but not the kind
        // of line break stored between them.
        EXPECT_EQ(data.scalar(QStringLiteral("SELECT Description FROM %1 WHERE Code = 'X7'").arg(QLatin1String(table)))
                      .toString()
                      .split(QRegularExpression(QStringLiteral("\\r?\\n"))),
                  QStringList({"Open all day", "Pays monthly"}));
        EXPECT_TRUE(w->lblData[2]->text().contains(u'\n'));
        w->Unload();
    }
}

} // namespace
