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

} // namespace

