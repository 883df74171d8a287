// The operator's road to a report: the real Marlbeck on a seeded ledger, on a virtual display bare and under
// openbox, worked through X events. The report launcher opens from the main tool bar, a double-click on Today's band
// brings the preview. Pictures of the launcher and the preview go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "tests/support/Screenshots.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

using e2e::Wait;
using platform::Currency;
using platform::Date;

// The Report button of the main tool bar, in the main window; the preview's Close button, at its top right, and its
// "Save as PDF..." button, at its top left.
constexpr QPoint ReportButton{520, 15}, PreviewClose = e2e::report::PreviewClose, SaveAsPdfButton{140, 24};
// The most a window manager's title bar adds above a window, in pixels.
constexpr int TitleBar = 24;

class ReportRoad : public e2e::ServerTestOnDisplays {
protected:
    void seedLedger()
    {
        auto cn = std::make_shared<platform::Connection>();
        cn->Open(server.databaseConnection());
        cn->Execute("UPDATE [SETTING Info] SET Company1 = 'Harbour Lane Cafe', Address = '12 Quay Street'");
        const Date now = Date::fromDateTime(QDateTime::currentDateTime());
        cn->Execute("INSERT INTO [Profit Services] ([PC ID], Policy, Member, [Start At], [End At], Service, Purchase, "
                    "[Paid At]) VALUES (1, 'Default', 'M001', ?, ?, ?, ?, ?)",
                    {now.addMinutes(-1), now.addMinutes(-1), Currency::fromRaw(25000), Currency::fromRaw(30000),
                     now.addMinutes(-1)});
        cn->Execute("INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], "
                    "[Selling Price], Unit, [Date]) VALUES ('C1', 'Cola', ?, ?, 2, ?)",
                    {Currency::fromRaw(8000), Currency::fromRaw(15000), now.addMinutes(-1)});
    }
    // The server started, the operator logged in and the report launcher opened from the main tool bar.
    void openLauncher()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        const auto main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main);
        ASSERT_TRUE(x.clickUntil(main->id, ReportButton, [&] {
            return x.findWindow(QStringLiteral("Report")).has_value();
        })) << "no report launcher";
        ASSERT_TRUE((launcher = opened(QStringLiteral("Report"))));
    }

    // Settlements with amounts of millions, and goods lines, paid today.
    void addBusyDay(int settlements, int goods)
    {
        auto cn = std::make_shared<platform::Connection>();
        cn->Open(server.databaseConnection());
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                   "INSERT INTO [Profit Services] ([PC ID], Policy, Member, [Start At], [End At], "
                                   "Service, Purchase, [Paid At]) SELECT 1 + i % 60, 'Default', 'M' || (i % 900), "
                                   "'%1 00:00:00', '%1 00:00:00', 12345678900 + i, 0, '%1 00:00:00' FROM n")
                        .arg(today)
                        .arg(settlements));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                   "INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], "
                                   "[Selling Price], Unit, [Date]) SELECT 'P' || (i % 500), 'Snack ' || (i % 500), "
                                   "4567, 12500, 1 + i % 3, '%1 00:00:00' FROM n")
                        .arg(today)
                        .arg(goods));
    }
    // The program's own window of a shown window of that title, for a click at a place inside it: a window manager
    // puts a title bar of its own above it.
    unsigned long inside(const Window& w, const QString& title) { return x.clientOf(w.id, title); }

    // Today's preview opened from the launcher and drawn, and the pointer over it as it is at rest.
    void openToday()
    {
        x.doubleClick(launcher->id, e2e::report::TodaysBand);
        ASSERT_TRUE(x.waitForWindow(QStringLiteral("Today's Report"), 60000)) << "no preview";
        todays = opened(QStringLiteral("Today's Report"));
        ASSERT_TRUE(todays) << "no preview";
        QImage shown;
        ASSERT_TRUE(x.captureSettled(shown, todays->geometry));
        x.movePointer(todays->id, QPoint(400, 300));
        arrow = x.pointer();
        ASSERT_FALSE(arrow.isNull());
    }
    // Save as PDF to that file, and what shows until the progress bar is drawn: the hourglass, the bar.
    void saveAsPdf(const QString& pdf)
    {
        std::optional<Window> dialog;
        ASSERT_TRUE(x.clickUntil(inside(*todays, QStringLiteral("Today's Report")), SaveAsPdfButton, [&] {
            return x.findWindow(QStringLiteral("Save as PDF")).has_value();
        })) << "Save as PDF... opened no file dialog";
        ASSERT_TRUE((dialog = opened(QStringLiteral("Save as PDF"))));
        if (!x.enterFileName(dialog->id, pdf, [&] { return !x.findWindow(QStringLiteral("Save as PDF")); })) {
            saveScreenshot(x.capture(), QStringLiteral("e2e-failed-report-save-dialog.png"));
            FAIL() << "the file dialog took no Enter; " << x.describe().toStdString();
        }
        busy = false;
        progress.reset();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                busy = busy || x.pointer() != arrow;
                for (const Window& w : x.windowsTitled(QStringLiteral("Today's Report")))
                    if (w.id != todays->id)
                        progress = w;
                if (!progress || !x.showsText(progress->geometry))
                    return false;
                // The save may have started between the look at the pointer and the look for its bar: look again.
                busy = busy || x.pointer() != arrow;
                return true;
            },
            Wait))
            << "no progress bar drawn while saving";
    }
    // Whether a save is running: its progress bar stands beside the preview.
    bool saving() { return x.windowsTitled(QStringLiteral("Today's Report")).size() > 1; }

    std::optional<Window> launcher;
    std::optional<Window> todays;   // Today's preview
    QImage arrow;                   // the pointer over it, at rest
    std::optional<Window> progress; // the progress bar of a save
    bool busy = false;              // whether the hourglass showed by the time the bar was drawn
};

} // namespace

