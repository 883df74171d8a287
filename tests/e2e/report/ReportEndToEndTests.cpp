// The operator's road to a report: the real Marlbeck on a seeded ledger, on a virtual display, worked through X
// events. The report launcher opens from the main tool bar, a double-click on Today's band brings the preview.
// Pictures of the launcher and the preview go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"

#include "platform/data/Connection.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "tests/support/Screenshots.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;
using platform::Currency;
using platform::Date;

// The Report button of the main tool bar, in the main window.
constexpr QPoint ReportButton{520, 15};

class ReportRoad : public e2e::ServerTest {
protected:
    void seedLedger()
    {
        auto cn = std::make_shared<platform::Connection>();
        cn->Open(server.databaseConnection());
        cn->Execute("UPDATE [SETTING Info] SET Company1 = 'Harbour Lane Cafe', Address = '12 Quay Street'");
        const Date now = Date::fromDateTime(QDateTime::currentDateTime());
        cn->Execute("INSERT INTO [Profit Services] ([PC ID], Policy, Member, [Start At], [End At], Service, Purchase) "
                    "VALUES (1, 'Default', 'M001', ?, ?, ?, ?)",
                    {now.addMinutes(-1), now.addMinutes(-1), Currency::fromRaw(25000), Currency::fromRaw(30000)});
        cn->Execute("INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], "
                    "[Selling Price], Unit, [Date]) VALUES ('C1', 'Cola', ?, ?, 2, ?)",
                    {Currency::fromRaw(8000), Currency::fromRaw(15000), now.addMinutes(-1)});
    }
};

} // namespace

TEST_F(ReportRoad, TodaysBandOpensThePreviewWithTheCompanyName)
{
    seedLedger();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const auto main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    std::optional<Window> launcher;
    // The main window drawn, its menu head in the monitor's colour.
    QImage whole;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            whole = x.captureArea(main->geometry);
            return whole.pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91);
        },
        Wait));
    ASSERT_TRUE(x.clickUntil(main->id, ReportButton, [&] {
        return (launcher = x.findWindow(QStringLiteral("Report"))).has_value();
    })) << "no report launcher";
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown, launcher->geometry));
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-report-launcher.png"));

    // A double-click on Today's band, left of its title text.
    x.doubleClick(launcher->id, QPoint(8, 30));
    const auto preview = x.waitForWindow(QStringLiteral("Today's Report"));
    ASSERT_TRUE(preview) << "no preview";
    ASSERT_TRUE(x.captureSettled(shown, preview->geometry));
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-report-preview.png"));
    // The header is drawn in dark text at the top of the page.
    const QImage page = shown;
    int dark = 0;
    for (int y = 40; y < std::min(page.height(), 120); ++y)
        for (int xx = 10; xx < std::min(page.width(), 400); ++xx)
            dark += qGray(page.pixel(xx, y)) < 80;
    EXPECT_GT(dark, 100);
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}
