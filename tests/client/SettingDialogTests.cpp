// The settings dialog over a connected lock screen, driven through its widgets: opening, the address check,
// Ok and Apply with their reconnection, refused saves that keep the dialog open, the previews on the lock
// screen, the play buttons and the copy to a diskette.
#include "tests/client/ClientFixture.h"

#include "client/clsPassword.h"
#include "client/frmSetting.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace client_tests {

namespace {

using tallisk::frmSetting;

// Lays the value out lowest byte first, the order in which a RIFF file keeps its numbers: 8000 is
// 0x1F40 and becomes 40 1F 00 00. The first byte is wrapped in a QByteArray so that each + appends
// a byte; between plain chars it would add integers.
QByteArray le32(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF) + char((v >> 24) & 0xFF);
}
// The two-byte form, for the short fields of the wave header. Bits above the lowest sixteen are
// dropped, so a value has to fit in 0 to 65535.
QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

// Puts the settings dialog over a connected lock screen. A test either calls open(), which writes
// the usual settings and connects, or writes its own settings, assigns lock and calls reopen().
// Actions go through real mouse and key events where possible, and results are read from the
// widgets, the settings file, the recorded prompts and the counter's connection totals.
class SettingDialog : public ClientFixture {
protected:
    // The client installed with the given settings lines, connected, and its dialog opened over the lock screen.
    frmSetting& open(const QString& server = QString(), const QString& multimedia = QString())
    {
        // The Port line ends with its own line break so that the extra server lines start on a
        // fresh line. The file must be written before the client starts, because the client
        // connects with what it finds there.
        settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0.1\r\nPort=3114\r\n" + server, multimedia);
        lock = &startConnected();
        return reopen();
    }
    // Used for the first opening and again after a close. It passes lock as the owner, so lock
    // must be assigned first. It is shown modeless, so the call returns and the test can go on
    // driving the widgets.
    frmSetting& reopen()
    {
        frmSetting& dialog = tallisk::forms::frmSetting();
        dialog.Show(platform::ShowStyle::Modeless, lock);
        return dialog;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
    static void page(frmSetting& dialog, int index) { click(&dialog.tbrSetting->cmdButton(index)); }
    // Replaces the text by key events, so that the box handles it as typing, which setText would
    // bypass. An empty text leaves the box just emptied, which the blank password case relies on.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(box, char(c.unicode()));
            else // a letter of another keyboard
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // The raw bytes, so that tests can compare line ends and look for text that must not stand
    // there.
    QByteArray file() const { return folder.read(QStringLiteral("Data/Client.inf")); }
    bool dialogOpen() const { return tallisk::forms::LoadedSetting() != nullptr; }
    // A new connection of the client reaches the counter, with its identification.
    bool reconnected(int connections)
    {
        // Both totals run from the start of the test and include the first connection, so
        // reconnected(2) means one reconnection. Waiting for the identification too keeps a
        // connection that is accepted but has not yet introduced itself from counting.
        return waitFor(
            [&] { return counter.accepted() == connections && counter.count(Identification) == connections; });
    }

    // Assigned by open(), or by the test itself when it connects with its own settings. It stays
    // null in a test that does neither.
    tallisk::frmClient* lock = nullptr;
};

TEST_F(SettingDialog, OpensOnTheNetworkPageFilledFromTheFile)
{
    frmSetting& dialog = open("ServerName=COUNTER", "SoundEnabled=True\r\nColor=255\r\nsndTyping=/s/typing.wav");
    EXPECT_TRUE(dialog.fraSetting(0).isVisible());
    EXPECT_FALSE(dialog.fraSetting(1).isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.optNetwork(0).isChecked());
    EXPECT_TRUE(dialog.txtServerIP->isEnabled());
    EXPECT_FALSE(dialog.txtServerName->isEnabled());
    // Each group fills three places from the left: 127 takes all of its group, while 0, 0 and 1
    // are each followed by two blanks.
    EXPECT_EQ(dialog.txtServerIP->Text(), QStringLiteral("127.0  .0  .1  ")); // filled group by group
    EXPECT_EQ(dialog.txtServerName->text(), QStringLiteral("COUNTER"));
    EXPECT_EQ(dialog.SwatchColor(), 255u);
    EXPECT_EQ(dialog.txtSound(3).text(), QStringLiteral("/s/typing.wav"));
    EXPECT_TRUE(dialog.chkSound->isChecked());
    EXPECT_TRUE(dialog.txtSound(0).isEnabled());
    // Filling the boxes while loading changes their text, but must not count as an edit of the
    // network settings.
    EXPECT_FALSE(dialog.NetworkChanged());
    // Without a password Apply and Cancel stay disabled.
    EXPECT_FALSE(dialog.cmdApply->Enabled());
    EXPECT_FALSE(dialog.cmdCancel->Enabled());

    click(dialog.cmdExit);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(file().contains("SoundEnabled=True")); // written by opening, also when nothing is saved
}

TEST_F(SettingDialog, AStoredPasswordEnablesApplyAndCancelAtOnceAndARejectedAddressLeavesTheBoxEmpty)
{
    // The client connects by name here, so the address is free to be one that the box cannot hold:
    // counter.local does not fit four groups of digits.
    settings("FirstRun=False\r\nConnectionType=1\r\nServerIP=counter.local\r\nServerName=localhost\r\nPort=3114");
    lock = &startConnected();
    // Stored before the dialog opens, since the password boxes are filled while it loads. The exit
    // password alone is enough to enable both buttons.
    tallisk::Passwords().setExitPassword(QStringLiteral("bye"));
    frmSetting& dialog = reopen();
    EXPECT_TRUE(dialog.cmdApply->Enabled());
    EXPECT_TRUE(dialog.cmdCancel->Enabled());
    EXPECT_EQ(dialog.txtSetPassword(2).text(), QStringLiteral("bye"));
    EXPECT_TRUE(dialog.optNetwork(1).isChecked());
    EXPECT_FALSE(dialog.txtServerIP->isEnabled());
    EXPECT_EQ(dialog.txtServerIP->Text(), QStringLiteral("   .   .   .   "));
    // Dropping the unusable address while loading is no edit either; the single letter typed next
    // is one.
    EXPECT_FALSE(dialog.NetworkChanged());
    QTest::keyClicks(dialog.txtServerName, QStringLiteral("x"));
    EXPECT_TRUE(dialog.NetworkChanged());
}

TEST_F(SettingDialog, AMissingAddressOrNameAsksAndKeepsTheDialogOpenWithNothingWritten)
{
    frmSetting& dialog = open();
    const QByteArray before = file();
    // The admin password is filled in first so that a blank password cannot be the reason for the
    // refusal. The test then empties the address and goes back to the password page, so that a
    // later jump to the network page can be seen.
    page(dialog, 1);
    QTest::keyClicks(&dialog.txtSetPassword(0), QStringLiteral("admin"));
    page(dialog, 0);
    dialog.txtServerIP->selectAll();
    QTest::keyClick(dialog.txtServerIP, Qt::Key_Delete);
    page(dialog, 1);

    // The answer is queued before the click that raises the question. No leaves the person on the
    // current page; Yes, further down, leads to the network page with the focus in the box that
    // lacks its value.
    prompts.answerMsgBox(platform::Msg::No);
    click(dialog.cmdApply);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Server IP"));
    EXPECT_EQ(prompts.messages()[0].prompt,
              QStringLiteral("You must enter the Server IP address in order to connected to Server System.\r\n"
                             "Do you want to enter Server IP Address now ?"));
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::YesNo | platform::Msg::Question);
    EXPECT_TRUE(dialog.cmdApply->Enabled()); // nothing was saved: Apply and Cancel stay as they were
    EXPECT_TRUE(dialog.fraSetting(1).isVisible());

