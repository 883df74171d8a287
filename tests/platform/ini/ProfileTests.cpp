/*
 * Checks single reads and writes of a profile file against fixed texts and exact results. Each
 * test works on a file in its own program folder, put there with known bytes or created by the
 * first write, and then looks at the returned value, the bytes left behind or the error number.
 * The refused writes also check that the file, the folder and its list of files are as they were.
 */
#include "platform/ini/Profile.h"

#include "platform/runtime/Error.h"
#include "tests/support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    QString file = folder.file("Data/test.ini");

    void put(const QByteArray& text) { folder.write("Data/test.ini", text); }
    QByteArray contents() const { return folder.read("Data/test.ini"); }
};

} // namespace

TEST_F(ProfileTest, ReadsByTheProfileRules)
{
    // The value of 300 characters is longer than the buffer of 255 asked for below, so the cut can
    // be seen.
    put("[General]\r\nName=  abc  \r\nQuoted=\"  x  \"\r\nlong=" + QByteArray(300, 'z') +
        "\r\n"
        "[other]\r\nName=wrong\r\n");
    struct Case {
        QString section, key, def;
        int buffer;
        QString expected;
    };
    const Case cases[] = {
        {"General", "Name", "", 255, "abc"},
        {"general", "NAME", "", 255, "abc"},     // names ignore case
        {"General", "Quoted", "", 255, "  x  "}, // one pair of quotes dropped
        {"General", "long", "", 255, QString(254, 'z')},
        {"General", "missing", "  2 ", 255, "2"}, // the default is trimmed too
        {"Nowhere", "Name", "d", 255, "d"},
        {"other", "Name", "", 255, "wrong"},
        {"General", "Name", "", 3, "ab"},
    };
    // A buffer of n gives at most n - 1 characters: 255 gives 254 of the 300, and 3 gives "ab" of
    // "abc".
    for (const Case& c : cases)
        EXPECT_EQ(Profile::getString(file, c.section, c.key, c.def, c.buffer), c.expected) << c.key.toStdString();
    EXPECT_EQ(Profile::getString(folder.file("Data/none.ini"), "A", "B", "dflt"), "dflt");
}

TEST_F(ProfileTest, WritesCreateReplaceAndRemove)
{
    ASSERT_TRUE(Profile::writeString(file, "General", "Version", QStringLiteral("1.0")));
    ASSERT_TRUE(Profile::writeString(file, "General", "Mode", QStringLiteral("2")));
    // The line is replaced where it stands and takes the new spelling of the key, while the
    // section line keeps its own.
    ASSERT_TRUE(Profile::writeString(file, "GENERAL", "version", QStringLiteral("2.0"))); // same key, any case
    ASSERT_TRUE(Profile::writeString(file, "Debug", "On", QStringLiteral("")));
    // A new section is set off by a blank line, but none is put before the first one in an empty
    // file.
    EXPECT_EQ(contents(), "[General]\r\nversion=2.0\r\nMode=2\r\n\r\n[Debug]\r\nOn=\r\n");
    EXPECT_EQ(Profile::getString(file, "Debug", "On", "x"), ""); // empty is not missing

    // No value removes the key's line, whereas the empty text above leaves "On=" in place.
    ASSERT_TRUE(Profile::writeString(file, "General", "Mode", std::nullopt));
    EXPECT_EQ(Profile::getString(file, "General", "Mode", "dflt"), "dflt");
    EXPECT_FALSE(contents().contains("Mode"));
}

TEST_F(ProfileTest, GarbageLinesSurviveAWrite)
{
    put("junk before any section\r\n; a comment\r\n[A]\r\nno equals sign here\r\nk=v\r\n[B]\nx=1\n");
    EXPECT_EQ(Profile::getString(file, "A", "k", ""), "v");
    // The new key goes in after the last line of [A], ahead of [B], whose lines end in a bare line
    // feed and must still be readable afterwards.
    ASSERT_TRUE(Profile::writeString(file, "A", "new", QStringLiteral("n")));
    const QByteArray after = contents();
    EXPECT_TRUE(
        after.startsWith("junk before any section\r\n; a comment\r\n[A]\r\nno equals sign here\r\nk=v\r\nnew=n\r\n"));
    EXPECT_EQ(Profile::getString(file, "B", "x", ""), "1");
}

TEST_F(ProfileTest, RefusedWriteReportsWhyAndLeavesNothingHalfWritten)
{
    // A path that exists but cannot be read as a file is refused, not replaced by the one key.
    QDir().mkpath(folder.file("Data/folder.ini"));
    EXPECT_EQ(Profile::writeString(folder.file("Data/folder.ini"), "A", "k", QStringLiteral("v")).error,
              ErrNo::PathFileAccessError);
    EXPECT_FALSE(Profile::deleteSection(folder.file("Data/folder.ini"), "A"));
    EXPECT_TRUE(QFileInfo(folder.file("Data/folder.ini")).isDir());

    // The missing folder is reported and not created.
    EXPECT_EQ(Profile::writeString(folder.file("NoSuchFolder/x.ini"), "A", "k", QStringLiteral("v")).error,
              ErrNo::PathNotFound);
    EXPECT_FALSE(QFileInfo::exists(folder.file("NoSuchFolder/x.ini")));
    // Removing what is not there changes nothing and needs no file.
    EXPECT_TRUE(Profile::writeString(folder.file("NoSuchFolder/x.ini"), "A", "k", std::nullopt));

    // Read-only for everyone, the administrator included, as the read-only mark is.
    put("[A]\r\nk=old\r\n");
    // Both the write and the removal of a section must be refused by this mark. The permission to
    // write is given back before the contents are compared.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(Profile::writeString(file, "A", "k", QStringLiteral("new")).error, ErrNo::PermissionDenied);
    EXPECT_EQ(Profile::deleteSection(file, "A").error, ErrNo::PermissionDenied);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(contents(), "[A]\r\nk=old\r\n");
    // Only files are listed, so the directory named folder.ini made above doesn't count.
    EXPECT_EQ(QDir(folder.dataPath()).entryList(QDir::Files).join(' '), "test.ini"); // no temporary file left
}
