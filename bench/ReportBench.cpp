// Times each of the five reports over a year of a big café's ledger (250,000 settlements, 1,000,000 goods lines,
// 20,000 member fees by default): the report made, its preview built and shown (its window drawn once), and the
// report saved as a PDF from the preview's pages (and, for comparison, every page of the preview drawn), beside the
// year's sums asked by plain SQL in the same run. Prints the median of a few runs of each.
//
//   bench_report [settlements] [runs]
#include "bench/BenchSupport.h"
#include "platform/data/Statement.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"
#include "platform/runtime/Clock.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <sqlite3.h>

#include <cstdio>

using namespace platform;

namespace {

// The report's "today": 12 December of the year the ledger covers.
class FixedClock : public Clock {
public:
    Date now() const override { return Date::fromDate(2026, 12, 12, 18, 0, 0); }
};

// The median time of running each statement through to its last row.
double queriesMs(const std::shared_ptr<Connection>& cn, int runs, std::initializer_list<const char*> queries)
{
    return bench::medianMs(runs, [&] {
        for (const char* sql : queries) {
            Statement st(cn->handle(), QString::fromLatin1(sql));
            while (st.step() == SQLITE_ROW) {
            }
        }
    });
}

// The year's sums by plain SQL, one statement an income table: the reports' columns over the year's rows.
const char* const yearSums[] = {
    "SELECT SUM(Service) FROM [Profit Services] WHERE [Paid At] >= '2026-01-01' AND [Paid At] < '2027-01-01'",
    "SELECT SUM([Selling Price] * Unit), SUM([Cost Price] * Unit) FROM [Profit Sales] "
    "WHERE [Date] >= '2026-01-01' AND [Date] < '2027-01-01'",
    "SELECT SUM(CASE WHEN Type = 0 THEN Amount ELSE 0 END), SUM(CASE WHEN Type = 1 THEN Amount ELSE 0 END) "
    "FROM [Profit Member] WHERE [Date] >= '2026-01-01' AND [Date] < '2027-01-01'",
};

ReportTotals plainYearSums(const std::shared_ptr<Connection>& cn)
{
    std::vector<Currency> sums;
    for (const char* sql : yearSums) {
        Statement st(cn->handle(), QString::fromLatin1(sql));
        if (st.step() == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st.get()); ++c)
                sums.push_back(Currency::fromRaw(sqlite3_column_int64(st.get(), c)));
    }
    return sums.size() == 5 ? ReportTotals{sums[0], sums[1], sums[2], sums[3], sums[4]} : ReportTotals();
}

const std::vector<int> reportBenchWidths{-22, 12, 12, 12, 12, 10, 12, 12};