TEST_P(ReportRoad, TodaysBandOpensThePreviewWithTheCompanyName)
{
    seedLedger();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const auto main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    // The main window drawn, its menu head in the monitor's colour.
    QImage whole;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            whole = x.captureArea(main->geometry);
            return whole.pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91);
        },
        Wait));
    ASSERT_TRUE(x.clickUntil(main->id, ReportButton, [&] {
        return x.findWindow(QStringLiteral("Report")).has_value();
    })) << "no report launcher";
    ASSERT_TRUE((launcher = opened(QStringLiteral("Report"))));
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown, launcher->geometry));
    saveScreenshot(shown, QStringLiteral("e2e-report-launcher.png"));

    // A double-click on Today's band, left of its title text.
    x.doubleClick(launcher->id, e2e::report::TodaysBand);
    const auto preview = opened(QStringLiteral("Today's Report"));
    ASSERT_TRUE(preview) << "no preview";
    ASSERT_TRUE(x.captureSettled(shown, preview->geometry));
    saveScreenshot(shown, QStringLiteral("e2e-report-preview.png"));
    QImage wholeScreen;
    EXPECT_TRUE(x.captureSettled(wholeScreen));
    saveScreenshot(wholeScreen, QStringLiteral("e2e-report-preview-screen.png"));
    const QImage first = shown;

    // Centred over the launcher and wholly on the screen; Escape closes it, and so does its Close button. Under the
    // window manager its frame is what shows: the window is centred, the title bar the manager adds above it is not.
    const QRect screen(0, 0, 1280, 800);
    EXPECT_TRUE(screen.contains(preview->geometry)) << preview->geometry.x() << "," << preview->geometry.y();
    EXPECT_LE((preview->geometry.center() - launcher->geometry.center()).manhattanLength(),
              underWindowManager() ? 2 + TitleBar : 2);
    EXPECT_TRUE(x.press(preview->id, QStringLiteral("Escape"), [&] {
        return !x.findWindow(QStringLiteral("Today's Report")).has_value();
    })) << "Escape left the preview open";
    // The company's name in its details grows longer: the preview opened again draws it, in the one line of text
    // that grows by what the name gained (the time printed changes too, by a digit or two at most).
    {
        platform::Connection cn;
        cn.Open(server.databaseConnection());
        cn.Execute("UPDATE [SETTING Info] SET Company1 = 'Harbour Lane Cafe and Bakery'");
    }
    x.doubleClick(launcher->id, e2e::report::TodaysBand);
    const auto again = opened(QStringLiteral("Today's Report"));
    ASSERT_TRUE(again) << "no preview the second time";
    QImage renamed;
    ASSERT_TRUE(x.captureSettled(renamed, again->geometry));
    saveScreenshot(renamed, QStringLiteral("e2e-report-preview-renamed.png"));
    ASSERT_EQ(renamed.size(), first.size());
    const auto rightmostText = [](const QImage& page, int y) {
        for (int xx = page.width() - 40; xx >= 0; --xx) // left of the scroll bar
            if (qGray(page.pixel(xx, y)) < 100)
                return xx;
        return -1;
    };
    QList<int> grown;
    for (int y = 0; y < first.height(); ++y)
        if (const int before = rightmostText(first, y); before >= 0 && rightmostText(renamed, y) > before + 40)
            grown << y;
    ASSERT_FALSE(grown.isEmpty()) << "no line of the preview holds the company's name";
    EXPECT_GE(grown.size(), 8) << "the name's line is " << grown.size() << " pixels high";
    EXPECT_LE(grown.last() - grown.first(), 30)
        << "more than the name's line grew: rows " << grown.first() << " to " << grown.last();
    EXPECT_TRUE(x.clickUntil(inside(*again, QStringLiteral("Today's Report")), PreviewClose, [&] {
        return !x.findWindow(QStringLiteral("Today's Report")).has_value();
    })) << "its Close button left the preview open";
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

