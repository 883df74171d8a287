// Keys typed ahead at the cashier: the Marlbeck executable on a virtual display of its own, worked as a fast operator
// works it, the key that opens a window and the keys after it sent at once from outside (the X server's test
// extension), with no wait. Every key typed for a payment reaches the cash box, in order, and the cashier shows the
// cash typed minus the amount due.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/SystemTray.h"

#include "platform/runtime/Currency.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashier.h"
#include "tests/support/Screenshots.h"
#include "tools/wsim/Workstation.h"

#include <QDateTime>
#include <QLabel>
#include <QTest>

namespace {

using e2e::Wait;

class TypeAheadPayment : public e2e::ServerTestOnDisplays {
protected:
    static constexpr int Workstations = 10;

    // Ten workstations in walk-ins' sessions begun some minutes ago, each with a line of goods; PC4 and PC8 with a
    // deposit larger than their bill.
    void startWithTenSessions()
    {
        QByteArray status = "[Status]\r\n";
        QByteArray bills;
        const QDateTime now = QDateTime::currentDateTime();
        for (int n = 1; n <= Workstations; ++n) {
            server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
            const QString start = now.addSecs(-60 * (17 + 7 * n)).toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
            const QByteArray deposit = n % 4 == 0 ? "100" : "0";
            status += QByteArray::number(n) + "=|3|" + start.toLatin1() + "|12:00:00 AM||" + deposit + "||\r\n";
            bills += "\r\n[" + QByteArray::number(n) + "]\r\n1=|A1|Cola can|0.8|1.5|" + QByteArray::number(n) +
                     "||\r\nTotal=" + QByteArray::number(1.5 * n) + "\r\n";
        }
        ASSERT_TRUE(server.writeRecovery(status + bills));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    }

    // The icon of a workstation in the monitor: seven to a row.
    static QPoint icon(int n) { return QPoint(44 + 84 * ((n - 1) % 7), 42 + 68 * ((n - 1) / 7)); }

    // Whether the cashier shows that change: its change label as the window draws it with that amount, compared with
    // what the screen shows there.
    bool showsChange(const Window& cashier, platform::Currency change)
    {
        marlbeck::frmCashier drawn;
        drawn.rtnShowChange(change);
        const QRect label(drawn.lblSubTotal->mapTo(&drawn, QPoint()), drawn.lblSubTotal->size());
        const QImage want = drawn.grab(label).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area = label.translated(cashier.geometry.topLeft());
        QImage shown;
        const bool same = QTest::qWaitFor(
            [&] {
                shown = x.captureArea(area).convertToFormat(QImage::Format_RGB32);
                return alike(shown, want);
            },
            Wait);
        if (!same) {
            saveScreenshot(want, QStringLiteral("e2e-typeahead-change-wanted.png"));
            saveScreenshot(shown, QStringLiteral("e2e-typeahead-change-shown.png"));
        }
        return same;
    }
    // Two pictures of one text: the same size, and no more than a few pixels differ by more than a shade.
    static bool alike(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return false;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 96)
                    ++differing;
            }
        return differing <= a.width() * a.height() / 100;
    }

    // PC n booked once the cash typed was taken, and the cashier showing that cash less the amount due; then the
    // cashier closed by its Close button.
    void expectPaid(int n, const QString& cash, const QString& pictureName = QString())
    {
        const bool booked = QTest::qWaitFor(
            [&] {
                return rows(QStringLiteral("SELECT [PC ID] FROM [Profit Services] WHERE [PC ID] = %1").arg(n)).size() ==
                       1;
            },
            Wait);
        if (!booked)
            saveScreenshot(x.capture(), QStringLiteral("e2e-typeahead-not-booked-PC%1.png").arg(n));
        ASSERT_TRUE(booked) << "PC" << n << " was not booked; " << x.describe().toStdString();
        const QStringList amounts =
            rows(QStringLiteral("SELECT Service, Purchase FROM [Profit Services] WHERE [PC ID] = %1").arg(n))
                .first()
                .split('|');
        const platform::Currency due = *platform::Currency::fromDecimal(amounts[0]) +
                                       *platform::Currency::fromDecimal(amounts[1]) -
                                       platform::Currency::fromUnits(n % 4 == 0 ? 100 : 0);
        const platform::Currency change = *platform::Currency::fromDecimal(cash) - due;
        const std::optional<Window> cashier = x.findWindow(QStringLiteral("Cashier"));
        ASSERT_TRUE(cashier);
        if (!pictureName.isEmpty())
            picture(*cashier, pictureName);
        EXPECT_TRUE(showsChange(*cashier, change)) << "the change shown is not " << cash.toStdString() << " less "
                                                   << marlbeck::CurrencyText(due).toStdString();
        x.click(cashier->id, CloseButton);
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    }

    // PC n logged out from its action panel, Yes to the question, and its payment dialog opened by Enter in the bill,
    // at the kit's pace (each key once its window holds the keyboard): the settlement and its payment waiting for the
    // cash.
    void logOutToThePayment(int n)
    {
        ASSERT_NO_FATAL_FAILURE(runAction(
            "0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }, icon(n)));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
        ASSERT_TRUE((cashier = opened(QStringLiteral("Cashier"))));
        ASSERT_TRUE(x.press(cashier->id, QStringLiteral("Return"),
                            [&] { return x.findWindow(QStringLiteral("TOTAL :")).has_value(); }));
        ASSERT_TRUE((payment = opened(QStringLiteral("TOTAL :"))));
    }

    // The settlement's Close button once paid, and a place of its bill beside the payment dialog, in its pixels.
    static constexpr QPoint CloseButton{588, 505};
    static constexpr QPoint BillBesideThePayment{60, 300};
    std::optional<Window> cashier;
    std::optional<Window> payment;
};

// LOG OUT from the monitor and the payment, at full speed, ten times: Enter on the workstation's icon, the action's
// number and Enter at once; once the question stands and has been read, Yes, a key in the bill, the cash and Enter at
// once. Each
// settlement is booked with the cash typed, and the change shown is that cash less the amount due.
TEST_P(TypeAheadPayment, LogOutToAPaidSettlementAtFullSpeed)
{
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    for (int n = 1; n <= Workstations; ++n) {
        SCOPED_TRACE(QStringLiteral("PC%1").arg(n).toStdString());
        x.click(monitor->id, icon(n));
        x.typeAhead(QStringLiteral("{Return}0{Return}"));
        ASSERT_TRUE(x.waitForFront(QStringLiteral("LOG OUT"))) << x.describe().toStdString();
        x.readingPause();
        const QString cash = n % 4 == 0 ? QStringLiteral("100") : QStringLiteral("20");
        x.typeAhead(QStringLiteral("{Return}{Return}") + cash + QStringLiteral("{Return}"));
        ASSERT_NO_FATAL_FAILURE(expectPaid(
            n, cash, n == 1 || n % 4 == 0 ? QStringLiteral("e2e-typeahead-paid-PC%1.png").arg(n) : QString()));
    }
}

// The payment dialog open, a click on the bill beside it, and the cash typed at once: the key the bill takes opens
// the dialog again with the cash typed so far, and the whole cash is the payment's.
TEST_P(TypeAheadPayment, AClickOnTheBillBesideThePaymentThenTheCash)
{
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    for (const int n : {1, 4}) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(logOutToThePayment(n));
        x.hardwareClick(cashier->geometry.topLeft() + BillBesideThePayment);
        const QString cash = n == 4 ? QStringLiteral("100") : QStringLiteral("20");
        x.typeAhead(cash + QStringLiteral("{Return}"));
        ASSERT_NO_FATAL_FAILURE(expectPaid(n, cash));
    }
}

