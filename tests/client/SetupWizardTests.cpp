// The first-run setup wizard, driven through its widgets: the address check, the save of its entry page with
// the refusals and a file that cannot be written, Previous, Close on to the connected lock screen, and ending
// the client from either page. Pictures of both pages go to the screenshot folder.
#include "tests/client/ClientFixture.h"

#include "client/clsPassword.h"
#include "client/frmSetupWizard.h"
#include "controls/advCommandButton.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace client_tests {

namespace {

using tallisk::frmSetupWizard;

// Starts the client on settings that still mark a first run, works the wizard with mouse and keys,
// and compares what follows in the widgets, the prompts, the settings file on disk, and Info() and
// Passwords(). start() brings the wizard up, fill() types into the entry page, a click on
// cmdOKSetting tries to save, and onClosingPage() tells whether the save went through. Tests of a
// refused or cancelled save keep the file's bytes from before and compare them afterwards. A test
// that starts the client a second time calls ReleaseClient() in between.
class SetupWizard : public ClientFixture {
protected:
    // A fresh install: the settings file as the client comes with it (no "FirstRun"), or none at all.
    frmSetupWizard& start(bool withFile = true)
    {
        if (withFile)
            settings("Version=1.0.0\r\nPort=3114");
        // The checks here are EXPECT because the ASSERT macros return without a value, which a
        // function returning a reference cannot do.
        EXPECT_TRUE(tallisk::Main());
        frmSetupWizard* wizard = tallisk::forms::LoadedSetupWizard();
        EXPECT_NE(wizard, nullptr);
        return *wizard;
    }
    // Press and release are delivered before mouseClick returns, so the next statement can already
    // check what the button did.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
    // The passwords go in the order Admin, Restart, Exit. Keys add to what a box holds and replace
    // nothing. An empty text types nothing, which is how a test leaves a box untouched, and
    // value(i) gives an empty text where the list is too short.
    static void fill(frmSetupWizard& wizard, const QString& address, const QStringList& passwords)
    {
        QTest::keyClicks(wizard.txtServerIP, address);
        for (int i = 0; i < 3; ++i)
            QTest::keyClicks(&wizard.txtSetPassword(i), passwords.value(i));
    }
    QByteArray file() const { return folder.read(QStringLiteral("Data/Client.inf")); }
    // isVisible() needs the page and every parent of it to be shown, so this is also false once
    // the wizard itself is hidden.
    bool onClosingPage(frmSetupWizard& wizard) const { return wizard.fraPage(1).isVisible(); }
};

TEST_F(SetupWizard, OpensCentredOnItsEntryPageWithTheBriefingAndBothBoxesOpen)
{
    frmSetupWizard& wizard = start();
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(wizard.fraPage(0).isVisible());
    EXPECT_FALSE(wizard.fraPage(1).isVisible());
    EXPECT_EQ(wizard.lblBriefing->text(),
              QStringLiteral("Get your Client System connect to Server System in 3 simple steps :\n"
                             "(1)  Enter the Computer Name or IP Address of the computer installed with Server "
                             "System.\n(2)  Enter new password for Client System.\n"
                             "(3)  Click OK to connect to Server System."));
    EXPECT_TRUE(wizard.optNetwork(0).isChecked());
    EXPECT_TRUE(wizard.txtServerIP->isEnabled());
    EXPECT_TRUE(wizard.txtServerName->isEnabled());
    // Option 0 is checked from the start, yet both boxes are open until an option is clicked. From
    // then on one box is closed: option 1 closes the address, and going back to option 0 closes
    // the name, which was open at first.
    click(&wizard.optNetwork(1));
    EXPECT_FALSE(wizard.txtServerIP->isEnabled());
    EXPECT_TRUE(wizard.txtServerName->isEnabled());
    click(&wizard.optNetwork(0));
    EXPECT_TRUE(wizard.txtServerIP->isEnabled());
    EXPECT_FALSE(wizard.txtServerName->isEnabled());
}

TEST_F(SetupWizard, CancelAtOnceEndsTheClientWithTheFileUnchangedAndTheNextStartShowsTheWizard)
{
    for (const bool withFile : {true, false}) {
        frmSetupWizard& wizard = start(withFile);
        const QByteArray before = file();
        click(wizard.cmdCancel);
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(file(), before);
        // Existence is checked apart from the contents, so that the round without a file also
        // shows that Cancel did not create one.
        EXPECT_EQ(QFile::exists(folder.file("Data/Client.inf")), withFile);
        tallisk::ReleaseClient();
        // The count runs on over several starts in one test. Back at 0, the check for 1 means one
        // end for one Cancel.
        programEnds = 0;
        start(withFile);
        // That the wizard is there again is checked inside start(). This adds that no lock screen
        // was loaded beside it.
        EXPECT_EQ(tallisk::forms::LoadedClient(), nullptr);
        tallisk::ReleaseClient();
        programEnds = 0;
        // start(false) only leaves out writing a file and does not delete one, so the file of the
        // first round has to go before the round that runs without it.
        QFile::remove(folder.file("Data/Client.inf"));
    }
}

TEST_F(SetupWizard, AnUntouchedAddressAsksAndWritesNothingEitherWay)
{
    frmSetupWizard& wizard = start();
    const QByteArray before = file();
    // All three passwords are acceptable, so the untouched address is the one thing left that can
    // hold up the save.
    fill(wizard, QString(), {"admin", "restart", "exit"});
    // The answer is set before the click, because the question is asked and answered while the
    // click is being handled.
    prompts.answerMsgBox(platform::Msg::No);
    click(wizard.cmdOKSetting);
    EXPECT_NE(wizard.focusWidget(), wizard.txtServerIP); // No leaves the focus where it was
    prompts.answerMsgBox(platform::Msg::Yes);
    click(wizard.cmdOKSetting);
    EXPECT_EQ(wizard.focusWidget(), wizard.txtServerIP);
    // ASSERT, because the next line takes the second message by its index.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Server IP"));
    EXPECT_FALSE(onClosingPage(wizard));
    EXPECT_EQ(file(), before);
}

TEST_F(SetupWizard, NameModeStoresItsTypeTheNameAndNoAddressForTheUntouchedBoxAndEndsTheFirstRun)
{
    frmSetupWizard& wizard = start();
    click(&wizard.optNetwork(1));
    QTest::keyClicks(wizard.txtServerName, QStringLiteral("COUNTER"));
    fill(wizard, QString(), {"Admin1", QString(), QString()}); // empty restart and exit passwords are kept
    click(wizard.cmdOKSetting);
    // The address box is as untouched as in the test before, but with option 1 chosen it raises no
    // question.
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(onClosingPage(wizard));
    // The number stored is the index of the chosen option, here 1 for optNetwork(1).
    EXPECT_TRUE(file().contains("ConnectionType=1\r\n"));
    EXPECT_TRUE(file().contains("ServerName=COUNTER\r\n"));
    EXPECT_TRUE(file().contains("ServerIP=\r\n")); // nothing typed: none of the box's blanks and dots
    EXPECT_TRUE(file().contains("Setting2=\r\n"));
    EXPECT_FALSE(tallisk::Info().FirstRun());
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QStringLiteral("Admin1"));
    EXPECT_TRUE(std::any_of(player.requests().begin(), player.requests().end(),
                            [](const auto& r) { return r.path.endsWith(QStringLiteral("/Enter.wav")); }));
    EXPECT_FALSE(file().contains("Picture")); // no look and no sound settings
    EXPECT_FALSE(file().contains("SoundEnabled"));
}

