// Keys typed ahead at the cashier: the Marlbeck executable on a virtual display of its own, worked as a fast operator
// works it, the key that opens a window and the keys after it sent at once from outside (the X server's test
// extension), with no wait. Every key typed for a payment reaches the cash box, in order, and the cashier shows the
// cash typed minus the amount due.
#include "tests/support/e2e/ServerTest.h"

#include "platform/runtime/Currency.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashier.h"
#include "tests/support/Screenshots.h"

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
};

// LOG OUT from the monitor and the payment, at full speed, ten times: Enter on the workstation's icon, the action's
// number and Enter at once; once the question stands, Yes, a key in the bill, the cash and Enter at once. Each
// settlement is booked with the cash typed, and the change shown is that cash less the amount due.
TEST_P(TypeAheadPayment, LogOutToAPaidSettlementAtFullSpeed)
{
    ASSERT_NO_FATAL_FAILURE(startWithTenSessions());
    for (int n = 1; n <= Workstations; ++n) {
        SCOPED_TRACE(QStringLiteral("PC%1").arg(n).toStdString());
        x.click(monitor->id, icon(n));
        x.typeAhead(QStringLiteral("{Return}0{Return}"));
        ASSERT_TRUE(x.waitForFront(QStringLiteral("LOG OUT"))) << x.describe().toStdString();
        const bool deposit = n % 4 == 0;
        const QString cash = deposit ? QStringLiteral("100") : QStringLiteral("20");
        x.typeAhead(QStringLiteral("{Return}{Return}") + cash + QStringLiteral("{Return}"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows("SELECT [PC ID] FROM [Profit Services]").size() == n; }, Wait))
            << "PC" << n << " was not booked; " << x.describe().toStdString();
        const QStringList booked =
            rows(QStringLiteral("SELECT Service, Purchase FROM [Profit Services] WHERE [PC ID] = %1").arg(n));
        ASSERT_EQ(booked.size(), 1);
        const QStringList amounts = booked.first().split('|');
        const platform::Currency due = *platform::Currency::fromDecimal(amounts[0]) +
                                       *platform::Currency::fromDecimal(amounts[1]) -
                                       platform::Currency::fromUnits(deposit ? 100 : 0);
        const platform::Currency change = *platform::Currency::fromDecimal(cash) - due;
        const std::optional<Window> cashier = x.findWindow(QStringLiteral("Cashier"));
        ASSERT_TRUE(cashier);
        if (n == 1 || deposit)
            picture(*cashier, QStringLiteral("e2e-typeahead-paid-PC%1.png").arg(n));
        EXPECT_TRUE(showsChange(*cashier, change)) << "the change shown is not " << cash.toStdString() << " less "
                                                   << marlbeck::CurrencyText(due).toStdString();
        x.click(cashier->id, QPoint(588, 505));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, TypeAheadPayment, testing::Bool(), e2e::ServerTestOnDisplays::displayName);

} // namespace
