// Times the settlement of a session with 10 goods lines and its usage line, as the payment runs it (the booking to
// the income tables, the reset of the record and of Recovery.log), with the income tables empty and with a year of a
// big café in them: 1,000,000 rows in [Profit Sales] and 500,000 in [Profit Services]. Beside it, measured in the
// same round on the same files: the plain work, one services row and ten sales rows inserted by plain statements and
// committed, and Recovery.log replaced once. The cashier is the real window on a fresh data folder; each round
// prints the medians of its samples. The database lies in a temporary folder (TMPDIR chooses the disk).
//
//   bench_settlement [samples a round] [rounds]
#include "server/cashier/frmCashier.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"

#include "bench/BenchSupport.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Currency.h"

#include <QApplication>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

using namespace marlbeck;
using platform::Currency;

namespace {

constexpr int kLines = 10;

// The two income tables, their filler rows (as an INSERT .. SELECT from the numbers n) and their sizes measured.
const QString kSales = QStringLiteral("[Profit Sales]");
const QString kServices = QStringLiteral("[Profit Services]");
const QString kFillSales = QStringLiteral("INSERT INTO [Profit Sales] SELECT 'P' || (i % 500), 'Snack number ' || "
                                          "(i % 500), 4567, 12500, 1 + i % 3, '2026-01-01 10:00:00' FROM n");
const QString kFillServices = QStringLiteral("INSERT INTO [Profit Services] SELECT 1 + i % 50, 'Default', '', "
                                             "'2026-01-01 09:00:00', '2026-01-01 10:00:00', 30000, 12500, "
                                             "'2026-01-01 10:01:00' FROM n");
const std::pair<qint64, qint64> kSizes[] = {{0, 0}, {1000000, 500000}};

// Fills the two income tables up to the given sizes.
void grow(const platform::ConnectionPtr& cn, qint64 sales, qint64 services)
{
    bench::addGeneratedRows(cn, sales - bench::countRows(cn, kSales), kFillSales);
    bench::addGeneratedRows(cn, services - bench::countRows(cn, kServices), kFillServices);
}

// Back to the sizes measured, so that every sample sees the same tables.
void trim(const platform::ConnectionPtr& cn, qint64 sales, qint64 services)
{
    bench::trimTable(cn, kSales, sales);
    bench::trimTable(cn, kServices, services);
}

// A running walk-in session of PC 1 with ten goods lines and a prepaid credit, in Recovery.log and in the record.
void openSession()
{
    const platform::Date start = platform::Clock::current().now().addMinutes(-95);
    clsRecovery recovery;
    recovery.setRecoveryStartTime(1, start);
    recovery.setRecoveryEndTime(1, platform::Date());
    recovery.setRecoveryStatus(1, pcInUseNonMember);
    recovery.setRecoveryPrepaidedCredit(1, Currency::fromUnits(5));
    Currency total;
    for (qint16 k = 1; k <= kLines; ++k) {
        recovery.setCode(1, k, QStringLiteral("P%1").arg(1000 + k));
        recovery.setDescription(1, k, QStringLiteral("Snack number %1").arg(k));
        recovery.setCostPrice(1, k, Currency::fromRaw(4567));
        recovery.setSellingPrice(1, k, Currency::fromRaw(12500));
        recovery.setUnit(1, k, 1 + k % 3);
        total += Currency::fromRaw(12500) * qint64(1 + k % 3);
    }
    recovery.setTOTAL(1, total);
    ReleasePCs(); // the record rebuilt from the file, as at a start of the server
}

// The plain work of a settlement: the services row and ten sales rows inserted and committed by plain statements,
// and the recovery file replaced once (the reset of the workstation).
double plainSettlement(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const double ms = bench::timeOnce([&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "INSERT INTO [Profit Services] VALUES (1, 'Default', '', '2026-12-12 09:00:00', "
                     "'2026-12-12 10:35:00', 47000, 250000, '2026-12-12 10:36:00')",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* sale = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO [Profit Sales] VALUES (?, 'Snack number', 4567, 12500, 2, ?)", -1, &sale,
                           nullptr);
        for (int k = 1; k <= kLines; ++k) {
            const QByteArray code = "P" + QByteArray::number(1000 + k);
            sqlite3_bind_text(sale, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(sale, 2, "2026-12-12 10:35:00", -1, SQLITE_STATIC);
            sqlite3_step(sale);
            sqlite3_reset(sale);
        }
        sqlite3_finalize(sale);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        bench::replaceWhole(RecoveryFilePath());
    });
    sqlite3_close(db);
    return ms;
}

// One settlement at the cashier, opened as the log-out opens it; the time of the payment's work only.
double settle(bool& whole)
{
    openSession();
    SelectedPC().assign({1});
    frmCashier& w = forms::Fresh<frmCashier>();
    w.setCashierAction(caSettlement);
    w.setCashierStatus(csSettlementPending);
    const std::shared_ptr<clsPC> pc = PCs().Item(1);
    pc->setEndTime(platform::Clock::current().now());
    w.setStaticComputerUsage(pc->TotalUsage(pc->Membership()));
    if (!bench::showAndActivate(w, 20000) || pc->BillingCount() != kLines + 1) {
        whole = false;
        return 0;
    }
    bool ended = false;
    const double ms = bench::timeOnce([&] { ended = w.rtnEndSession(); });
    whole =
        whole && ended && pc->BillingCount() == 0 && pc->Status() == pcAvailable && clsRecovery().Billings(1).empty();
    w.Unload();
    return ms;
}

// The settlement and its plain work at one size of the income tables, in rounds of some samples each, in turns; the
// median of each round's samples.
void measure(bench::RoundTable& table, const platform::ConnectionPtr& cn, qint64 sales, qint64 services, int rounds,
             int samples, bool& whole)
{
    grow(cn, sales, services);
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> settlements, plain;
        for (int i = 0; i < samples; ++i) {
            settlements.push_back(settle(whole));
            trim(cn, sales, services);
            plain.push_back(plainSettlement(DatabasePath()));
            trim(cn, sales, services);
        }
        table.add(QStringLiteral("settlement, %1 sales rows and %2 services rows").arg(sales).arg(services),
                  bench::median(settlements), bench::median(plain),
                  QStringLiteral("the same rows inserted and committed by plain statements, Recovery.log replaced "
                                 "once"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int samples = program.number(1, 5, 1, 500);
    const int rounds = program.number(2, bench::DefaultRounds, 1);

    bench::addWorkstations(1, bench::cafeWorkstation);
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());

    bool whole = true;
    bench::RoundTable table;
    for (const auto& [sales, services] : kSizes)
        measure(table, cn, sales, services, rounds, samples, whole);
    std::printf("a settlement with %d goods lines and its usage line; the median of %d samples a round\n", kLines,
                samples);
    table.print();
    if (!whole)
        std::printf("a settlement was not booked and reset whole\n");
    ReleaseProgram();
    return whole ? 0 : 1;
}
