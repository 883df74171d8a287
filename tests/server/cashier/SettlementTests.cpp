// The settlement of a session at its log-out: goods billed during the session, the usage line, the payment
// dialog's amounts, the change, the booking in one piece, the reset of the workstation and its lock-mode command.
#include "tests/server/cashier/CashierFixture.h"

#include "server/shell/clsServerProtocol.h"

using namespace marlbeck;
using namespace cashier_tests;

namespace {

// Runs the log-out of a session through the cashier's windows and checks what each step leaves in
// the window, the workstation's record, the ledger tables and the recovery file. A test starts the
// café, opens a session, opens the log-out and its payment dialog, pays and closes. When the money
// is taken depends on the cash box: a typed amount that suffices books and resets at once, while
// an empty box only marks the settlement as paid and leaves the booking to the closing of the
// window. The helpers share the fixture's clock, message list, sound player and data folder, so a
// test clears the player just before the step whose sounds it checks.
class Settlement : public CashierFixture {
protected:
    // The cost price comes before the selling price, and the unit is last. Two chips at 3.50 and
    // one coffee at 4.15 make the 11.15 that the tests below count on; the cost never enters the
    // bill.
    const Line chips{"B2", "Chips", money("2.10"), money("3.50"), 2};
    const Line coffee{"C3", "Coffee cup", money("1.00"), money("4.15"), 1};

    // A session of PC 1 with 11.15 of goods billed through Add Billing and 5.00 paid in advance.
    void sessionWithGoods(qint16 n, double minutes)
    {
        openSession(n, minutes, "5.00");
        frmCashier& billing = openAddBilling(n);
        EXPECT_EQ(billing.lblCompName->text(), pc(n)->Caption());
        addByCode(billing, "B2", "2");
        addByCode(billing, "C3", "1");
        expectBill(billing, n, {chips, coffee});
        // Adding goods may have played sounds of its own; cleared here, the list holds only what
        // closing the window plays.
        player.clear();
        click(billing.cmdClose);
        EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
        EXPECT_EQ(sounds(), QStringList{"CashReg"});
    }

    // The session's services row and its sales rows, each field as booked; the services row's payment last.
    QStringList booked() const
    {
        // Returns one string for each ledger row, the services row first and the sales in the
        // order they were inserted, so that one comparison covers content, count and order. An
        // empty list therefore means that neither table has a row. Amounts are raw currency values
        // in ten-thousandths: 6.20 reads 62000.
        QStringList rows;
        platform::Recordset rs;
        rs.Open("SELECT * FROM [Profit Services]", data.open(), platform::adOpenStatic, platform::adLockReadOnly);
        for (; !rs.isEOF(); rs.MoveNext())
            rows << QStringLiteral("services %1|%2|%3|%4|%5|%6|%7|%8")
                        .arg(rs.Fields("PC ID").Value().toLong())
                        .arg(rs.Fields("Policy").Value().toString(), rs.Fields("Member").Value().toString(),
                             rs.Fields("Start At").Value().toString(), rs.Fields("End At").Value().toString())
                        .arg(rs.Fields("Service").Value().toCurrency().raw())
                        .arg(rs.Fields("Purchase").Value().toCurrency().raw())
                        .arg(rs.Fields("Paid At").Value().toString());
        platform::Recordset sales;
        // Without the explicit order the database could return the goods in any sequence, and the
        // comparison with a fixed list would not be reliable.
        sales.Open("SELECT * FROM [Profit Sales] ORDER BY rowid", data.open(), platform::adOpenStatic,
                   platform::adLockReadOnly);
        for (; !sales.isEOF(); sales.MoveNext())
            rows << QStringLiteral("sale %1|%2|%3|%4|%5|%6")
                        .arg(sales.Fields("Product Code").Value().toString(),
                             sales.Fields("Product Description").Value().toString())
                        .arg(sales.Fields("Cost Price").Value().toCurrency().raw())
                        .arg(sales.Fields("Selling Price").Value().toCurrency().raw())
                        .arg(sales.Fields("Unit").Value().toLong())
                        .arg(sales.Fields("Date").Value().toString());
        return rows;
    }

