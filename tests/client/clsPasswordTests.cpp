// The local passwords: the key's seed, the scrambling with the runtime's generator, and what the settings file
// keeps of them.
#include "client/clsInfo.h"
#include "client/clsPassword.h"

#include "platform/runtime/ProgramWide.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

using tallisk::clsPassword;

namespace {

// Tests the password scrambling on two levels: the static functions on bare text, and the Admin,
// Restart and Exit properties on their way through the settings file. The key gives a seed, the
// seed starts a generator, and its draws shift the characters one by one. The stored forms are
// spelled out because files already written hold them, so a change to key, seed or shift would
// make those passwords unreadable. The properties find their file through Info(), whose path the
// fixture sets first.
const QString Key = QString::fromLatin1(tallisk::PasswordKey);

// EncryptText adds to the text it is given, so the result has to start out empty.
QString scrambled(const QString& text)
{
    QString result;
    clsPassword::EncryptText(Key, text, result);
    return result;
}

QString plain(const QString& text)
{
    QString result;
    clsPassword::DecryptText(Key, text, result);
    return result;
}

// Info() and Passwords() are shared by the whole program. The constructor points Info() at this
// test's own folder, and the destructor releases the shared objects so that the next test does not
// inherit them. The release comes before folder is destroyed, because members go after the
// destructor's body.
class Passwords : public ::testing::Test {
protected:
    Passwords() { tallisk::Info().setINFPath(folder.dataPath() + "Client.inf"); }
    ~Passwords() override { platform::ProgramWide::releaseAll(); }

    QString file() const { return QString::fromLatin1(folder.read("Data/Client.inf")); }

    testing_support::ProgramFolder folder;
};

TEST(Scrambling, TheKeysSeedAndTheShiftTakenWithoutRounding)
{
    EXPECT_EQ(clsPassword::KeySeed(Key), 29351556);
    EXPECT_EQ(clsPassword::KeySeed(QStringLiteral("3")), 0); // the first character's two terms cancel
    EXPECT_EQ(clsPassword::shiftFor(0), 0);
    EXPECT_EQ(clsPassword::shiftFor(0xFFFFFF), 95);
    // The values fit draw * 96 / 16777216 with the fraction cut off, which runs from 0 to 95. Here
    // that is 34.999998, hence 34. Single precision cannot hold the difference from 35, so the
    // product has to be worked out in double precision.
    EXPECT_EQ(clsPassword::shiftFor(6116693), 34); // a single-precision product would give 35
}

TEST(Scrambling, ReproducesTheStoredFormsAndRestoresThem)
{
    EXPECT_EQ(scrambled(QStringLiteral("admin")), QStringLiteral("qE:vy"));
    EXPECT_EQ(plain(QStringLiteral("qE:vy")), QStringLiteral("admin"));
    // This form begins with a blank, and the next one begins with a quote and ends with a blank.
    // The same two passwords serve below to show that the file keeps such ends.
    EXPECT_EQ(scrambled(QStringLiteral("open")), QStringLiteral(" Q2{"));
    EXPECT_EQ(scrambled(QStringLiteral("quiet")), QStringLiteral("\"V6r "));
    QString result = QStringLiteral("x");
    clsPassword::EncryptText(Key, QStringLiteral("admin"), result); // appends to what Result holds
    EXPECT_EQ(result, QStringLiteral("xqE:vy"));
}

TEST(Scrambling, EachPrintableCharacterGivesOneAndOneDifferingPositionDiffersAlone)
{
    // All 95 printable characters, codes 32 to 126, in one password.
    QString every;
    for (int c = 32; c <= 126; ++c)
        every += QChar(c);
    for (const QString& password : {every, QStringLiteral("Pa55 w0rd!"), QString(200, QLatin1Char('~'))}) {
        const QString stored = scrambled(password);
        ASSERT_EQ(stored.size(), password.size());
        for (QChar c : stored)
            EXPECT_TRUE(c.unicode() >= 32 && c.unicode() <= 126);
        EXPECT_EQ(plain(stored), password);
        // Equal results show that the generator is started afresh from the key on each call and
        // does not run on from the last one.
        EXPECT_EQ(scrambled(password), stored); // the same every time
    }
    // The two texts differ only at index 4, "e" against "E". The forms must differ there and
    // nowhere else, so a shift depends on the position and not on the characters before it.
    const QString a = scrambled(QStringLiteral("secret42")), b = scrambled(QStringLiteral("secrEt42"));
    for (int i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i] == b[i], i != 4) << i;
    // Characters outside codes 32 to 126 are left out and draw nothing.
    EXPECT_EQ(scrambled(QStringLiteral("ad\tm\u00e9in")), scrambled(QStringLiteral("admin")));
}

