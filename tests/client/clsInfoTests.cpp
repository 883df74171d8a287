// The settings file as the client reads and writes it, through clsInfo.
#include "client/clsInfo.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/ProgramWide.h"
#include "tests/support/ProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using tallisk::clsInfo;

namespace {

// Checks clsInfo against a real file from both sides: raw text is written and read through the
// properties, or properties are set and the raw text is examined. The fixture points info at the
// file before each test, and a test may replace the file under the same object, since the next
// read has to show the new contents. Status, start time and member code share the one line
// CurrentInfo, divided by bars, so their setters each change a part of that line, and record()
// fetches it whole.
class InfoTest : public ::testing::Test {
protected:
    // The path is joined without a separator, so dataPath() has to end in one. folder is a member
    // and therefore ready before this body runs.
    InfoTest() { info.setINFPath(folder.dataPath() + "Client.inf"); }

    void file(const QByteArray& text) const { folder.write("Data/Client.inf", text); }
    QByteArray file() const { return folder.read("Data/Client.inf"); }
    // Gives the record as it stands in the file, not as clsInfo reads it. The 12 is the length of
    // "CurrentInfo=", and trimmed() takes off the "\r" that splitting at "\n" leaves behind. With
    // no such line the result is empty.
    QString record() const
    {
        const QList<QByteArray> lines = file().split('\n');
        for (const QByteArray& line : lines)
            if (line.startsWith("CurrentInfo="))
                return QString::fromLatin1(line.mid(12)).trimmed();
        return QString();
    }