// One report made, previewed, every page drawn, and saved as PDF; its making beside the plain sums.
void measureReport(const ReportEngine& engine, const char* file, int runs, const std::function<void()>& plainSums)
{
    const ReportDefinition def = ReportDefinition::load(marlbeck::DataPath() + QString::fromLatin1(file));
    ReportResult result;
    // Made in turn with the plain sums, run by run, so that both meet the machine as it is in the same minute.
    std::vector<double> madeRuns, plainRuns;
    for (int run = 0; run < runs; ++run) {
        plainRuns.push_back(bench::timeOnce(plainSums));
        madeRuns.push_back(bench::timeOnce([&] { result = engine.run(def); }));
    }
    const double made = bench::median(madeRuns), plain = bench::median(plainRuns);
    const double previewed = bench::medianMs(runs, [&] {
        auto* preview = new ReportPreview(result);
        preview->Show();
        preview->grab();
        preview->Unload();
        bench::pause(0);
    });
    const QString pdf = marlbeck::DataPath() + QStringLiteral("bench.pdf");
    // What Save as PDF does with the preview's pages.
    const ReportPages pages(result);
    const double laid = bench::medianMs(runs, [&] { pages.savePdf(pdf); });
    // Every page of the preview drawn on the screen at its printed size, as reading it through would.
    const double drawn = bench::medianMs(runs, [&] {
        QImage screen(int(ReportPages::PageWidth * 4 / 3), int(ReportPages::PageHeight * 4 / 3), QImage::Format_RGB32);
        for (int page = 0; page < pages.pageCount(); ++page) {
            screen.fill(Qt::white);
            QPainter painter(&screen);
            painter.scale(4.0 / 3, 4.0 / 3);
            pages.paintPage(painter, page);
        }
    });
    QFile::remove(pdf);
    const qsizetype lines =
        result.periods.size() + result.settlements.size() + result.goods.size() + result.fees.size();
    bench::printRow(reportBenchWidths, {def.title, bench::fixed(made, 2), bench::fixed(previewed, 2),
                                        bench::fixed(drawn, 2), bench::fixed(laid, 2), QString::number(lines),
                                        bench::fixed(plain, 2), bench::fixed(made / plain, 2) + u'x'});
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int settlements = program.number(1, 250000, 1000);
    const int runs = program.number(2, 5, 1, 50);
    const int goods = settlements * 4, fees = std::max(1, settlements * 2 / 25);
    FixedClock clock;
    Clock::install(&clock);

    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addYearOfLedger(cn, settlements, goods, fees);

    std::printf("Reports over %d settlements, %d goods lines, %d fees (median of %d runs, ms)\n", settlements, goods,
                fees, runs);
    bench::printRow(reportBenchWidths,
                    {"", "made", "preview", "all pages", "as PDF", "lines", "plain beside", "made/plain"});
    // The baseline: the sums the reports give over the year's rows, each income table summed once by plain SQL,
    // the least a report of the year could ask of the file: the same rows (those of the year), the same columns
    // (the goods' cost beside their revenue, the fees split by type).
    const double plain = queriesMs(cn, runs, {yearSums[0], yearSums[1], yearSums[2]});
    bench::printRow(reportBenchWidths, {"plain sums (baseline)", bench::fixed(plain, 2), "", "", "", "", "", ""});
    // Less than the reports' work, for comparison: one column summed over each whole table, with no span to keep
    // to, no goods' cost and no fees told apart.
    const double wholeTables = queriesMs(cn, runs,
                                         {"SELECT SUM(Service) FROM [Profit Services]",
                                          "SELECT SUM([Selling Price] * Unit) FROM [Profit Sales]",
                                          "SELECT SUM(Amount) FROM [Profit Member]"});
    bench::printRow(reportBenchWidths, {"one sum a whole table", bench::fixed(wholeTables, 2), "", "", "", "", "", ""});
    // And the same sums grouped by day, as a report cut by time must at least ask.
    const double grouped =
        queriesMs(cn, runs,
                  {"SELECT substr([Paid At], 1, 10), SUM(Service) FROM [Profit Services] GROUP BY 1",
                   "SELECT substr([Date], 1, 10), SUM([Selling Price] * Unit), SUM([Cost Price] * Unit) "
                   "FROM [Profit Sales] GROUP BY 1",
                   "SELECT substr([Date], 1, 10), SUM(Amount) FROM [Profit Member] GROUP BY 1"});
    bench::printRow(reportBenchWidths, {"day sums (baseline)", bench::fixed(grouped, 2), "", "", "", "", "", ""});

    const ReportEngine engine(marlbeck::DatabaseConnectionString(), marlbeck::DataPath());
    for (const char* file :
         {"Today Report.rpt", "Daily Report.rpt", "Weekly Report.rpt", "Monthly Report.rpt", "Yearly Report.rpt"})
        measureReport(engine, file, runs, [&] { queriesMs(cn, 1, {yearSums[0], yearSums[1], yearSums[2]}); });

    // The reports of the year give the plain sums to the ten-thousandth.
    const ReportTotals expected = plainYearSums(cn);
    for (const char* file : {"Weekly Report.rpt", "Monthly Report.rpt", "Yearly Report.rpt"}) {
        const ReportResult r = engine.run(ReportDefinition::load(marlbeck::DataPath() + QString::fromLatin1(file)));
        std::printf("%s: totals %s the plain sums (in ten-thousandths: usage %lld, goods %lld, cost %lld, fees %lld "
                    "+ %lld)\n",
                    qPrintable(r.title), r.totals == expected ? "equal to" : "DIFFERENT FROM",
                    static_cast<long long>(r.totals.usage.raw()), static_cast<long long>(r.totals.goodsRevenue.raw()),
                    static_cast<long long>(r.totals.goodsCost.raw()),
                    static_cast<long long>(r.totals.joiningFees.raw()),
                    static_cast<long long>(r.totals.renewalFees.raw()));
    }
    Clock::install(nullptr);
    return 0;
}