    // Workstation n as the reset leaves it: available, nothing billed, nothing in the recovery file.
    void expectReset(qint16 n, int linesBefore)
    {
        // linesBefore is the number of lines the recovery file held for the workstation, the usage
        // line included: two goods and the usage make 3, a session without goods makes 1.
        SCOPED_TRACE(QStringLiteral("reset of PC %1").arg(n).toStdString());
        const auto record = pc(n);
        EXPECT_EQ(record->Status(), pcAvailable);
        EXPECT_EQ(record->Membership(), MembershipEnum(0));
        EXPECT_EQ(record->PrepaidedCredit(), Currency());
        EXPECT_TRUE(record->MemberCode().isEmpty());
        EXPECT_EQ(record->TotalPurchased(), Currency());
        EXPECT_EQ(record->BillingCount(), 0);
        // A default date stands for no time at all, so both ends of the session must have been
        // cleared, not merely set to the same moment.
        EXPECT_EQ(record->StartTime(), platform::Date());
        EXPECT_EQ(record->EndTime(), platform::Date());
        EXPECT_EQ(recoveryValue("Status", QString::number(n)), "");
        // A cleared line keeps its key in the file with all its fields empty, hence the seven bars
        // rather than an empty value. A count that is too low would leave the last lines
        // unchecked.
        for (int k = 1; k <= linesBefore; ++k)
            EXPECT_EQ(recoveryValue(QString::number(n), QString::number(k)), "|||||||") << k;
        EXPECT_EQ(recoveryValue(QString::number(n), "Total"), "0");
        // Picture 1 is the one shown after a reset; a running non-member session shows picture 4,
        // as the refused booking below checks.
        EXPECT_EQ(forms::frmWorkstation().PCPicture(n), 1);
    }
};

// Follows one payment from the first display to the closing of the window. Goods of 11.15 and
// usage of 6.20 make 17.35; less the 5.00 paid in advance, 12.35 is due, and 20.00 in cash gives
// 7.65 back.
TEST_F(Settlement, GoodsCreditAndUsagePaidWithChangeBookedAndReset)
{
    startCafe();
    sessionWithGoods(1, 125);
    frmCashier& w = openLogOut(1);
    EXPECT_EQ(w.Settlement().StaticComputerUsage(),
              money("6.2")); // 125 minutes at 3.00 an hour: 6.25, to the even digit
    expectBill(w, 1, {chips, coffee}, true);
    // The goods fill rows 1 and 2, so the usage line is row 3: the hourly rate in column 3, the
    // time in column 5 and the charge in column 6.
    EXPECT_EQ(w.grdMajorPOS->TextMatrix(3, 3), "$3.00");
    EXPECT_EQ(w.grdMajorPOS->TextMatrix(3, 5), "02:05");
    EXPECT_EQ(w.grdMajorPOS->TextMatrix(3, 6), "$6.20");
    EXPECT_EQ(w.lblDescription->text(), "COMPUTER USAGE");
    EXPECT_EQ(w.lblUnit->text(), "02:05");
    EXPECT_EQ(w.lblTotal->text(), "$6.20");
    // The sub total leaves out the advance payment: 11.15 and 6.20 are 17.35. Only the payment
    // dialog takes off the 5.00.
    EXPECT_EQ(w.lblSubTotal->text(), "$17.35");
    EXPECT_FALSE(w.ctlFunction->isVisible());
    EXPECT_FALSE(w.grdProductList->isVisible());
    EXPECT_TRUE(w.cmdEnterLogOut->isVisible());
    EXPECT_EQ(w.CashierStatus(), csSettlementPending);

    // Focus away and back, and a cancelled payment dialog: still one usage line.
    forms::frmWorkstation().activateWindow();
    // The window must really lose the focus first; otherwise activating it again would cause no
    // second activation and the check for a doubled usage line would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() != &w; }, Wait));
    w.activateWindow();
    activated(w);
    frmCashierChange& first = openPayment(w);
    EXPECT_EQ(w.CashierStatus(), csPaymentOpen);
    const QStringList amounts = {first.txtUsage->text(), first.txtBilling->text(), first.txtDeposit->text(),
                                 first.txtTotal->text(), first.txtPay->text(),     first.txtCash->text()};
    EXPECT_EQ(amounts, (QStringList{"$6.20", "$11.15", " - $5.00", "$17.35", "$12.35", "$12.35"}));
    // The amount due is preselected, so the first digit typed replaces it instead of being added
    // to it.
    EXPECT_EQ(first.txtCash->selectedText(), "$12.35");
    QTest::keyClick(first.txtCash, Qt::Key_Escape);
    EXPECT_EQ(w.PaymentDialog(), nullptr);
    EXPECT_EQ(w.CashierStatus(), csSettlementPending);
    activated(w);
    expectBill(w, 1, {chips, coffee}, true);
    EXPECT_EQ(servicesRows(), 0);

    // A key in the bill grid opens the dialog again; 12.34 is short of 12.35, 20.00 gives 7.65 back.
    QTest::keyClick(w.grdMajorPOS, Qt::Key_P);
    frmCashierChange* dialog = w.PaymentDialog();
    ASSERT_NE(dialog, nullptr);
    pay(*dialog, "12.34");
    EXPECT_EQ(messages().last(), "Insufficient: Cash received is not sufficient for payment !");
    EXPECT_EQ(w.PaymentDialog(), dialog);
    // A refused amount stays in the box, selected, so the operator can type over it at once.
    EXPECT_EQ(dialog->txtCash->selectedText(), "12.34");
    EXPECT_EQ(servicesRows(), 0);
    player.clear();
    // Moves the clock on after the log-out, so that the time of payment, 14:00:20, can be told
    // from the end of the session, which must stay at 14:00:00.
    clock.advanceSeconds(20);
    pay(*dialog, "20.00");
    EXPECT_EQ(w.PaymentDialog(), nullptr);
    // After the payment the same label shows the change, 20.00 less 12.35, and no longer the sub
    // total.
    EXPECT_EQ(w.lblSubTotal->text(), "$7.65");
    EXPECT_TRUE(w.lblTitleChange->isVisible());
    EXPECT_TRUE(w.lblDescription->text().isEmpty());
    EXPECT_TRUE(w.cmdCloseLogOut->isVisible());
    EXPECT_EQ(sounds(), QStringList{"CashReg"}); // LockMode 0: no command, so no sound 12

    // One services row and the goods rows, each exact; the workstation reset.
    const QString start = platform::Variant(platform::Date::fromDate(2026, 12, 12, 11, 55, 0)).toString();
    const QString end = platform::Variant(platform::Date::fromDate(2026, 12, 12, 14, 0, 0)).toString();
    const QString at = platform::Variant(platform::Date::fromDate(2026, 12, 12, 14, 0, 20)).toString();
    // The services row carries the usage and the goods as separate amounts, 62000 and 111500, and
    // the member field is empty. The advance payment of 5.00 does not reduce either of them.
    EXPECT_EQ(booked(), (QStringList{"services 1|Default||" + start + "|" + end + "|62000|111500|" + at,
                                     "sale B2|Chips|21000|35000|2|" + at, "sale C3|Coffee cup|10000|41500|1|" + at}));
    expectReset(1, 3);

    // Closing the window shows nothing more and books nothing more.
    click(w.cmdCloseLogOut);
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
    // Still one services row and two sales rows: the booking was done when the cash was entered,
    // and the close button must not repeat it.
    EXPECT_EQ(booked().size(), 3);
}

TEST_F(Settlement, TheElapsedTimeShowsHoursAndMinutes)
{
    startCafe();
    for (const auto& [minutes, shown, charge] :
         {std::tuple{125.0, "02:05", "$6.20"}, {6000.0, "100:00", "$300.00"}, {80.0, "01:20", "$4.00"}}) {
        SCOPED_TRACE(shown);
        // No goods are billed, so the usage line is row 1 here.
        openSession(2, minutes);
        frmCashier& w = openLogOut(2);
        EXPECT_EQ(w.grdMajorPOS->TextMatrix(1, 5), shown);
        EXPECT_EQ(w.grdMajorPOS->TextMatrix(1, 6), charge);
        // Leaving without payment takes the usage line off the record again; if it stayed, the
        // next round would find its own line in row 2.
        click(w.cmdExit);
    }
}

// An empty box counts as the exact amount, here 11.15 and 1.50 less 5.00, which is 7.65. The
// status is csPaid at once, but the ledger stays empty until the close button is clicked.
TEST_F(Settlement, AnEmptyCashBoxTakesTheMoneyAndTheCloseButtonBooksOnce)
{
    startCafe();
    sessionWithGoods(1, 30);
    frmCashier& w = openLogOut(1);
    frmCashierChange& dialog = openPayment(w);
    pay(dialog, "");
    EXPECT_EQ(w.PaymentDialog(), nullptr);
    EXPECT_EQ(w.CashierStatus(), csPaid);
    EXPECT_TRUE(w.cmdCloseLogOut->isVisible());
    EXPECT_FALSE(w.cmdEnterLogOut->isVisible());
    EXPECT_EQ(servicesRows(), 0);
    click(w.cmdCloseLogOut);
    EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_EQ(salesRows(), 2);
    expectReset(1, 3);
}

// However the payment dialog closes, the cashier it served is the active window again, with the keyboard.
TEST_F(Settlement, TheCashierHoldsTheKeyboardAgainWhenItsPaymentDialogCloses)
{
    startCafe();
    sessionWithGoods(1, 30);
    frmCashier& w = openLogOut(1);
    // The order matters: Cancel and Esc leave the settlement pending, so the dialog can be opened
    // again, whereas the empty cash box pays and has to come last.
    const std::pair<const char*, std::function<void(frmCashierChange&)>> closes[] = {
        {"Cancel", [](frmCashierChange& d) { click(d.cmdCancel); }},
        {"Esc", [](frmCashierChange& d) { QTest::keyClick(d.txtCash, Qt::Key_Escape); }},
        {"an empty cash box", [](frmCashierChange& d) { pay(d, ""); }},
    };
    for (const auto& [what, close] : closes) {
        SCOPED_TRACE(what);
        frmCashierChange& dialog = openPayment(w);
        // Waits until the dialog has the focus; if the cashier were still active, the wait after
        // the closing would succeed without anything having returned to it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == &dialog; }, Wait));
        close(dialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == &w; }, Wait));
    }
    EXPECT_EQ(w.CashierStatus(), csPaid);
}