TEST_F(SetupWizard, RefusedPasswordsAndAnUnwritableFileKeepTheEntryPageAndTheFirstRun)
{
    frmSetupWizard& wizard = start();
    const QByteArray before = file();
    // Admin and Exit are both blank, but one prompt appears and it is about Admin: the other two
    // passwords may stay empty.
    fill(wizard, QStringLiteral("127.0.0.1"), {QString(), "restart", QString()});
    click(wizard.cmdOKSetting);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, QStringLiteral("Admin Password cannot be blank !"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Blank"));
    EXPECT_EQ(wizard.focusWidget(), &wizard.txtSetPassword(0));

    QTest::keyClicks(&wizard.txtSetPassword(0), QStringLiteral("admin"));
    // The letter travels as the text of the key event and lands behind what was typed before, so
    // the box now holds "restart" and an accented e.
    QTest::sendKeyEvent(QTest::Click, &wizard.txtSetPassword(1), Qt::Key_unknown, QStringLiteral("\u00e9"),
                        Qt::NoModifier);
    click(wizard.cmdOKSetting);
    // The recorded messages pile up over the test, with the "Blank" one still first, so from here
    // on the newest is looked at.
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Invalid"));
    EXPECT_EQ(prompts.messages().last().prompt,
              QStringLiteral("Restart Password can only be made of unaccented letters, digits, blanks and keyboard "
                             "signs, up to 254 characters !"));
    EXPECT_FALSE(onClosingPage(wizard));
    EXPECT_EQ(file(), before);

    // Takes the accented letter off again, leaving "restart", so that the server name is the only
    // entry left to refuse.
    QTest::keyClick(&wizard.txtSetPassword(1), Qt::Key_Backspace);
    click(&wizard.optNetwork(1));
    QTest::keyClicks(wizard.txtServerName, QString(255, QLatin1Char('n'))); // longer than the file gives back
    click(wizard.cmdOKSetting);
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Invalid"));
    EXPECT_EQ(wizard.focusWidget(), wizard.txtServerName);
    EXPECT_EQ(file(), before);

    // 255 characters become 254, which is accepted. The save now gets past the checks on the
    // entries and reaches the write, which is what has to fail next.
    QTest::keyClick(wizard.txtServerName, Qt::Key_Backspace);
    ASSERT_TRUE(QDir(folder.dataPath()).removeRecursively()); // the settings cannot be written
    click(wizard.cmdOKSetting);
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Update"));
    EXPECT_FALSE(onClosingPage(wizard));
    EXPECT_TRUE(tallisk::Info().FirstRun());
}

TEST_F(SetupWizard, OkPreviousAndOkAgainStoresTheSecondValues)
{
    frmSetupWizard& wizard = start();
    fill(wizard, QStringLiteral("10.0.0.1"), {"first", "r1", "e1"});
    click(wizard.cmdOKSetting);
    ASSERT_TRUE(onClosingPage(wizard));
    click(wizard.cmdPrevious);
    EXPECT_FALSE(onClosingPage(wizard));
    EXPECT_EQ(wizard.txtSetPassword(0).text(), QStringLiteral("first")); // the boxes keep their contents
    // Without this the typed keys would join the old text and give "firstsecond".
    wizard.txtSetPassword(0).clear();
    QTest::keyClicks(&wizard.txtSetPassword(0), QStringLiteral("second"));
    click(wizard.cmdOKSetting);
    EXPECT_TRUE(onClosingPage(wizard));
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QStringLiteral("second"));
    // The address was typed once only. The second save takes it from the box, which kept it while
    // the wizard went back a page.
    EXPECT_EQ(tallisk::Info().ServerIP(), QStringLiteral("10.0.0.1")); // as typed, without the open places
    EXPECT_FALSE(tallisk::Info().FirstRun());
}

