// The Marlbeck executable bare and under openbox with its panel, worked through the X server's test extension: a
// second start brings the running counter forward as it stood, its quit question in front with the keyboard; a
// window that waits for the operator (a workstation's chat, the Change PC dialog) stays above the monitor when a
// dialog closes, when the operator clicks it and when the counter comes back from the tray. Pictures of the screen go
// to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/Panel.h"
#include "tests/support/e2e/ServerTest.h"

#include "tools/wsim/Workstation.h"

#include <QTest>

namespace {

using e2e::Wait;

const QString MainWindowTitle = QStringLiteral("Cordavel Server System");
// The chat window's Reply, and Send at its place; a point of its text box; the quit question's No.
constexpr QPoint ChatButton{229, 229}, ChatText{100, 100}, NoButton{337, 61};

class WaitingWindows : public e2e::ServerTestOnDisplays {
protected:
    void SetUp() override
    {
        e2e::ServerTestOnDisplays::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (underWindowManager()) {
            panel = std::make_unique<e2e::Panel>(display.name());
            ASSERT_TRUE(panel->running()) << "no panel on the desktop (scripts/install-deps installs tint2)";
        }
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    }

    void startCounter(const std::function<bool(const QColor&)>& pc1Is = freePicture)
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(pc1Is));
        ASSERT_TRUE((main = x.waitForWindow(MainWindowTitle)));
        ASSERT_TRUE(x.waitForFocus(monitor->id, Wait)) << "the monitor takes no focus; " << x.describe().toStdString();
    }
    // The quit question, from the tool bar's Close.
    void askTheQuitQuestion()
    {
        ASSERT_TRUE(x.waitForKeyboardFree());
        x.hardwareClick(main->geometry.topLeft() + e2e::toolbarButton(9));
        ASSERT_TRUE(opened(QStringLiteral("Exit"))) << "no quit question";
    }
    // A click on No, which the question in front takes at once.
    void answerNo()
    {
        const std::optional<Window> question = x.waitForFront(QStringLiteral("Exit"));
        ASSERT_TRUE(question) << "the quit question is not in front; " << x.describe().toStdString();
        x.click(x.clientOf(question->id, QStringLiteral("Exit")), NoButton);
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Exit")));
    }
    // The window of that title stands over the monitor once the screen has settled: nothing covers its middle.
    void expectOverTheMonitor(const QString& title, const std::string& when)
    {
        QImage settled;
        x.captureSettled(settled);
        const std::optional<Window> w = x.findWindow(title);
        ASSERT_TRUE(w) << title.toStdString() << " is gone " << when << "; " << x.describe().toStdString();
        EXPECT_TRUE(x.staysInFront(*w, 500))
            << title.toStdString() << " is covered " << when << "; " << x.describe().toStdString();
    }
    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, name);
    }

    std::unique_ptr<e2e::Panel> panel;
    std::optional<Window> main;
};

// The quit question stands when the counter is started again: the running counter comes forward as it stood, the
// monitor over its main window and the question over both with the keyboard; No leaves a counter whose tool bar works.
TEST_P(WaitingWindows, ASecondStartBringsTheCounterForwardWithItsQuitQuestionInFront)
{
    ASSERT_NO_FATAL_FAILURE(startCounter());
    ASSERT_NO_FATAL_FAILURE(askTheQuitQuestion());

    QProcess second;
    server.startIn(second, display.name());
    ASSERT_TRUE(e2e::ended(second, Wait)) << "the second start goes on";
    EXPECT_EQ(server.state(), QProcess::Running);
    QString why;
    EXPECT_TRUE(x.waitForFront(QStringLiteral("Exit"), &why)) << why.toStdString();
    pictureTheScreen(QStringLiteral("e2e-waiting-second-start.png"));
    // The monitor stands over the main window beside the question: its title strip, left of the question.
    const std::optional<Window> shownMonitor = x.findWindow(QStringLiteral("Workstation"));
    ASSERT_TRUE(shownMonitor);
    const std::optional<Window> atStrip = x.windowAt(shownMonitor->geometry.topLeft() + QPoint(40, 10));
    EXPECT_TRUE(atStrip && atStrip->id == shownMonitor->id) << x.describe().toStdString();

    ASSERT_NO_FATAL_FAILURE(answerNo());
    EXPECT_TRUE(e2e::openFromMenu(x, main->id, 4, QStringLiteral("Stock"))) << "the tool bar does nothing";
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A workstation writes while the quit question stands: its chat comes up and, once the question is answered, stays
// above the monitor. The operator starts his reply, asks the question again and answers it: the chat, its reply half
// typed, is still above the monitor with the keyboard, and the whole reply reaches the workstation.
TEST_P(WaitingWindows, AChatRaisedDuringADialogStaysAboveTheMonitorWithItsReply)
{
    ASSERT_NO_FATAL_FAILURE(startCounter());
    wsim::Workstation ws1(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws1.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws1.identificationsSent() >= 1; }, Wait));
    ASSERT_NO_FATAL_FAILURE(askTheQuitQuestion());
    ws1.sendChat(QStringLiteral("Is the printer working?"));
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("MESSAGE")));
    ASSERT_TRUE(x.waitForFront(QStringLiteral("Exit"))) << "the chat took the question's place";
    ASSERT_NO_FATAL_FAILURE(answerNo());
    ASSERT_NO_FATAL_FAILURE(expectOverTheMonitor(QStringLiteral("MESSAGE"), "after the question"));
    pictureTheScreen(QStringLiteral("e2e-waiting-chat-after-a-dialog.png"));

    std::optional<Window> chat = x.findWindow(QStringLiteral("MESSAGE"));
    ASSERT_TRUE(chat);
    x.click(chat->id, ChatButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.colourAt(*chat, ChatText) == QColor(Qt::white); }, Wait))
        << "Reply did not open the box for writing";
    ASSERT_TRUE(x.waitForFocus(chat->id, Wait));
    x.hardwareType(QStringLiteral("On my"));
    const QRect typed(chat->geometry.topLeft() + QPoint(8, 58), QSize(300, 16));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.darkPixels(typed, 100) > 20; }, Wait)) << "the reply took no keys";
    ASSERT_NO_FATAL_FAILURE(askTheQuitQuestion());
    ASSERT_NO_FATAL_FAILURE(answerNo());
    ASSERT_NO_FATAL_FAILURE(expectOverTheMonitor(QStringLiteral("MESSAGE"), "after the second question"));
    ASSERT_TRUE((chat = x.findWindow(QStringLiteral("MESSAGE"))));
    ASSERT_TRUE(x.waitForFocus(chat->id, Wait))
        << "the keyboard did not come back to the reply; " << x.describe().toStdString();
    x.hardwareType(QStringLiteral(" way"));
    x.click(chat->id, ChatButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("MESSAGE")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ws1.chats().contains(QStringLiteral("On my way")); }, Wait))
        << ws1.chats().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The Change PC dialog of a running session stays above the monitor at a click on it, and at a click on the monitor