TEST_F(Settlement, TheLockModeCommandReachesTheWorkstation)
{
    addWorkstation(1, "PC-01", "WS1");
    addCatalogue();
    start();
    wsim::Workstation& ws = connectStation("WS1");
    // A command travels over the connection bound to the record, so the payment must not start
    // before the simulated workstation has been bound.
    ASSERT_TRUE(waitFor([&] { return pc(1)->ActiveWinsock() != nullptr; }));
    struct Case {
        qint32 mode;
        const char* command;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "lock"}, Case{2, "logoff"}, Case{3, "restart"}}) {
        SCOPED_TRACE(c.mode);
        AppOptions().setWSTLockMode(c.mode);
        // Drops what the previous round sent, so that the commands and statuses seen below belong
        // to this mode alone.
        ws.clearReceived();
        openSession(1, 10);
        frmCashier& w = openLogOut(1);
        player.clear();
        pay(openPayment(w), "100");
        // That no command was sent cannot be waited for directly. The status serves as a marker:
        // once it has arrived, a command sent before it would have arrived too.
        if (c.mode == 0) {
            // A status sent after the payment arrives after any command the payment sent.
            ProtocolSender().SendStatus(0, platform::Date(), platform::Date(), QString(), pc(1)->ActiveWinsock());
            ASSERT_TRUE(waitFor([&] { return !ws.statuses().isEmpty(); }));
            EXPECT_TRUE(ws.commands().isEmpty()) << ws.commands().join(",").toStdString();
            EXPECT_EQ(sounds(), QStringList{"CashReg"});
        } else {
            ASSERT_TRUE(waitFor([&] { return !ws.commands().isEmpty(); }));
            EXPECT_EQ(ws.commands(), QStringList{c.command});
            // The command's sound comes before that of the cash register, so the command goes out
            // first; mode 0 above plays the register alone.
            EXPECT_EQ(sounds(), (QStringList{"ExitSystem", "CashReg"}));
        }
        expectReset(1, 1);
        click(w.cmdCloseLogOut);
    }
}

