// What the operator may type into the cashier and its payment dialog: unit counts, codes, cash, large prices and
// another locale's money.
#include "tests/server/cashier/CashierFixture.h"

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class BadInput : public CashierFixture {
protected:
    ~BadInput() override { platform::Regional::setCurrent(platform::Regional::enUS()); }
};

TEST_F(BadInput, UnitCounts)
{
    startCafe();
    frmCashier& w = openCounterSale();
    struct Case {
        const char* typed;
        std::optional<qint32> unit; // none: no line
        const char* lineTotal;
    };
    const Case cases[] = {
        {"0", 0, "$0.00"},          {"-2", -2, "($3.00)"},  {"2.5", 2, "$3.00"},
        {"3.5", 4, "$6.00"},        {"abc", 0, "$0.00"},    {"12abc", 12, "$18.00"},
        {" 1 2", 12, "$18.00"},     {"", std::nullopt, ""}, {"99999999999", std::nullopt, ""},
        {"1e10", std::nullopt, ""},
    };
    QList<Line> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        w.txtCode->setFocus();
        w.txtCode->clear();
        type(w.txtCode, "A1");
        enter(w.txtCode);
        w.txtUnit->clear();
        type(w.txtUnit, c.typed);
        enter(w.txtUnit);
        if (c.unit) {
            lines << Line{"A1", "Cola can", money("0.80"), money("1.50"), *c.unit};
            EXPECT_EQ(w.grdMajorPOS->TextMatrix(int(lines.size()), 6), c.lineTotal);
            EXPECT_EQ(w.lblTotal->text(), c.lineTotal);
        }
        expectBill(w, 0, lines);
        EXPECT_TRUE(prompts.messages().isEmpty()); // an empty box shows nothing
    }
    EXPECT_EQ(w.lblSubTotal->text(), "$42.00");
    // A count out of range is traced and changes nothing.
    EXPECT_EQ(errorLog().count("frmCashier.ProcessProductUnit"), 2);
}

TEST_F(BadInput, CodesAreLookedUpAsTyped)
{
    addProduct("C'1", "Quote cake", "1.00", "2.00");
    addProduct("J5", "50% juice", "1.00", "2.50");
    startCafe();
    frmCashier& w = openCounterSale();
    // A quote is part of the code.
    addByCode(w, "C'1", "1");
    expectBill(w, 0, {{"C'1", "Quote cake", money("1.00"), money("2.00"), 1}});

    // "%" is no wildcard: the one description that holds it.
    w.txtCode->setFocus();
    type(w.txtCode, "%");
    enter(w.txtCode);
    EXPECT_EQ(w.grdProductList->Rows(), 2);
    EXPECT_EQ(w.grdProductList->TextMatrix(1, 0), "J5");

    // Three hundred characters: nowhere, so no line and an empty list.
    prompts.clear();
    w.txtCode->setText(QString(300, 'x'));
    enter(w.txtCode);
    EXPECT_EQ(messages(), QStringList{"Product: Product not found"});
    EXPECT_EQ(w.grdProductList->Rows(), 1);

    // The Add button's own checks.
    prompts.clear();
    w.txtCode->clear();
    click(w.cmdEnter);
    w.txtCode->setText("B2");
    w.txtUnit->clear();
    click(w.cmdEnter);
    EXPECT_EQ(messages(),
              (QStringList{"Enter: Please enter CODE of the product .", "Enter: Please enter UNIT number ."}));
    w.txtUnit->setText("2");
    click(w.cmdEnter);
    expectBill(
        w, 0,
        {{"C'1", "Quote cake", money("1.00"), money("2.00"), 1}, {"B2", "Chips", money("2.10"), money("3.50"), 2}});
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(BadInput, CashTexts)
{
    startCafe();
    // The prepaid credit is more than the bill: the pay amount is negative.
    openSession(1, 30, "5.00");
    frmCashier& w = openLogOut(1); // usage 1.50
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtDeposit->text(), " - $5.00");
    EXPECT_EQ(dialog.txtPay->text(), "($3.50)");

    // Text that is no amount of money: told, the dialog stays open with the text selected, and nothing is booked.
    for (const char* typed : {"abc", "99999999999999999999999", "1.2.3", "$", "5 dollars", "1,5", "1,50"}) {
        SCOPED_TRACE(typed);
        prompts.clear();
        pay(dialog, typed);
        EXPECT_EQ(messages(), QStringList{"Invalid: Cash received is not a valid amount !"});
        EXPECT_EQ(w.PaymentDialog(), &dialog);
        EXPECT_EQ(w.CashierStatus(), csPaymentOpen);
        EXPECT_EQ(dialog.txtCash->selectedText(), typed);
        EXPECT_EQ(servicesRows(), 0);
    }
    // By the OK button too, the refused text is where the next keys go.
    dialog.txtCash->setText("abc");
    click(dialog.cmdOK);
    EXPECT_EQ(dialog.focusWidget(), dialog.txtCash);
    EXPECT_EQ(dialog.txtCash->selectedText(), "abc");

    // Nothing to pay: any cash is enough, and the rest of the credit is given back.
    pay(dialog, "($3.50)");
    EXPECT_EQ(w.lblSubTotal->text(), "$0.00");
    EXPECT_EQ(servicesRows(), 1);
}

