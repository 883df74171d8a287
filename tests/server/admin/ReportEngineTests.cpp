#include "tests/server/admin/ReportFixture.h"

#include "platform/report/ReportPages.h"
#include "platform/report/ReportEngine.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"
#include "platform/runtime/StopPoint.h"
#include "tests/support/Screenshots.h"
#include "tests/support/server/CashierChild.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <map>

using namespace platform;
using namespace admin_tests;

namespace {

// One goods line of a settlement: code, cost price and selling price of its one unit.
struct Sold {
    const char* code;
    qint64 cost;
    qint64 price;
};

// A page as it is drawn: every text the painter draws, as it draws it, and where, on an A4 page of points.
class DrawnTexts : public QPaintDevice {
public:
    QStringList texts;
    QList<QRectF> places;  // each text's box on the page
    QList<QLineF> borders; // the upright lines drawn: the cells' sides

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return int(ReportPages::PageWidth);
        case PdmHeight:
            return int(ReportPages::PageHeight);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine(QStringList& texts, QList<QRectF>& places, QList<QLineF>& borders)
            : QPaintEngine(AllFeatures), m_texts(texts), m_places(places), m_borders(borders)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF* lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                upright(lines[i]);
        }
        void drawRects(const QRectF* rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                upright(QLineF(rects[i].topLeft(), rects[i].bottomLeft()));
                upright(QLineF(rects[i].topRight(), rects[i].bottomRight()));
            }
        }
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            m_texts << item.text();
            m_places << painter()->transform().mapRect(
                QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        }
        Type type() const override { return User; }

    private:
        void upright(const QLineF& line)
        {
            const QLineF onPage = painter()->transform().map(line);
            if (onPage.dx() == 0)
                m_borders << onPage;
        }
        QStringList& m_texts;
        QList<QRectF>& m_places;
        QList<QLineF>& m_borders;
    };
    mutable Engine m_engine{texts, places, borders};
};

// Every text drawn on the pages of a report. Texts on one page never overlap, no cell's side crosses one, and each
// stays within the margins.
QStringList drawnTexts(const ReportPages& pages)
{
    QStringList texts;
    for (int p = 0; p < pages.pageCount(); ++p) {
        DrawnTexts device;
        {
            QPainter painter(&device);
            pages.paintPage(painter, p);
        }
        const QRectF within(ReportPages::Margin - 0.5, 0, ReportPages::PageWidth - 2 * ReportPages::Margin + 1,
                            ReportPages::PageHeight);
        for (qsizetype i = 0; i < device.places.size(); ++i) {
            EXPECT_TRUE(within.contains(device.places[i])) << "page " << p + 1 << ": " << qPrintable(device.texts[i]);
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(device.places[i].intersects(device.places[j]))
                    << "page " << p + 1 << ": " << qPrintable(device.texts[i]) << " over "
                    << qPrintable(device.texts[j]);
            const QRectF& box = device.places[i];
            for (const QLineF& side : device.borders)
                EXPECT_FALSE(box.left() < side.x1() && side.x1() < box.right() &&
                             std::min(side.y1(), side.y2()) < box.center().y() &&
                             box.center().y() < std::max(side.y1(), side.y2()))
                    << "page " << p + 1 << ": " << qPrintable(device.texts[i]) << " crosses its cell's side";
        }
        texts << device.texts;
    }
    return texts;
}