namespace {

// The Setting button of the main tool bar, and the company details' sub-menu button (the fourth), in the main
// window; the Phone No (2) box and Apply in the company details.
constexpr QPoint SettingButton{600, 15}, CompanyMenu{70, 196}, PhoneBox2 = e2e::company::PhoneBox2,
                                                               ApplyButton = e2e::company::ApplyButton;

} // namespace

TEST_P(ReportRoad, TheCompanyDetailsStoreATypedNumberAndCopyTheLogoForTheReports)
{
    QDir().mkpath(server.filePath("My.Pictures"));
    const QString logo = server.filePath("My.Pictures/shop.bmp");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    ASSERT_TRUE(picture.save(logo, "BMP"));
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(server.databaseConnection());
    cn->Execute("UPDATE [SETTING Info] SET Company1 = 'Harbour Lane Cafe', Address = '12 Quay Street', Logo = ?",
                {logo});

    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const auto main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    ASSERT_TRUE(x.clickUntil(main->id, SettingButton, [&] {
        return x.findWindow(QStringLiteral("Policy")).has_value();
    })) << "no Setting menu";
    ASSERT_TRUE(x.clickUntil(main->id, CompanyMenu, [&] {
        return x.findWindow(QStringLiteral("Company Info")).has_value();
    })) << "no company details";
    const std::optional<Window> details = opened(QStringLiteral("Company Info"));
    ASSERT_TRUE(details);
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown, details->geometry));
    saveScreenshot(shown, QStringLiteral("e2e-company-details.png"));

    // A number typed into the second phone box, Enter to move on, then Apply.
    x.click(details->id, PhoneBox2);
    x.type(details->id, QStringLiteral("555-0199"));
    x.key(details->id, QStringLiteral("Return"));
    x.click(details->id, ApplyButton);
    const auto stored = [&] {
        auto rs = std::make_shared<platform::Recordset>();
        rs->Open(QStringLiteral("SELECT Phone2 FROM [SETTING Info]"), cn);
        return rs->isEOF() ? QString() : rs->Fields(qint16(0)).Value().toString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == QStringLiteral("555-0199"); }, Wait))
        << stored().toStdString();
    const QString copy = server.dataPath() + "/Company.bmp";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QImage(copy).pixelColor(0, 0) == QColor(200, 40, 40); }, Wait));
    ASSERT_TRUE(x.captureSettled(shown, details->geometry));
    saveScreenshot(shown, QStringLiteral("e2e-company-details-applied.png"));
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

