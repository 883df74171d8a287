// The Marlbeck executable under a stock window manager (openbox), worked through the X server's test extension as an
// operator's hand works it: the window manager's close (Alt+F4) on the main window asks the quit question instead of
// ending the counter, and on a data window that has no close of its own it is refused; minimising the main window
// takes its data windows along and restoring it brings them back. Pictures of the screen go to
// <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include <QTest>

namespace {

using e2e::Wait;

const QString MainTitle = QStringLiteral("Cordavel Server System");

class WindowManagerRequests : public e2e::ServerTest {
protected:
    void SetUp() override
    {
        e2e::ServerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!wm.running())
            GTEST_SKIP() << "openbox is not installed";
        server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        main = x.waitForWindow(MainTitle);
        ASSERT_TRUE(main);
    }

    std::optional<Window> open(int toolbarButton, int subMenu, const QString& title)
    {
        const std::optional<Window> w = e2e::openFromMenu(x, main->id, toolbarButton, title, subMenu);
        EXPECT_TRUE(w) << "no window " << title.toStdString();
        return w;
    }

    // Alt+F4 as the hand gives it, to the window of that title once a click on its title bar has given it the focus,
    // and the focus stays there: the start's hand-on of the keyboard to the monitor is over once the main window is
    // on the screen, and never takes the keyboard from a window the operator clicked.
    void altF4(const QString& title)
    {
        const std::optional<Window> w = x.findWindow(title);
        ASSERT_TRUE(w) << title.toStdString();
        bool focused = x.focusedWindow() == w->id;
        for (int click = 0; click < 4 && !focused; ++click) {
            x.hardwareClick(QPoint(w->geometry.left() + 40, w->geometry.top() + 8));
            focused = x.waitForFocus(w->id, Wait / 4);
        }
        ASSERT_TRUE(focused) << title.toStdString() << " takes no focus; " << x.describe().toStdString();
        EXPECT_FALSE(QTest::qWaitFor([&] { return x.focusedWindow() != w->id; }, 500))
            << "the keyboard left " << title.toStdString() << "; " << x.describe().toStdString();
        // While the counter holds the keyboard for a window still to take it (the start's hand-on, slow on a loaded
        // machine), a key is the counter's and never the window manager's: the hand waits until it lets go.
        ASSERT_TRUE(x.waitForKeyboardFree()) << "the counter keeps the keyboard; " << x.describe().toStdString();
        x.hardwareKeys(QStringLiteral("alt+F4"));
    }

    // Alt+F4 on the main window, given once: the quit question ("Exit"), answered No with Esc; the counter runs on.
    void quitQuestionAnsweredNo(const char* pictureName = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(altF4(MainTitle));
        const std::optional<Window> question = x.waitForWindow(QStringLiteral("Exit"));
        ASSERT_TRUE(question) << "Alt+F4 on the main window asked nothing; " << x.describe().toStdString();
        if (pictureName)
            picture(*question, QString::fromLatin1(pictureName));
        // Esc is given to the question itself, once read: whether the window manager hands the keyboard to a window
        // that is mapped while keys are coming is its own affair, not the program's.
        x.readingPause();
        x.key(question->id, QStringLiteral("Escape"));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Exit"))) << "Esc did not answer the question";
        EXPECT_EQ(server.state(), QProcess::Running);
        EXPECT_TRUE(x.findWindow(MainTitle).has_value());
    }

    void pictureTheScreen(const QString& name)
    {
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown));
        saveScreenshot(shown, name);
    }

    e2e::WindowManager wm{display.name()};
    std::optional<Window> main;
};

TEST_F(WindowManagerRequests, AltF4AsksTheQuitQuestionOnTheMainWindowAndLeavesADataWindowWithoutACloseOpen)
{
    ASSERT_NO_FATAL_FAILURE(quitQuestionAnsweredNo("e2e-openbox-quit-question.png"));

    // The windows that have no close of their own. The quit question that follows is asked after the window has
    // handled its close: the window is still there, where it stood.
    const struct {
        const char* title;
        int toolbarButton, subMenu;
    } windows[] = {
        {"Policy", 7, -1}, {"Membership Options", 5, 1}, {"Report", 6, -1},  {"Stock", 4, -1},
        {"Member", 5, -1}, {"PC Configuration", 7, 1},   {"Password", 7, 2}, {"Workstation", 3, -1},
    };
    for (const auto& w : windows) {
        const QString title = QString::fromLatin1(w.title);
        SCOPED_TRACE(w.title);
        ASSERT_TRUE(open(w.toolbarButton, w.subMenu, title));
        // Where it stands once the window manager has framed it.
        QImage settled;
        x.captureSettled(settled);
        const std::optional<Window> before = x.findWindow(title);
        ASSERT_TRUE(before);
        ASSERT_NO_FATAL_FAILURE(altF4(title));
        ASSERT_NO_FATAL_FAILURE(quitQuestionAnsweredNo());
        const std::optional<Window> after = x.findWindow(title);
        ASSERT_TRUE(after) << "Alt+F4 closed it";
        EXPECT_EQ(after->geometry, before->geometry);
        // In front, as the menu says: the click on the main window that gave it the focus for Alt+F4 raised the
        // main window with the monitor, but not over the window of the menu in force.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<Window> front = x.windowAt(after->geometry.center());
                return front && front->id == after->id;
            },
            Wait))
            << "behind another window";
    }
    pictureTheScreen(QStringLiteral("e2e-openbox-alt-f4-refused.png"));
}

