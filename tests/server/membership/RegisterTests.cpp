// The member register: views and colours, registering under the next ID with the joining fee, the refusals that
// store nothing, and menu actions acting on the member they name.
#include "tests/server/membership/RegisterFixture.h"
#include "platform/ui/Twips.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace marlbeck;
using namespace member_tests;
using platform::RecordEditing;

namespace {

class Register : public RegisterFixture {
protected:
    static platform::OleColor expiryColour(frmMembership& w, int row)
    {
        w.grdMember->setRow(row);
        w.grdMember->setCol(4);
        return w.grdMember->CellForeColor();
    }
    void chooseTab(frmMembership& w, int tab) { click(&w.tbrMember->cmdButton(tab)); }
};

TEST_F(Register, ViewsListTheirMembersWithCountsCaptionsAndExpiryColours)
{
    frmMembership& w = openRegister();
    ASSERT_EQ(w.grdMember->Rows(), 4);
    EXPECT_EQ(w.grdMember->TextMatrix(0, 4), "Expired Date");
    EXPECT_EQ(w.txtMemberCount->text(), "3");
    EXPECT_EQ(w.lblMemberCount->text(), "TOTAL MEMBER : ");
    EXPECT_EQ(expiryColour(w, 1), ActiveColour);
    EXPECT_EQ(expiryColour(w, 2), ExpiredColour);
    EXPECT_EQ(w.lblData[0]->text(), "M0001");
    EXPECT_EQ(w.lblData[1]->text(), "Ann O'Neil");
    EXPECT_TRUE(w.cmdSearch->isVisible());

    chooseTab(w, 1);
    ASSERT_EQ(w.grdMember->Rows(), 2);
    EXPECT_EQ(w.grdMember->TextMatrix(1, 0), "M0001");
    EXPECT_EQ(w.lblMemberCount->text(), "Active Member : ");
    EXPECT_EQ(w.lblBack->text(), "ACTIVE");
    EXPECT_FALSE(w.cmdSearch->isVisible());

    chooseTab(w, 2);
    ASSERT_EQ(w.grdMember->Rows(), 2);
    EXPECT_EQ(w.grdMember->TextMatrix(1, 0), "M0002");
    EXPECT_EQ(expiryColour(w, 1), ExpiredColour);
    EXPECT_EQ(w.txtMemberCount->text(), "1");
}

TEST_F(Register, AnEmptyExpiryEndsTheColouringButPaintingResumes)
{
    data.exec("UPDATE Membership SET ExpiredDate = NULL WHERE MemberID = 'M0001'");
    frmMembership& w = openRegister();
    EXPECT_TRUE(w.grdMember->Redraw());
    EXPECT_NE(expiryColour(w, 2), ExpiredColour); // the pass ended at row 1
    EXPECT_NE(expiryColour(w, 1), ActiveColour);
    // Traced once, after the grid has drawn or been asked.
    w.grdMember->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(errorLog().count("frmMembership.rtnBindingGrid"), 1);
}

TEST_F(Register, ANewMemberTakesTheNextIDTodayAndItsFeeOnce)
{
    setLastValue("M0099");
    setOption("NewMemberFee", "7.5");
    setOption("Enabled", "False");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    EXPECT_TRUE(RecordEditing().AddingRecord());
    EXPECT_EQ(w.txtMemberID->text(), "M0100");
    // The keys typed next are the name.
    EXPECT_EQ(w.focusWidget(), w.txtName);
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_FALSE(w.cmdNew->isEnabled());
    type(w.txtName, "Dee \"Quote\" O'Hara");
    click(w.cmdEnter);

    EXPECT_EQ(stored("M0100", "MemberName").toString(), "Dee \"Quote\" O'Hara");
    EXPECT_EQ(stored("M0100", "RegisteredDate").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(stored("M0100", "ExpiredDate").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = 'M0100' AND Type = 0"), 1);
    EXPECT_EQ(data.scalar("SELECT Amount FROM [Profit Member]").toCurrency(), money("7.5"));
    EXPECT_EQ(data.scalar("SELECT [Date] FROM [Profit Member]").toDate(), Date::fromDate(2026, 12, 12));
    EXPECT_EQ(lastValue(), "M0100");
    EXPECT_EQ(modals, QStringList{"frmMembershipProfile"});
    EXPECT_EQ(cardPrice, "$7.50");
    EXPECT_EQ(cardTitle, "Profile");
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_EQ(w.grdMember->TextMatrix(w.grdMember->Row(), 0), "M0100");
    EXPECT_EQ(w.lblData[0]->text(), "M0100");
    EXPECT_EQ(sounds().last(), "Enter");

    // The proposal typed over is what the next number follows; New then Cancel changes nothing.
    click(w.cmdNew);
    EXPECT_EQ(w.txtMemberID->text(), "M0101");
    type(w.txtMemberID, "X7");
    setOption("NewMemberFee", "0");
    click(w.cmdEnter);
    EXPECT_EQ(lastValue(), "X7");
    EXPECT_EQ(data.scalar("SELECT Amount FROM [Profit Member] WHERE Membercode = 'X7'").toCurrency(), money("0"));
    click(w.cmdNew);
    EXPECT_EQ(w.txtMemberID->text(), "X8");
    click(w.cmdCancel);
    click(w.cmdNew);
    EXPECT_EQ(w.txtMemberID->text(), "X8");
    click(w.cmdCancel);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 5);
}

// With no ID to propose (none given yet, or a last one without digits) the keys typed after New are the ID, and Tab
// goes on to the name.
TEST_F(Register, WithNoIDToProposeTheKeysTypedAfterNewAreTheID)
{
    frmMembership& w = openRegister();
    const struct {
        const char* last;
        const char* id;
    } cases[] = {{"", "M0100"}, {"ABC", "ABC1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        setLastValue(c.last);
        click(w.cmdNew);
        ASSERT_EQ(w.txtMemberID->text(), "");
        QTest::keyClicks(w.focusWidget(), c.id);
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(w.focusWidget(), "Eli");
        click(w.cmdEnter);
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        EXPECT_EQ(stored(c.id, "MemberName").toString(), "Eli");
        EXPECT_EQ(lastValue(), c.id);
    }
}

// A member registered under an ID without digits is stored as typed, but the last ID kept stays one that New can
// step from: the numbering goes on after it.
TEST_F(Register, AnIDWithoutDigitsLeavesTheLastIDKeptForTheNextProposal)
{
    setLastValue("M0003");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    type(w.txtMemberID, "Dan");
    type(w.txtName, "Dan Brown");
    click(w.cmdEnter);
    EXPECT_EQ(stored("Dan", "MemberName").toString(), "Dan Brown");
    EXPECT_EQ(lastValue(), "M0003");
    click(w.cmdNew);
    EXPECT_EQ(w.txtMemberID->text(), "M0004");
    click(w.cmdCancel);
}

TEST_F(Register, EnterRefusesABlankIDAndADuplicateInAnyCaseBooksNothingUntilCorrected)
{
    setLastValue("M0003");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    type(w.txtMemberID, "");
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Blank: Member ID cannot be blank !"});

    prompts.clear();
    type(w.txtMemberID, "m0001");
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Update: Can not update database ! "});
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_TRUE(RecordEditing().AddingRecord());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
    EXPECT_EQ(lastValue(), "M0003");
    EXPECT_TRUE(modals.isEmpty());

    type(w.txtMemberID, "M0004");
    click(w.cmdEnter);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member] WHERE Membercode = 'M0004'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 1);
    EXPECT_EQ(lastValue(), "M0004");
}

TEST_F(Register, ADateThatIsNoDateIsRefusedBeforeAnythingIsStored)
{
    setLastValue("M0003");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    type(w.txtRegDate, "someday");
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid date format."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
    EXPECT_EQ(lastValue(), "M0003");
    EXPECT_TRUE(RecordEditing().AddingRecord());
    click(w.cmdCancel);

    // An edited member's mistyped expiry keeps the stored one; an emptied one stays empty.
    prompts.clear();
    click(w.cmdEdit);
    // In edit mode every box leaves the captions beside it readable: the NRIC box ends before "Address :".
    const QLabel* address = w.findChild<QLabel*>(QStringLiteral("lblMember_6"));
    ASSERT_TRUE(address);
    EXPECT_LT(w.txtNRIC->geometry().right(), address->geometry().left());
    // On its way the text read as the 31st of January ("31/1"); typing in another box then leaves it as typed.
    type(w.txtExpiredDate, "31/13/2026");
    type(w.txtNRIC, "880101");
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid date format."});
    EXPECT_EQ(w.txtExpiredDate->text(), "31/13/2026");
    EXPECT_EQ(stored("M0001", "ExpiredDate").toDate(), Date::fromDate(2026, 12, 12));
    type(w.txtExpiredDate, "");
    click(w.cmdEnter);
    EXPECT_TRUE(stored("M0001", "ExpiredDate").isNull());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
}

TEST_F(Register, ALastIDWithoutANumberIsTracedAndNewStillEntersEditMode)
{
    setLastValue("A1-2");
    frmMembership& w = openRegister();
    click(w.cmdNew);
    EXPECT_TRUE(w.txtMemberID->isVisible());
    EXPECT_TRUE(w.cmdEnter->isEnabled());
    EXPECT_EQ(w.txtMemberID->text(), "");
    EXPECT_TRUE(errorLog().contains("frmMembership.cmdNew_Click"));
}

TEST_F(Register, MenuActionsActOnTheHighlightedMemberTheyName)
{
    platform::MenuScript menus;
    frmMembership& w = openRegister();
    clickRow(w, 3);
    click(w.cmdNew);
    click(w.cmdCancel);
    EXPECT_EQ(w.lblData[0]->text(), "M0003");
    EXPECT_EQ(currentID(w), "M0003");

    // No keeps everything.
    prompts.answerMsgBox(platform::Msg::No);
    menus.choose("mnuDelete");
    w.grid().MouseUp(2, 0, 0, 0);
    EXPECT_EQ(messages(), QStringList{"Delete: Are you sure to delete M0003 ?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 3);

    data.exec("INSERT INTO [Profit Member] (Membercode, Amount, Type, [Date]) VALUES ('M0003', 5, 0, '2026-01-05')");
    prompts.answerMsgBox(platform::Msg::Yes);
    menus.choose("mnuDelete");
    w.grid().MouseUp(2, 0, 0, 0);
    EXPECT_TRUE(stored("M0003", "MemberID").isEmpty());
    EXPECT_FALSE(stored("M0001", "MemberID").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 1); // fees stay
    // After the delete the panel names the member the data source stands on.
    EXPECT_EQ(w.lblData[0]->text(), currentID(w));
    EXPECT_EQ(w.grdMember->TextMatrix(w.grdMember->Row(), 0), currentID(w));
}

TEST_F(Register, NoMenuNoEditAndNoRenewalOnAnEmptyGrid)
{
    data.exec("DELETE FROM Membership");
    platform::MenuScript menus;
    frmMembership& w = openRegister();
    w.grid().MouseUp(2, 0, 0, 0);
    EXPECT_TRUE(menus.shown().isEmpty());
    click(w.cmdEdit);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    // No member shown: Renew opens nothing and books nothing.
    click(w.cmdRenew);
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [Profit Member]"), 0);
}

TEST_F(Register, AClickInTheGridDropsANewRecordAndATabChangeToo)
{
    frmMembership& w = openRegister();
    click(w.cmdNew);
    type(w.txtMemberID, "Z1");
    clickRow(w, 2);
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_EQ(w.lblData[0]->text(), "M0002");
    click(w.cmdNew);
    type(w.txtMemberID, "Z2");
    click(&w.tbrMember->cmdButton(1));
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_FALSE(w.cmdEnter->isEnabled());
    EXPECT_TRUE(stored("Z1", "MemberID").isEmpty());
    EXPECT_TRUE(stored("Z2", "MemberID").isEmpty());
}

} // namespace

namespace {

class DateEntry : public RegisterFixture {
protected:
    static void press(platform::MonthView* c, int ascii)
    {
        int key = ascii;
        emit c->KeyPress(key);
    }
};

TEST_F(DateEntry, CalendarsWriteOnEnterNotOnEscOneAtATimeAndTypedDatesAreRewritten)
{
    frmMembership& w = openRegister();
    click(w.cmdEdit);
    for (const QWidget* button : w.cmdShowCalendar)
        EXPECT_EQ(button->size(), QSize(platform::twipsToPixels(255), platform::twipsToPixels(320)));
    w.cmdShowCalendar_Click(0);
    EXPECT_TRUE(w.Calendar[0]->isVisible());
    EXPECT_EQ(w.Calendar[0]->Value(), Date::fromDate(2026, 12, 12)); // today, whatever the box holds
    w.cmdShowCalendar_Click(1);
    EXPECT_FALSE(w.Calendar[0]->isVisible());
    EXPECT_TRUE(w.Calendar[1]->isVisible());
    w.Calendar[1]->setValue(Date::fromDate(2027, 3, 4));
    press(w.Calendar[1], 27);
    EXPECT_FALSE(w.Calendar[1]->isVisible());
    EXPECT_EQ(w.txtExpiredDate->text(), "12/12/2026");
    w.cmdShowCalendar_Click(1);
    EXPECT_EQ(w.Calendar[1]->Value(), Date::fromDate(2027, 3, 4)); // the date last chosen
    press(w.Calendar[1], 13);
    EXPECT_EQ(w.txtExpiredDate->text(), "3/4/2027");
    EXPECT_EQ(w.txtRegDate->text(), "1/5/2026");

    // A two-digit year is rewritten as the short date when the box is left; text that is no date stays.
    type(w.txtRegDate, "1/5/26");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w.txtRegDate, &out);
    EXPECT_EQ(w.txtRegDate->text(), "1/5/2026");
    type(w.txtRegDate, "soon");
    QApplication::sendEvent(w.txtRegDate, &out);
    EXPECT_EQ(w.txtRegDate->text(), "soon");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(DateEntry, TheResultBarStaysAcrossTabsUntilShowAll)
{
    frmMembership& w = openRegister();
    // What the search dialog does to the register after filtering.
    w.CoreCLS->Filter("[Member ID] = 'M0002'");
    w.rtnSetGridEffect();
    w.grdMember->Refresh();
    w.fraMemberCount->hide();
    w.fraSearchResult->show();
    w.rtnSearchApplied();
    EXPECT_EQ(w.lblData[0]->text(), "M0002");
    EXPECT_EQ(currentID(w), "M0002");

    click(&w.tbrMember->cmdButton(2));
    EXPECT_TRUE(w.fraSearchResult->isVisible());
    click(w.cmdShowAll);
    EXPECT_FALSE(w.fraSearchResult->isVisible());
    EXPECT_TRUE(w.fraMemberCount->isVisible());
    EXPECT_EQ(w.grdMember->Rows(), 4);
}

} // namespace

namespace member_tests {

TEST_F(Register, TheSearchDialogNarrowsTheRegisterAndItsPanelShowsTheFirstMemberFound)
{
    frmMembership& w = openRegister();
    w.cmdSearch_Click();
    marlbeck::frmSearch& dialog = marlbeck::forms::frmSearch();
    ASSERT_TRUE(dialog.isLoaded());
    dialog.cboSearchBy->setCurrentText(QStringLiteral("ALL"));
    dialog.txtSearch->setText(QStringLiteral("M0002"));
    QTest::keyClick(dialog.txtSearch, Qt::Key_Return);

    EXPECT_FALSE(dialog.isLoaded());
    ASSERT_EQ(w.grdMember->Rows(), 2);
    EXPECT_EQ(w.grdMember->TextMatrix(1, 0), "M0002");
    EXPECT_EQ(w.txtRecordFound->text(), "1");
    EXPECT_EQ(w.lblData[0]->text(), "M0002");
}

} // namespace member_tests

namespace {

// Clicked with the mouse in the active register, New and Edit keep the record they begin: the focus the clicked
// button loses goes to Enter, not on round the window to the grid, whose getting the focus drops the record.
TEST_F(Register, NewAndEditClickedInTheActiveWindowKeepTheirRecord)
{
    setLastValue("M0003");
    frmMembership& w = openRegister();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "New" : "Edit");
        click(adding ? w.cmdNew : w.cmdEdit);
        EXPECT_TRUE(w.cmdEnter->isEnabled());
        EXPECT_TRUE(w.txtMemberID->isVisible());
        EXPECT_EQ(RecordEditing().AddingRecord(), adding);
        EXPECT_EQ(RecordEditing().EditingRecord(), !adding);
        EXPECT_EQ(w.txtMemberID->text(), adding ? "M0004" : "M0001");
        click(w.cmdCancel);
        EXPECT_TRUE(w.cmdNew->isEnabled());
        EXPECT_FALSE(RecordEditing().pending());
    }
}

TEST_F(Register, AfterTheOptionsCancelledANewMemberIsListedUnderTheHeadingsOfEveryTab)
{
    frmMembership& w = openRegister();
    frmContainer& main = forms::frmContainer();
    click(&main.cmdSubMenu(1)); // the membership options, cancelled
    frmMembershipOptions* options = forms::Loaded<frmMembershipOptions>();
    ASSERT_NE(options, nullptr);
    click(options->cmdCancel);

    click(w.cmdNew);
    type(w.txtMemberID, "M0004");
    type(w.txtName, "Dee");
    click(w.cmdEnter);
    EXPECT_EQ(stored("M0004", "MemberName").toString(), "Dee");
    const struct {
        int tab;
        int rows;
        const char* count;
    } views[] = {{0, 5, "4"}, {1, 3, "2"}, {2, 2, "1"}, {0, 5, "4"}};
    for (const auto& v : views) {
        if (v.tab != 0 || &v != views)
            chooseTab(w, v.tab);
        ASSERT_EQ(w.grdMember->Cols(), 11) << v.tab;
        EXPECT_EQ(w.grdMember->TextMatrix(0, 0), "Member ID") << v.tab;
        EXPECT_EQ(w.grdMember->Rows(), v.rows) << v.tab;
        EXPECT_EQ(w.txtMemberCount->text(), v.count) << v.tab;
    }
}

} // namespace
