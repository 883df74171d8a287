// The cashier's layout, made once per load: the sale and settlement arrangements, and the stretch that follows a
// maximised monitor.
#include "tests/server/cashier/CashierFixture.h"

#include "platform/ui/Twips.h"

#include <QFrame>

#include <gmock/gmock.h>

using namespace marlbeck;
using namespace cashier_tests;
using platform::heightTwips;
using platform::leftTwips;
using platform::topTwips;
using platform::widthTwips;

namespace {

class CashierLayout : public CashierFixture {};

// Places are kept in whole pixels: a twips value reads back within a pixel.
MATCHER_P(Twips, expected, "")
{
    return std::abs(arg - expected) < platform::TwipsPerPixelX;
}

TEST_F(CashierLayout, SaleAndSettlementArrangements)
{
    startCafe();
    frmCashier& sale = openCounterSale();
    EXPECT_EQ(sale.Width(), 9750);
    EXPECT_EQ(sale.Height(), 7920);
    EXPECT_EQ(QRect(leftTwips(sale.grdMajorPOS), topTwips(sale.grdMajorPOS), widthTwips(sale.grdMajorPOS),
                    heightTwips(sale.grdMajorPOS)),
              QRect(120, 1770, 9555, 3225));
    EXPECT_THAT(topTwips(sale.fraTitle), Twips(5025));
    EXPECT_THAT(topTwips(sale.grdProductList), Twips(5340));
    EXPECT_THAT(heightTwips(sale.grdProductList), Twips(2355));
    EXPECT_THAT(topTwips(sale.ctlFunction), Twips(5340));
    EXPECT_THAT(heightTwips(sale.ctlFunction), Twips(1815));
    EXPECT_THAT(topTwips(sale.lblBottom), Twips(1370));
    EXPECT_THAT(topTwips(sale.cmdEnterLogOut), Twips(7290));
    const QStringList headers = {"No", "Code", "Description", "Unit Price", "", "Unit", "Total Price", ""};
    const int widths[] = {300, 1000, 4300, 1500, 50, 800, 1500, 0};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(sale.grdMajorPOS->TextMatrix(0, c), headers[c]);
        EXPECT_THAT(sale.grdMajorPOS->ColWidth(c), Twips(widths[c]));
    }
    // The product list: code, description to fill, selling price; the cost price beyond the right edge.
    EXPECT_THAT(sale.grdProductList->ColWidth(0), Twips(600));
    EXPECT_THAT(sale.grdProductList->ColWidth(2), Twips(1000));
    EXPECT_THAT(sale.grdProductList->ColWidth(1), Twips(5505 - 1900));
    click(sale.cmdExit);

    openSession(1, 20);
    frmCashier& settle = openLogOut(1);
    EXPECT_THAT(heightTwips(settle.grdMajorPOS), Twips(7920 - 1770 - 700));
    EXPECT_THAT(topTwips(settle.cmdEnterLogOut), Twips(7920 - 285 - 200));
    EXPECT_TRUE(settle.cmdEnterLogOut->isVisible());
    for (QWidget* hidden : {static_cast<QWidget*>(settle.grdProductList), static_cast<QWidget*>(settle.fraTitle),
                            static_cast<QWidget*>(settle.ctlFunction), static_cast<QWidget*>(settle.cmdClose),
                            static_cast<QWidget*>(settle.cmdCloseLogOut)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

TEST_F(CashierLayout, AMaximisedMonitorStretchesTheWindowOnceAtItsLoad)
{
    startCafe();
    frmWorkstation& monitor = forms::frmWorkstation();
    monitor.BigWindows = true;
    monitor.Move(monitor.Left(), 600, 2 * 9795, 2 * 7950);
    frmCashier& w = openAddBilling(1);
    EXPECT_EQ(w.Left(), 30);
    EXPECT_EQ(w.Top(), 600);
    EXPECT_EQ(w.Width(), 2 * 9795);
    EXPECT_THAT(w.Height(), Twips(2 * 7950 + 20));
    EXPECT_THAT(widthTwips(w.grdMajorPOS), Twips(2 * 9555));
    EXPECT_THAT(leftTwips(w.grdMajorPOS), Twips(240));
    EXPECT_THAT(heightTwips(w.grdMajorPOS), Twips(2 * 3225));
    EXPECT_THAT(leftTwips(w.txtCode), Twips(2 * 1260));
    EXPECT_THAT(heightTwips(w.txtCode), Twips(375)); // heights of single controls stay
    EXPECT_THAT(heightTwips(w.cmdExit), Twips(255));
    // The buttons keep their place where the stretched entry panel leaves it free, and never cover Add.
    const QRect add(w.cmdEnter->mapTo(&w, QPoint(0, 0)), w.cmdEnter->size());
    EXPECT_FALSE(w.cmdClose->geometry().intersects(add));
    EXPECT_THAT(w.grdMajorPOS->ColWidth(2), Twips(2 * 4300));
    EXPECT_EQ(w.grdMajorPOS->ColWidth(7), 0);

    // A later restore of the monitor leaves the open window as it is.
    monitor.BigWindows = false;
    monitor.Move(monitor.Left(), 600, 9795, 7950);
    EXPECT_EQ(w.Width(), 2 * 9795);
    click(w.cmdClose);

    // The counter sale of a maximised monitor: Enter and Add both whole, Add clickable.
    monitor.BigWindows = true;
    monitor.Move(monitor.Left(), 600, 2 * 9795, 2 * 7950);
    frmCashier& sale = openCounterSale();
    const QRect saleAdd(sale.cmdEnter->mapTo(&sale, QPoint(0, 0)), sale.cmdEnter->size());
    EXPECT_FALSE(sale.cmdEnterLogOut->geometry().intersects(saleAdd));
    EXPECT_TRUE(sale.rect().contains(sale.cmdEnterLogOut->geometry()));
    EXPECT_EQ(sale.childAt(saleAdd.center()), sale.cmdEnter);
    sale.txtCode->setText("A1");
    sale.txtUnit->setText("1");
    QTest::mouseClick(sale.cmdEnter, Qt::LeftButton);
    EXPECT_EQ(pc(0)->BillingCount(), 1);
}

} // namespace
