// The Marlbeck executable sharing the operator's desktop with another program, bare and under openbox with the
// desktop's panel (a task list and a system tray), worked through the X server's test extension as a person's hand
// works it. The other program is a terminal that writes every key it gets to a file. The counter started from the
// terminal takes the keyboard for its log-in window. A workstation that arrives or writes while the operator types in
// the terminal brings its window up without taking a key of his; the NEW PC window buried under the counter's data
// windows comes back with Auto Detect; a key of the counter whose handler waits (a database another program holds)
// keeps no hold of the keyboard from the terminal, nor does a counter window that closes while the window manager gives
// the keyboard to the terminal, and the keys typed there are never played into the counter. Pictures of the screen go
// to <build>/screenshots/.
#include "tests/support/e2e/Panel.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "tools/wsim/Workstation.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>

namespace {

using e2e::Wait;

class OtherProgram : public e2e::ServerTestOnDisplays {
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
        ASSERT_TRUE(
            server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), QStringLiteral("True")));
    }
    void TearDown() override
    {
        server.stop();
        if (terminal.state() != QProcess::NotRunning)
            terminal.kill(), terminal.waitForFinished(5000);
    }

    // A terminal at the bottom right of the screen, over nothing of the counter's, that writes each key it gets to
    // a file at once.
    void startTerminal()
    {
        // The operator turns away once the counter is up: its start hands the keyboard from the main window to the
        // monitor, and a terminal shown before that would lose it to the monitor then.
        const std::optional<Window> shown = x.findWindow(QStringLiteral("Workstation"));
        ASSERT_TRUE(shown);
        ASSERT_TRUE(x.waitForFocus(shown->id, Wait)) << "the monitor takes no focus; " << x.describe().toStdString();
        ASSERT_TRUE(x.waitForKeyboardFree()) << "the counter keeps the keyboard";
        ASSERT_NO_FATAL_FAILURE(openTerminal());
    }

    void openTerminal()
    {
        const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
        ASSERT_FALSE(xterm.isEmpty()) << "xterm is not installed (scripts/install-deps installs it)";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        terminal.setProcessEnvironment(environment);
        e2e::endWithTheTest(terminal);
        terminal.start(xterm, {"-T", "Terminal", "-geometry", "70x16+820+420", "-e", "sh", "-c",
                               "stty -icanon -echo; exec cat > '" + scratch.filePath("typed") + "'"});
        term = x.waitForWindow(QStringLiteral("Terminal"));
        ASSERT_TRUE(term) << "no terminal";
    }

    // The operator turns to the terminal: through its task under the window manager; bare, where nothing a person
    // does moves the keyboard, the terminal is given it.
    // The counter started with the monitor's key handler waiting while the file `hold` stands, the terminal beside
    // it, and a key in the monitor whose handler now waits.
    void aKeyWhoseHandlerWaits(const QString& hold)
    {
        ASSERT_TRUE(QFile(hold).open(QIODevice::WriteOnly));
        qputenv("CAFE_WAIT_AT", "monitor.key");
        qputenv("CAFE_WAIT_WHILE", hold.toLocal8Bit());
        startServer();
        qunsetenv("CAFE_WAIT_AT");
        qunsetenv("CAFE_WAIT_WHILE");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
        ASSERT_NO_FATAL_FAILURE(startTerminal());

        ASSERT_TRUE(x.clickToFocus(monitor->id, QPoint(400, 300))) << "the monitor takes no focus";
        x.hardwareKeys(QStringLiteral("Down"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(hold + ".waiting"); }, Wait))
            << "the key's handler does not wait";
    }

    void turnToTheTerminal()
    {
        // Looked for anew: a window manager frames it once it has appeared.
        term = x.findWindow(QStringLiteral("Terminal"));
        ASSERT_TRUE(term);
        if (underWindowManager()) {
            // Its task in the panel's task list asks the window manager to activate it.
            bool focused = x.focusedWindow() == term->id;
            for (int ask = 0; ask < 4 && !focused; ++ask) {
                x.askWindowManager(x.clientOf(term->id, QStringLiteral("Terminal")), "_NET_ACTIVE_WINDOW", 2);
                focused = x.waitForFocus(term->id, Wait / 4);
            }
            ASSERT_TRUE(focused) << "the terminal takes no focus; " << x.describe().toStdString();
            return;
        }
        Display* d = XOpenDisplay(display.name().toLatin1().constData());
        ASSERT_TRUE(d);
        XSetInputFocus(d, x.clientOf(term->id, QStringLiteral("Terminal")), RevertToPointerRoot, CurrentTime);
        XCloseDisplay(d);
        ASSERT_TRUE(x.waitForFocus(term->id, Wait)) << "the terminal takes no focus";
    }

    QString typedInTheTerminal() const
    {
        QFile file(scratch.filePath("typed"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // The operator types on, a few words at a time, until `until` holds and three more times after.
    void typeOnUntil(const std::function<bool()>& until, const char* what)
    {
        bool seen = false;
        for (int words = 0; words < 100 && !seen; ++words) {
            typeSome();
            seen = QTest::qWaitFor(until, 200);
        }
        ASSERT_TRUE(seen) << what;
        for (int words = 0; words < 3; ++words)
            typeSome();
    }
    void typeSome()
    {
        const QString words = QStringLiteral("ls -l /tmp/a%1.txt ").arg(++m_words);
        x.hardwareType(words);
        typed += words;
    }

    // Every key typed reached the terminal, in order.
    void expectEveryKeyInTheTerminal()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return typedInTheTerminal() == typed; }, Wait))
            << typedInTheTerminal().size() << " of " << typed.size()
            << " characters reached the terminal: " << typedInTheTerminal().toStdString();
    }

    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, name);
    }

    std::unique_ptr<e2e::Panel> panel;
    QTemporaryDir scratch;
    QProcess terminal;
    std::optional<Window> term;
    QString typed;