    // Declared before info, so it is destroyed after it and the folder outlasts the object that
    // works in it.
    testing_support::ProgramFolder folder;
    clsInfo info;
};

TEST_F(InfoTest, NoFileReadsTheValuesWhenMissingWithTheServersPort)
{
    EXPECT_TRUE(info.FirstRun());
    EXPECT_EQ(info.ConnectionType(), 0);
    EXPECT_EQ(info.ServerIP(), QString());
    EXPECT_EQ(info.ServerName(), QString());
    EXPECT_EQ(info.Port(), 3114); // not 0: a file without a port still reaches the server
    EXPECT_EQ(info.BackgroundColor(), 0);
    EXPECT_TRUE(info.ShowSideBanner());
    EXPECT_TRUE(info.SoundEnabled());
    // The seven texts are joined so that one comparison covers them: the sum is empty only if each
    // of them is.
    EXPECT_EQ(info.BackgroundPicture() + info.sndLock() + info.sndUnlock() + info.sndConnected() + info.sndTyping() +
                  info.sndAutoShutdown() + info.Version(),
              QString());
    EXPECT_EQ(info.CurrentStatus(), 0);
    EXPECT_EQ(info.StartTime().serial(), 0.0);
    EXPECT_FALSE(QFile::exists(info.INFPath())); // reading writes nothing
}

// Values as the file holds them, and what each property reads.
TEST_F(InfoTest, ReadsEachFormAsStored)
{
    struct Case {
        const char* line;
        std::function<QString(clsInfo&)> read;
        const char* expected;
    };
    // Truth values are compared as "1" and "0". "True" counts with a blank behind it, but "true"
    // does not. An address loses the blanks at its ends and keeps those inside. A record is cut at
    // its bars, counting from 0: "|2|||M|01|" gives an empty text, 2, two empty texts, M and 01,
    // and the member code is field 4, so a code "M|01" comes back as "M".
    const Case cases[] = {
        {"[Server]\r\nFirstRun=true", [](clsInfo& i) { return QString::number(i.FirstRun()); }, "0"},
        {"[Server]\r\nFirstRun=True ", [](clsInfo& i) { return QString::number(i.FirstRun()); }, "1"},
        {"[Server]\r\nFirstRun=False", [](clsInfo& i) { return QString::number(i.FirstRun()); }, "0"},
        {"[Server]\r\nConnectionType=", [](clsInfo& i) { return QString::number(i.ConnectionType()); }, "0"},
        {"[Server]\r\nConnectionType=1", [](clsInfo& i) { return QString::number(i.ConnectionType()); }, "1"},
        {"[Server]\r\nPort=3200", [](clsInfo& i) { return QString::number(i.Port()); }, "3200"},
        {"[Server]\r\nServerIP=   .   .   .   ", [](clsInfo& i) { return i.ServerIP(); }, ".   .   ."},
        {"[Server]\r\nServerIP=192.168.0  .10", [](clsInfo& i) { return i.ServerIP(); }, "192.168.0  .10"},
        {"[MultiMedia]\r\nColor=", [](clsInfo& i) { return QString::number(i.BackgroundColor()); }, "0"},
        {"[MultiMedia]\r\nColor=16711680", [](clsInfo& i) { return QString::number(i.BackgroundColor()); }, "16711680"},
        {"[MultiMedia]\r\nShowSideBar=False", [](clsInfo& i) { return QString::number(i.ShowSideBanner()); }, "0"},
        {"[Server]\r\nCurrentInfo=|2|x", [](clsInfo& i) { return QString::number(i.CurrentStatus()); }, "2"},
        {"[Server]\r\nCurrentInfo=|x|", [](clsInfo& i) { return QString::number(i.CurrentStatus()); }, "0"},
        {"[Server]\r\nCurrentInfo=no bars", [](clsInfo& i) { return i.CurrentMemberCode(); }, ""},
        // A member code with a bar shifts the later fields.
        {"[Server]\r\nCurrentInfo=|2|||M|01|", [](clsInfo& i) { return i.CurrentMemberCode(); }, "M"},
    };
    for (const Case& c : cases) {
        file(QByteArray(c.line) + "\r\n");
        EXPECT_EQ(c.read(info), QString::fromLatin1(c.expected)) << c.line;
    }
}

TEST_F(InfoTest, NumbersAndDatesThatDoNotReadFailTheRead)
{
    // Each text spoils one value, and the four reads run until one throws. With the bad date, the
    // first three give their values for a missing key and StartTime() throws. A port that is
    // present but empty fails, unlike a missing one, which gives 3114, and unlike an empty
    // ConnectionType or Color, which reads as 0.
    for (const char* text : {"[Server]\r\nPort=\r\n", "[Server]\r\nPort=abc\r\n", "[Server]\r\nConnectionType=x\r\n",
                             "[MultiMedia]\r\nColor=red\r\n", "[Server]\r\nCurrentInfo=|0|not a date||\r\n"}) {
        file(text);
        EXPECT_THROW(
            {
                info.Port();
                info.ConnectionType();
                info.BackgroundColor();
                info.StartTime();
            },
            platform::Error)
            << text;
    }
}

TEST_F(InfoTest, TheSessionRecordIsWrittenFieldByField)
{
    info.setCurrentStatus(2);
    // There was no record before. The first write lays out all the fields, so that the later
    // setters find their places: status is field 1, start time field 2, member code field 4.
    EXPECT_EQ(record(), QStringLiteral("|2||||"));
    info.setCurrentMemberCode(QStringLiteral("M001"));
    const platform::Date start = platform::Date::fromDate(2026, 12, 12, 10, 30, 0);
    info.setStartTime(start);
    EXPECT_EQ(info.StartTime().serial(), start.serial());
    EXPECT_EQ(info.CurrentStatus(), 2);
    EXPECT_EQ(info.CurrentMemberCode(), QStringLiteral("M001"));
    info.setCurrentStatus(7); // no such status: an empty field, read as 0
    EXPECT_EQ(info.CurrentStatus(), 0);
    EXPECT_TRUE(record().startsWith(QStringLiteral("||12/12/2026 10:30:00 AM||M001|"))) << record().toStdString();

    file("[Server]\r\nCurrentInfo=|1\r\n"); // two fields: a write beyond them changes nothing
    info.setCurrentMemberCode(QStringLiteral("M002"));
    // "|1" has only fields 0 and 1, so there is no field 4 for the member code, and the setter
    // does not add the missing ones.
    EXPECT_EQ(record(), QStringLiteral("|1"));
}

TEST_F(InfoTest, WritesGoToTheFileAtOnce)
{
    info.setFirstRun(false);
    info.setConnectionType(1);
    info.setServerName(QStringLiteral("COUNTER"));
    info.setShowSideBanner(false);
    clsInfo other; // another reader of the same file sees every value
    other.setINFPath(info.INFPath());
    EXPECT_FALSE(other.FirstRun());
    EXPECT_EQ(other.ConnectionType(), 1);
    EXPECT_EQ(other.ServerName(), QStringLiteral("COUNTER"));
    EXPECT_FALSE(other.ShowSideBanner());
    // The spelling matters to the reader, which takes "true" in small letters for false.
    EXPECT_TRUE(file().contains("FirstRun=False"));
    EXPECT_FALSE(file().contains("Port")); // the client never writes its port
}

} // namespace
