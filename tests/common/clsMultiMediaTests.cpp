/*
 * Plays sounds by number and by path through the program-wide sound player and checks what a
 * recording double was asked for and what would have been heard. Sound files are made in a
 * temporary program folder, so a test decides which exist and which are valid. The error handler
 * is set to log and show, so an empty log and no prompts prove that a failed sound is not
 * reported. Player, handler and log path are shared, and are released or cleared around each test.
 */
#include "common/clsMultiMedia.h"

#include "common/clsError.h"

#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

// Any RIFF/WAVE image will do: the double only asks whether the real player would hear it.
const QByteArray kWave = QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16);

class SoundPlayerTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::RecordingPlayer player;
    testing_support::ScriptedPrompts prompts;

    void SetUp() override
    {
        // The on/off switch lives in the player, so a test that turned sounds off would otherwise
        // silence the next one.
        ReleaseSoundPlayer();
        ReleaseErrorHandler();
        ErrorHandler().setTraceMode(LogAndShow); // an error would be logged and shown
        ErrorHandler().setErrorPath(folder.file("Data/Error.log"));
    }
    void TearDown() override
    {
        ReleaseSoundPlayer();
        ReleaseErrorHandler();
        setErrorLogPathValue(QString());
    }

    // The path a number is expected to lead to; installSound writes to the same place, so a test
    // can ask for a sound with or without its file.
    QString soundFile(const QString& name) const { return folder.file("Others/Sound/" + name + ".wav"); }
    void installSound(const QString& name) const { folder.write("Others/Sound/" + name + ".wav", kWave); }
    void expectNothingReported() const
    {
        EXPECT_TRUE(prompts.shown().isEmpty());
        EXPECT_TRUE(folder.read("Data/Error.log").isEmpty());
    }
};

} // namespace

TEST_F(SoundPlayerTest, EveryNumberPlaysItsFileFromTheSoundFolder)
{
    const char* names[] = {"AutoShutDown", "Bill",    "Cancel",        "Cashier", "CashReg",    "Chimes",   "Choose",
                           "Click",        "Combo",   "Delete",        "Enter",   "ExitSystem", "Maximize", "Message",
                           "Minimize",     "StartUp", "ComputerReady", "PopUp",   "Recovery",   "Reminder", "Sent",
                           "ShutDown",     "SubMenu", "Tabbing",       "Typing",  "Update"};
    // Numbers count from 1 and the array from 0: sound 14 is names[13], "Message".
    for (int n = 1; n <= 26; ++n) {
        installSound(names[n - 1]);
        SoundPlayer().PlaySound(n);
        // One call adds exactly one request, so the count equals n; the ASSERT also guards the
        // last() below.
        ASSERT_EQ(player.requests().size(), n);
        EXPECT_EQ(player.requests().last().path, soundFile(names[n - 1])) << n;
        EXPECT_TRUE(player.requests().last().audible) << n;
    }
    // An empty path counts as no path: the number decides.
    SoundPlayer().PlaySound(SoundEnum::Message, QString());
    EXPECT_EQ(player.requests().last().path, soundFile("Message"));
    expectNothingReported();
}

TEST_F(SoundPlayerTest, ANumberWithoutASoundIsSilence)
{
    installSound("Message");
    // The values just outside 1 to 26, and a negative one. They give an empty name, so the player
    // is asked for ".wav", which does not exist, and nothing is heard.
    for (int n : {0, 27, -1}) {
        SoundPlayer().PlaySound(n);
        EXPECT_TRUE(player.requests().last().path.endsWith("/Others/Sound/.wav")) << n;
    }
    EXPECT_TRUE(player.heard().isEmpty());
    expectNothingReported();
}

TEST_F(SoundPlayerTest, APathIsPlayedWhateverTheNumber)
{
    folder.write("Own/beep.wav", kWave);
    installSound("Message");
    // 14 would be "Message", which is installed, so hearing only the beep shows that the path
    // comes first.
    SoundPlayer().PlaySound(14, folder.file("Own/beep.wav"));
    SoundPlayer().PlaySound(0, folder.path() + "\\Own\\beep.wav"); // the client's Windows-style setting
    EXPECT_EQ(player.heard(), QStringList({folder.file("Own/beep.wav"), folder.file("Own/beep.wav")}));
}

TEST_F(SoundPlayerTest, TheSwitchSilencesNumbersAndPaths)
{
    installSound("Message");
    folder.write("Own/beep.wav", kWave);
    EXPECT_TRUE(SoundPlayer().SoundEnabled()); // on at creation
    SoundPlayer().setSoundEnabled(false);
    EXPECT_FALSE(SoundPlayer().SoundEnabled());
    SoundPlayer().PlaySound(14);
    SoundPlayer().PlaySound(0, folder.file("Own/beep.wav"));
    // Requests are checked, not just what was heard: with the switch off the player is not even
    // asked.
    EXPECT_TRUE(player.requests().isEmpty());

    SoundPlayer().setSoundEnabled(true);
    SoundPlayer().PlaySound(14);
    // Only the new sound: those asked for while the switch was off are not made up for.
    EXPECT_EQ(player.heard(), QStringList{soundFile("Message")});
}

TEST_F(SoundPlayerTest, AMissingOrBrokenFileIsSilentAndUnreported)
{
    SoundPlayer().PlaySound(14); // no sound folder at all
    SoundPlayer().PlaySound(0, folder.file("Own/none.wav"));
    folder.write("Others/Sound/Bill.wav", "not a wave");
    // Number 2 is "Bill", the file just written with bytes that are no wave.
    SoundPlayer().PlaySound(2);
    // All three calls reach the player, so the silence comes from the files and not from a skipped
    // call.
    EXPECT_EQ(player.requests().size(), 3);
    EXPECT_TRUE(player.heard().isEmpty());
    expectNothingReported();
}

TEST_F(SoundPlayerTest, ANewSoundCutsTheLast)
{
    installSound("Message");
    installSound("Click");
    SoundPlayer().PlaySound(14);
    SoundPlayer().PlaySound(8);
    // Must hold before the next line dereferences it.
    ASSERT_TRUE(player.playing());
    EXPECT_EQ(player.playing()->path, soundFile("Click"));
    SoundPlayer().PlaySound(3); // missing: silence, and the click stops
    EXPECT_FALSE(player.playing());
}

TEST_F(SoundPlayerTest, AReleasedPlayerComesBackWithSoundsOn)
{
    SoundPlayer().setSoundEnabled(false);
    // Drops the instance together with its switch; the next SoundPlayer() call makes a new one
    // with sounds on.
    ReleaseSoundPlayer();
    EXPECT_TRUE(SoundPlayer().SoundEnabled());
    clsMultiMedia& first = SoundPlayer();
    EXPECT_EQ(&SoundPlayer(), &first); // one program-wide player until released
}