class ReportEngineTest : public ReportFixture {
protected:
    ReportResult run(const QString& file) const
    {
        return ReportEngine(marlbeck::DatabaseConnectionString(), data.dataPath())
            .run(ReportDefinition::load(data.dataPath() + file));
    }
    // A settlement booked as the cashier books it, the clock at the payment: its services row, then its goods lines.
    void settle(Date paid, int pc, Date start, Date end, qint64 usage, const QList<Sold>& goods)
    {
        clock.set(paid);
        marlbeck::clsDBFunction ledger;
        Currency purchase;
        for (const Sold& g : goods)
            purchase += money(g.price);
        ASSERT_TRUE(ledger.BeginSettlement());
        ledger.DBAddService(qint16(pc), start, end, QStringLiteral("Default"), QString(), money(usage), purchase);
        for (const Sold& g : goods)
            ledger.DBAddSale(QString::fromLatin1(g.code), QStringLiteral("Item"), money(g.cost), money(g.price), 1,
                             Clock::current().now());
        ASSERT_TRUE(ledger.CommitSettlement());
    }
    // The services rows as a data folder made before they carried their payment has them: dated by their log-out.
    void makeOlder()
    {
        data.exec("DROP INDEX [Profit Services Paid At]");
        data.exec("ALTER TABLE [Profit Services] DROP COLUMN [Paid At]");
        data.exec("CREATE INDEX [Profit Services End At] ON [Profit Services] ([End At], [Service])");
    }
    bool paidAtKept() const
    {
        return data.scalar("SELECT COUNT(*) FROM pragma_table_info('Profit Services') WHERE name = 'Paid At'")
                   .toLong() == 1;
    }
    // The date indexes as a data folder made before they carried the money has them: the date alone.
    void useNarrowDateIndexes()
    {
        data.exec("DROP INDEX [Profit Services Paid At]");
        data.exec("DROP INDEX [Profit Sales Date]");
        data.exec("DROP INDEX [Profit Member Date]");
        data.exec("CREATE INDEX [Profit Services Paid At] ON [Profit Services] ([Paid At])");
        data.exec("CREATE INDEX [Profit Sales Date] ON [Profit Sales] ([Date])");
        data.exec("CREATE INDEX [Profit Member Date] ON [Profit Member] ([Date])");
    }
};

ReportTotals totals(qint64 usage, qint64 revenue, qint64 cost, qint64 joining, qint64 renewal)
{
    return ReportTotals{money(usage), money(revenue), money(cost), money(joining), money(renewal)};
}

} // namespace

TEST_F(ReportEngineTest, TodayListsTheSettlementsGoodsAndFeesPaidToday)
{
    // Logged out at 23:59:30 yesterday and paid at 00:00:40 today with its biscuits.
    settle(Date::fromDate(2026, 1, 2, 0, 0, 40), 4, Date::fromDate(2026, 1, 1, 23, 0, 0),
           Date::fromDate(2026, 1, 1, 23, 59, 30), 30000, {{"BIS", 9000, 25000}});
    clock.set(Date::fromDate(2026, 1, 2, 14, 30, 0));
    const ReportResult r = run("Today Report.rpt");
    EXPECT_EQ(r.title, "Today's Report");
    EXPECT_EQ(r.company, (QStringList{"Harbour Lane Cafe", "Tel: 555-0101"}));
    // The sessions paid today in the order of their payment, each with its own goods, then the counter's line with
    // the counter sale's: together the goods lines of the day.
    ASSERT_EQ(r.settlements.size(), 3);
    EXPECT_EQ(r.settlements[0].pc, 4);
    EXPECT_EQ(r.settlements[0].end, Date::fromDate(2026, 1, 1, 23, 59, 30));
    EXPECT_EQ(r.settlements[0].goods, money(25000));
    EXPECT_EQ(r.settlements[1].pc, 3);
    EXPECT_EQ(r.settlements[1].member, "M001");
    EXPECT_EQ(r.settlements[1].start, Date::fromDate(2026, 1, 1, 23, 0, 0));
    EXPECT_EQ(r.settlements[1].goods, money(30000));
    EXPECT_TRUE(r.settlements[2].counter);
    EXPECT_EQ(r.settlements[2].goods, money(15000));
    EXPECT_EQ(r.settlements[0].goods + r.settlements[1].goods + r.settlements[2].goods, r.totals.goodsRevenue);
    ASSERT_EQ(r.goods.size(), 3);
    EXPECT_EQ(r.goods[0].code, "BIS");
    EXPECT_EQ(r.goods[2].code, "B3"); // the counter sale's goods line
    EXPECT_EQ(r.goods[1].revenue, money(30000));
    EXPECT_EQ(r.goods[1].cost, money(16000));
    ASSERT_EQ(r.fees.size(), 2);
    EXPECT_EQ(r.totals, totals(55000, 70000, 30000, 100000, 50000));
    EXPECT_EQ(r.totals.goodsProfit(), money(40000));
    // Goods once: the settlements' own goods column is not added again.
    EXPECT_EQ(r.totals.grandTotal(), money(55000 + 70000 + 150000));
}