// beside it.
TEST_P(WaitingWindows, TheChangePCDialogStaysAboveTheMonitorAtAClick)
{
    ASSERT_TRUE(server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n"));
    ASSERT_NO_FATAL_FAILURE(startCounter(walkInPicture));
    // PC1's action panel by Enter on its icon, and the move's number typed at once.
    ASSERT_TRUE(x.clickToFocus(monitor->id, PC1));
    x.typeAhead(QStringLiteral("{Return}3{Return}"));
    std::optional<Window> change = opened(QStringLiteral("Change PC"));
    ASSERT_TRUE(change);
    // On its picture of PC1, on its title strip, on its list; then on the monitor's free space beside it.
    for (const QPoint at : {QPoint(90, 140), QPoint(200, 10), QPoint(330, 200), QPoint(300, 70)}) {
        x.hardwareClick(change->geometry.topLeft() + at);
        ASSERT_NO_FATAL_FAILURE(
            expectOverTheMonitor(QStringLiteral("Change PC"),
                                 QStringLiteral("after a click at (%1, %2)").arg(at.x()).arg(at.y()).toStdString()));
        ASSERT_TRUE((change = x.findWindow(QStringLiteral("Change PC"))));
    }
    ASSERT_TRUE((monitor = x.findWindow(QStringLiteral("Workstation"))));
    x.hardwareClick(monitor->geometry.topLeft() + QPoint(560, 40));
    ASSERT_NO_FATAL_FAILURE(expectOverTheMonitor(QStringLiteral("Change PC"), "after a click on the monitor"));
    pictureTheScreen(QStringLiteral("e2e-waiting-change-pc-clicked.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A workstation writes while the counter sits in the tray: brought back by the tray's icon, the counter shows the chat
// above its monitor.
TEST_P(WaitingWindows, AChatRaisedWhileTheCounterIsInTheTrayComesBackAboveTheMonitor)
{
    if (!underWindowManager())
        GTEST_SKIP() << "the bare display has no tray";
    ASSERT_NO_FATAL_FAILURE(startCounter());
    wsim::Workstation ws1(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws1.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws1.identificationsSent() >= 1; }, Wait));
    std::vector<QRect> icons;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(icons = panel->trayIcons()).empty(); }, Wait));
    // The tray button at the right of the main window's tool bar.
    x.hardwareClick(main->geometry.topLeft() + QPoint(719, 16));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Workstation")));
    ws1.sendChat(QStringLiteral("Is the printer working?"));
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("MESSAGE")));
    x.hardwareClick(icons.front().center());
    x.hardwareClick(icons.front().center());
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("Workstation"))) << "the tray's icon brought nothing back";
    ASSERT_NO_FATAL_FAILURE(expectOverTheMonitor(QStringLiteral("MESSAGE"), "after the restore"));
    pictureTheScreen(QStringLiteral("e2e-waiting-chat-after-the-tray.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, WaitingWindows, ::testing::Values(false, true), WaitingWindows::displayName);

} // namespace
