// The save of the settings dialog and the setup wizard: what it refuses, what it writes, and a save the settings
// file does not keep, which leaves the file as it was.
#include "client/SettingSave.h"
#include "client/clsInfo.h"
#include "client/clsPassword.h"

#include "platform/runtime/ProgramWide.h"
#include "tests/support/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tallisk::SettingSave;
using tallisk::SettingValues;

namespace {

// Starts each test with values that pass the check, and a settings file path inside a temporary
// program folder. Tests spoil or extend a value and call SettingSave directly, without a dialog.
// The exit password is left blank on purpose: only the admin password is required.
class SettingSaveTest : public ::testing::Test {
protected:
    SettingSaveTest()
    {
        tallisk::Info().setINFPath(folder.dataPath() + "Client.inf");
        // Padded to three places a group, the way the address box hands it over.
        values.ServerIP = QStringLiteral("10 .0  .0  .1  ");
        values.Passwords = {QStringLiteral("open"), QStringLiteral("quiet"), QString()};
    }
    // Info and Passwords are shared by the whole program, so they are released here to keep one
    // test's settings from reaching the next. The body runs before the members are destroyed, so
    // the folder still exists at that moment.
    ~SettingSaveTest() override { platform::ProgramWide::releaseAll(); }

    testing_support::ProgramFolder folder;
    SettingValues values;
};

TEST_F(SettingSaveTest, RefusesWhatCouldNotBeTypedOrKeptWhole)
{
    EXPECT_FALSE(SettingSave::Check(values));
    // A null prompt means that only the title, field and index are compared. The index tells
    // entries of a list apart, such as password 2 or sound 3, and is 0 for a field that stands
    // alone.
    struct Case {
        std::function<void(SettingValues&)> change;
        const char* title;
        const char* prompt;
        SettingSave::Field field;
        int index;
    };
    // One character over the limit of 254; the same length plus one fewer is accepted at the end
    // of the test.
    const QString tooLong(255, QLatin1Char('x'));
    const Case cases[] = {
        {[](SettingValues& v) { v.Passwords[0].clear(); }, "Blank", "Admin Password cannot be blank !",
         SettingSave::Field::AdminPassword, 0},
        {[](SettingValues& v) { v.Passwords[1] = QStringLiteral("caf\u00e9"); }, "Invalid",
         "Restart Password can only be made of unaccented letters, digits, blanks and keyboard signs, up to 254 "
         "characters !",
         SettingSave::Field::RestartPassword, 1},
        {[](SettingValues& v) { v.Passwords[2] = QStringLiteral("a\tb"); }, "Invalid", nullptr,
         SettingSave::Field::ExitPassword, 2},
        {[&](SettingValues& v) { v.Passwords[2] = tooLong; }, "Invalid", nullptr, SettingSave::Field::ExitPassword, 2},
        {[&](SettingValues& v) { v.ServerName = tooLong; }, "Invalid",
         "Server Name cannot be saved: it is longer than 254 characters or holds a character that the setting file "
         "cannot keep !",
         SettingSave::Field::ServerName, 0},
        {[](SettingValues& v) { v.ServerName = QStringLiteral("\u4e2d\u6587"); }, "Invalid", nullptr,
         SettingSave::Field::ServerName, 0},
        {[](SettingValues& v) { v.look.emplace().BackgroundPicture = QStringLiteral("/a\nb.png"); }, "Invalid", nullptr,
         SettingSave::Field::BackgroundPicture, 0},
        {[&](SettingValues& v) { v.look.emplace().Sounds[3] = tooLong; }, "Invalid", nullptr, SettingSave::Field::Sound,
         3},
    };
    for (const Case& c : cases) {
        // Every case spoils a fresh copy, so each refusal has exactly one cause.
        SettingValues v = values;
        c.change(v);
        const auto refusal = SettingSave::Check(v);
        // An assertion and not an expectation, because the lines below read through the refusal
        // and must not run without one.
        ASSERT_TRUE(refusal) << c.title;
        EXPECT_EQ(refusal->title, QString::fromLatin1(c.title));
        if (c.prompt) {
            EXPECT_EQ(refusal->prompt, QString::fromLatin1(c.prompt));
        }
        EXPECT_EQ(refusal->field, c.field) << refusal->prompt.toStdString();
        EXPECT_EQ(refusal->index, c.index) << refusal->prompt.toStdString();
    }
    // The longest texts the file gives back, and texts of its code page, are kept.
    values.Passwords[1] = QString(254, QLatin1Char('~'));
    values.ServerName = QString(254, QLatin1Char('n'));
    values.look.emplace().BackgroundPicture = QStringLiteral("/home/caf\u00e9/\u20ac.png");
    EXPECT_FALSE(SettingSave::Check(values));
}

TEST_F(SettingSaveTest, WritesEveryValueAndReadsThemBack)
{
    values.ConnectionType = 1;
    values.ServerName = QStringLiteral("COUNTER");
    // The look is optional and absent until emplace creates it. Here it is filled so that the
    // background, sound and banner settings are written as well.
    auto& look = values.look.emplace();
    look.BackgroundPicture = QStringLiteral("/pictures/back.png");
    look.BackgroundColor = 0x804000;
    look.SoundEnabled = false;
    look.ShowSideBanner = false;
    look.Sounds = {"/s/lock.wav", "/s/unlock.wav", "/s/connected.wav", "/s/typing.wav", "/s/shutdown.wav"};
    values.EndFirstRun = true;
    ASSERT_TRUE(SettingSave::Write(values));

    const tallisk::clsInfo& info = tallisk::Info();
    EXPECT_EQ(info.ConnectionType(), 1);
    // The two blanks at the end are lost when the value is read back from the file, while those
    // inside the address remain. A save must not take this difference for a value that was not
    // kept.
    EXPECT_EQ(info.ServerIP(), QStringLiteral("10 .0  .0  .1"));
    EXPECT_EQ(info.ServerName(), QStringLiteral("COUNTER"));
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QStringLiteral("open"));
    EXPECT_EQ(tallisk::Passwords().RestartPassword(), QStringLiteral("quiet"));
    EXPECT_EQ(info.BackgroundColor(), 0x804000);
    EXPECT_FALSE(info.SoundEnabled());
    EXPECT_FALSE(info.ShowSideBanner());
    EXPECT_EQ(info.sndAutoShutdown(), QStringLiteral("/s/shutdown.wav"));
    EXPECT_FALSE(info.FirstRun());
    const QByteArray file = folder.read("Data/Client.inf");
    EXPECT_FALSE(file.contains("open"));
    EXPECT_FALSE(file.contains("quiet"));
}