// With lock mode 1 but no connected workstation, the booking and the reset still go through. The
// operator gets a message instead of the command's sound, because nothing was sent.
TEST_F(Settlement, WithoutAConnectionTheOperatorIsToldAndTheResetIsDone)
{
    startCafe();
    AppOptions().setWSTLockMode(1);
    openSession(2, 45);
    frmCashier& w = openLogOut(2);
    player.clear();
    pay(openPayment(w), "");
    click(w.cmdCloseLogOut);
    EXPECT_EQ(messages().last(), "Network: PC is NOT currently connected to Server.\r\nYou must lock PC manually.");
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_FALSE(sounds().contains("ExitSystem"));
    expectReset(2, 1);
}

TEST_F(Settlement, AMonitorClickMeanwhileChangesNeitherTheBillNorWhatIsPaid)
{
    startCafe();
    openSession(1, 60);
    openSession(2, 60);
    // Goods of PC 1 added after the operator clicked PC 2 in the monitor.
    frmCashier& billing = openAddBilling(1);
    // Changes the monitor's selection directly, as a click would, while the billing window for PC
    // 1 is open. Goods added from here must still go to the workstation the window was opened for.
    SelectedPC()(1) = 2;
    addByCode(billing, "B2", "2");
    expectBill(billing, 1, {chips});
    EXPECT_EQ(pc(2)->BillingCount(), 0);
    click(billing.cmdClose);

    frmCashier& w = openLogOut(1);
    SelectedPC()(1) = 2;
    forms::frmWorkstation().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() != &w; }, Wait));
    w.activateWindow();
    activated(w);
    expectBill(w, 1, {chips}, true);
    frmCashierChange& dialog = openPayment(w);
    EXPECT_EQ(dialog.txtPay->text(), "$10.00"); // 7.00 of goods and 3.00 of usage
    pay(dialog, "10");
    EXPECT_EQ(data.scalar("SELECT [PC ID] FROM [Profit Services]").toLong(), 1);
    // Two lines to clear, the chips and the usage. PC 2 must keep its status and its entry in the
    // recovery file, as it was only selected.
    expectReset(1, 2);
    EXPECT_EQ(pc(2)->Status(), pcInUseNonMember);
    EXPECT_EQ(recoveryValue("Status", "2").left(2), "|3");
}

