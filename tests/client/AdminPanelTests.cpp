// The administrator's password panel on the lock screen, driven through its widgets: the arrows, the background
// click and Esc, the typing sound, and which stored password and typed text open the settings dialog, restart the
// workstation or end the client. A picture of the open panel goes to <build>/screenshots/.
#include "tests/client/ClientFixture.h"

#include "client/clsPassword.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/Form.h"
#include "tests/support/Screenshots.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

namespace client_tests {

namespace {

using platform::system::SessionEnd;

// Drives the panel with simulated mouse and key events, then checks the widgets and what the
// fixture's recorders (player, prompts, session, keyboard, windowStack) collected. Each test calls
// installed() first and then start() or startConnected(), which returns the form that the test
// works on. The recorders go on collecting until cleared, so a test empties them just before the
// step it measures. The last test runs many clients one after another in a single fixture and
// therefore does its own clean-up after each.
class AdminPanel : public ClientFixture {
protected:
    QStringList soundNames() const
    {
        // Order and repeats are kept, so a test can check how often a sound was asked for as well
        // as which one. Folder and last suffix are dropped: a path ending in "Typing.wav" would
        // give "Typing".
        QStringList names;
        for (const auto& r : player.requests())
            names << QFileInfo(r.path).completeBaseName();
        return names;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
    // Asks the form for its own focus child, which Qt keeps even while the window is not the
    // active one, so the checks do not depend on the desktop activating the test window.
    static QWidget* focused(tallisk::frmClient& form) { return form.focusWidget(); }
};

TEST_F(AdminPanel, TheArrowsOpenItEmptyAndTheUpArrowBackgroundOrEscCloseItWithTheFocusBoxTakingTheKeys)
{
    installed();
    tallisk::frmClient& form = start();
    EXPECT_EQ(form.lblPassword(0).text(), QStringLiteral("Admin  Password :"));
    EXPECT_EQ(form.lblPassword(1).text(), QStringLiteral("Restart  Password :"));
    EXPECT_EQ(form.lblPassword(2).text(), QStringLiteral("Exit  Password :"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("FOR INTERNAL USE ONLY"));
    EXPECT_EQ(form.lblBack->text(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(form.ctlAdmin->isVisible());
    EXPECT_FALSE(form.fsbUp->isVisible());

    const std::function<void()> closers[] = {
        [&] { click(form.fsbUp); },
        [&] { QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(400, 500)); }, // the background
        [&] { QTest::keyClick(&form.txtPassword(1), Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        // Text planted while the panel is closed; without it the check below that every box opens
        // empty would pass on a box nobody had filled.
        form.txtPassword(1).setText(QStringLiteral("left over"));
        click(form.fsbDown);
        EXPECT_TRUE(form.ctlAdmin->isVisible());
        EXPECT_TRUE(form.fsbUp->isVisible());
        EXPECT_FALSE(form.fsbDown->isVisible());
        EXPECT_EQ(focused(form), &form.txtPassword(0));
        EXPECT_TRUE(form.txtPassword(1).text().isEmpty()); // every box opens empty
        EXPECT_EQ(form.txtPassword(1).echoMode(), QLineEdit::Password);

        // Moves the focus off the first box, so each way of closing starts from a box inside the
        // panel and has to hand the focus back itself.
        form.txtPassword(1).setFocus();
        close();
        EXPECT_FALSE(form.ctlAdmin->isVisible());
        EXPECT_FALSE(form.fsbUp->isVisible());
        EXPECT_TRUE(form.fsbDown->isVisible());
        // The focus box has the keys again: Enter there opens the chat panel, typing changes nothing.
        EXPECT_EQ(focused(form), form.txtFocus);
    }
    QTest::keyClicks(form.txtFocus, QStringLiteral("abc"));
    EXPECT_EQ(form.txtFocus->text(), QStringLiteral("FOCUS"));
    QTest::keyClick(form.txtFocus, Qt::Key_Return);
    EXPECT_TRUE(form.ctlMessage->isVisible());
    EXPECT_EQ(focused(form), form.txtReceive);
}

TEST_F(AdminPanel, EveryKeyButEscBackspaceAndEnterPlaysTheTypingSoundAndAWrongTextStays)
{
    installed();
    tallisk::frmClient& form = start();
    tallisk::Passwords().setAdminPassword(QStringLiteral("Secret7"));
    click(form.fsbDown);
    // Drops the sounds of starting and opening, so that the count below is exact.
    player.clear();
    QLineEdit& box = form.txtPassword(0);
    // Differs from the stored password in its last character only. The seven characters give seven
    // sounds; Backspace, which leaves "Secret", and Enter add none.
    QTest::keyClicks(&box, QStringLiteral("Secret8"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(soundNames(), QStringList(7, QStringLiteral("Typing")));
    EXPECT_EQ(box.text(), QStringLiteral("Secret")); // no match: no message, the text stays
    EXPECT_TRUE(form.ctlAdmin->isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());

    // Odd text fails to match like any other.
    box.setText(QString(QChar(0)) + QString(100000, u'\u00e9'));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_TRUE(form.ctlAdmin->isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());

    // A picture for a person to look at: the open panel with a password being typed.
    box.setText(QStringLiteral("Secret"));
    // save() returns false when the file cannot be written, so a missing screenshot folder fails
    // the test.
    EXPECT_TRUE(form.grab().toImage().save(testing_support::screenshotFolder() + "/client-password-panel.png"));
}

TEST_F(AdminPanel, OnlyTheStoredPasswordTypedExactlyOpensTheDialogRestartsOrEndsTheClient)
{
    // Two stored values, three boxes and three typed texts make 18 rounds, of which three act:
    // "Secret7" stored and typed, once in each box.
    for (const QString& stored : {QString(), QStringLiteral("Secret7")}) {
        for (qint16 index : {tallisk::clsPassword::Admin, tallisk::clsPassword::Restart, tallisk::clsPassword::Exit}) {
            for (const QString& typed : {QString(), QStringLiteral("Secret7"), QStringLiteral("secret7")}) {
                const std::string which = "stored '" + stored.toStdString() + "', box " + std::to_string(index) +
                                          ", typed '" + typed.toStdString() + "'";
                // An empty stored password matches nothing, not even an empty box, though the two
                // strings are equal. "secret7" fails on case alone.
                const bool acts = !stored.isEmpty() && typed == stored;
                installed();
                tallisk::frmClient& form = startConnected();
                // All three passwords are the same, so the box that receives Enter is what decides
                // which action follows.
                for (int i = 0; i < 3; ++i)
                    tallisk::Passwords().setPassword(i, stored);
                platform::ModalScript dialogs;
                QPointer<QWidget> owner;
                dialogs.answer([&](platform::Form& dialog) { owner = dialog.owner(); });
                click(form.fsbDown);
                // A guarded pointer, because a successful Exit unloads the client and the box may
                // be destroyed with it; it then reads as null.
                QPointer<QLineEdit> box(&form.txtPassword(index));
                box->setFocus();
                QTest::keyClicks(box, typed);
                // Cleared after the typing, whose own sounds would otherwise be counted, so that
                // only what Enter causes is left.
                windowStack.onTop.clear();
                player.clear();
                QTest::keyClick(box, Qt::Key_Return);
                // Objects given to deleteLater() normally wait for the event loop; this carries
                // out those deletions now, so the checks see the final state.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

                switch (index) {
                case tallisk::clsPassword::Admin:
                    EXPECT_EQ(dialogs.shown(), acts ? QStringList{QStringLiteral("frmSetting")} : QStringList())
                        << which;
                    if (acts) {
                        EXPECT_EQ(owner, &form) << which;
                        EXPECT_FALSE(form.ctlAdmin->isVisible()) << which; // closed before the dialog opened
                        // Has to stop the test, not just record a failure, since last() on an
                        // empty list is not allowed.
                        ASSERT_FALSE(windowStack.onTop.isEmpty()) << which;
                        EXPECT_EQ(windowStack.onTop.last(), &form) << which; // on top again afterwards
                        EXPECT_EQ(soundNames(), QStringList{QStringLiteral("Chimes")}) << which;
                    }
                    break;
                case tallisk::clsPassword::Restart:
                    EXPECT_EQ(session.ends, acts ? QList<SessionEnd>{SessionEnd::Restart} : QList<SessionEnd>())
                        << which;
                    if (acts) {
                        EXPECT_EQ(soundNames(), QStringList{QStringLiteral("Chimes")}) << which;
                    }
                    break;
                case tallisk::clsPassword::Exit:
                    EXPECT_EQ(programEnds, acts ? 1 : 0) << which;
                    // Checked in both directions: the client is gone after a match and still
                    // loaded after a mismatch.
                    EXPECT_EQ(tallisk::forms::LoadedClient() == nullptr, acts) << which;
                    if (acts) {
                        EXPECT_EQ(keyboard.calls.last(), false) << which; // the key block released
                        EXPECT_EQ(soundNames(), QStringList{QStringLiteral("Reminder")}) << which;
                    }
                    break;
                default:
                    break;
                }
                // The form is used here only because nothing acted and it still exists; after a
                // successful Exit the reference must not be touched.
                if (!acts) {
                    EXPECT_TRUE(form.ctlAdmin->isVisible()) << which;
                    EXPECT_EQ(box->text(), typed) << which;
                    EXPECT_TRUE(session.ends.isEmpty()) << which;
                    EXPECT_TRUE(player.requests().isEmpty()) << which;
                } else if (box) {
                    EXPECT_TRUE(box->text().isEmpty()) << which;
                }
                EXPECT_TRUE(prompts.shown().isEmpty()) << which;

                // Also runs after an Exit round that has already unloaded the client. Pending
                // deletions are then carried out and the recorders emptied, so the next round's
                // client starts without leftovers; player and windowStack are cleared before Enter
                // instead.
                tallisk::ReleaseClient();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                counter.received.clear();
                session.ends.clear();
                keyboard.calls.clear();
                programEnds = 0;
            }
        }
    }
}

} // namespace

} // namespace client_tests
