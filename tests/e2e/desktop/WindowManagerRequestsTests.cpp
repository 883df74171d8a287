// The Marlbeck executable under a stock window manager (openbox), worked through the X server's test extension as an
// operator's hand works it: the window manager's close (Alt+F4) on the main window asks the quit question instead of
// ending the counter, and on a data window that has no close of its own it is refused; minimising the main window
// takes its data windows along and restoring it brings them back. Pictures of the screen go to
// <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"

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

    // Alt+F4 as the hand gives it, to the window of that title once a click on its title bar has given it the focus.
    void altF4(const QString& title)
    {
        const std::optional<Window> w = x.findWindow(title);
        ASSERT_TRUE(w) << title.toStdString();
        if (x.focusedWindow() != w->id)
            x.hardwareClick(QPoint(w->geometry.left() + 40, w->geometry.top() + 8));
        ASSERT_TRUE(x.waitForFocus(w->id, Wait)) << title.toStdString() << " takes no focus";
        x.hardwareKeys(QStringLiteral("alt+F4"));
    }

    // Alt+F4 on the main window: the quit question ("Exit"), answered No with Esc; the counter runs on.
    void quitQuestionAnsweredNo(const char* pictureName = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(altF4(MainTitle));
        const std::optional<Window> question = x.waitForWindow(QStringLiteral("Exit"));
        ASSERT_TRUE(question) << "Alt+F4 on the main window asked nothing";
        if (pictureName)
            picture(*question, QString::fromLatin1(pictureName));
        // Esc is given to the question itself: whether the window manager hands the keyboard to a window that is
        // mapped while keys are coming is its own affair, not the program's.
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
        {"Policy", 7, -1},
        {"Membership Options", 5, 1},
        {"Report", 6, -1},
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

} // namespace
