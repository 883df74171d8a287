// Keys typed ahead at the reports: the Marlbeck executable on a virtual display of its own, bare and under openbox,
// worked as a fast operator works it. Each row is the double click on a report's band that opens its preview and the
// keys for the preview and the window it opens, sent at once from outside with no wait and no key pressed twice:
// Save as PDF writes the file whose path was typed.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"
#include "tests/support/e2e/ServerWindows.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;

class ReportTypeAhead : public e2e::RoadsOnDisplays<ReportTypeAhead> {
public:
    // The report launcher from the main tool bar.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((launcher = e2e::openFromTheMainWindow(x, 6, QStringLiteral("Report")))) << "no report launcher";
    }
    std::optional<Window> launcher;
};

const e2e::Road<ReportTypeAhead> ReportRoads[] = {
    // Today's report, Alt+D, a path and Enter: the file of that path, written.
    {"SaveAsPdfTakesThePathTyped",
     [](ReportTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         const QString pdf = t.server.filePath(QStringLiteral("typed-ahead.pdf"));
         ASSERT_FALSE(pdf.contains(' '));
         t.x.doubleClick(t.launcher->id, e2e::report::TodaysBand);
         t.typeAhead(QStringLiteral("{alt+d}") + pdf + QStringLiteral("{Return}"));
         t.expectThat([&] { return QFile(pdf).size() > 0 && !QFile::exists(pdf + ".part"); },
                      "no PDF written where the path typed says");
         EXPECT_FALSE(QFile::exists(t.server.filePath(QStringLiteral("Data/Today's Report.pdf"))));
     }},
    // The file chooser's completions of a path shown and closed while keys typed ahead still waited, then, after the
    // pause in which the toolkit settles which window has the keyboard, the whole path and Enter: the file of that
    // path, written. The chooser kept the keyboard throughout, so the folder a path passes through stays no choice
    // of its own, which Enter would have opened.
    {"SaveAsPdfTakesThePathTypedAfterItsCompletionsClosed",
     [](ReportTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         const QString pdf = t.server.filePath(QStringLiteral("typed-ahead.pdf"));
         t.x.doubleClick(t.launcher->id, e2e::report::TodaysBand);
         t.typeAhead(QStringLiteral("{alt+d}/tmp/zz"));
         ASSERT_TRUE(t.x.waitForWindow(QStringLiteral("Save as PDF"))) << "no file chooser";
         QTest::qWait(1500);
         t.typeAhead(QStringLiteral("{ctrl+a}") + pdf + QStringLiteral("{Return}"));
         t.expectThat([&] { return QFile(pdf).size() > 0 && !QFile::exists(pdf + ".part"); },
                      "no PDF written where the path typed says");
     }},
};

TEST_P(ReportTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(ReportTypeAhead, ReportRoads);

} // namespace
