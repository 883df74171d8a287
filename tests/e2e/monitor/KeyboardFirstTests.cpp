// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked keyboard first as an operator
// at the counter works it: Add Billing and Message chosen on PC1's action panel by their numbers, and the window each
// opens takes what is typed next where it belongs: a product code in the cashier's code box, the message in the chat
// box. Pictures of both windows with what was typed go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "platform/data/Connection.h"
#include "tests/support/Screenshots.h"

#include <QTest>

namespace {

using e2e::Wait;

class KeyboardFirst : public e2e::ServerTestOnDisplays {
protected:
    // PC1 with a walk-in's session in the recovery file and one product in the catalogue; the cashier window of its
    // own for Add Billing (the options' default).
    bool prepare()
    {
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        platform::Connection db;
        db.Open(server.databaseConnection());
        db.Execute(
            "INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('P7', 'Pretzel', 8000, 15000)");
        return server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n");
    }
    QString recovery(const QString& section, const QString& key) const
    {
        return server.recovery(section, key, QStringLiteral("(none)"));
    }
};

TEST_P(KeyboardFirst, AddBillingByItsNumberTakesTheProductCodeTypedAtOnce)
{
    ASSERT_TRUE(prepare());
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));

    std::optional<Window> cashier;
    ASSERT_NO_FATAL_FAILURE(runAction("1", [&] { return x.findWindow(QStringLiteral("Cashier")).has_value(); }));
    ASSERT_TRUE((cashier = opened(QStringLiteral("Cashier"))));
    // No click into the code box: the code, Enter, and Enter on the proposed unit.
    x.type(cashier->id, QStringLiteral("P7"));
    x.key(cashier->id, QStringLiteral("Return"));
    ASSERT_TRUE(x.press(cashier->id, QStringLiteral("Return"), [&] { return recovery("1", "1") != "(none)"; }))
        << "nothing billed; the cashier is " << (x.findWindow(QStringLiteral("Cashier")) ? "open" : "gone");
    EXPECT_EQ(recovery("1", "1"), "|P7|Pretzel|0.8|1.5|1||");
    EXPECT_TRUE(x.findWindow(QStringLiteral("Cashier")).has_value());
    picture(*cashier, "e2e-keyboard-cashier.png");
    EXPECT_EQ(server.state(), QProcess::Running);
}

TEST_P(KeyboardFirst, MessageByItsNumberTakesTheTextTypedAtOnceBlanksIncluded)
{
    ASSERT_TRUE(prepare());
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));

    std::optional<Window> chat;
    ASSERT_NO_FATAL_FAILURE(runAction("4", [&] { return x.findWindow(QStringLiteral("MESSAGE")).has_value(); }));
    ASSERT_TRUE((chat = opened(QStringLiteral("MESSAGE"))));
    x.type(chat->id, QStringLiteral("Hi B"));
    // The text shows in the box (dark pixels on its first line), and the window is still there: no blank pressed a
    // button.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage typed = x.captureArea(chat->geometry);
            for (int px = 10; px < 60; ++px)
                if (qGray(typed.pixel(px, 66)) < 80)
                    return true;
            return false;
        },
        Wait))
        << "the typing did not reach the message box";
    EXPECT_TRUE(x.findWindow(QStringLiteral("MESSAGE")).has_value());
    picture(*chat, "e2e-keyboard-message.png");
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, KeyboardFirst, ::testing::Values(false, true), KeyboardFirst::displayName);

} // namespace
