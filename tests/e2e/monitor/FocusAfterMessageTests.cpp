// The Marlbeck executable on a bare virtual display (no window manager, as the guide runs it): a message box
// shown from the action panel gives the keyboard back to the panel when it is answered, so the operator types on
// where the message sends him, and Esc still closes the panel.
#include "tests/support/e2e/ServerTest.h"

#include "tests/support/Screenshots.h"

#include <QTest>

namespace {

using e2e::Wait;

class FocusAfterMessage : public e2e::ServerTest {};

TEST_F(FocusAfterMessage, EveryBoxOfTheActionPanelGivesTheKeyboardBackToIt)
{
    ASSERT_FALSE(x.managed()) << "this road is the bare display's";
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));

    // An unknown member ID: the box is emptied and takes the focus, so an ID typed at once is read again.
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(chooseAction("0", [&] { return x.colourAt(*panel, MemberIDBox) == QColor(Qt::white); }));
    x.click(panel->id, MemberIDBox);
    for (const char* id : {"Z-404", "Z-405"}) {
        SCOPED_TRACE(id);
        x.type(panel->id, QString::fromLatin1(id));
        ASSERT_TRUE(x.press(panel->id, QStringLiteral("Return"), [&] {
            return x.findWindow(QStringLiteral("Invalid")).has_value();
        })) << "no \"Invalid Member ID\"";
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Invalid")));
        ASSERT_TRUE(x.waitForFocus(panel->id, Wait)) << "the keyboard went to no window after the box";
    }
    EXPECT_TRUE(x.capture(panel->id).save(testing_support::screenshotFolder() + "/e2e-focus-after-invalid.png"));
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Escape"), [&] {
        return !x.findWindow(QStringLiteral("Workstation Menu")).has_value();
    })) << "Esc did not close the panel";

    // An action that needs a session on a free workstation.
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(chooseAction("2", [&] { return x.findWindow(QStringLiteral("Log In")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Log In")));
    ASSERT_TRUE(x.waitForFocus(panel->id, Wait)) << "the keyboard went to no window after the box";
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Escape"), [&] {
        return !x.findWindow(QStringLiteral("Workstation Menu")).has_value();
    })) << "Esc did not close the panel";
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