TEST_F(WindowManagerRequests, MinimisingTheMainWindowTakesItsWindowsAlongAndRestoringItBringsThemBack)
{
    const QStringList titles{QStringLiteral("Workstation"), QStringLiteral("Stock"), QStringLiteral("Member"),
                             QStringLiteral("Report")};
    ASSERT_TRUE(open(4, -1, QStringLiteral("Stock")));
    ASSERT_TRUE(open(5, -1, QStringLiteral("Member")));
    ASSERT_TRUE(open(6, -1, QStringLiteral("Report")));
    for (const QString& title : titles)
        ASSERT_TRUE(x.findWindow(title)) << title.toStdString() << " is not shown";
    pictureTheScreen(QStringLiteral("e2e-openbox-before-minimise.png"));

    // The window manager's minimise, as its title bar button asks it.
    const unsigned long client = x.clientOf(main->id, MainTitle);
    constexpr long iconicState = 3;
    x.askWindowManager(client, "WM_CHANGE_STATE", iconicState);
    ASSERT_TRUE(x.waitForGone(MainTitle)) << "not minimised";
    for (const QString& title : titles)
        EXPECT_TRUE(x.waitForGone(title)) << title.toStdString() << " stayed on the desktop";
    pictureTheScreen(QStringLiteral("e2e-openbox-minimised.png"));
    ASSERT_EQ(server.state(), QProcess::Running);

    // Restored, as a task bar restores it.
    constexpr long fromAPager = 2;
    x.askWindowManager(client, "_NET_ACTIVE_WINDOW", fromAPager);
    ASSERT_TRUE(x.waitForWindow(MainTitle)) << "the main window did not come back";
    for (const QString& title : titles)
        EXPECT_TRUE(x.waitForWindow(title)) << title.toStdString() << " did not come back";
    pictureTheScreen(QStringLiteral("e2e-openbox-restored.png"));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// PC Configuration after its restart question was answered Yes (the tool bar and the menus locked, "Exit System" the
// way out): its entry dialog opens with the keyboard in NICKNAME, and Alt+F4 leaves the window where it stands, with
// the main window's side menu naming it.
TEST_F(WindowManagerRequests, PCConfigurationUnderItsRestartLockStaysAndItsEntryTakesTheNicknameAtOnce)
{
    using namespace e2e::configuration;
    const std::optional<Window> config = open(7, 1, QStringLiteral("PC Configuration"));
    ASSERT_TRUE(config);
    ASSERT_TRUE(
        x.clickUntil(config->id, AddButton, [&] { return x.findWindow(QStringLiteral("Configuration")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
    const std::optional<Window> entry = opened(QStringLiteral("PC Configuration"));
    ASSERT_TRUE(entry);
    ASSERT_NE(entry->id, config->id);
    const QRect nickname(entry->geometry.topLeft() + NickNameBox - QPoint(100, 9), QSize(200, 18));
    ASSERT_FALSE(x.showsText(nickname));
    x.hardwareType(QStringLiteral("Front Bar"));
    const auto entryShown = [&] { return x.windowsTitled(QStringLiteral("PC Configuration")).size() == 2; };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entryShown() || x.showsText(nickname); }, Wait));
    ASSERT_TRUE(entryShown()) << "the name typed closed the entry dialog";
    EXPECT_TRUE(x.showsText(nickname)) << "the name typed reached no box";
    picture(*entry, QStringLiteral("e2e-openbox-configuration-entry-typed.png"));
    x.click(entry->id, CancelButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.windowsTitled(QStringLiteral("PC Configuration")).size() == 1; }, Wait));

    ASSERT_NO_FATAL_FAILURE(altF4(QStringLiteral("PC Configuration")));
    QImage settled;
    x.captureSettled(settled);
    EXPECT_TRUE(x.findWindow(QStringLiteral("PC Configuration"))) << "closed under the lock: the operator is stranded";
    pictureTheScreen(QStringLiteral("e2e-openbox-configuration-locked-alt-f4.png"));
}

// A record half-typed in the member register, then the quit question asked by Alt+F4 on the main window and answered
// No: the register is before the operator again and the keys typed next go into the box that was being typed (which,
// taking the focus back from another window, selects its text as it does for any such return).
TEST_F(WindowManagerRequests, NoToTheQuitQuestionGivesTheKeyboardBackToTheRecordBeingTyped)
{
    using namespace e2e::members;
    ASSERT_TRUE(open(5, -1, QStringLiteral("Member")));
    const std::optional<Window> member = opened(QStringLiteral("Member"));
    ASSERT_TRUE(member);
    // New: the boxes of a new record.
    const QRect name(member->geometry.topLeft() + NameBox - QPoint(70, 9), QSize(150, 18));
    ASSERT_TRUE(x.clickUntil(member->id, NewButton, [&] { return x.colourAt(*member, NameBox) == Qt::white; }));
    x.click(member->id, NameBox);
    x.hardwareType(QStringLiteral("Ann"));
    const auto dark = [&] { return x.darkPixels(name); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return dark() > 20; }, Wait)) << "the name box took no typing";
    const int before = dark();

    ASSERT_NO_FATAL_FAILURE(quitQuestionAnsweredNo("e2e-openbox-member-quit-question.png"));
    ASSERT_TRUE(opened(QStringLiteral("Member"))) << "the register is not before the operator after No";
    x.hardwareType(QStringLiteral("abelle Forsyth"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dark() > before + 40; }, Wait)) << "the keys reached no box";
    picture(*member, QStringLiteral("e2e-openbox-member-after-no.png"));
}

} // namespace
