/*
 * Throws errors inside trap and checks where the program-wide error handler sends them in each
 * trace mode: to the log, to a message box, on to the caller, or nowhere. The fixture points the
 * handler at a log in its own program folder and replaces clock and prompts, so that log lines and
 * box texts can be compared whole. Handler and log path are shared by the whole program, so they
 * are reset around each test. Two further tests cover a log that refuses lines and what outlives a
 * released handler.
 */
#include "common/clsError.h"
#include "common/Trap.h"

#include "platform/runtime/ProgramWide.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace common;
using platform::Error;

namespace {

class TraceTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::ScriptedPrompts prompts;
    // A day, month and hour of one digit show the zero padding in the log, and since day 7 and
    // month 3 differ, a swapped order would show too: "07 03 2026 09:04:05".
    testing_support::FakeClock clock{platform::Date::fromDate(2026, 3, 7, 9, 4, 5)};

    void SetUp() override
    {
        // A fresh handler starts in ReRaise, whatever mode an earlier test left; each test then
        // picks its own mode.
        ReleaseErrorHandler();
        ErrorHandler().setErrorPath(folder.file("Data/Error.log"));
    }
    void TearDown() override
    {
        ReleaseErrorHandler();
        // The path outlives the handler, so releasing the handler alone would leave later tests
        // with a path into this fixture's folder.
        setErrorLogPathValue(QString());
    }
    QByteArray log() const { return folder.read("Data/Error.log"); }

    // A procedure with a handler, as the system writes them: it returns what its result holds.
    int failingDelay()
    {
        // Set before trap runs and not touched by the throwing body, so a returned 7 means that
        // trap swallowed the error and came back normally. In ReRaise the return is not reached.
        int result = 7;
        trap(QStringLiteral("clsWinFunction.Delay(miliseconds)"),
             [&] { throw Error(11, QStringLiteral("Marlbeck"), QStringLiteral("Division by zero")); }, {1000});
        return result;
    }
};

} // namespace

TEST_F(TraceTest, ModeTwoAppendsOneLineAndShowsNothing)
{
    ErrorHandler().setTraceMode(LogOnly);
    EXPECT_EQ(failingDelay(), 7);
    // The fields are time, number, source, procedure and description, parted by tabs and ended by
    // CR LF.
    EXPECT_EQ(log(), "07 03 2026 09:04:05\t11\tMarlbeck\tclsWinFunction.Delay(miliseconds)\tDivision by zero\r\n");
    EXPECT_TRUE(prompts.shown().isEmpty());
    failingDelay();
    EXPECT_EQ(log().count("\r\n"), 2); // an existing log only grows
}

TEST_F(TraceTest, ModeOneLogsThenWarns)
{
    ErrorHandler().setTraceMode(LogAndShow);
    failingDelay();
    EXPECT_TRUE(log().contains("\t11\t"));
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(prompts.messages().size(), 1);
    const auto box = prompts.messages()[0];
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.style, platform::Msg::OKOnly | platform::Msg::Exclamation);
    // The whole prompt is compared, which also settles that nothing follows "Parameters : ",
    // although failingDelay hands 1000 to trap.
    EXPECT_EQ(box.prompt, "Error No : 11\r\nDivision by zero\r\n\r\nIn Function: clsWinFunction.Delay(miliseconds)\r\n"
                          "Parameters : ");
}