TEST_F(SettingSaveTest, ASaveTheFileDoesNotKeepLeavesItAsItWas)
{
    // A missing folder: nothing can be written and nothing is.
    ASSERT_TRUE(QDir(folder.dataPath()).removeRecursively());
    // Asks for the first run to be ended, so FirstRun() still being true afterwards shows that
    // this part was not kept either.
    values.EndFirstRun = true;
    EXPECT_FALSE(SettingSave::Write(values));
    EXPECT_FALSE(QFile::exists(folder.dataPath() + "Client.inf"));
    EXPECT_TRUE(tallisk::Info().FirstRun());

    // A value that does not read back as written: what was written before it is taken back.
    ASSERT_TRUE(QDir().mkpath(folder.dataPath()));
    // The old name differs from the new one, and the passwords and address are absent. Restoring
    // therefore has to undo changed lines as well as added ones, and the comparison is byte for
    // byte.
    const QByteArray before = "[Server]\r\nPort=3114\r\nServerName=OLD\r\n";
    folder.write("Data/Client.inf", before);
    values.ServerName = QStringLiteral("\u4e2d"); // past the check: the file would keep "?"
    EXPECT_FALSE(SettingSave::Write(values));
    EXPECT_EQ(folder.read("Data/Client.inf"), before);
    // The message names the full path, so that a person can tell which file could not be written.
    EXPECT_TRUE(SettingSave::WriteFailure().contains(folder.dataPath() + "Client.inf"));
}

} // namespace
