/*
 * Drives the report launcher, its previews and the options window with mouse events and direct
 * handler calls, then checks what an operator would notice: highlighted bands, sounds, traced
 * errors, prompts and files on disk. The tests stand on ReportFixture, which fills a fresh data
 * folder, sends errors to the log and supplies scripted prompts and a recording player. A prompt's
 * answer has to be queued before the call that raises it. A report control has no preview until
 * its report has run, so the tests run a band first and then work on the preview it made.
 */
#include "tests/server/admin/ReportFixture.h"

#include "controls/advCommandButton.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreview.h"
#include "platform/runtime/Prompts.h"
#include "server/admin/frmReport.h"
#include "server/admin/frmReportOptions.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace platform;
using namespace admin_tests;
using marlbeck::frmReport;
using marlbeck::frmReportOptions;
namespace forms = marlbeck::forms;

namespace {

class ReportLauncherTest : public ReportFixture {
protected:
    // Later checks on a reopened window depend on Fresh handing over one without the selection or
    // input left in the last.
    frmReport& open()
    {
        frmReport& w = forms::Fresh<frmReport>();
        w.Show();
        return w;
    }
    // The colour is read as a dynamic property; a misspelt name would give 0 and no error.
    static OleColor color(frmReport& w, int band) { return w.lblShowReport(band).property("BackColor").toUInt(); }
    // Returns the whole list of lit bands, so a comparison with {4} also proves that the band lit
    // before has gone dark.
    static QList<int> highlighted(frmReport& w)
    {
        QList<int> out;
        for (int i = 0; i < 5; ++i)
            if (color(w, i) == frmReport::SelectedColor)
                out << i;
        return out;
    }
    // A double-click as the operator makes it: the first press and release are a click.
    static void doubleClick(QWidget* where)
    {
        QTest::mouseClick(where, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseDClick(where, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    }
};

} // namespace

TEST_F(ReportLauncherTest, ADoubleClickOnABandRunsItsReportInAPreview)
{
    frmReport& w = open();
    // Band 2 is lit first so that the double-click on band 4 has a highlight to move.
    QTest::mouseClick(&w.lblShowReport(2), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(highlighted(w), QList<int>{2});
    // Drops the sounds made so far; the list checked below then belongs to the double-click alone.
    player.clear();
    doubleClick(&w.lblLarge(4));
    EXPECT_EQ(highlighted(w), QList<int>{4});
    // "SubMenu" comes from the click half, which selects the band, and "Tabbing" from the
    // double-click handler, which makes that sound by itself when called directly.
    EXPECT_EQ(sounds(), (QStringList{"SubMenu", "Tabbing"}));
    ReportPreview* preview = w.rptYearly->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Yearly Report");
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/report-launcher.png"));
    EXPECT_TRUE(preview->grab().save(testing_support::screenshotFolder() + "/report-preview-yearly.png"));
    EXPECT_EQ(w.rptToday->preview(), nullptr);
    EXPECT_TRUE(errorLines().isEmpty()) << qPrintable(errorLines().join('\n'));

    // A click on the description text selects its band as the band itself does.
    QTest::mouseClick(&w.lblSmall(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(highlighted(w), QList<int>{1});

    // Reopening the menu's window shows no band highlighted.
    frmReport& again = open();
    EXPECT_TRUE(highlighted(again).isEmpty());
    // The report names are fixed and lie in the data folder; the tests that delete or overwrite a
    // definition depend on these exact paths.
    EXPECT_EQ(again.rptToday->ReportFileName(), data.dataPath() + "Today Report.rpt");
    EXPECT_EQ(again.rptYearly->ReportFileName(), data.dataPath() + "Yearly Report.rpt");
}

TEST_F(ReportLauncherTest, WithoutReportFilesEachDoubleClickOnlyTracesItsFailure)
{
    // The definitions go before the window is opened, so the check after open() shows that loading
    // the launcher without them raises no prompt.
    for (const char* f : {"Today", "Daily", "Weekly", "Monthly", "Yearly"})
        QFile::remove(data.dataPath() + f + " Report.rpt");
    frmReport& w = open();
    EXPECT_TRUE(prompts.shown().isEmpty());
    for (int band = 0; band < 5; ++band) {
        player.clear();
        // Calling the handler skips the selecting click, which is why "Tabbing" stands alone here.
        w.lblShowReport_DblClick(qint16(band));
        EXPECT_EQ(sounds(), QStringList{"Tabbing"});
    }
    const QStringList lines = errorLines();
    // The log grows through the loop, one line for each band, so index 4 is the failure of band 4.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[4].contains("\t53\t")) << qPrintable(lines[4]);
    // Fields are parted by tabs and the fourth is the procedure text. value(3) yields an empty
    // string on a shorter line, so the check fails without reading out of range.
    EXPECT_EQ(lines[4].split('\t').value(3), "frmReport.lblShowReport_DblClick(Index)");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(w.rptToday->preview(), nullptr);
}

TEST_F(ReportLauncherTest, AMalformedDefinitionIsTracedAndTheOtherBandsKeepWorking)
{
    QFile f(data.dataPath() + "Daily Report.rpt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Daily, please\n");
    // Closing flushes the buffered text; without it the report could find the truncated file still
    // empty.
    f.close();
    frmReport& w = open();
    w.lblShowReport_DblClick(1);
    ASSERT_EQ(errorLines().size(), 1);
    EXPECT_TRUE(errorLines()[0].contains(QString("\t%1\t").arg(ReportFailed)));
    EXPECT_TRUE(errorLines()[0].contains("Daily Report.rpt is not a report definition"));
    // The same window is used after the failure, to show that one bad definition leaves the next
    // band able to run.
    w.lblShowReport_DblClick(0);
    ASSERT_NE(w.rptToday->preview(), nullptr);
    // The name comes from the SETTING Info row written by the fixture, so finding it shows that
    // the report read the database.
    EXPECT_TRUE(w.rptToday->preview()->txtReport->toPlainText().contains("Harbour Lane Cafe"));
    EXPECT_TRUE(w.rptToday->preview()->grab().save(testing_support::screenshotFolder() + "/report-preview-today.png"));
}

TEST_F(ReportLauncherTest, ThePreviewPrintsAndSavesThroughThePrompts)
{
    frmReport& w = open();
    w.lblShowReport_DblClick(0);
    ReportPreview* preview = w.rptToday->preview();
    ASSERT_NE(preview, nullptr);

    const QString pdf = data.dataPath() + "saved.pdf";
    prompts.answerFile(pdf);
    preview->cmdSavePdf_Click();
    QFile saved(pdf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, which tells a real document from an empty or
    // partial file.
    EXPECT_TRUE(saved.read(5) == "%PDF-");

    // Print to a file in place of paper; a cancelled dialog prints nothing.
    const QString printed = data.dataPath() + "printed.pdf";
    PrintChoice choice;
    choice.outputFile = printed;
    prompts.answerPrint(choice);
    preview->cmdPrint_Click();
    EXPECT_TRUE(QFileInfo(printed).size() > 0);
    // An empty optional stands for a cancelled dialog, both here and for the file chooser below.
    prompts.answerPrint(std::nullopt);
    preview->cmdPrint_Click();
    prompts.answerFile(std::nullopt);
    preview->cmdSavePdf_Click();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A name typed without an extension is saved with the chooser's suffix ".pdf"; a name with its own extension keeps it.
TEST_F(ReportLauncherTest, SaveAsPdfGivesANameWithoutAnExtensionThePdfSuffix)
{
    frmReport& w = open();
    w.lblShowReport_DblClick(0);
    ReportPreview* preview = w.rptToday->preview();
    ASSERT_NE(preview, nullptr);
    // "today" has no extension and gains ".pdf", while "today.v2" counts as having one and is left
    // alone.
    for (const auto& [typed, saved] : {std::pair{"today", "today.pdf"}, std::pair{"today.v2", "today.v2"}}) {
        prompts.answerFile(data.dataPath() + typed);
        preview->cmdSavePdf_Click();
        QFile file(data.dataPath() + saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved;
        EXPECT_TRUE(file.read(5) == "%PDF-") << saved;
    }
    EXPECT_FALSE(QFileInfo::exists(data.dataPath() + "today"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The bare name again, where the file of the name saved stands: replaced only once the operator says Yes.
    {
        // Four known bytes replace the PDF saved above, so an untouched file can be told from a
        // rewritten one. The inner block closes the file before the next save.
        QFile kept(data.dataPath() + "today.pdf");
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write("kept");
    }
    // Five bytes cover the PDF mark and the whole of "kept"; a file that cannot be opened gives an
    // empty array, which matches neither expected value.
    const auto stored = [&] {
        QFile file(data.dataPath() + "today.pdf");
        return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
    };
    // No has to come before Yes, because Yes overwrites the "kept" bytes that the No round checks.
    for (const auto& [answer, expected] :
         {std::pair{Msg::No, QByteArray("kept")}, std::pair{Msg::Yes, QByteArray("%PDF-")}}) {
        prompts.answerFile(data.dataPath() + "today");
        prompts.answerMsgBox(answer);
        preview->cmdSavePdf_Click();
        EXPECT_EQ(stored(), expected);
    }
    // Two messages for two rounds: one question per save, and nothing from the earlier saves to
    // free names.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().front().prompt,
              QStringLiteral("today.pdf already exists.\nDo you want to replace it?"));
}

// Save as PDF shows its wait from its start: the progress bar with its Cancel is on the screen under the hourglass
// before the first page is drawn, and a Cancel stops the save and leaves no file.
TEST_F(ReportLauncherTest, SaveAsPdfShowsItsWaitFromItsStartAndCanBeCancelled)
{
    // Adds 600 sales one second apart, from 08:00:01 to 08:10:00 on the fixture's today, to make
    // the Today report long.
    data.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
              "INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], [Selling Price], Unit, "
              "[Date]) SELECT 'X1', 'Tea', 1000, 2500, 1, strftime('%Y-%m-%d %H:%M:%S', '2026-01-02 08:00:00', "
              "'+' || i || ' seconds') FROM n");
    frmReport& w = open();
    w.lblShowReport_DblClick(0);
    ReportPreview* preview = w.rptToday->preview();
    ASSERT_NE(preview, nullptr);
    // Guards the premise: with a short report the save could be over before the Cancel had
    // anything to stop.
    ASSERT_GE(preview->pages().pageCount(), 10);

    // What the operator sees when the progress bar comes up; then a click on its Cancel.
    struct Watch : QObject {
        // Stays empty if no progress bar appears, so the comparison with 0 fails for a missing bar
        // as well as a late one.
        std::optional<int> shownAt;
        std::optional<Qt::CursorShape> pointer;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* progress = qobject_cast<QProgressDialog*>(watched);
            // The first showing alone is recorded; a later one can neither overwrite the value nor
            // click again.
            if (progress && event->type() == QEvent::Show && !shownAt) {
                shownAt = progress->value();
                if (const QCursor* busy = QGuiApplication::overrideCursor())
                    pointer = busy->shape();
                // The click waits for the event loop, since the dialog is still being shown while
                // this filter runs. Passing the dialog as context drops the click if the dialog is
                // destroyed first.
                QTimer::singleShot(0, progress, [progress] {
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                });
            }
            return false;
        }
    } watch;
    // The dialog is made inside the save, where the test holds no pointer to it, so the filter
    // sits on the application and sees the events of its objects.
    qApp->installEventFilter(&watch);
    const QString pdf = data.dataPath() + "cancelled.pdf";
    prompts.answerFile(pdf);
    preview->cmdSavePdf_Click();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shownAt, 0) << "the progress bar came up after pages were drawn, or never";
    EXPECT_EQ(watch.pointer, Qt::WaitCursor);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + ".part"));
    // The hourglass must be taken off on the cancelled path too, or the whole application would
    // keep it.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ReportLauncherTest, TheOptionsWindowKeepsNothing)
{
    frmReportOptions& w = forms::Fresh<frmReportOptions>();
    w.Show();
    // One control of each kind is changed, so that anything stored by OK or by closing would show
    // up in the second window.
    w.chkBackground->setChecked(true);
    QTest::keyClicks(&w.txtStart(0), "9");
    QTest::keyClicks(&w.txtEnd(2), "PM");
    // OK leaves the window loaded; it is the exit handler that unloads it.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton, Qt::NoModifier, w.cmdOK->rect().center());
    EXPECT_TRUE(w.isLoaded());
    w.cmdExit_Click();
    EXPECT_FALSE(w.isLoaded());
    frmReportOptions& again = forms::Fresh<frmReportOptions>();
    again.Show();
    EXPECT_TRUE(again.grab().save(testing_support::screenshotFolder() + "/report-options.png"));
    EXPECT_FALSE(again.chkBackground->isChecked());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(again.txtStart(i).text().isEmpty());
        EXPECT_TRUE(again.txtEnd(i).text().isEmpty());
    }
    EXPECT_TRUE(player.requests().isEmpty());
}
