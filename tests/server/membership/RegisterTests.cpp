// The member register: views and colours, registering under the next ID with the joining fee, the refusals that
// store nothing, and menu actions acting on the member they name.
#include "tests/server/membership/RegisterFixture.h"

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
    type(w.txtExpiredDate, "31/13/2026");
    click(w.cmdEnter);
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid date format."});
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

TEST_F(Register, NoMenuOnAnEmptyGrid)
{
    data.exec("DELETE FROM Membership");
    platform::MenuScript menus;
    frmMembership& w = openRegister();
    w.grid().MouseUp(2, 0, 0, 0);
    EXPECT_TRUE(menus.shown().isEmpty());
    click(w.cmdEdit);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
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