private:
    int m_words = 0;
};

TEST_P(OtherProgram, ANewWorkstationAndAChatComeUpWithoutTakingAKeyFromTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    wsim::Workstation known(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    known.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return known.identityRequests() == 1; }, Wait));
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(turnToTheTerminal());

    // A workstation the table does not know links while the operator types.
    wsim::Workstation newcomer(QStringLiteral("NEWWS"), QStringLiteral("10.0.0.9"));
    newcomer.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    std::optional<Window> detect;
    ASSERT_NO_FATAL_FAILURE(
        typeOnUntil([&] { return (detect = x.findWindow(QStringLiteral("NEW PC"))).has_value(); }, "no NEW PC"));
    // A known one writes.
    known.sendText(QStringLiteral("Is the printer working?"));
    std::optional<Window> chat;
    ASSERT_NO_FATAL_FAILURE(
        typeOnUntil([&] { return (chat = x.findWindow(QStringLiteral("MESSAGE"))).has_value(); }, "no MESSAGE"));
    x.hardwareType(QStringLiteral("\n"));
    typed += '\n';

    expectEveryKeyInTheTerminal();
    EXPECT_EQ(x.focusedWindow(), term->id) << x.describe().toStdString();
    // Both stand in sight, and the task list shows that they want the operator.
    EXPECT_TRUE(x.findWindow(QStringLiteral("NEW PC")).has_value());
    EXPECT_TRUE(x.findWindow(QStringLiteral("MESSAGE")).has_value());
    if (panel) {
        // Read anew each time: a window shown again is framed anew by the window manager.
        const auto wantsAttention = [&](const char* title) {
            const std::optional<Window> w = x.findWindow(QString::fromLatin1(title));
            return w && panel->wantsAttention(w->id);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return wantsAttention("NEW PC"); }, Wait)) << "NEW PC asks for no attention";
        EXPECT_TRUE(QTest::qWaitFor([&] { return wantsAttention("MESSAGE"); }, Wait))
            << "MESSAGE asks for no attention";
    }
    pictureTheScreen(QStringLiteral("e2e-other-program-new-pc-and-chat.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The operator works the counter's monitor when a workstation the table does not know links: NEW PC comes up in
// front without the keyboard, and its task still asks for his look, though the window it belongs to is the active one.
TEST_P(OtherProgram, ANewWorkstationAsksForTheOperatorsLookWhileHeWorksTheMonitor)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    ASSERT_TRUE(x.waitForFocus(monitor->id, Wait)) << "the monitor takes no focus; " << x.describe().toStdString();

    wsim::Workstation newcomer(QStringLiteral("NEWWS"), QStringLiteral("10.0.0.9"));
    newcomer.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("NEW PC")));
    EXPECT_EQ(x.focusedWindow(), monitor->id) << x.describe().toStdString();
    if (panel) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<Window> w = x.findWindow(QStringLiteral("NEW PC"));
                return w && panel->wantsAttention(w->id);
            },
            Wait))
            << "NEW PC asks for no attention";
        // It has no task of its own: the counter's asks for it, until the operator comes to it.
        const std::optional<Window> main = x.findWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main);
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->wantsAttention(main->id); }, Wait))
            << "the counter's task asks for nothing";
        EXPECT_EQ(panel->taskTitles().join(QStringLiteral(" | ")).toStdString(), "Cordavel Server System");
        const std::optional<Window> detect = x.findWindow(QStringLiteral("NEW PC"));
        ASSERT_TRUE(detect);
        EXPECT_TRUE(x.clickToFocus(detect->id, QPoint(200, 100)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->wantsAttention(main->id); }, Wait))
            << "the counter's task still asks once the operator has come to NEW PC";
    }
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The NEW PC window comes up over the PC Configuration window; a click in that window buries it under the window
// manager; Auto Detect brings it up again.
TEST_P(OtherProgram, TheNewPCWindowBuriedComesBackWithAutoDetect)
{
    using namespace e2e::configuration;
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    const QColor band{44, 89, 146};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return x.captureArea(main->geometry).pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91); }, Wait));
    ASSERT_TRUE(
        x.clickUntil(main->id, QPoint(600, 15), [&] { return x.findWindow(QStringLiteral("Policy")).has_value(); }));
    ASSERT_TRUE(x.clickUntil(main->id, QPoint(70, 138),
                             [&] { return x.findWindow(QStringLiteral("PC Configuration")).has_value(); }));
    std::optional<Window> config = x.waitForDrawn(QStringLiteral("PC Configuration"), QPoint(300, 5), band);
    ASSERT_TRUE(config);

    wsim::Workstation newcomer(QStringLiteral("NEWWS"), QStringLiteral("10.0.0.9"));
    newcomer.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    const std::optional<Window> detect = x.waitForWindow(QStringLiteral("NEW PC"));
    ASSERT_TRUE(detect);
    // Looked for anew each time: a window shown again is framed anew by the window manager.
    const auto detectOnTop = [&] {
        const std::optional<Window> now = x.findWindow(QStringLiteral("NEW PC"));
        const std::optional<Window> top = now ? x.windowAt(now->geometry.center()) : std::nullopt;
        return top && top->id == now->id;
    };
    ASSERT_TRUE(QTest::qWaitFor(detectOnTop, Wait)) << "NEW PC came up under " << x.describe().toStdString();

    // A click in the configuration's list, beside the NEW PC window.
    const QPoint inTheList = config->geometry.topLeft() + FirstRow;
    ASSERT_FALSE(detect->geometry.contains(inTheList));
    x.hardwareClick(inTheList);
    if (underWindowManager()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !detectOnTop(); }, Wait)) << "the click left NEW PC in front";
    }
    pictureTheScreen(QStringLiteral("e2e-other-program-new-pc-buried.png"));

    ASSERT_TRUE(x.clickUntil(config->id, AutoDetectButton,
                             [&] { return x.findWindow(QStringLiteral("Configuration")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
    EXPECT_TRUE(QTest::qWaitFor(detectOnTop, Wait)) << "Auto Detect left NEW PC buried; " << x.describe().toStdString();
    pictureTheScreen(QStringLiteral("e2e-other-program-new-pc-back.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A key in the monitor whose handler waits on a database another program holds: the operator turns to the terminal
// and types there, and every key reaches it while the counter still waits.
TEST_P(OtherProgram, AKeyWhoseHandlerWaitsLeavesTheKeyboardToTheTerminal)
{
    const QString hold = scratch.filePath("database-held");
    ASSERT_NO_FATAL_FAILURE(aKeyWhoseHandlerWaits(hold));
    // The operator turns to the terminal once the counter has let go of what it held at the key's moment.
    const auto keyboardFree = [&] {
        Display* d = XOpenDisplay(display.name().toLatin1().constData());
        if (!d)
            return false;
        const bool free =
            XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        XUngrabKeyboard(d, CurrentTime);
        XCloseDisplay(d);
        return free;
    };
    ASSERT_TRUE(QTest::qWaitFor(keyboardFree, Wait)) << "the counter holds the keyboard while its handler waits";
    ASSERT_NO_FATAL_FAILURE(turnToTheTerminal());
    ASSERT_TRUE(QFile::exists(hold));
    typed = QStringLiteral("ls -l /tmp\n");
    x.hardwareType(typed);
    expectEveryKeyInTheTerminal();
    pictureTheScreen(QStringLiteral("e2e-other-program-handler-waits.png"));

    // The other program lets the database go: the counter goes on, and the keyboard stays with the terminal.
    ASSERT_TRUE(QFile::remove(hold));
    EXPECT_TRUE(x.clickToFocus(monitor->id, QPoint(400, 300))) << "the counter does not come back";
    EXPECT_EQ(server.state(), QProcess::Running);
}

// MESSAGE opened from a panel with a few words typed; the operator turns to the terminal, back to MESSAGE as a click on
// its task does, and closes it with Escape, and the window manager gives the keyboard to the terminal (a click on its
// task at once). What he types there once he sees it is the terminal's, every key, and the counter opens nothing.
TEST_P(OtherProgram, AWindowClosedWhileTheWindowManagerGivesTheKeyboardToTheTerminal)
{
    if (!underWindowManager())
        GTEST_SKIP() << "only a window manager gives the keyboard to a program";
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openPanel());
    x.typeAhead(QStringLiteral("4{Return}Hello"));
    std::optional<Window> chat = opened(QStringLiteral("MESSAGE"));
    ASSERT_TRUE(chat);
    ASSERT_NO_FATAL_FAILURE(turnToTheTerminal());
    chat = x.findWindow(QStringLiteral("MESSAGE"));
    ASSERT_TRUE(chat);
    x.askWindowManager(x.clientOf(chat->id, QStringLiteral("MESSAGE")), "_NET_ACTIVE_WINDOW", 2);
    ASSERT_TRUE(x.waitForFocus(chat->id, Wait)) << "MESSAGE takes no focus; " << x.describe().toStdString();
    x.typeAhead(QStringLiteral("{Escape}"));
    x.askWindowManager(x.clientOf(term->id, QStringLiteral("Terminal")), "_NET_ACTIVE_WINDOW", 2);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("MESSAGE")));
    ASSERT_TRUE(x.waitForFocus(term->id, Wait)) << "the terminal takes no focus; " << x.describe().toStdString();
    x.readingPause();
    typed = QStringLiteral("ls -l /tmp\n");
    x.hardwareType(typed);
    expectEveryKeyInTheTerminal();
    EXPECT_FALSE(x.findWindow(QStringLiteral("Cashier"))) << "the terminal's Space opened a counter sale";
    pictureTheScreen(QStringLiteral("e2e-other-program-window-closed-terminal-focused.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A key in the monitor whose handler waits, and the operator turns to the terminal at once and types there once he
// sees it: every key is the terminal's, and none is played into the counter when the handler goes on.
TEST_P(OtherProgram, AHandlerWaitsAndTheOperatorTurnsToTheTerminalAtOnce)
{
    const QString hold = scratch.filePath("database-held");
    ASSERT_NO_FATAL_FAILURE(aKeyWhoseHandlerWaits(hold));
    ASSERT_NO_FATAL_FAILURE(turnToTheTerminal());
    x.readingPause();
    typed = QStringLiteral("ls -l /tmp\n");
    x.hardwareType(typed);
    expectEveryKeyInTheTerminal();
    ASSERT_TRUE(QFile::exists(hold)) << "the handler stopped waiting before the terminal had its keys";

    // The handler goes on: the counter takes none of the terminal's keys, the Space that would open a sale included.
    ASSERT_TRUE(QFile::remove(hold));
    EXPECT_TRUE(x.clickToFocus(monitor->id, QPoint(400, 300))) << "the counter does not come back";
    QImage settled;
    x.captureSettled(settled);
    EXPECT_FALSE(x.findWindow(QStringLiteral("Cashier"))) << "the terminal's keys were played into the counter";
    EXPECT_EQ(server.state(), QProcess::Running);
}

// Space in the monitor opens a counter sale, and the operator turns to the terminal at once, as a click on it a few
// milliseconds after the key: the sale opens behind his back, and the counter takes the keyboard back from the
// terminal neither for it nor for the keys typed there. Under openbox the click is read either before the sale's
// window is shown or after (openbox then still focuses the new window, beside the monitor it counts as focused): the
// keyboard stays with the terminal either way.
TEST_P(OtherProgram, TheOperatorTurnsToTheTerminalRightAfterAKeyThatOpensACounterWindow)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(x.clickToFocus(monitor->id, QPoint(400, 300))) << "the monitor takes no focus";
    term = x.findWindow(QStringLiteral("Terminal"));
    ASSERT_TRUE(term);
    x.hardwareKeys(QStringLiteral("space"));
    if (underWindowManager()) {
        x.hardwareClick(term->geometry.center());
    } else {
        // Bare, nothing a person does moves the keyboard: the terminal is given it at once.
        Display* d = XOpenDisplay(display.name().toLatin1().constData());
        ASSERT_TRUE(d);
        XSetInputFocus(d, x.clientOf(term->id, QStringLiteral("Terminal")), RevertToPointerRoot, CurrentTime);
        XCloseDisplay(d);
    }
    ASSERT_TRUE(x.waitForWindow(QStringLiteral("Cashier"))) << "the Space opened no counter sale";
    QImage settled;
    x.captureSettled(settled);
    typed = QStringLiteral("ls -l /tmp\n");
    x.hardwareType(typed);
    expectEveryKeyInTheTerminal();
    EXPECT_EQ(x.focusedWindow(), term->id) << "the counter took the keyboard back; " << x.describe().toStdString();
    pictureTheScreen(QStringLiteral("e2e-other-program-turned-away-after-a-key.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// PC1's settlement waits in front; the operator minimises the counter, types in the terminal, and brings the counter
// back by its task in the panel's task list, the keys for the settlement typed at once: three times the payment
// opened and left, then paid. Every key typed after the restore is the settlement's.
TEST_P(OtherProgram, ARestoreThroughTheTaskListGivesEveryKeyToTheSettlementInFront)
{
    if (!underWindowManager())
        GTEST_SKIP() << "only a window manager minimises, and only its panel's task list restores";
    ASSERT_TRUE(server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n\r\n"
                                     "[1]\r\n1=|A1|Cola can|0.8|1.5|1||\r\nTotal=1.5\r\n"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // The window manager gives the new terminal the keyboard: the operator turns back to the counter.
    ASSERT_TRUE(x.clickToFocus(monitor->id, QPoint(400, 300))) << "the monitor takes no focus";
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_TRUE(x.answer(QStringLiteral("LOG OUT")));
    ASSERT_TRUE(opened(QStringLiteral("Cashier")));

    const QString title = QStringLiteral("Cordavel Server System");
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        std::optional<Window> main = x.findWindow(title);
        ASSERT_TRUE(main);
        const unsigned long client = x.clientOf(main->id, title);
        x.askWindowManager(client, "WM_CHANGE_STATE", 3); // its title bar's minimise
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier"))) << "the settlement stays on the desktop";
        ASSERT_NO_FATAL_FAILURE(turnToTheTerminal());
        typeSome();
        expectEveryKeyInTheTerminal();
        QRect task;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(task = panel->task(client)).isEmpty(); }, Wait))
            << "the counter has no task in the task list; " << x.describe().toStdString();
        // The keys go where the display's focus is: the window manager moves it from the terminal once it has read
        // the task list's request, and the keys are typed from then on, at once, while the counter brings its windows
        // back.
        x.hardwareClick(task.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.focusedWindow() != term->id; }, Wait))
            << "the task list gave the counter no keyboard; " << x.describe().toStdString();
        if (round < 4) {
            x.typeAhead(QStringLiteral("{Return}"));
            ASSERT_TRUE(opened(QStringLiteral("TOTAL :")))
                << "the Enter typed after the restore did not reach the settlement; the terminal has "
                << typedInTheTerminal().mid(typed.size()).toUtf8().toHex().toStdString();
            ASSERT_TRUE(x.press(x.findWindow(QStringLiteral("TOTAL :"))->id, QStringLiteral("Escape"),
                                [&] { return !x.findWindow(QStringLiteral("TOTAL :")).has_value(); }));
            ASSERT_TRUE(opened(QStringLiteral("Cashier")));
        } else {
            x.typeAhead(QStringLiteral("{Return}1000{Return}"));
            EXPECT_TRUE(waitForQuery(QStringLiteral("SELECT [PC ID], Purchase FROM [Profit Services]"),
                                     QStringLiteral("1|1.5")))
                << "the payment typed after the restore was not booked; " << x.describe().toStdString();
        }
    }
    pictureTheScreen(QStringLiteral("e2e-other-program-restored-and-paid.png"));
    EXPECT_EQ(typedInTheTerminal(), typed) << "a key of the counter reached the terminal";
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The operator starts the counter from the terminal, which holds the keyboard: the log-in window comes up with it,
// its name and password typed there and its Enter opening the counter, and the keys typed in the terminal before
// stay there.
TEST_P(OtherProgram, TheCounterStartedFromTheTerminalTakesTheKeyboardForItsLogIn)
{
    ASSERT_NO_FATAL_FAILURE(openTerminal());
    ASSERT_NO_FATAL_FAILURE(turnToTheTerminal());
    typeSome();
    expectEveryKeyInTheTerminal();
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::optional<Window> logInWindow = e2e::ServerProgram::waitForLogInWindow(x);
    ASSERT_TRUE(logInWindow) << "no log-in window; " << x.describe().toStdString();
    EXPECT_TRUE(x.waitForFocus(logInWindow->id, Wait))
        << "the log-in window takes no keyboard; " << x.describe().toStdString();
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    pictureTheScreen(QStringLiteral("e2e-other-program-started-from-the-terminal.png"));
    EXPECT_EQ(typedInTheTerminal(), typed) << "a key of the counter reached the terminal";
}

INSTANTIATE_TEST_SUITE_P(Display, OtherProgram, ::testing::Values(false, true), OtherProgram::displayName);

} // namespace
