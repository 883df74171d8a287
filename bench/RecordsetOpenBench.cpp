// Times the data windows' recordset on a table shaped like [Profit Sales]: opening "SELECT * FROM [Profit Sales]"
// (batch optimistic, as the editing windows open theirs, and read-only, as the lists do), then a filter, a sort, a
// find and a requery, beside a raw loop that steps the same statement with the engine's own calls and reads every
// column as text, measured in the same run. Also prints the bytes an open recordset holds per row (heap in use
// before and after the open, as the allocator counts it) beside the bytes of the row's own data (the text the raw
// loop reads). Each figure is the best of a few runs.
//
//   bench_recordset_open [rows...]        (default: 10000 100000 1000000)
#include "bench/BenchSupport.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace platform;

namespace {

const char* const kTable = R"(CREATE TABLE [Profit Sales] (
    [Product Code] TEXT(20) COLLATE NOCASE,
    [Product Description] TEXT(100) COLLATE NOCASE,
    [Cost Price] CURRENCY DEFAULT 0,
    [Selling Price] CURRENCY DEFAULT 0,
    [Unit] INTEGER DEFAULT 0,
    [Date] DATETIME
))";

const QString kQuery = QStringLiteral("SELECT * FROM [Profit Sales]");

const char* const kWords[] = {"Coffee", "Tea",     "Latte",  "Mocha",    "Juice", "Sandwich", "Muffin",
                              "Cookie", "Brownie", "Bagel",  "Printing", "Scan",  "Headset",  "Snack",
                              "Water",  "Soda",    "Noodle", "Toast",    "Cake",  "Chips"};

// Fills the table with `rows` sales of 200 products over a year, in one transaction, with the engine's own calls.
void fill(sqlite3* db, int rows)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [Profit Sales] VALUES (?,?,?,?,?,?)", -1, &st, nullptr);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    for (int r = 0; r < rows; ++r) {
        const unsigned product = next() % 200;
        char code[16], description[64], date[32];
        std::snprintf(code, sizeof code, "P%04u", product);
        std::snprintf(description, sizeof description, "%s %s %u", kWords[product % 20], kWords[(product / 20) % 20],
                      product);
        const unsigned day = next() % 365, second = next() % 86400;
        std::snprintf(date, sizeof date, "2025-%02u-%02u %02u:%02u:%02u", day / 31 + 1, day % 28 + 1, second / 3600,
                      second / 60 % 60, second % 60);
        const qint64 cost = 5000 + qint64(product) * 250;
        sqlite3_bind_text(st, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, description, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 3, cost);
        sqlite3_bind_int64(st, 4, cost + 2500 + qint64(next() % 4) * 500);
        sqlite3_bind_int64(st, 5, 1 + next() % 5);
        sqlite3_bind_text(st, 6, date, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

const std::vector<int> kColumns = {9, 8, 8, 8, 8, 8, 8, 8, 7, 9, 9};

// The seconds of the fastest of `runs` runs of `work`.
double best(int runs, const std::function<void()>& work)
{
    return bench::spread(bench::timeRuns(runs, work)).min / 1000;
}

// Steps the statement and reads every column as text; returns the bytes read.
qint64 rawLoop(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM [Profit Sales]", -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            if (sqlite3_column_text(st, c))
                bytes += sqlite3_column_bytes(st, c);
        }
    sqlite3_finalize(st);
    return bytes;
}

qint64 heapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks) + qint64(mallinfo2().hblkhd);
}

struct Figures {
    int rows = 0;
    double raw = 0, open = 0, openReadOnly = 0, filter = 0, sort = 0, find = 0, requery = 0;
    double dataPerRow = 0, heldPerRow = 0;
};

Figures measure(const ConnectionPtr& cn, int rows)
{
    Figures f;
    f.rows = rows;
    const int runs = rows >= 1000000 ? 2 : 3;
    qint64 bytes = 0;
    f.raw = best(runs, [&] { bytes = rawLoop(cn->handle()); });
    f.dataPerRow = double(bytes) / rows;

    f.openReadOnly = best(runs, [&] {
        Recordset rs;
        rs.Open(kQuery, cn, adOpenStatic, adLockReadOnly);
    });
    f.open = best(runs, [&] {
        Recordset rs;
        rs.Open(kQuery, cn, adOpenStatic, adLockBatchOptimistic);
    });

    const qint64 before = heapInUse();
    auto rs = std::make_shared<Recordset>();
    rs->Open(kQuery, cn, adOpenStatic, adLockBatchOptimistic);
    f.heldPerRow = double(heapInUse() - before) / rows;
    if (rs->RecordCount() != rows)
        std::printf("the recordset holds %d rows, not %d\n", rs->RecordCount(), rows);

    // The search dialog's kind of filter: a part of a description and a price.
    f.filter = best(runs, [&] {
        rs->setFilter(QStringLiteral("[Product Description] LIKE '*tea*' AND [Selling Price] >= 3"));
        rs->setFilter(Variant());
    });
    f.sort = best(runs, [&] {
        rs->setSort(QStringLiteral("[Product Description], [Date] DESC"));
        rs->setSort(QString());
    });
    // A code that is not there: the search reads every row.
    f.find = best(runs, [&] {
        rs->MoveFirst();
        rs->Find(QStringLiteral("[Product Code] = 'X0001'"));
    });
    f.requery = best(runs, [&] { rs->Requery(); });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(1, atoi(argv[i])));
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};

    QTemporaryDir dir;
    bench::printRow(kColumns, {"rows", "raw s", "open s", "open ro", "filter", "sort", "find", "requery", "open/r",
                               "data B/r", "held B/r"});
    for (int rows : sizes) {
        const QString file = dir.filePath(QStringLiteral("bench%1.mdb").arg(rows));
        Connection::CreateDatabase(file, QString());
        auto cn = std::make_shared<Connection>();
        cn->Open(QStringLiteral("Data Source=") + file);
        sqlite3_exec(cn->handle(), kTable, nullptr, nullptr, nullptr);
        fill(cn->handle(), rows);
        const Figures f = measure(cn, rows);
        QStringList cells = {QString::number(f.rows)};
        for (double s : {f.raw, f.open, f.openReadOnly, f.filter, f.sort, f.find, f.requery})
            cells << bench::fixed(s, 4);
        cells << bench::fixed(f.open / f.raw, 2) << bench::fixed(f.dataPerRow, 1) << bench::fixed(f.heldPerRow, 1);
        bench::printRow(kColumns, cells);
    }
    return 0;
}