TEST_F(Settlement, AMonitorClickBeforeTheWindowIsFirstActivatedSettlesTheWorkstationLoggedOut)
{
    startCafe();
    openSession(1, 60);
    openSession(2, 60);
    // The log-out of PC 1 shows its cashier; a click on PC 2 is handled before the window becomes active.
    SelectedPC()(1) = 1;
    // Builds the log-out step by step instead of through openLogOut, because the selection has to
    // change between Show and the first activation.
    frmCashier& w = forms::Fresh<frmCashier>();
    w.setCashierAction(caSettlement);
    w.setCashierStatus(csSettlementPending);
    pc(1)->setEndTime(clock.now());
    w.setStaticComputerUsage(pc(1)->TotalUsage(pc(1)->Membership()));
    w.Show(platform::ShowStyle::Modeless, &main());
    SelectedPC()(1) = 2;
    activated(w);
    // The window keeps the workstation selected when it was shown, so its usage line lands on PC 1
    // and not on the record of PC 2.
    EXPECT_EQ(w.ServedPC(), 1);
    expectBill(w, 1, {}, true);
    EXPECT_EQ(pc(2)->BillingCount(), 0);
}

TEST_F(Settlement, ARefusedLedgerRowBooksNothingAndThePaymentCanBeTakenAgain)
{
    startCafe();
    sessionWithGoods(1, 30);
    // Refuses only the coffee, the second of the goods. The abort undoes just that one insert, so
    // an empty ledger afterwards shows that the rows written before it were rolled back as well.
    data.exec("CREATE TRIGGER refuse BEFORE INSERT ON [Profit Sales] WHEN NEW.[Product Code] = 'C3' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmCashier& w = openLogOut(1);
    frmCashierChange& dialog = openPayment(w);
    pay(dialog, "20");
    EXPECT_EQ(messages().last(), "Update: Can not update database ! ");
    EXPECT_EQ(booked(), QStringList());
    EXPECT_TRUE(errorLog().contains("clsDBFunction.DBAddSale"));
    // Nothing reset: the session, its bill and its usage line stay, and the dialog still takes the payment.
    EXPECT_EQ(w.PaymentDialog(), &dialog);
    EXPECT_FALSE(w.SessionEnded());
    EXPECT_EQ(pc(1)->Status(), pcInUseNonMember);
    expectBill(w, 1, {chips, coffee}, true);
    EXPECT_EQ(forms::frmWorkstation().PCPicture(1), 4);

    data.exec("DROP TRIGGER refuse");
    // The amount is not typed again: the dialog stayed open with its cash box, and confirming it
    // repeats the whole booking.
    enter(dialog.txtCash);
    EXPECT_EQ(servicesRows(), 1);
    EXPECT_EQ(salesRows(), 2);
    expectReset(1, 3);
    click(w.cmdCloseLogOut);
    EXPECT_EQ(servicesRows(), 1);
}

// Closing with the exit button books if the money has been taken and otherwise leaves the session
// running. That includes the empty cash box, whose booking is still outstanding when the window
// closes.
TEST_F(Settlement, ClosingInEachStatus)
{
    startCafe();
    struct Case {
        const char* what;
        std::function<void(frmCashier&)> before;
        bool booked;
    };
    const Case cases[] = {
        {"settlement pending", [](frmCashier&) {}, false},
        {"payment dialog open", [](frmCashier& w) { openPayment(w); }, false},
        {"paid without change", [](frmCashier& w) { pay(openPayment(w), ""); }, true},
        {"paid with change", [](frmCashier& w) { pay(openPayment(w), "50"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows from earlier cases stay in the ledger, so each case compares with the count at its
        // own start.
        const int before = servicesRows();
        openSession(1, 30);
        frmCashier& w = openLogOut(1);
        c.before(w);
        click(w.cmdExit);
        EXPECT_EQ(forms::Loaded<frmCashier>(), nullptr);
        EXPECT_EQ(servicesRows(), before + (c.booked ? 1 : 0));
        if (c.booked) {
            expectReset(1, 1);
            continue;
        }
        // Not booked: the session runs on without its usage line, and the next log-out adds one line.
        EXPECT_EQ(pc(1)->BillingCount(), 0);
        EXPECT_EQ(pc(1)->Status(), pcInUseNonMember);
        frmCashier& again = openLogOut(1);
        expectBill(again, 1, {}, true);
        click(again.cmdExit);
        EXPECT_EQ(pc(1)->BillingCount(), 0);
        // Pays the session that was left running, so that the next case can open a fresh one on
        // the same workstation.
        pay(openPayment(openLogOut(1)), "50");
        click(forms::frmCashier().cmdCloseLogOut);
    }
}

TEST_F(Settlement, ABillThatCannotBeShownWholeTakesNoUsageLineAndNoLineIsOverwritten)
{
    startCafe();
    sessionWithGoods(1, 30);
    // The recovery file holds a third line that the record lacks.
    clsRecovery recovery;
    // The file now has three lines for PC 1 and the record two. The usage line would be the third,
    // in the place of the one that cannot be shown.
    recovery.setCode(1, 3, "D4");
    recovery.setDescription(1, 3, "Cola bottle");
    recovery.setCostPrice(1, 3, money("1.20"));
    recovery.setSellingPrice(1, 3, money("2.25"));
    recovery.setUnit(1, 3, 1);
    frmCashier& w = openLogOut(1);
    EXPECT_EQ(w.Settlement().TotalRowInGrid(), 2);
    EXPECT_EQ(pc(1)->BillingCount(), 2); // no usage line
    EXPECT_TRUE(errorLog().contains("frmCashier.rtnBindingPOS(WithData)"));
    forms::frmWorkstation().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() != &w; }, Wait));
    w.activateWindow();
    activated(w);
    EXPECT_EQ(pc(1)->BillingCount(), 2);
    EXPECT_EQ(w.grdMajorPOS->TextMatrix(1, 1), "B2");
    EXPECT_EQ(w.grdMajorPOS->TextMatrix(2, 1), "C3");
    // Paying still books what the record holds, and the reset clears every line of the file.
    pay(openPayment(w), "50");
    EXPECT_EQ(salesRows(), 2);
    // Three lines although the record held two: the extra one in the file must be cleared too, or
    // it would turn up in the next session.
    expectReset(1, 3);

    // Goods billed: the next line goes below the lines shown.
    openSession(2, 10);
    // The file claims a line for PC 2 while its record has none, so the grid shows nothing and the
    // next goods take row 1.
    recovery.setCode(2, 1, "D4");
    frmCashier& billing = openAddBilling(2);
    EXPECT_EQ(billing.Settlement().TotalRowInGrid(), 0);
    addByCode(billing, "A1", "1");
    expectBill(billing, 2, {{"A1", "Cola can", money("0.80"), money("1.50"), 1}});
}

} // namespace