// The payment opened and cancelled, then opened again by Enter in the bill and the cash typed at once: the cash is
// the new payment's.
TEST_P(TypeAheadPayment, EnterInTheBillAfterACancelledPaymentThenTheCash)
{
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(5));
    x.typeAhead(QStringLiteral("{Escape}"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :")));
    x.typeAhead(QStringLiteral("{Return}20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(5, QStringLiteral("20")));
}

// A window that a workstation raises while the payment is typed takes none of its keys: the NEW PC window of an
// unknown workstation and the MESSAGE window of a chat come up in sight, and the cash and Enter typed after them are
// the payment's.
TEST_P(TypeAheadPayment, ANewWorkstationAndAChatDuringThePaymentTakeNoKey)
{
    ASSERT_TRUE(server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), "True"));
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    wsim::Workstation known{QStringLiteral("WS3"), QStringLiteral("10.0.0.3")};
    known.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return known.identificationsSent() >= 2; }, Wait));

    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(1));
    wsim::Workstation stranger{QStringLiteral("CORNER"), QStringLiteral("10.0.0.99")};
    stranger.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("NEW PC")));
    x.typeAhead(QStringLiteral("20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(1, QStringLiteral("20")));
    EXPECT_TRUE(x.findWindow(QStringLiteral("NEW PC"))) << "the window of the new workstation went";

    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(2));
    known.sendChat(QStringLiteral("Can I have a coffee?"));
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("MESSAGE")));
    x.typeAhead(QStringLiteral("20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(2, QStringLiteral("20")));
    const std::optional<Window> chat = x.findWindow(QStringLiteral("MESSAGE"));
    ASSERT_TRUE(chat) << "the chat went";
    picture(*chat, QStringLiteral("e2e-typeahead-chat-after-payment.png"));
}

// An unpaid settlement is left as it is by the window manager's close and by the keys that would reach its close
// glyph; only the operator's Yes to a question leaves it unpaid, and the session goes on.
TEST_P(TypeAheadPayment, AnUnpaidSettlementStaysForTheWindowManagersCloseAndForKeys)
{
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(1));
    x.typeAhead(QStringLiteral("{Escape}"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :")));
    x.typeAhead(QStringLiteral("{alt+F4}{Tab}{space}{Escape}{Tab}{Tab}{space}{Escape}"));
    QImage settled;
    x.captureSettled(settled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("TOTAL :")); }, Wait));
    EXPECT_TRUE(x.findWindow(QStringLiteral("Cashier"))) << "the unpaid settlement was closed";
    EXPECT_EQ(rows("SELECT [PC ID] FROM [Profit Services]"), QStringList());

    // Its glyph asks; No keeps it, Yes leaves the session running unpaid.
    const QPoint glyph{636, 10};
    for (const char* answer : {"n", "y"}) {
        x.click(cashier->id, glyph);
        ASSERT_TRUE(x.waitForFront(QStringLiteral("Payment"))) << x.describe().toStdString();
        x.readingPause();
        x.typeAhead(QString::fromLatin1(answer));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Payment")));
    }
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    EXPECT_EQ(rows("SELECT [PC ID] FROM [Profit Services]"), QStringList());
    EXPECT_TRUE(server.recovery(QStringLiteral("Status"), QStringLiteral("1"), QString()).startsWith("|3|"));
    // Logged out again, it is paid as any.
    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(1));
    x.typeAhead(QStringLiteral("20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(1, QStringLiteral("20")));
}

// A payment waiting when the counter is minimised and restored, or sent to the tray and brought back: every window
// comes back where it stood, the payment in front with the keyboard, and the cash typed at once is its own.
TEST_P(TypeAheadPayment, ARestoreBringsTheWaitingPaymentBackWithTheKeyboard)
{
    auto tray = std::make_unique<e2e::SystemTray>(display.name());
    ASSERT_TRUE(tray->running()) << "the display has no tray of ours";
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    std::optional<QRect> icon;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<QRect> icons = tray->icons();
            if (!icons.empty())
                icon = icons.front();
            return icon.has_value();
        },
        Wait))
        << "no icon in the tray";
    std::optional<Window> main = x.findWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    const QPoint trayButton{719, 16};
    // A window manager frames the windows anew when they come back.
    const auto lookAgain = [&] {
        main = x.findWindow(QStringLiteral("Cordavel Server System"));
        monitor = x.findWindow(QStringLiteral("Workstation"));
        ASSERT_TRUE(main && monitor);
    };

    // The tray button and a double click on the icon.
    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(1));
    x.hardwareClick(main->geometry.topLeft() + trayButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :")));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cordavel Server System")));
    x.hardwareClick(icon->center());
    x.hardwareClick(icon->center());
    ASSERT_TRUE(opened(QStringLiteral("TOTAL :"), QStringLiteral("e2e-typeahead-payment-back-from-the-tray.png")))
        << x.describe().toStdString();
    x.typeAhead(QStringLiteral("20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(1, QStringLiteral("20")));
    if (!underWindowManager())
        return;
    ASSERT_NO_FATAL_FAILURE(lookAgain());

    // Minimised and restored as a task bar does it.
    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(2));
    const unsigned long client = x.clientOf(main->id, QStringLiteral("Cordavel Server System"));
    x.askWindowManager(client, "WM_CHANGE_STATE", 3);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :")));
    // A person's restore comes long after the server has put its windows away with their minimised owner.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.managedTitles().contains(QStringLiteral("TOTAL :")); }, Wait));
    x.askWindowManager(client, "_NET_ACTIVE_WINDOW", 2);
    ASSERT_TRUE(opened(QStringLiteral("TOTAL :"), QStringLiteral("e2e-typeahead-payment-restored.png")))
        << x.describe().toStdString();
    x.typeAhead(QStringLiteral("20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(2, QStringLiteral("20")));
    ASSERT_NO_FATAL_FAILURE(lookAgain());

    // Without a tray the tray button leaves the counter and its payment where they stand, the payment with the
    // keyboard: a desktop without a tray may have no task list to bring a minimised counter back from.
    tray.reset();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x.findWindow(QStringLiteral("Cordavel Server System")).has_value(); }, Wait));
    ASSERT_NO_FATAL_FAILURE(logOutToThePayment(3));
    x.hardwareClick(main->geometry.topLeft() + trayButton);
    ASSERT_TRUE(opened(QStringLiteral("TOTAL :"))) << x.describe().toStdString();
    EXPECT_TRUE(x.findWindow(QStringLiteral("Cordavel Server System")).has_value()) << "the counter left the screen";
    x.typeAhead(QStringLiteral("20{Return}"));
    ASSERT_NO_FATAL_FAILURE(expectPaid(3, QStringLiteral("20")));
}

INSTANTIATE_TEST_SUITE_P(Displays, TypeAheadPayment, testing::Bool(), e2e::ServerTestOnDisplays::displayName);

} // namespace