// A session logged out just before midnight and paid just after, as a day, a month and a year end: every report
// counts it on one day, its usage with its own goods, and Today's report of that day lists it; the counter's line
// holds the counter sales themselves. Each day's Today's report agrees with the line of each report cut by time.
TEST_F(ReportEngineTest, ASettlementPaidAfterMidnightCountsOnOneDayWithItsGoodsInEveryReport)
{
    const struct {
        const char* boundary;
        Date loggedOut;
    } cases[] = {
        {"day", Date::fromDate(2026, 3, 10, 23, 59, 30)},
        {"month", Date::fromDate(2026, 3, 31, 23, 59, 30)},
        {"year", Date::fromDate(2026, 12, 31, 23, 59, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boundary);
        for (const char* table : {"[Profit Services]", "[Profit Sales]", "[Profit Member]"})
            data.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        const Date day1 = c.loggedOut.datePart();
        const Date day2 = day1.addDays(1);
        // Settled on the day it ended: a session with a cola, and a counter sale.
        settle(day1.addMinutes(22 * 60 + 1), 2, day1.addMinutes(20 * 60), day1.addMinutes(22 * 60), 15000,
               {{"C1", 8000, 10000}});
        settle(day1.addMinutes(9 * 60), 0, Date(), Date(), 0, {{"B3", 5000, 20000}});
        // Logged out at 23:59:30, paid at 00:00:40 with its biscuits: $2.50.
        settle(day2.addSeconds(40), 4, day1.addMinutes(23 * 60), c.loggedOut, 30000, {{"BIS", 9000, 25000}});
        // The next day's counter sale: $3.60.
        settle(day2.addMinutes(10 * 60), 0, Date(), Date(), 0, {{"TEA", 12000, 36000}});

        std::map<QDate, ReportTotals> todays;
        for (const Date day : {day1, day2}) {
            clock.set(day.addMinutes(23 * 60 + 59));
            const ReportResult today = run("Today Report.rpt");
            todays[day.date()] = today.totals;
            Currency listed;
            for (const ReportSettlement& s : today.settlements)
                listed += s.goods;
            EXPECT_EQ(listed, today.totals.goodsRevenue) << "the settlements' goods are the day's goods lines";
            ASSERT_EQ(today.settlements.size(), 2);
            EXPECT_FALSE(today.settlements[0].counter);
            EXPECT_TRUE(today.settlements[1].counter);
            if (day == day2) {
                EXPECT_EQ(today.settlements[0].pc, 4);
                EXPECT_EQ(today.settlements[0].end, c.loggedOut);
                EXPECT_EQ(today.settlements[0].goods, money(25000));
                EXPECT_EQ(today.settlements[1].goods, money(36000)) << "Counter sales";
                EXPECT_EQ(today.totals, totals(30000, 61000, 21000, 0, 0));
            } else {
                EXPECT_EQ(today.settlements[0].pc, 2);
                EXPECT_EQ(today.settlements[1].goods, money(20000)) << "Counter sales";
                EXPECT_EQ(today.totals, totals(15000, 30000, 13000, 0, 0));
            }
        }
        // Each line of a report cut by time holds what the Today's reports of its days hold.
        clock.set(day2.addMinutes(12 * 60));
        for (const char* file : {"Daily Report.rpt", "Weekly Report.rpt", "Monthly Report.rpt", "Yearly Report.rpt"}) {
            const ReportResult r = run(file);
            for (const ReportPeriod& p : r.periods) {
                ReportTotals expected;
                for (const auto& [day, t] : todays)
                    if (p.first.date() <= day && day <= p.last.date())
                        expected += t;
                EXPECT_EQ(p.totals, expected) << file << " " << qPrintable(p.first.date().toString(Qt::ISODate));
            }
        }
    }
}

TEST_F(ReportEngineTest, EachReportCutsItsSpanIntoItsLines)
{
    const ReportResult daily = run("Daily Report.rpt");
    ASSERT_EQ(daily.periods.size(), 31);
    EXPECT_EQ(daily.periods[0].totals, totals(20000, 0, 0, 0, 0));
    EXPECT_EQ(daily.periods[1].totals, totals(25000, 45000, 21000, 100000, 50000));
    EXPECT_EQ(daily.periods[30].first, Date::fromDate(2026, 1, 31));
    EXPECT_EQ(daily.totals, totals(45000, 45000, 21000, 100000, 50000)); // 31 December is last month

    // The week of the new year starts on Monday 29 December: this year's report holds its 2026 days only.
    const ReportResult weekly = run("Weekly Report.rpt");
    ASSERT_EQ(weekly.periods.size(), 53);
    EXPECT_EQ(weekly.periods[0].first, Date::fromDate(2026, 1, 1));
    EXPECT_EQ(weekly.periods[0].last, Date::fromDate(2026, 1, 4));
    EXPECT_EQ(weekly.periods[0].totals, totals(45000, 45000, 21000, 100000, 50000));
    EXPECT_EQ(weekly.periods[1].first, Date::fromDate(2026, 1, 5));
    EXPECT_EQ(weekly.periods[1].last, Date::fromDate(2026, 1, 11));
    EXPECT_EQ(weekly.periods[52].first, Date::fromDate(2026, 12, 28));
    EXPECT_EQ(weekly.periods[52].last, Date::fromDate(2026, 12, 31));

    const ReportResult monthly = run("Monthly Report.rpt");
    ASSERT_EQ(monthly.periods.size(), 12);
    EXPECT_EQ(monthly.periods[0].totals, daily.totals);
    EXPECT_EQ(monthly.periods[11].totals, ReportTotals());

    const ReportResult yearly = run("Yearly Report.rpt");
    ASSERT_EQ(yearly.periods.size(), 2);
    EXPECT_EQ(yearly.periods[0].first, Date::fromDate(2025, 1, 1));
    EXPECT_EQ(yearly.periods[0].totals, totals(10000, 15000, 8000, 0, 50000));
    EXPECT_EQ(yearly.periods[1].totals, daily.totals);
    EXPECT_EQ(yearly.totals.grandTotal(), money(10000 + 15000 + 50000 + 45000 + 45000 + 150000));
}

// A data folder made when the date indexes held the date alone sums the same figures from the table's rows.
TEST_F(ReportEngineTest, ADataFolderWhoseDateIndexesHoldTheDateAloneSumsTheSame)
{
    const ReportResult weekly = run("Weekly Report.rpt"), yearly = run("Yearly Report.rpt");
    const ReportResult daily = run("Daily Report.rpt");
    useNarrowDateIndexes();
    for (const auto& [file, before] : {std::pair{"Weekly Report.rpt", &weekly}, std::pair{"Yearly Report.rpt", &yearly},
                                       std::pair{"Daily Report.rpt", &daily}}) {
        const ReportResult after = run(file);
        ASSERT_EQ(after.periods.size(), before->periods.size()) << file;
        for (qsizetype i = 0; i < after.periods.size(); ++i)
            EXPECT_EQ(after.periods[i].totals, before->periods[i].totals) << file << " " << i;
        EXPECT_EQ(after.totals, before->totals) << file;
    }
}

// A big café's ledger: amounts of millions in every stretch, long member codes, policy names and descriptions. Every
// amount, date, code and heading of the five reports is drawn whole; only a description or a policy's name that the
// page has no room for is cut short. The PDFs are saved for a person to look at.
TEST_F(ReportEngineTest, EveryFigureAndHeadingOfTheFiveReportsIsDrawnWhole)
{
    const QString member = QStringLiteral("MEMBERCODE0001234567");
    const QString policy = QStringLiteral("Evenings and weekends for members with a loyalty card");
    const QString description = QStringLiteral("Large hot chocolate with whipped cream, marshmallows and a biscuit");
    for (int month = 1; month <= 12; ++month) {
        const Date day = Date::fromDate(2026, month, 2, 18, 0, 0);
        data.exec("INSERT INTO [Profit Services] ([PC ID], Policy, Member, [Start At], [End At], Service, Purchase, "
                  "[Paid At]) VALUES (12, ?, ?, ?, ?, 99999999900, 99999990000, ?)",
                  {policy, member, day.addMinutes(-600), day, day});
        data.exec("INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], "
                  "[Selling Price], Unit, [Date]) VALUES ('HOTCHOCOLATE-LARGE01', ?, 555555500, 999999900, 100, ?)",
                  {description, day});
        data.exec("INSERT INTO [Profit Member] (Membercode, Amount, Type, [Date]) VALUES (?, 11234445500, 0, ?), "
                  "(?, 99999999900, 1, ?)",
                  {member, day, member, day});
    }
    for (const char* file :
         {"Today Report.rpt", "Daily Report.rpt", "Weekly Report.rpt", "Monthly Report.rpt", "Yearly Report.rpt"}) {
        SCOPED_TRACE(file);
        const ReportResult r = run(file);
        const ReportPages pages(r);
        const QStringList drawn = drawnTexts(pages);
        QStringList whole{"Usage", "Goods", "Total"};
        const auto figures = [&](const ReportTotals& t) {
            for (Currency c :
                 {t.usage, t.goodsRevenue, t.goodsCost, t.goodsProfit(), t.joiningFees, t.renewalFees, t.grandTotal()})
                whole << Regional::current().currencyText(c);
        };
        figures(r.totals);
        if (r.settlements.isEmpty()) {
            whole << "Period"
                  << "Joining fees"
                  << "Renewal fees";
            for (const ReportPeriod& p : r.periods)
                figures(p.totals);
        } else {
            whole << member << "HOTCHOCOLATE-LARGE01"
                  << "Description"
                  << "Member fees";
            for (const ReportSettlement& s : r.settlements)
                whole << Regional::current().currencyText(s.goods)
                      << (s.counter ? QStringLiteral("Counter sales") : Regional::current().currencyText(s.usage));
        }
        for (const QString& text : whole)
            EXPECT_TRUE(drawn.contains(text)) << qPrintable(text);
        for (const QString& text : drawn) {
            if (text.endsWith(QChar(0x2026))) {
                EXPECT_TRUE(description.startsWith(text.chopped(1)) || policy.startsWith(text.chopped(1)))
                    << qPrintable(text);
            }
        }
        EXPECT_TRUE(pages.savePdf(testing_support::screenshotFolder() + "/report-big-" +
                                  QString::fromLatin1(file).section(' ', 0, 0).toLower() + ".pdf"));
    }
}

// A data folder made before the services rows carried their payment: its reports date each settlement by its
// log-out, and when its ledger is brought up to date the sessions are given that moment as their payment and the
// counter sales, which have no time of their own, the moment of their goods lines, so the reports read the same;
// the settlements paid from then on are dated by their payment.
TEST_F(ReportEngineTest, AnOlderDataFolderDatesItsSettlementsByTheirLogOutUntilItsLedgerPaysThemThen)
{
    makeOlder();
    const ReportResult today = run("Today Report.rpt"), yearly = run("Yearly Report.rpt");
    EXPECT_EQ(today.totals, totals(25000, 45000, 21000, 100000, 50000));
    ASSERT_EQ(today.settlements.size(), 1); // the counter sale has no time of its own
    EXPECT_EQ(today.settlements[0].pc, 3);

    settle(Date::fromDate(2026, 1, 2, 0, 0, 40), 4, Date::fromDate(2026, 1, 1, 23, 0, 0),
           Date::fromDate(2026, 1, 1, 23, 59, 30), 30000, {{"BIS", 9000, 25000}});
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [Profit Services] WHERE [Paid At] = [End At]").toLong(), 3);
    EXPECT_EQ(data.scalar("SELECT [Paid At] FROM [Profit Services] WHERE [PC ID] = 0").toDate(),
              Date::fromDate(2026, 1, 2, 9, 30, 0));
    clock.set(Date::fromDate(2026, 1, 2, 14, 30, 0));
    const ReportResult after = run("Yearly Report.rpt");
    ASSERT_EQ(after.periods.size(), yearly.periods.size());
    EXPECT_EQ(after.periods[0].totals, yearly.periods[0].totals);
    ReportTotals withTheLateOne = yearly.periods[1].totals;
    withTheLateOne += totals(30000, 25000, 9000, 0, 0);
    EXPECT_EQ(after.periods[1].totals, withTheLateOne);
    const ReportResult todayAfter = run("Today Report.rpt");
    ASSERT_EQ(todayAfter.settlements.size(), 3);
    EXPECT_EQ(todayAfter.settlements[0].pc, 4);
    EXPECT_EQ(todayAfter.settlements[1].pc, 3);
    EXPECT_TRUE(todayAfter.settlements[2].counter);
    EXPECT_EQ(todayAfter.settlements[2].goods, money(15000));
}

// A start of the server killed while it brings an older ledger up to date leaves the folder as it was, its reports
// reading as before; the next start brings it up to date whole, and its reports still read the same.
TEST_F(ReportEngineTest, AStartKilledInTheLedgersUpgradeLeavesTheFolderAsItWasAndTheNextOneUpgradesIt)
{
    makeOlder();
    const auto sums = [&] {
        QList<ReportTotals> each;
        for (const ReportPeriod& p : run("Yearly Report.rpt").periods)
            each << p.totals;
        return each;
    };
    const QList<ReportTotals> before = sums();
    EXPECT_EQ(testing_support::runCashierChild({data.dataPath(), "upgrade", "ledger"}, "ledger.upgrade.commit.before"),
              StoppedExitCode);
    EXPECT_FALSE(paidAtKept());
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [Profit Services]").toLong(), 4);
    EXPECT_EQ(sums(), before);

    EXPECT_EQ(testing_support::runCashierChild({data.dataPath(), "upgrade", "ledger"}, QString()), 0);
    EXPECT_TRUE(paidAtKept());
    EXPECT_EQ(data.scalar("SELECT [Paid At] FROM [Profit Services] WHERE [PC ID] = 0").toDate(),
              Date::fromDate(2026, 1, 2, 9, 30, 0));
    EXPECT_EQ(sums(), before);
    EXPECT_TRUE(errorLines().isEmpty());
}

// The last second of a week, the first of the next, and a date written as its day alone each count in their own
// week, whichever date indexes the folder has.
TEST_F(ReportEngineTest, ARowAtTheEdgeOfAWeekCountsInItsOwnWeek)
{
    data.exec("INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], [Selling Price], "
              "Unit, [Date]) VALUES ('E1', 'Edge', 1000, 2000, 1, '2026-01-04 23:59:59'), "
              "('E2', 'Edge', 1000, 3000, 1, '2026-01-05 00:00:00')");
    data.exec("INSERT INTO [Profit Member] (Membercode, Amount, Type, [Date]) VALUES ('M009', 7000, 0, '2026-01-12')");
    for (const bool narrow : {false, true}) {
        if (narrow)
            useNarrowDateIndexes();
        const ReportResult weekly = run("Weekly Report.rpt");
        ASSERT_EQ(weekly.periods.size(), 53);
        EXPECT_EQ(weekly.periods[0].totals.goodsRevenue, money(45000 + 2000)) << narrow; // 1 to 4 January
        EXPECT_EQ(weekly.periods[1].totals.goodsRevenue, money(3000)) << narrow;         // 5 to 11 January
        EXPECT_EQ(weekly.periods[1].totals.joiningFees, Currency()) << narrow;
        EXPECT_EQ(weekly.periods[2].totals.joiningFees, money(7000)) << narrow; // 12 to 18 January
        EXPECT_EQ(weekly.totals.goodsRevenue, money(45000 + 5000)) << narrow;
    }
}

TEST_F(ReportEngineTest, MoneyAndDatesAreWrittenTheRegionalWay)
{
    const Regional before = Regional::current();
    Regional::setCurrent(Regional::dayMonthComma());
    const QString text = ReportPages(run("Today Report.rpt")).plainText();
    Regional::setCurrent(before);
    EXPECT_TRUE(text.contains(QStringLiteral("22,00 €"))) << qPrintable(text); // the grand total
    EXPECT_TRUE(text.contains(QStringLiteral("02.01.2026 01:00:00")));         // the session's end
    EXPECT_FALSE(text.contains(QStringLiteral("$")));
}

TEST_F(ReportEngineTest, ADefinitionThatIsNotOneRaisesTheReportError)
{
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "empty"},
        {"Title = X\n", "heading"},
        {"[Marlbeck Report 1]\nPeriod = Today\n", "no Title"},
        {"[Marlbeck Report 1]\nTitle = X\nPeriod = Fortnight\n", "Fortnight"},
        {"[Marlbeck Report 1]\nTitle = X\nColour = Red\n", "unknown key"},
        {"[Marlbeck Report 1]\nTitle = X\nGoods\n", "Key = Value"},
    };
    for (const auto& c : cases) {
        try {
            ReportDefinition::parse(c.text, "Bad.rpt");
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ReportFailed);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.fault))) << qPrintable(e.description());
        }
    }
    try {
        ReportDefinition::load(data.dataPath() + "Missing.rpt");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
    }
}

