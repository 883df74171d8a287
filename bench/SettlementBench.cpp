// Times the settlement of a session with 10 goods lines and its usage line, as the payment runs it (the booking to
// the income tables, the reset of the record and of Recovery.log), with the income tables empty and with a year of a
// big café in them: 1,000,000 rows in [Profit Sales] and 500,000 in [Profit Services]. Beside it, measured in the
// same run on the same file: the floor of the booking, one services row and ten sales rows inserted by the engine
// itself and committed. The cashier is the real window on a fresh data folder; prints medians over the samples.
// The database lies in a temporary folder (TMPDIR chooses the disk).
//
//   bench_settlement [samples]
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

const std::vector<int> kColumns = {12, 12, 16, 16, 8};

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

// The engine alone: the services row and ten sales rows inserted and committed.
double rawBooking(const QString& file)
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

// The settlement and the raw booking at one size of the income tables, sample after sample, in turns; the row of
// their medians printed.
void measure(const platform::ConnectionPtr& cn, qint64 sales, qint64 services, int samples, bool& whole)
{
    grow(cn, sales, services);
    std::vector<double> settlements, raws;
    for (int i = 0; i < samples; ++i) {
        settlements.push_back(settle(whole));
        trim(cn, sales, services);
        raws.push_back(rawBooking(DatabasePath()));
        trim(cn, sales, services);
    }
    const double ms = bench::median(settlements), raw = bench::median(raws);
    bench::printRow(kColumns, {QString::number(sales), QString::number(services), bench::fixed(ms, 2),
                               bench::fixed(raw, 2), bench::fixed(ms / raw, 1)});
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int samples = program.number(1, 15, 1, 500);

    bench::addWorkstations(1, bench::cafeWorkstation);
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());

    bool whole = true;
    bench::printRow(kColumns, {"sales rows", "services", "settlement ms", "raw booking ms", "ratio"});
    for (const auto& [sales, services] : kSizes)
        measure(cn, sales, services, samples, whole);
    if (!whole)
        std::printf("a settlement was not booked and reset whole\n");
    ReleaseProgram();
    return whole ? 0 : 1;
}