TEST_F(BadInput, PricesOfAThousandAndMore)
{
    addProduct("T9", "Tablet", "900.00", "1234.50");
    startCafe();
    frmCashier& w = openCounterSale();
    EXPECT_EQ(w.grdProductList->TextMatrix(5, 2), "$1,234.50");
    addByCode(w, "T9", "2");
    expectBill(w, 0, {{"T9", "Tablet", money("900.00"), money("1234.50"), 2}});
    EXPECT_EQ(w.lblSubTotal->text(), "$2,469.00");
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtPay->text(), "$2,469.00");
    pay(dialog, "2,500");
    EXPECT_EQ(w.lblSubTotal->text(), "$31.00");
    EXPECT_EQ(data.scalar("SELECT [Selling Price] FROM [Profit Sales]").toCurrency(), money("1234.50"));
    EXPECT_EQ(data.scalar("SELECT Purchase FROM [Profit Services]").toCurrency(), money("2469.00"));
}

TEST_F(BadInput, ADayMonthLocaleWithADecimalComma)
{
    platform::Regional::setCurrent(platform::Regional::dayMonthComma());
    addProduct("T9", "Tablet", "900.00", "1234.50");
    startCafe();
    frmCashier& w = openCounterSale();
    const QString tablet = platform::Regional::current().currencyText(money("1234.50"));
    EXPECT_EQ(w.grdProductList->TextMatrix(5, 2), tablet);
    addByCode(w, "A1", "3");
    addByCode(w, "T9", "1");
    expectBill(
        w, 0,
        {{"A1", "Cola can", money("0.80"), money("1.50"), 3}, {"T9", "Tablet", money("900.00"), money("1234.50"), 1}});
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtPay->text(), platform::Regional::current().currencyText(money("1239.00")));
    pay(dialog, "1.240,5");
    EXPECT_EQ(w.lblSubTotal->text(), platform::Regional::current().currencyText(money("1.50")));
    EXPECT_EQ(data.scalar("SELECT Purchase FROM [Profit Services]").toCurrency(), money("1239.00"));
    EXPECT_EQ(data.scalar("SELECT [Cost Price] FROM [Profit Sales] ORDER BY rowid DESC").toCurrency(), money("900"));
}

} // namespace

namespace {

TEST_F(BadInput, ThePayAmountAsShownIsWhatIsDue)
{
    // Whole currency units: a usage charge of 6.20 shows as 6, and paying the 6 asked is enough.
    platform::Regional whole = platform::Regional::enUS();
    whole.currencyDigits = 0;
    platform::Regional::setCurrent(whole);
    startCafe();
    openSession(1, 124); // 6.20 at 3.00 an hour
    frmCashier& w = openLogOut(1);
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtPay->text(), "$6");
    EXPECT_EQ(dialog.txtCash->text(), "$6");
    enter(dialog.txtCash);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(w.lblSubTotal->text(), "$0");
    EXPECT_EQ(data.scalar("SELECT Service FROM [Profit Services]").toCurrency(), money("6.2"));
}

} // namespace