    prompts.answerMsgBox(platform::Msg::Yes);
    click(dialog.cmdOKSetting);
    EXPECT_TRUE(dialogOpen()); // kept open with its edits
    EXPECT_TRUE(dialog.fraSetting(0).isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.txtServerIP);
    EXPECT_EQ(dialog.txtSetPassword(0).text(), QStringLiteral("admin"));

    // The address is still empty, yet the question is now about the name: only the box of the
    // chosen connection type is required.
    click(&dialog.optNetwork(1)); // by name, with an empty name box
    prompts.answerMsgBox(platform::Msg::Yes);
    click(dialog.cmdOKSetting);
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Server Name"));
    EXPECT_EQ(dialog.focusWidget(), dialog.txtServerName);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(file(), before);
    EXPECT_EQ(counter.accepted(), 1); // no reconnection
}

TEST_F(SettingDialog, NameModeAndOkWritesItsTypeAndNoAddressForAnEmptiedBoxAndReconnects)
{
    frmSetting& dialog = open();
    // Emptied while the address type is still chosen, because choosing the name disables this box.
    dialog.txtServerIP->selectAll();
    QTest::keyClick(dialog.txtServerIP, Qt::Key_Delete);
    click(&dialog.optNetwork(1));
    EXPECT_TRUE(dialog.txtServerName->isEnabled());
    EXPECT_FALSE(dialog.txtServerIP->isEnabled());
    QTest::keyClicks(dialog.txtServerName, QStringLiteral("localhost"));
    page(dialog, 1);
    QTest::keyClicks(&dialog.txtSetPassword(0), QStringLiteral("open"));
    click(dialog.cmdOKSetting);

    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(file().contains("ConnectionType=1\r\n"));
    EXPECT_TRUE(file().contains("ServerIP=\r\n")); // nothing typed: none of the box's blanks and dots
    EXPECT_TRUE(file().contains("ServerName=localhost\r\n"));
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QStringLiteral("open"));
    // The password reads back through Passwords(), but its plain text must not stand in the file.
    EXPECT_FALSE(file().contains("open"));
    EXPECT_TRUE(std::any_of(player.requests().begin(), player.requests().end(),
                            [](const auto& r) { return r.path.endsWith(QStringLiteral("/Enter.wav")); }));
    EXPECT_TRUE(reconnected(2)) << "no reconnection by name";
}