TEST_F(SetupWizard, CloseLeavesTheClientRunningWithItsLockScreenConnectedToThePortOf3114)
{
    // Info().Port() gives 3114 when the file names no port, so the connection made below also
    // shows that this value is the one used.
    frmSetupWizard& wizard = start(false); // no settings file at all: no port either
    fill(wizard, QStringLiteral("127.0.0.1"), {"admin", "restart", "exit"});
    click(wizard.cmdOKSetting);
    ASSERT_TRUE(onClosingPage(wizard));
    click(wizard.cmdClose);
    EXPECT_EQ(tallisk::forms::LoadedSetupWizard(), nullptr);
    tallisk::frmClient* lock = tallisk::forms::LoadedClient();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(programEnds, 0);
    // The connection is made while events are handled, so the test waits for the identification
    // instead of checking at once. With accepted() at 1 as well, the client has connected once and
    // not again.
    EXPECT_TRUE(waitFor([&] { return counter.count(Identification) == 1; })) << "no identification";
    EXPECT_EQ(counter.accepted(), 1);
    EXPECT_FALSE(file().contains("Port"));
}

// OK has already saved the settings when cmdExit is clicked, so ending the client here does not
// undo the first run's end. This is the difference from Cancel on the entry page, after which the
// wizard comes back.
TEST_F(SetupWizard, TheCloseGlyphOnTheClosingPageEndsTheClientAndTheNextStartShowsTheLockScreen)
{
    frmSetupWizard& wizard = start();
    fill(wizard, QStringLiteral("127.0.0.1"), {"admin", QString(), QString()});
    click(wizard.cmdOKSetting);
    ASSERT_TRUE(onClosingPage(wizard));
    click(wizard.cmdExit);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(tallisk::forms::LoadedClient(), nullptr);
    tallisk::ReleaseClient();

    // Main() is called directly because start() would write fresh settings over the saved ones and
    // expect the wizard.
    ASSERT_TRUE(tallisk::Main());
    EXPECT_EQ(tallisk::forms::LoadedSetupWizard(), nullptr);
    ASSERT_NE(tallisk::forms::LoadedClient(), nullptr);
    EXPECT_TRUE(waitFor([&] { return counter.count(Identification) == 1; }));
}

// Checks only that both pictures could be saved. Their contents are compared with nothing and are
// left to the eye. The first has to be taken before OK, which changes the page.
TEST_F(SetupWizard, BothPagesForAPersonToLookAt)
{
    frmSetupWizard& wizard = start();
    fill(wizard, QStringLiteral("192.168.1.20"), {"admin", "restart", "exit"});
    EXPECT_TRUE(wizard.grab().toImage().save(testing_support::screenshotFolder() + "/client-wizard-entry.png"));
    click(wizard.cmdOKSetting);
    ASSERT_TRUE(onClosingPage(wizard));
    EXPECT_TRUE(wizard.grab().toImage().save(testing_support::screenshotFolder() + "/client-wizard-closing.png"));
}

} // namespace

} // namespace client_tests