TEST_F(TraceTest, ModeZeroPassesTheErrorOnUnchanged)
{
    ErrorHandler().setTraceMode(ReRaise);
    try {
        failingDelay();
        // Reached only if trap swallowed the error.
        FAIL() << "the error did not reach the caller";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.source(), "Marlbeck");
        EXPECT_EQ(e.description(), "Division by zero");
    }
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(TraceTest, OtherModesDoNothing)
{
    // 5 is none of the three named modes: the error is dropped, with no line, no box and no
    // exception.
    ErrorHandler().setTraceMode(5);
    EXPECT_EQ(failingDelay(), 7);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_F(TraceTest, LineBreaksAreWrittenAsTheyAre)
{
    ErrorHandler().setTraceMode(LogOnly);
    trap(QStringLiteral("x.y"), [] { throw Error(5, QStringLiteral("s"), QStringLiteral("two\r\nlines")); });
    // One break inside the description and one ending the entry make 2, so a single error can take
    // up several lines of the log.
    EXPECT_EQ(log().count("\r\n"), 2);
}

// A log that cannot be written (no folder, a folder in its place, a full disk): the failing procedure still ends, and
// the operator is told once a run, with the error that was not recorded; no part of a line is left behind, and the
// log takes lines again once it can.
TEST_F(TraceTest, AnUnwritableLogIsToldOnceWithTheErrorItLostAndNeverLoops)
{
    // This local hides the fixture's log(), hence this->log() further down.
    const QString log = folder.file("Data/Error.log");
    QFile(log).open(QIODevice::WriteOnly); // an empty log
    struct Case {
        const char* what;
        qint32 mode;
        std::function<std::shared_ptr<void>()> fault; // lasts while the result lives
        int boxesPerError;                            // the error's own box in mode 1
    };
    // The full disk leaves room for 10 bytes, and the time stamp alone takes 19, so the line
    // cannot fit.
    const Case cases[] = {
        {"no folder", LogOnly,
         [&] {
             ErrorHandler().setErrorPath(folder.file("Missing/Error.log"));
             // A shared_ptr built from nullptr and a deleter still runs the deleter when its last
             // owner goes, which here puts the good path back.
             return std::shared_ptr<void>(nullptr, [&](void*) { ErrorHandler().setErrorPath(log); });
         },
         0},
        {"a folder in the log's place", LogAndShow,
         [&] {
             ErrorHandler().setErrorPath(folder.file("Data"));
             return std::shared_ptr<void>(nullptr, [&](void*) { ErrorHandler().setErrorPath(log); });
         },
         1},
        {"a full disk", LogOnly,
         [&] { return std::make_shared<testing_support::FileSizeLimit>(QFileInfo(log).size() + 10); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The notice comes once a run; without a new run the second and third case would find it
        // already given. Path and mode are set after this, for the new run.
        platform::ProgramWide::releaseAll(); // a run of its own
        ErrorHandler().setErrorPath(log);
        ErrorHandler().setTraceMode(c.mode);
        const QByteArray before = this->log();
        prompts.clear();
        {
            // The block ends the fault before the last failingDelay, which needs a writable log
            // again.
            const std::shared_ptr<void> fault = c.fault();
            EXPECT_EQ(failingDelay(), 7);
            EXPECT_EQ(failingDelay(), 7);
        }
        EXPECT_EQ(this->log(), before);
        const auto boxes = prompts.messages();
        // One notice for both failures, plus the error's own box for each: 1 + 2 * 0 = 1 in
        // LogOnly, 1 + 2 * 1 = 3 in LogAndShow.
        ASSERT_EQ(boxes.size(), 1 + 2 * c.boxesPerError);
        EXPECT_EQ(boxes.first().title, "Error Log");
        EXPECT_TRUE(boxes.first().prompt.contains("cannot be written, so this error was not recorded"));
        EXPECT_TRUE(boxes.first().prompt.contains("Error No : 11\r\nDivision by zero\r\nIn Function: "
                                                  "clsWinFunction.Delay(miliseconds)"));
        // The fault gone, the next error is recorded.
        failingDelay();
        EXPECT_EQ(this->log().count("\r\n"), before.count("\r\n") + 1);
    }
}

TEST_F(TraceTest, PathIsOneProgramWideValueAndModeResetsWithTheInstance)
{
    setErrorLogPathValue(QStringLiteral("/a/Error.log"));
    EXPECT_EQ(ErrorHandler().ErrorPath(), "/a/Error.log");
    // A second instance beside the program-wide one; the path it sets is still the one everybody
    // reads.
    clsError other;
    other.setErrorPath(QStringLiteral("/b/Error.log"));
    EXPECT_EQ(ErrorLogPathValue(), "/b/Error.log");
    ErrorHandler().setTraceMode(LogOnly);
    ReleaseErrorHandler();
    // The mode belongs to the instance, so LogOnly went with the released handler.
    EXPECT_EQ(ErrorHandler().TraceMode(), ReRaise);
}