TEST_F(SettingDialog, ApplySavesWithoutReconnectingAndALaterOkStillReconnects)
{
    frmSetting& dialog = open();
    // The address ends as it began, so the reconnection after Ok cannot come from a different
    // address in the file.
    retype(dialog.txtServerIP, QStringLiteral("127.0.0.1")); // the same server, typed again
    page(dialog, 1);
    QTest::keyClicks(&dialog.txtSetPassword(0), QStringLiteral("root"));
    click(dialog.cmdApply);
    EXPECT_FALSE(dialog.cmdApply->Enabled());
    EXPECT_FALSE(dialog.cmdCancel->Enabled());
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QStringLiteral("root"));
    // The round trip gives a connection wrongly started by Apply time to show up. Reading the
    // count right after the click could miss it.
    EXPECT_TRUE(roundTrip());
    EXPECT_EQ(counter.accepted(), 1);

    // Apply has already written the address, but it must leave the reconnection owed, so Ok still
    // makes the second connection.
    click(dialog.cmdOKSetting);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(reconnected(2));
}

TEST_F(SettingDialog, RefusedPasswordsAndAFileThatCannotBeWrittenKeepTheDialogOpenAndSaveNothing)
{
    frmSetting& dialog = open();
    const QByteArray before = file();
    page(dialog, 2);
    // Well over the 254 characters that a saved text may have. It stays in place during all the
    // cases, so the first two also show that a bad password is reported before a bad sound path.
    retype(&dialog.txtSound(0), QString(300, QLatin1Char('s')));
    page(dialog, 1);
    struct Case {
        QString admin, exit;
        const char* title;
        int focused;
    };
    // The last member is the password box that must receive the focus, or -1 when the refusal is
    // about something else. The sound path case has to stay last, because the focus it leaves on
    // the sound box is checked after the loop.
    const Case cases[] = {{QString(), QString(), "Blank", 0},
                          {QStringLiteral("admin"), QStringLiteral("tsch\u00fcss"), "Invalid", 2},
                          {QStringLiteral("admin"), QStringLiteral("bye"), "Invalid", -1}}; // the long sound path
    for (const Case& c : cases) {
        retype(&dialog.txtSetPassword(0), c.admin);
        retype(&dialog.txtSetPassword(2), c.exit);
        click(dialog.cmdOKSetting);
        EXPECT_EQ(prompts.messages().last().title, QString::fromLatin1(c.title));
        if (c.focused >= 0) {
            EXPECT_EQ(dialog.focusWidget(), &dialog.txtSetPassword(c.focused));
        }
        EXPECT_TRUE(dialogOpen());
    }
    EXPECT_EQ(prompts.messages()[0].prompt, QStringLiteral("Admin Password cannot be blank !"));
    EXPECT_EQ(dialog.focusWidget(), &dialog.txtSound(0));
    EXPECT_EQ(file(), before);

    // The settings file's folder is gone: the save is reported and nothing is claimed.
    retype(&dialog.txtSound(0), QStringLiteral("/s/lock.wav"));
    // The sound path was made acceptable just before, so every check passes and only the writing
    // itself can fail.
    ASSERT_TRUE(QDir(folder.dataPath()).removeRecursively());
    const qsizetype toldBefore = prompts.messages().size();
    click(dialog.cmdApply);
    EXPECT_EQ(prompts.messages().size(), toldBefore + 1); // told once, with no warning for each refused write
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Update"));
    EXPECT_TRUE(prompts.messages().last().prompt.contains(QStringLiteral("cannot be written")));
    EXPECT_TRUE(dialog.cmdApply->Enabled());
    // A failed write holds Ok back as well: the dialog stays open and the counter sees no second
    // connection.
    click(dialog.cmdOKSetting);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(counter.accepted(), 1);
}

