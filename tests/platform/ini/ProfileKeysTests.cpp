// Several keys written in one replacement of the file: the same file as one write per key would leave, all of
// them or none.
#include "platform/ini/Profile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ProfileKeys : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    QString file = folder.file("Data/test.ini");
    QString single = folder.file("Data/single.ini");

    void put(const QByteArray& text) const
    {
        folder.write("Data/test.ini", text);
        folder.write("Data/single.ini", text);
    }
    QByteArray contents() const { return folder.read("Data/test.ini"); }

    // The same changes as one write per key, on the twin file.
    void writeOneByOne(const Profile::KeyChanges& changes) const
    {
        for (const auto& c : changes.changes()) {
            ASSERT_EQ(c.kind, Profile::KeyChanges::Change::Set);
            ASSERT_TRUE(Profile::writeString(single, c.section, c.key, c.value));
        }
    }
};

} // namespace

TEST_F(ProfileKeys, LeaveTheFileThatOneWritePerKeyWouldLeave)
{
    put("; before any section\r\n[A]\r\nk=1\r\n\r\njunk line\r\n\r\n[b]\r\nx=1\r\nX=2\r\n[A]\r\nk=second\r\n");
    Profile::KeyChanges changes;
    changes
        .set("a", "K", QStringLiteral("one"))     // the first section and key of the name, any case
        .set("A", "new", QStringLiteral("n"))     // after the section's last non-blank line
        .set("B", "x", std::nullopt)              // the first line of a twice-written key goes...
        .set("B", "x", QStringLiteral("again"))   // ...so the second is the one set
        .set("C", "made", QStringLiteral(""))     // a new section, after a blank line
        .set("C", "then", QStringLiteral("t"))    // and a key behind the new one
        .set("D", "none", std::nullopt)           // removing from a missing section changes nothing
        .set("A", "new", QStringLiteral("last")); // a later change wins
    ASSERT_TRUE(Profile::writeKeys(file, changes));
    writeOneByOne(changes);
    EXPECT_EQ(contents(), folder.read("Data/single.ini"));
    EXPECT_EQ(contents(), "; before any section\r\n[A]\r\nK=one\r\n\r\njunk line\r\nnew=last\r\n\r\n[b]\r\nx=again\r\n"
                          "[A]\r\nk=second\r\n\r\n[C]\r\nmade=\r\nthen=t\r\n");
}

// Random files and changes over a few names, each compared byte for byte with one write per key.
TEST_F(ProfileKeys, AgreeWithOneWritePerKeyOnRandomFilesAndChanges)
{
    QRandomGenerator random(20);
    const QStringList sections = {"S1", "s2", "S3"};
    const QStringList keys = {"1", "2", "Total", "k"};
    auto pick = [&](const QStringList& names) { return names[int(random.bounded(names.size()))]; };
    for (int round = 0; round < 120; ++round) {
        QByteArray text;
        for (int n = int(random.bounded(12)); n > 0; --n) {
            switch (random.bounded(5)) {
            case 0:
                text += '[' + pick(sections).toLatin1() + "]\r\n";
                break;
            case 1:
                text += "\r\n";
                break;
            case 2:
                text += "; note\r\n";
                break;
            default:
                text += pick(keys).toLatin1() + "=v" + QByteArray::number(n) + "\r\n";
            }
        }
        put(text);
        Profile::KeyChanges changes;
        for (int n = 1 + int(random.bounded(8)); n > 0; --n)
            changes.set(pick(sections), pick(keys),
                        random.bounded(3) == 0 ? std::nullopt : std::optional<QString>("w" + QString::number(n)));
        ASSERT_TRUE(Profile::writeKeys(file, changes));
        writeOneByOne(changes);
        ASSERT_EQ(contents(), folder.read("Data/single.ini")) << "round " << round << "\n" << text.toStdString();
    }
}

TEST_F(ProfileKeys, RemoveTheKeysOfASectionThatATestAccepts)
{
    put("[Status]\r\n1=a\r\n[1]\r\nTotal=5\r\n1=|x|\r\n; kept\r\n2=|y|\r\n12=|z|\r\n[2]\r\n1=|other|\r\n");
    const auto billLine = [](const QString& key) {
        bool number = false;
        return key.toInt(&number) > 0 && number;
    };
    Profile::KeyChanges changes;
    changes.set("1", "3", QStringLiteral("|w|")).removeKeys("1", billLine).set("1", "1", QStringLiteral("|new|"));
    ASSERT_TRUE(Profile::writeKeys(file, changes));
    EXPECT_EQ(contents(), "[Status]\r\n1=a\r\n[1]\r\nTotal=5\r\n; kept\r\n1=|new|\r\n[2]\r\n1=|other|\r\n");

    ASSERT_TRUE(Profile::writeKeys(file, Profile::KeyChanges().removeKeys("Status")));
    EXPECT_TRUE(contents().startsWith("[Status]\r\n[1]\r\n"));
}

TEST_F(ProfileKeys, ALineBreakInAValueBecomesABlank)
{
    ASSERT_TRUE(Profile::writeKeys(file, Profile::KeyChanges().set("A", "k", QStringLiteral("one\r\n[B]\nx=1"))));
    EXPECT_EQ(contents(), "[A]\r\nk=one  [B] x=1\r\n");
    EXPECT_EQ(Profile::getString(file, "B", "x", "none"), "none");
}

TEST_F(ProfileKeys, ARefusedWriteLeavesTheFileWholeAndSaysSo)
{
    put("[A]\r\nk=1\r\n" + QByteArray(4000, ';') + "\r\n");
    const QByteArray before = contents();
    Profile::KeyChanges changes;
    changes.set("A", "k", QStringLiteral("2")).set("B", "j", QStringLiteral("3"));

    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(Profile::writeKeys(file, changes).error, 70); // read-only, also for the administrator
    EXPECT_EQ(contents(), before);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        testing_support::FileSizeLimit full(1000); // a full disk
        EXPECT_EQ(Profile::writeKeys(file, changes).error, 61);
    }
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(Profile::writeKeys(folder.file("NoSuchFolder/x.ini"), changes));
    EXPECT_FALSE(QFileInfo::exists(folder.file("NoSuchFolder/x.ini")));
    QDir().mkpath(folder.file("Data/folder.ini"));
    EXPECT_FALSE(Profile::writeKeys(folder.file("Data/folder.ini"), changes));
    EXPECT_TRUE(QFileInfo(folder.file("Data/folder.ini")).isDir());
}

TEST_F(ProfileKeys, NothingIsWrittenWhenNoChangeAltersTheFile)
{
    EXPECT_TRUE(Profile::writeKeys(file, Profile::KeyChanges().set("A", "k", std::nullopt).removeKeys("A")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(Profile::writeKeys(file, Profile::KeyChanges()));
    EXPECT_FALSE(QFileInfo::exists(file));
}
