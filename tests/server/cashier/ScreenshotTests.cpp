// Pictures of the cashier for a person to look at (<build>/screenshots): a counter sale with its lines, a
// settlement with its payment dialog, and the change after a payment. The tests check what the pictures show.
#include "tests/server/cashier/CashierFixture.h"

#include "tests/support/Screenshots.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class CashierPictures : public CashierFixture {
protected:
    static void save(QWidget& window, const QString& name)
    {
        EXPECT_TRUE(window.grab().save(testing_support::screenshotFolder() + "/" + name));
    }
    // Whether a label shows its whole text in one line within its width.
    static bool fits(const QLabel* l) { return QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width(); }
};

TEST_F(CashierPictures, ACounterSaleASettlementAndTheChange)
{
    addProduct("T9", "Tablet with a long description that wraps", "900.00", "1234.50");
    startCafe();
    frmCashier& sale = openCounterSale();
    addByCode(sale, "A1", "3");
    addByCode(sale, "T9", "12");
    EXPECT_EQ(sale.lblSubTotal->text(), "$14,818.50");
    for (const QLabel* l : {sale.lblUnit, sale.lblTotal, sale.lblSubTotal})
        EXPECT_TRUE(fits(l)) << l->objectName().toStdString() << " " << l->text().toStdString();
    save(sale, "cashier-counter-sale.png");
    click(sale.cmdExit);

    openSession(1, 6125, "5.00");
    frmCashier& w = openLogOut(1);
    EXPECT_EQ(w.lblUnit->text(), "102:05");
    EXPECT_TRUE(fits(w.lblUnit));
    frmCashierChange& dialog = openPayment(w);
    save(w, "cashier-settlement.png");
    save(dialog, "cashier-payment-dialog.png");
    for (QLineEdit* box : {dialog.txtUsage, dialog.txtTotal, dialog.txtPay})
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width() - 8)
            << box->objectName().toStdString();
    pay(dialog, "400");
    EXPECT_TRUE(fits(w.lblSubTotal));
    save(w, "cashier-change.png");
}

TEST_F(CashierPictures, EveryAmountTheBillCanHoldShowsWholeInThePaymentDialog)
{
    startCafe();
    openSession(1, 30, "900000000000000");
    frmCashier& w = openLogOut(1);
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtDeposit->text(), " - $900,000,000,000,000.00");
    save(dialog, "cashier-payment-dialog-large-amount.png");
    for (QLineEdit* box : {dialog.txtUsage, dialog.txtBilling, dialog.txtDeposit, dialog.txtTotal, dialog.txtPay})
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width() - 8)
            << box->objectName().toStdString() << " " << box->text().toStdString();
    // Every caption within the dialog, clear of its left edge, and whole.
    for (const QLabel* caption : dialog.findChildren<QLabel*>()) {
        if (caption->text().isEmpty() || caption->objectName() == "lblAction")
            continue;
        const QFontMetrics m(caption->font());
        const QRect text =
            m.boundingRect(caption->rect(), int(caption->alignment()) | Qt::TextWordWrap, caption->text());
        EXPECT_TRUE(caption->rect().contains(text)) << caption->text().toStdString();
        EXPECT_GE(caption->x(), 2) << caption->text().toStdString();
    }
}

} // namespace
