// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events as an
// operator works it: the rate policy editor, opened from the main window's "Setting" button, creates the policy Evening
// and applies both of its rates; the files hold them, and after a restart the editor opens on Evening and applies to
// its file. Pictures of the editor go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/ini/Profile.h"
#include "tests/support/Screenshots.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;

class PolicyEditorEndToEnd : public e2e::ServerTestOnDisplays {
protected:
    // Places in pixels: the "Setting" button of the main window's tool bar; in the editor, New with the name box
    // it opens, the two rate boxes and Apply.
    const QPoint setting{606, 16};
    const QPoint newButton = e2e::policy::NewButton, nameBox = e2e::policy::NameBox;
    const QPoint nonMemberBox = e2e::policy::NonMemberBox, memberBox = e2e::policy::MemberBox,
                 apply = e2e::policy::ApplyButton;
    const QColor titleStrip{0x2C, 0x59, 0x92};

    QString data(const QString& file, const QString& section, const QString& key) const
    {
        return platform::Profile::getString(server.dataPath() + "/" + file, section, key, QStringLiteral("<missing>"),
                                            255);
    }

    QString errorLog() const
    {
        QFile f(server.dataPath() + "/Error.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void startAndOpenEditor()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
        main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main) << "no main window";
        ASSERT_TRUE(x.clickUntil(main->id, setting, [&] {
            return (editor = x.findWindow(QStringLiteral("Policy"))).has_value();
        })) << "the Setting button opened no editor";
        editor = x.waitForDrawn(QStringLiteral("Policy"), QPoint(400, 5), titleStrip);
        ASSERT_TRUE(editor) << "the editor was not drawn";
        ASSERT_TRUE((editor = opened(QStringLiteral("Policy"))));
    }

    void typeInto(QPoint box, const QString& text)
    {
        x.click(editor->id, box);
        x.key(editor->id, QStringLiteral("End"));
        for (int i = 0; i < 12; ++i)
            x.key(editor->id, QStringLiteral("BackSpace"));
        x.type(editor->id, text);
    }

    void saveScreenshot(const QString& name) { picture(*editor, name); }

    std::optional<Window> main, editor;
};

TEST_P(PolicyEditorEndToEnd, CreatesEveningAppliesItsRatesAndOpensOnItAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(startAndOpenEditor());
    const QRect dataWindowPlace = editor->geometry;
    EXPECT_GT(dataWindowPlace.left(), 140) << "over the main window's menu column";
    x.click(editor->id, newButton);
    typeInto(nameBox, QStringLiteral("Evening"));
    ASSERT_TRUE(x.press(editor->id, QStringLiteral("Return"), [&] {
        return data("Corda.ini", "Policies", "Default") == "Evening";
    })) << "Enter in the name box made no new policy";
    EXPECT_TRUE(QTest::qWaitFor([&] { return data("Corda.ini", "Policies", "List") == "|Default|Evening|"; }, Wait));
    // The window closes and opens again by itself: a window of its own.
    const unsigned long before = editor->id;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<Window> shown = x.findWindow(QStringLiteral("Policy"));
            return shown && shown->id != before;
        },
        Wait));
    editor = x.waitForDrawn(QStringLiteral("Policy"), QPoint(400, 5), titleStrip);
    ASSERT_TRUE(editor) << "the editor did not open again";
    ASSERT_TRUE((editor = opened(QStringLiteral("Policy"))));
    // Where it stood, off the main window's menus.
    EXPECT_EQ(editor->geometry, dataWindowPlace);
    QImage screen;
    EXPECT_TRUE(x.captureSettled(screen));
    e2e::ServerTest::saveScreenshot(screen, "e2e-policy-editor-reopened.png");

    typeInto(memberBox, QStringLiteral("4"));
    typeInto(nonMemberBox, QStringLiteral("5"));
    ASSERT_TRUE(
        x.clickUntil(editor->id, apply, [&] { return data("Evening.chr", "Normal", "Normal") == "|$5.00|$4.00|"; }))
        << data("Evening.chr", "Normal", "Normal").toStdString() << errorLog().toStdString();
    EXPECT_EQ(data("Default.chr", "Normal", "Normal"), "|$3.00|$2.00|");
    saveScreenshot("e2e-policy-editor-evening.png");

    server.stop();
    ASSERT_NO_FATAL_FAILURE(startAndOpenEditor());
    // Opened on Evening: a rate applied now lands in Evening's file, and Default's stays as it was.
    typeInto(memberBox, QStringLiteral("6"));
    x.click(editor->id, nonMemberBox);
    ASSERT_TRUE(x.clickUntil(editor->id, apply, [&] {
        return data("Evening.chr", "Normal", "Normal") == "|$5.00|$6.00|";
    })) << data("Evening.chr", "Normal", "Normal").toStdString();
    EXPECT_EQ(data("Default.chr", "Normal", "Normal"), "|$3.00|$2.00|");
    saveScreenshot("e2e-policy-editor-after-restart.png");
}

INSTANTIATE_TEST_SUITE_P(Display, PolicyEditorEndToEnd, ::testing::Values(false, true),
                         PolicyEditorEndToEnd::displayName);

} // namespace
