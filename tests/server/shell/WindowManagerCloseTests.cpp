// What a window manager asks of the server's windows: its close (Alt+F4) and its minimise.
#include "tests/server/shell/ShellFixture.h"

#include "server/admin/frmReport.h"
#include "server/membership/frmMembership.h"
#include "server/membership/frmMembershipOptions.h"
#include "server/monitor/frmWorkstation.h"
#include "server/policyeditor/frmSettingPolicy.h"
#include "server/pos/frmPOS.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

using namespace marlbeck;
using namespace shell_tests;

namespace {

using WindowManagerRequests = ShellFixture;

// The close that a window manager sends a window.
void closeFromTheWindowManager(QWidget& window)
{
    // sendEvent delivers the close before it returns and does not take ownership, so the event can
    // live on the stack. processEvents then runs what the close handler queued, so that callers
    // look at the settled state.
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    QCoreApplication::processEvents();
}

TEST_F(WindowManagerRequests, TheMainWindowsCloseAsksTheQuitQuestionFirst)
{
    frmContainer& main = startAndLogIn();
    // The answer is set before the close because the question is raised while the close is being
    // handled.
    prompts.answerMsgBox(platform::Msg::No);
    closeFromTheWindowManager(main);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Do you really want to quit Cordavel Server System ?");
    EXPECT_EQ(prompts.messages()[0].title, "Exit");
    EXPECT_TRUE(main.isLoaded());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(programEnds, 0);

    // The same window is closed again, which also shows that a No leaves it able to ask once more.
    prompts.answerMsgBox(platform::Msg::Yes);
    closeFromTheWindowManager(main);
    // The end of the program may come after the close has returned, so it is awaited for up to 5
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnds == 1; }, 5000));
}

TEST_F(WindowManagerRequests, ADataWindowWithoutACloseOfItsOwnStaysOpen)
{
    frmContainer& main = startAndLogIn();
    const struct {
        const char* key;
        qint16 subMenu;
        // A lookup rather than a pointer, since the window is loaded only once its menu has been
        // clicked.
        std::function<platform::Form*()> window;
    } cases[] = {
        {"Setting", 0, [] { return forms::Loaded<frmSettingPolicy>(); }},
        {"Membership", 1, [] { return forms::Loaded<frmMembershipOptions>(); }},
        {"Report", 0, [] { return forms::Loaded<frmReport>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The toolbar key picks the menu that the sub-menu buttons then serve, so it goes first:
        // "Membership" followed by index 1 opens frmMembershipOptions.
        main.tbrFunction_ButtonClick(0, QString::fromLatin1(c.key));
        main.cmdSubMenu_Click(c.subMenu);
        platform::Form* window = c.window();
        ASSERT_TRUE(window);
        closeFromTheWindowManager(*window);
        // Looking the form up afresh shows that the close did not unload it.
        EXPECT_EQ(c.window(), window);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(WindowManagerRequests, MinimisingTheMainWindowTakesItsWindowsAlongAndBringsThemBack)
{
    frmContainer& main = startAndLogIn();
    // Only these two need opening, as the monitor is already open after log-in.
    main.tbrFunction_ButtonClick(0, QStringLiteral("Point of Sales"));
    main.tbrFunction_ButtonClick(0, QStringLiteral("Membership"));
    frmPOS* catalogue = forms::Loaded<frmPOS>();
    frmMembership* members = forms::Loaded<frmMembership>();
    ASSERT_TRUE(catalogue && members);
    ASSERT_TRUE(catalogue->isVisible() && members->isVisible());

    main.setWindowState(platform::WindowStateValue::Minimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(catalogue->isVisible());
    EXPECT_FALSE(members->isVisible());
    EXPECT_FALSE(forms::frmWorkstation().isVisible());

    main.setWindowState(platform::WindowStateValue::Normal);
    QCoreApplication::processEvents();
    EXPECT_TRUE(catalogue->isVisible());
    EXPECT_TRUE(members->isVisible());
    EXPECT_TRUE(forms::frmWorkstation().isVisible());
}

} // namespace
