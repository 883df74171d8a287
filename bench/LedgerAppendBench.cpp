// Times one ledger row appended by each writer of the ledger object with 0, 200,000 and 1,000,000 rows already in
// its table, beside a plain insert of the same row into the same table measured in the same run. With "--old" it
// also times the way the writers used to work (the whole table read into a recordset before the row is added),
// once per table size. Prints a line per writer, size and round: the medians over the rows appended. The database
// lies in a temporary folder (TMPDIR chooses the disk: on a real disk each saved row waits for the disk, on a memory
// disk the figures are the program's own work).
//
//   bench_ledger_append [rows a round] [rounds] [--old]
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"

#include "bench/BenchSupport.h"
#include "platform/data/Recordset.h"

#include <algorithm>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace marlbeck;
using platform::Currency;
using platform::Date;

namespace {

struct Writer {
    const char* name;
    const char* table;
    // The filler row of the table, as an INSERT .. SELECT from the numbers n, and the plain insert of one row.
    const char* fill;
    const char* insert;
    std::function<bool(clsDBFunction&, int)> append;
};

const Date kDay = Date::fromDate(2026, 12, 12, 10, 0, 0);

const Writer kWriters[] = {
    {"DBAddSale", "[Profit Sales]",
     "INSERT INTO [Profit Sales] SELECT 'P' || (i % 500), 'Snack number ' || (i % 500), 4567, 12500, 1 + i % 3, "
     "'2026-01-01 10:00:00' FROM n",
     "INSERT INTO [Profit Sales] VALUES ('P1', 'Snack number 1', 4567, 12500, 2, '2026-12-12 10:00:00')",
     [](clsDBFunction& db, int i) {
         return db.DBAddSale(QStringLiteral("P%1").arg(i), QStringLiteral("Snack number %1").arg(i),
                             Currency::fromRaw(4567), Currency::fromRaw(12500), 2, kDay);
     }},
    {"DBAddService", "[Profit Services]",
     "INSERT INTO [Profit Services] SELECT 1 + i % 50, 'Default', '', '2026-01-01 09:00:00', '2026-01-01 "
     "10:00:00', 30000, 12500, '2026-01-01 10:01:00' FROM n",
     "INSERT INTO [Profit Services] VALUES (7, 'Default', 'M1', '2026-12-12 09:00:00', '2026-12-12 10:00:00', 30000, "
     "12500, '2026-12-12 10:01:00')",
     [](clsDBFunction& db, int i) {
         return db.DBAddService(qint16(1 + i % 50), kDay.addMinutes(-60), kDay, QStringLiteral("Default"),
                                QStringLiteral("M1"), Currency::fromUnits(3), Currency::fromRaw(12500));
     }},
    {"DBAddMemberPayment", "[Profit Member]",
     "INSERT INTO [Profit Member] SELECT 'M' || (i % 900), 100000, i % 2, '2026-01-01 10:00:00' FROM n",
     "INSERT INTO [Profit Member] VALUES ('M1', 100000, 1, '2026-12-12 10:00:00')",
     [](clsDBFunction& db, int i) {
         return db.DBAddMemberPayment(QStringLiteral("M%1").arg(i), Currency::fromUnits(10), RenewalPayment, kDay);
     }},
};

// The median milliseconds of the writer and of the plain insert, over `samples` rows appended to a table of `size`
// rows; `failures` counts the rows the writer did not save.
std::pair<double, double> appendTimes(const platform::ConnectionPtr& cn, clsDBFunction& ledger, const Writer& w,
                                      qint64 size, int samples, int& failures)
{
    std::vector<double> writer, plain;
    for (int i = 0; i < samples; ++i) {
        // Taken in turns, so that both see the same table and the same state of the machine.
        writer.push_back(bench::timeOnce([&] { failures += w.append(ledger, i) ? 0 : 1; }));
        plain.push_back(bench::timeOnce([&] { sqlite3_exec(cn->handle(), w.insert, nullptr, nullptr, nullptr); }));
        // Back to the size measured, so every sample sees the same table.
        bench::trimTable(cn, QString::fromLatin1(w.table), size);
    }
    return {bench::median(writer), bench::median(plain)};
}

// The way the writers used to work: the whole table read into a recordset before the row is added.
double oldAppendTime(const platform::ConnectionPtr& cn, const Writer& w)
{
    return bench::timeOnce([&] {
        platform::Recordset rs;
        rs.Open(QStringLiteral("Select * From ") + QString::fromLatin1(w.table), cn, platform::adOpenKeyset,
                platform::adLockOptimistic);
        rs.AddNew();
        rs.CancelUpdate();
        rs.Close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    int samples = 7;
    int rounds = bench::DefaultRounds;
    bool old = false;
    for (int i = 1, n = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--old") == 0)
            old = true;
        else if (n++ == 0)
            samples = std::max(1, atoi(argv[i]));
        else
            rounds = std::max(1, atoi(argv[i]));
    }

    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    clsDBFunction ledger;

    bench::RoundTable table;
    int failures = 0;
    for (const Writer& w : kWriters) {
        for (qint64 size : {qint64(0), qint64(200000), qint64(1000000)}) {
            const QString name = QString::fromLatin1(w.table);
            bench::addGeneratedRows(cn, size - bench::countRows(cn, name), QString::fromLatin1(w.fill));
            const QString step = QStringLiteral("%1, %2 rows").arg(QLatin1String(w.name)).arg(size);
            for (int r = 0; r < rounds; ++r) {
                const auto [mw, mp] = appendTimes(cn, ledger, w, size, samples, failures);
                table.add(step, mw, mp, QStringLiteral("the same row inserted by a plain statement"));
            }
            if (old && size > 0)
                std::printf("%s: the table read first, as the writers used to: %.1f ms\n", qPrintable(step),
                            oldAppendTime(cn, w));
        }
    }
    std::printf("each round the medians of %d rows appended\n", samples);
    table.print();
    if (failures)
        std::printf("%d rows were not saved\n", failures);
    return failures ? 1 : 0;
}
