/*
 * Writes, reads and deletes INI entries in a temporary program folder and checks both the raw file
 * bytes and the values read back. Failures go through the shared error handler, which the fixture
 * sets to LogOnly, so a refused operation shows as a log line and a return value; one test
 * switches to ReRaise to see the exception instead.
 */
#include "common/clsINI.h"

#include "common/clsError.h"
#include "tests/support/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace common;
using platform::Variant;

namespace {

class IniTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    QString file = folder.file("Data/Corda.ini");
    clsINI ini;

    void SetUp() override
    {
        ReleaseErrorHandler();
        ErrorHandler().setErrorPath(folder.file("Data/Error.log"));
        // Without this the fresh handler would be in ReRaise, and the refused calls below would
        // throw out of the tests.
        ErrorHandler().setTraceMode(LogOnly);
    }
    void TearDown() override { ReleaseErrorHandler(); }
};

} // namespace

TEST_F(IniTest, ValuesTakeTheirTextForm)
{
    struct Case {
        Variant value;
        QByteArray stored;
    };
    const Case cases[] = {
        {1, "1"},         {true, "True"},
        {false, "False"}, {QStringLiteral("a\r\nb"), "a  b"},
        {Variant(), ""},  {platform::Currency::fromDouble(2.5), "2.5"},
    };
    for (const Case& c : cases) {
        // The same key is written each time, so each value replaces the one before. CR and LF each
        // become a blank, which keeps "a\r\nb" on one line as "a  b".
        ini.WriteINI(file, "S", "K", c.value);
        EXPECT_TRUE(folder.read("Data/Corda.ini").contains("K=" + c.stored + "\r\n")) << c.stored.toStdString();
    }
}

TEST_F(IniTest, NullRemovesEmptyKeeps)
{
    ini.WriteINI(file, "S", "K", QStringLiteral("x"));
    // Null takes the key away, so reading falls back to the default; an empty string leaves the
    // key with nothing after it, and the default is not used.
    ini.WriteINI(file, "S", "K", Variant::null());
    EXPECT_EQ(ini.ReadINI(file, "S", "K", "dflt"), "dflt");
    ini.WriteINI(file, "S", "K", QString());
    EXPECT_EQ(ini.ReadINI(file, "S", "K", "dflt"), "");
}

TEST_F(IniTest, ReadsTrimmedAndCut)
{
    // Written as raw bytes to get blanks and a length past the limit: of the 300 characters 254
    // come back. The lower-case "s" and "k" below also show that names match in either case.
    folder.write("Data/Corda.ini", "[S]\r\nK=  abc  \r\nL=" + QByteArray(300, 'q') + "\r\n");
    EXPECT_EQ(ini.ReadINI(file, "s", "k", ""), "abc");
    EXPECT_EQ(ini.ReadINI(file, "S", "L", "").size(), 254);
    EXPECT_EQ(ini.ReadINI(folder.file("Data/none.ini"), "S", "K", "2"), "2");
}

TEST_F(IniTest, DeletingAMissingFileIsTraced)
{
    // The error is trapped inside DeleteINI and logged as number 53, so the test goes on.
    ini.DeleteINI(folder.file("Data/none.ini"));
    EXPECT_TRUE(folder.read("Data/Error.log").contains("\t53\t"));
    EXPECT_TRUE(folder.read("Data/Error.log").contains("clsINI.DeleteINI(sINIFilePath)"));
    ini.WriteINI(file, "S", "K", 1);
    ini.DeleteINI(file);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(IniTest, ARefusedWriteIsTracedAndReported)
{
    EXPECT_TRUE(ini.WriteINI(file, "S", "K", QStringLiteral("kept")));
    // Read-only for everyone, so that the next write is refused while reading still works.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(ini.WriteINI(file, "S", "K", QStringLiteral("lost")));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ini.ReadINI(file, "S", "K"), "kept");
    const QByteArray log = folder.read("Data/Error.log");
    EXPECT_TRUE(log.contains("\t70\t")) << log.toStdString();
    EXPECT_TRUE(log.contains("\tclsINI.WriteINI(sINIFilePath,sSection,sKey,sValue)\tPermission denied"))
        << log.toStdString();

    // In trace mode 0 the refusal reaches the caller as the runtime's error.
    ErrorHandler().setTraceMode(ReRaise);
    try {
        // Here the folder itself does not exist, so the number is PathNotFound and not the 70
        // logged for the read-only file.
        ini.WriteINI(folder.file("Gone/Corda.ini"), "S", "K", 1);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrNo::PathNotFound);
    }

    // An accessor with a trace mode of its own (the client's settings file) logs the refusal whatever the
    // program's mode, and passes nothing on.
    const qsizetype logged = folder.read("Data/Error.log").count("clsINI.WriteINI(");
    // The program's mode is still ReRaise at this point; the accessor's own LogOnly wins, and the
    // call returns false without throwing.
    EXPECT_FALSE(clsINI(LogOnly).WriteINI(folder.file("Gone/Client.inf"), "S", "K", 1));
    EXPECT_EQ(folder.read("Data/Error.log").count("clsINI.WriteINI("), logged + 1);
}