TEST_F(SettingDialog, PreviewsTheLookOnTheLockScreenAndCancelTakesTheColourBack)
{
    // A single flat colour, unlike the background colours used here, so that one pixel tells
    // whether the picture is painted.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 10));
    ASSERT_TRUE(picture.save(folder.file("Data/green.bmp")));
    settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0.1\r\nPort=3114",
             "Color=" + QString::number(0x804000));
    lock = &startConnected();
    EXPECT_TRUE(lock->picLogo->isVisible());
    // Changed while the lock screen is already up with its banner showing, so it is the loading of
    // the dialog that hides the banner.
    tallisk::Info().setShowSideBanner(false);
    frmSetting& dialog = reopen();
    EXPECT_FALSE(lock->picLogo->isVisible()); // "Hide" selected while loading
    page(dialog, 2);
    retype(&dialog.txtSetPassword(1), QStringLiteral("r")); // Cancel opens with a password edit

    prompts.answerColor(0x0000FF);
    click(dialog.lblColor);
    EXPECT_EQ(dialog.SwatchColor(), 0x0000FFu);
    EXPECT_EQ(lock->Canvas().BackColor(), 0x0000FFu);
    // This answer follows an accepted colour, so a cancelled choice has to keep the previewed
    // 0x0000FF and not fall back to the stored 0x804000.
    prompts.answerColor(std::nullopt); // cancelled: nothing changes
    click(dialog.lblColor);
    EXPECT_EQ(lock->Canvas().BackColor(), 0x0000FFu);

    prompts.answerFile(folder.file("Data/green.bmp"));
    click(&dialog.cmdBrowse(0));
    EXPECT_EQ(dialog.txtBackground->text(), folder.file("Data/green.bmp"));
    EXPECT_EQ(lock->Canvas().image().pixel(5, 5), qRgb(10, 200, 10));
    EXPECT_EQ(prompts.shown().last().kind, QStringLiteral("file"));

    dialog.optSide(0).setChecked(true);
    EXPECT_TRUE(lock->picLogo->isVisible());
    EXPECT_TRUE(lock->lblDesign->isVisible());

    // Cancel restores the colour from the settings, but not the picture, and writes no Picture
    // line.
    click(dialog.cmdCancel);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(lock->Canvas().BackColor(), 0x804000u);                 // the stored colour
    EXPECT_EQ(lock->Canvas().image().pixel(5, 5), qRgb(10, 200, 10)); // the path box's picture stays
    EXPECT_FALSE(file().contains("Picture="));

    frmSetting& again = reopen();
    // The box needs a text first: a line edit reports only real changes, so clearing an empty box
    // would not reach the preview.
    again.txtBackground->setText(folder.file("Data/green.bmp"));
    again.txtBackground->clear(); // emptied: the picture goes at once
    EXPECT_TRUE(lock->Canvas().Picture().isNone());
}

TEST_F(SettingDialog, PlayButtonsAreSilentWithThePlayerOffOrAnEmptyPathAndTheRowsFollowTheBox)
{
    // A short wave: 8-bit mono PCM at 8000 samples a second.
    const QByteArray samples(80, char(0x80));
    // The RIFF size counts everything after its own field: 36 header bytes and 80 samples make
    // 116. The second 8000 is the byte rate, 8000 samples of one channel and one byte each; then
    // come the block size of 1 and the 8 bits per sample.
    QByteArray wave = "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) +
                      le32(8000) + le16(1) + le16(8) + "data" + le32(samples.size()) + samples;
    folder.write(QStringLiteral("Data/ding.wav"), wave);
    frmSetting& dialog = open(QString(), "sndLock=" + folder.file("Data/ding.wav"));
    page(dialog, 2);
    // Connecting and opening the dialog may have played sounds already, and the counts below start
    // from none.
    player.clear();
    click(&dialog.cmdPlay(0));
    EXPECT_EQ(player.heard(), QStringList{folder.file("Data/ding.wav")});
    click(&dialog.cmdPlay(1)); // no path
    EXPECT_EQ(player.heard().size(), 1);
    // Switches the player itself off while the dialog's box stays ticked, so the silence comes
    // from the player. The click on chkSound below therefore unticks it.
    common::SoundPlayer().setSoundEnabled(false);
    click(&dialog.cmdPlay(0));
    EXPECT_EQ(player.heard().size(), 1);

    click(dialog.chkSound); // unticked: the rows are disabled and the file says so at once
    EXPECT_FALSE(dialog.txtSound(4).isEnabled());
    EXPECT_FALSE(dialog.cmdPlay(4).isEnabled());
    // Browse button 0 belongs to the background picture, so sound row 4 has browse button 5.
    EXPECT_FALSE(dialog.cmdBrowse(5).isEnabled());
    EXPECT_TRUE(file().contains("SoundEnabled=False"));
}

