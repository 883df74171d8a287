// The register shows what is stored after a renewal, a registration and a search, and its views compare expiries as
// dates: each driven in the active window as the operator does it.
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "tests/server/membership/RegisterFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace marlbeck;
using namespace member_tests;

namespace {

class RegisterShows : public RegisterFixture {
protected:
    frmMembership& openActive()
    {
        frmMembership& w = openRegister();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    void chooseTab(frmMembership& w, int tab) { click(&w.tbrMember->cmdButton(tab)); }
    static platform::Date dateIn(const QString& text) { return TypedDate(text).value_or(platform::Date()); }
    static QStringList column(frmMembership& w, int col)
    {
        QStringList texts;
        for (int row = 1; row < w.grdMember->Rows(); ++row)
            texts << w.grdMember->TextMatrix(row, col);
        return texts;
    }
};

TEST_F(RegisterShows, TheRenewedExpiryInTheGridAndThePanel)
{
    setOption("Duration", "1");
    setOption("DurationUnit", "3"); // a month
    frmMembership& w = openActive();
    clickRow(w, 2); // M0002, expired yesterday
    ASSERT_EQ(w.lblData[0]->text(), "M0002");
    onRenew = [&](frmMembershipRenew& d) { click(d.cmdSave); };
    click(w.cmdRenew);
    ASSERT_EQ(messages(), QStringList{"Member: Membership extended successfully !"});
    const platform::Date renewed = platform::Date::fromDate(2027, 1, 11);
    ASSERT_EQ(stored("M0002", "ExpiredDate").toDate(), renewed);
    EXPECT_EQ(w.grdMember->TextMatrix(2, 0), "M0002");
    EXPECT_EQ(dateIn(w.grdMember->TextMatrix(2, 4)), renewed);
    EXPECT_EQ(dateIn(w.lblData[4]->text()), renewed);
    EXPECT_EQ(w.grdMember->Row(), 2);
    w.grdMember->setRow(2);
    w.grdMember->setCol(4);
    EXPECT_EQ(w.grdMember->CellForeColor(), ActiveColour);
}

// The view shown cannot hold the member just registered (the Expired view, a search for another member): the card
// still shows that member, and the panel the member the grid highlights.
TEST_F(RegisterShows, TheCardAfterARegistrationShowsTheNewMember)
{
    setLastValue("M0003");
    QStringList card;
    frmMembership& w = openActive();
    platform::Form::setModalHook([&](platform::Form& f) {
        if (auto* profile = qobject_cast<frmMembershipProfile*>(&f)) {
            card = {profile->lblData[0]->text(), profile->lblData[1]->text(), profile->lblPrice->text()};
            profile->Unload();
        }
    });
    chooseTab(w, 2); // Expired: M0002 only
    ASSERT_EQ(column(w, 0), QStringList{"M0002"});
    click(w.cmdNew);
    ASSERT_EQ(w.txtMemberID->text(), "M0004");
    w.txtName->setFocus();
    type(w.txtName, "Dee Ryan");
    click(w.cmdEnter);
    ASSERT_EQ(count("SELECT COUNT(*) FROM Membership WHERE MemberID = 'M0004'"), 1);
    ASSERT_EQ(card.size(), 3);
    EXPECT_EQ(card[0], "M0004");
    EXPECT_EQ(card[1], "Dee Ryan");
    EXPECT_EQ(w.lblData[0]->text(), w.grdMember->TextMatrix(w.grdMember->Row(), 0));
    EXPECT_EQ(w.lblData[1]->text(), w.grdMember->TextMatrix(w.grdMember->Row(), 1));
}

TEST_F(RegisterShows, ASearchKeepsTheGridsWidthsAndShading)
{
    frmMembership& w = openActive();
    const int nameWidth = w.grdMember->ColWidth(1);
    w.grdMember->setRow(2);
    w.grdMember->setCol(1);
    const platform::OleColor shaded = w.grdMember->CellBackColor();
    click(w.cmdSearch);
    frmSearch* dialog = forms::Loaded<frmSearch>();
    ASSERT_NE(dialog, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->txtSearch->selectAll();
    QTest::keyClicks(dialog->txtSearch, "M000");
    QTest::keyClick(dialog->txtSearch, Qt::Key_Return);
    ASSERT_EQ(forms::Loaded<frmSearch>(), nullptr);
    ASSERT_EQ(w.txtRecordFound->text(), "3");
    EXPECT_EQ(nameWidth, 2800);
    EXPECT_EQ(w.grdMember->ColWidth(1), nameWidth);
    w.grdMember->setRow(2);
    w.grdMember->setCol(1);
    EXPECT_EQ(w.grdMember->CellBackColor(), shaded);
}

// An expiry kept as a date without a time of day, today, is active in every view and colour.
TEST_F(RegisterShows, TheViewsCompareExpiriesAsDates)
{
    data.exec("UPDATE Membership SET ExpiredDate = '2026-12-12' WHERE MemberID = 'M0001'");
    frmMembership& w = openActive();
    w.grdMember->setRow(1);
    w.grdMember->setCol(4);
    EXPECT_EQ(w.grdMember->CellForeColor(), ActiveColour);
    chooseTab(w, 1);
    EXPECT_EQ(column(w, 0), QStringList{"M0001"});
    chooseTab(w, 2);
    EXPECT_EQ(column(w, 0), QStringList{"M0002"});
}

} // namespace

namespace {

// New by its access key leaves the focus where it was, on the grid: a key typed there next refuses to act on the
// grid, keeps the record being entered and takes the focus to the member ID box, where the typing goes on.
TEST_F(RegisterShows, AKeyTypedAfterAltNOnTheGridIsTheNewMembersName)
{
    setLastValue("M0003");
    frmMembership& w = openActive();
    clickRow(w, 2);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.grdMember->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.grdMember->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QTest::keyClick(w.grdMember, Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(platform::RecordEditing().AddingRecord());
    ASSERT_EQ(w.txtMemberID->text(), "M0004");
    ASSERT_TRUE(w.txtName->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "Dee");
    EXPECT_TRUE(platform::RecordEditing().AddingRecord());
    EXPECT_EQ(w.grdMember->Row(), 2);
    EXPECT_EQ(w.txtMemberID->text(), "M0004");
    EXPECT_TRUE(messages().isEmpty());
    click(w.cmdEnter);
    EXPECT_EQ(stored("M0004", "MemberName").toString(), "Dee");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Membership"), 4);
}

} // namespace