TEST_F(ReportEngineTest, TheHeaderShowsTheLogoCopyNamedAfterTheFileNameOnly)
{
    QImage(8, 8, QImage::Format_RGB32).save(data.dataPath() + "Company.png");
    data.exec("UPDATE [SETTING Info] SET Logo = '/home/me/My.Pictures/shop.png'");
    EXPECT_EQ(run("Today Report.rpt").logoPath, data.dataPath() + "Company.png");
    // A file name without an extension has no copy, whatever dots its folders carry.
    data.exec("UPDATE [SETTING Info] SET Logo = '/home/me/My.Pictures/logo'");
    EXPECT_EQ(run("Today Report.rpt").logoPath, QString());
}

TEST_F(ReportEngineTest, SaveAsPdfWritesAWholePdfFileOrNoneWhenStopped)
{
    const ReportPages pages(run("Today Report.rpt"));
    const QString path = data.dataPath() + "today.pdf";
    QList<int> done;
    EXPECT_TRUE(pages.savePdf(path, [&](int page, int total) {
        done << page;
        return total == pages.pageCount();
    }));
    EXPECT_EQ(done, (QList<int>{1}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_FALSE(QFileInfo::exists(path + ".part"));
    EXPECT_THROW(pages.savePdf(data.dataPath() + "no/such/folder/x.pdf"), Error);

    // Stopped after its first page, a save leaves the file it would have replaced as it was, and no part file.
    EXPECT_FALSE(pages.savePdf(path, [](int, int) { return false; }));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
    EXPECT_FALSE(QFileInfo::exists(path + ".part"));
}

// Company details as long as their columns allow, beside a logo: every line of the header is drawn whole within the
// margins (wrapped where the page has no room for it, a word longer than a line broken), never cut. The page's top is
// saved for a person to look at.
TEST_F(ReportEngineTest, TheHeadersLongestLinesAreDrawnWholeWithinTheMargins)
{
    const QString name = QStringLiteral(
        "The Harbour Lane Internet Cafe, Games Lounge and Print Shop of the Northern Quarter Waterfront Malls");
    const QString email = QStringLiteral(
        "reservations.and.enquiries.for.the.harbour.lane.internet.cafe@northern-quarter-waterfront.example.ie");
    ASSERT_EQ(name.size(), 100);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    logo.save(data.dataPath() + "Company.png");
    data.exec("UPDATE [SETTING Info] SET Company1 = ?, Company2 = ?, Email = ?, Logo = '/home/me/shop.png'",
              {name, QString(name).replace(u' ', u'_'), email});
    const ReportResult r = run("Today Report.rpt");
    const ReportPages pages(r);
    const QStringList drawn = drawnTexts(pages); // each within the margins, none over another
    const qsizetype title = drawn.indexOf(QStringLiteral("Today's Report"));
    ASSERT_GT(title, 0);
    const auto squeezed = [](QString text) { return text.remove(u' '); };
    EXPECT_EQ(squeezed(drawn.mid(0, title).join(QString())), squeezed(r.company.join(QString())));
    for (const QString& line : drawn.mid(0, title))
        EXPECT_FALSE(line.endsWith(QChar(0x2026))) << qPrintable(line);
    EXPECT_TRUE(drawn.mid(0, title).join(u' ').contains(name));

    // Two pixels a point: the page's whole width.
    QImage page(int(ReportPages::PageWidth) * 2, 360, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.scale(2, 2);
        pages.paintPage(painter, 0);
    }
    page.save(testing_support::screenshotFolder() + "/report-header-long-company.png");
}

// With the company details empty the page has no header: no rule drawn as a stub at the top right. The page's top
// is saved for a person to look at.
TEST_F(ReportEngineTest, WithoutCompanyDetailsThePageStartsWithItsTitleAndNoStubOfARule)
{
    data.exec("UPDATE [SETTING Info] SET Company1 = NULL, Phone1 = NULL");
    const ReportResult r = run("Today Report.rpt");
    ASSERT_TRUE(r.company.isEmpty());
    const ReportPages pages(r);
    QImage page(int(ReportPages::PageWidth), 120, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.scale(page.logicalDpiX() / 72.0, page.logicalDpiY() / 72.0);
        pages.paintPage(painter, 0);
    }
    page.save(testing_support::screenshotFolder() + "/report-header-no-company.png");
    EXPECT_TRUE(pages.pageText(0).startsWith("Today's Report")) << qPrintable(pages.pageText(0).left(80));
    // Nothing is drawn right of the title's text above the first table.
    int marks = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 300; x < page.width(); ++x)
            marks += page.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(marks, 0);
}

// A long day runs onto many pages: every line is on one of them, each page within the paper, and a table that runs
// onto a page starts it with its headings again. The first two pages are saved for a person to look at.
TEST_F(ReportEngineTest, ALongDayRunsOntoPagesThatEachRepeatTheirTablesHeadings)
{
    for (int i = 0; i < 150; ++i)
        data.exec("INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], [Selling Price], "
                  "Unit, [Date]) VALUES (?, ?, 1000, 2500, 1, ?)",
                  {QStringLiteral("X%1").arg(i, 3, 10, QChar('0')),
                   QStringLiteral("A description far too long to fit in its column of the goods table %1").arg(i),
                   Date::fromDate(2026, 1, 2, 8, 0, 0).addMinutes(i)});
    const ReportPages pages(run("Today Report.rpt"));
    ASSERT_GE(pages.pageCount(), 3);
    const QString all = pages.plainText();
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("X%1").arg(i, 3, 10, QChar('0')))) << i;
    EXPECT_TRUE(all.contains("Grand total"));
    for (int p = 1; p < pages.pageCount(); ++p)
        EXPECT_TRUE(pages.pageText(p).startsWith("Time\nCode\nDescription") ||
                    pages.pageText(p).startsWith("Member fees") || pages.pageText(p).startsWith("Totals"))
            << p << ": " << qPrintable(pages.pageText(p).left(60));
    for (int p = 0; p < 2; ++p) {
        QImage image(int(ReportPages::PageWidth * 1.5), int(ReportPages::PageHeight * 1.5), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(1.5, 1.5);
        pages.paintPage(painter, p);
        painter.end();
        EXPECT_TRUE(image.save(testing_support::screenshotFolder() + QStringLiteral("/report-page-%1.png").arg(p + 1)));
    }
}