TEST_F(SettingDialog, TheDisketteCopyAsksForADisketteUntilOneIsThereOrCancelled)
{
    testing_support::FakeDrives drives;
    QTemporaryDir medium;
    frmSetting& dialog = open();
    // Two retries and a cancel give three questions, since each retry looks for the diskette again
    // and finds none.
    prompts.answerMsgBox(platform::Msg::Retry);
    prompts.answerMsgBox(platform::Msg::Retry);
    prompts.answerMsgBox(platform::Msg::Cancel);
    click(dialog.cmdDiskette);
    ASSERT_EQ(prompts.messages().size(), 3);
    for (const auto& shown : prompts.messages()) {
        EXPECT_EQ(shown.prompt, QStringLiteral("Please insert diskette into Drive A :"));
        EXPECT_EQ(shown.title, QStringLiteral("Copy"));
        EXPECT_EQ(shown.style, platform::Msg::RetryCancel | platform::Msg::Critical);
    }
    EXPECT_TRUE(dialog.cmdDiskette->Enabled());

    drives.medium = medium.path();
    click(dialog.cmdDiskette);
    EXPECT_EQ(prompts.messages().size(), 3);
    // If the copy cannot be opened the lambda gives an empty array, which cannot equal the filled
    // settings file, so a missing copy fails the comparison.
    EXPECT_EQ(folder.read(QStringLiteral("Data/Client.inf")), [&] {
        QFile copy(medium.filePath(QStringLiteral("CLIENT.INF")));
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }());
    EXPECT_TRUE(dialog.cmdDiskette->Enabled());

    // The drive now points to a folder that does not exist, which must be reported as an error and
    // not raise the question about inserting a diskette.
    drives.medium = medium.filePath(QStringLiteral("gone")); // another failure: told, and the button stays off
    click(dialog.cmdDiskette);
    EXPECT_EQ(prompts.messages().last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.messages().last().prompt, QStringLiteral("Path/File access error"));
    EXPECT_FALSE(dialog.cmdDiskette->Enabled());
}

TEST_F(SettingDialog, OpensAsAModalDialogOwnedByTheLockScreen)
{
    installed();
    tallisk::frmClient& screen = startConnected();
    platform::ModalScript script;
    bool modal = false;
    // A modal Show returns only once the dialog is closed, so the state is noted and the exit
    // button clicked from inside this callback. The expectations follow after Show has returned.
    script.answer([&](platform::Form& form) {
        modal = form.isModal() && form.owner() == &screen;
        click(static_cast<frmSetting&>(form).cmdExit);
    });
    tallisk::forms::frmSetting().Show(platform::ShowStyle::Modal, &screen);
    EXPECT_EQ(script.shown(), QStringList{QStringLiteral("frmSetting")});
    EXPECT_TRUE(modal);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(SettingDialog, ItsThreePagesForAPersonToLookAt)
{
    frmSetting& dialog = open("ServerName=COUNTER-PC", "sndConnected=/usr/share/sounds/connected.wav");
    // The password is stored while the dialog is already open, so the dialog is unloaded and
    // opened again to show a filled password page.
    tallisk::Passwords().setAdminPassword(QStringLiteral("admin"));
    dialog.Unload();
    frmSetting& shown = reopen();
    const char* const names[3] = {"network", "password", "multimedia"};
    for (int i = 0; i < 3; ++i) {
        page(shown, i);
        const QImage shot = shown.grab().toImage();
        // Only the saving of each picture is checked; how the pages look is left to the person.
        EXPECT_TRUE(shot.save(testing_support::screenshotFolder() + "/client-setting-" + names[i] + ".png"));
    }
}

} // namespace

} // namespace client_tests