// A busy café's day, some eighty pages, saved as PDF under a name typed without its extension: the progress bar comes
// up under the hourglass as the save starts and is drawn while the pages are, and the file is written whole, named
// with ".pdf". A day four times as long is saved too, and its Cancel stops the save and leaves no file.
TEST_P(ReportRoad, SavingABigDayAsPdfShowsItsWaitAtOnceAndCanBeCancelled)
{
    addBusyDay(700, 2780);
    ASSERT_NO_FATAL_FAILURE(openLauncher());

    ASSERT_NO_FATAL_FAILURE(openToday());
    const QString pdf = server.filePath(QStringLiteral("big day.pdf"));
    ASSERT_NO_FATAL_FAILURE(saveAsPdf(pdf.chopped(4)));
    EXPECT_TRUE(busy) << "the hourglass never reached the screen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !saving(); }, 60000)) << "the save never ended";
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.pointer() == arrow; }, Wait)) << "the hourglass stayed";
    QFile saved(pdf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.read(5) == "%PDF-");
    EXPECT_FALSE(QFile::exists(pdf + ".part"));
    EXPECT_FALSE(QFile::exists(pdf.chopped(4))) << "saved under the name without its extension";
    // Kept for a person to look at.
    const QString kept = testing_support::screenshotFolder() +
                         (underWindowManager() ? "/e2e-report-big-day-openbox.pdf" : "/e2e-report-big-day.pdf");
    QFile::remove(kept);
    EXPECT_TRUE(QFile::copy(pdf, kept));

    // Four times the day: the Cancel at the bar's bottom right, clicked once the bar is drawn.
    addBusyDay(2100, 8340);
    ASSERT_TRUE(x.press(todays->id, QStringLiteral("Escape"),
                        [&] { return !x.findWindow(QStringLiteral("Today's Report")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(openToday());
    const QString cancelled = server.filePath(QStringLiteral("cancelled.pdf"));
    ASSERT_NO_FATAL_FAILURE(saveAsPdf(cancelled));
    const QImage bar = x.captureArea(progress->geometry);
    ASSERT_TRUE(saving()) << "the save ended before its Cancel";
    x.click(progress->id, QPoint(progress->geometry.width() - 50, progress->geometry.height() - 24));
    saveScreenshot(bar, QStringLiteral("e2e-report-saving-pdf.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !saving(); }, Wait)) << "the progress bar stayed";
    // The save ends with the page it was drawing: the hourglass goes, and the part written with it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.pointer() == arrow; }, Wait)) << "the hourglass stayed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(cancelled + ".part"); }, Wait));
    EXPECT_FALSE(QFile::exists(cancelled)) << "a cancelled save left its file";
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

namespace {

// The memory a process holds (its resident set), in kB.
long residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace

// A preview closed gives back what it took: nine Weekly previews opened and closed, by Escape and by Close, leave
// the program holding less than a quarter of what one open preview takes, each.
TEST_P(ReportRoad, APreviewClosedGivesBackWhatItTook)
{
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer holds what is freed in its quarantine, so the resident size grows with every preview
    // whatever is given back; its leak check at the server's exit is this run's measure.
    GTEST_SKIP() << "the resident size tells nothing under the address sanitizer";
#endif
    seedLedger();
    ASSERT_NO_FATAL_FAILURE(openLauncher());
    const qint64 pid = server.process().processId();
    // The Weekly band's preview opened and drawn, then closed.
    const auto open = [&] {
        x.doubleClick(launcher->id, e2e::report::WeeklyBand);
        const auto preview = opened(QStringLiteral("Weekly Report"));
        QImage shown;
        EXPECT_TRUE(preview && x.captureSettled(shown, preview->geometry)) << "no Weekly preview";
        return preview;
    };
    const auto close = [&](const Window& preview, bool escape) {
        const auto gone = [&] { return !x.findWindow(QStringLiteral("Weekly Report")).has_value(); };
        EXPECT_TRUE(escape ? x.press(preview.id, QStringLiteral("Escape"), gone)
                           : x.clickUntil(inside(preview, QStringLiteral("Weekly Report")), PreviewClose, gone));
    };
    const long before = residentKb(pid);
    auto preview = open();
    ASSERT_TRUE(preview);
    const long onePreview = residentKb(pid) - before;
    close(*preview, true);
    const long afterOne = residentKb(pid);
    const int more = 8;
    for (int i = 0; i < more; ++i) {
        preview = open();
        ASSERT_TRUE(preview);
        close(*preview, i % 2 == 0);
    }
    const long kept = residentKb(pid) - afterOne;
    ASSERT_GT(onePreview, 0);
    EXPECT_LT(double(kept) / more / double(onePreview), 0.25)
        << "each closed preview keeps " << kept / more << " kB of the " << onePreview << " kB an open one takes";
}

INSTANTIATE_TEST_SUITE_P(Display, ReportRoad, ::testing::Values(false, true), ReportRoad::displayName);