TEST_F(Passwords, EmptyAndMissingReadEmpty)
{
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QString()); // no file at all
    folder.write("Data/Client.inf", "[Setting]\r\nSetting1=\r\n");
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QString());
    EXPECT_EQ(tallisk::Passwords().ExitPassword(), QString()); // no key
    tallisk::Passwords().setRestartPassword(QString());
    // An empty password is stored as nothing at all, without the quotes that a filled one gets.
    EXPECT_TRUE(file().contains("Setting2=\r\n"));
    EXPECT_EQ(tallisk::Passwords().RestartPassword(), QString());
}

TEST_F(Passwords, SurviveAWriteAndAReadAlsoWhenTheStoredFormHasBlanksOrQuotesAtItsEnds)
{
    clsPassword& passwords = tallisk::Passwords();
    passwords.setAdminPassword(QStringLiteral("open"));
    passwords.setRestartPassword(QStringLiteral("quiet"));
    passwords.setExitPassword(QStringLiteral("admin"));
    EXPECT_EQ(passwords.AdminPassword(), QStringLiteral("open"));
    EXPECT_EQ(passwords.RestartPassword(), QStringLiteral("quiet"));
    EXPECT_EQ(passwords.ExitPassword(), QStringLiteral("admin"));
    // The quotes keep the leading blank, since blanks at the ends of a bare value are lost in
    // reading.
    EXPECT_TRUE(file().contains("Setting1=\" Q2{\"\r\n"));
    EXPECT_TRUE(file().contains("Setting3=\"qE:vy\"\r\n"));
    EXPECT_FALSE(file().contains("admin"));

    // The longest password also has to come back whole with the two quotes added around its stored
    // form.
    QString longest(clsPassword::MaxLength, QLatin1Char('q'));
    passwords.setAdminPassword(longest);
    EXPECT_EQ(passwords.AdminPassword(), longest);
}

TEST_F(Passwords, AnUnquotedValueOfEarlierVersionsReadsAsBefore)
{
    folder.write("Data/Client.inf", "[Setting]\r\nSetting1=qE:vy\r\n");
    // The same form stands in quotes when written today, as Setting3 does above. Both spellings
    // have to read as "admin".
    EXPECT_EQ(tallisk::Passwords().AdminPassword(), QStringLiteral("admin"));
}

TEST_F(Passwords, MatchExactlyAndAnEmptyPasswordOpensNothing)
{
    clsPassword& passwords = tallisk::Passwords();
    passwords.setAdminPassword(QStringLiteral("Admin 1"));
    EXPECT_TRUE(passwords.Matches(clsPassword::Admin, QStringLiteral("Admin 1")));
    // Other case, a blank too many, a part of the password and nothing at all are each refused.
    for (const char* typed : {"admin 1", "Admin 1 ", "Admin", ""})
        EXPECT_FALSE(passwords.Matches(clsPassword::Admin, QString::fromLatin1(typed))) << typed;
    // No exit password was set, so it reads as empty and equals what was typed. It must be refused
    // all the same, or a missing password would let anyone through.
    EXPECT_FALSE(passwords.Matches(clsPassword::Exit, QString()));
}

TEST(Scrambling, StorableIsPrintableAsciiUpToTheLongestTheFileGivesBack)
{
    EXPECT_TRUE(clsPassword::Storable(QString()));
    // Blanks and quotes are allowed, also at the ends, because the stored form is put in quotes.
    EXPECT_TRUE(clsPassword::Storable(QStringLiteral(" ~!\"'")));
    EXPECT_TRUE(clsPassword::Storable(QString(clsPassword::MaxLength, QLatin1Char('a'))));
    EXPECT_FALSE(clsPassword::Storable(QString(clsPassword::MaxLength + 1, QLatin1Char('a'))));
    // Each text has one character outside codes 32 to 126: two lie far above, the tab lies below,
    // and 127 is the first code past the end.
    for (const char* odd : {"caf\u00e9", "tab\there", "\u20ac5", "del\x7f"})
        EXPECT_FALSE(clsPassword::Storable(QString::fromUtf8(odd))) << odd;
}

} // namespace
