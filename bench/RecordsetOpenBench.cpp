// Times the data windows' recordset on a table shaped like [Profit Sales], in rounds: opening "SELECT * FROM
// [Profit Sales]" (batch optimistic, as the editing windows open theirs, and read-only, as the lists do), then a
// filter, a sort, a find and a requery. Beside each, in the same round, the plain work: a plain sqlite3_step loop on
// the same connection over the statement that gives the same rows (the same conditions, the same order), each value
// taken as stored. Also prints the bytes an open recordset holds per row (heap in use before and after the open, as
// the allocator counts it) beside the bytes of the row's own data.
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

// A plain sqlite3_step loop over a statement, each value taken as stored; the bytes of the values read.
qint64 plainLoop(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            const int type = sqlite3_column_type(st, c);
            if (type == SQLITE_TEXT || type == SQLITE_BLOB)
                bytes += sqlite3_column_bytes(st, c);
            else if (type != SQLITE_NULL)
                bytes += 8 + (sqlite3_column_int64(st, c) & 1);
        }
    sqlite3_finalize(st);
    return bytes;
}

qint64 heapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks) + qint64(mallinfo2().hblkhd);
}

void measure(bench::RoundTable& table, const ConnectionPtr& cn, int rows, int rounds)
{
    sqlite3* db = cn->handle();
    const QString size = QStringLiteral(", %1 rows").arg(rows);
    const QString plain = QStringLiteral("a plain sqlite3_step loop over the statement of the same rows");
    const auto timed = [&](const char* step, const std::function<void()>& body, const char* sql) {
        table.time(
            QString::fromLatin1(step) + size, body, [&] { plainLoop(db, sql); }, plain);
    };
    auto rs = std::make_shared<Recordset>();
    rs->Open(kQuery, cn, adOpenStatic, adLockBatchOptimistic);
    for (int r = 0; r < rounds; ++r) {
        timed(
            "open",
            [&] {
                Recordset open;
                open.Open(kQuery, cn, adOpenStatic, adLockBatchOptimistic);
            },
            "SELECT * FROM [Profit Sales]");
        timed(
            "open read-only",
            [&] {
                Recordset open;
                open.Open(kQuery, cn, adOpenStatic, adLockReadOnly);
            },
            "SELECT * FROM [Profit Sales]");
        // The search dialog's kind of filter: a part of a description and a price.
        timed(
            "filter",
            [&] {
                rs->setFilter(QStringLiteral("[Product Description] LIKE '*tea*' AND [Selling Price] >= 3"));
                rs->setFilter(Variant());
            },
            "SELECT * FROM [Profit Sales] WHERE [Product Description] LIKE '%tea%' AND [Selling Price] >= 30000");
        timed(
            "sort",
            [&] {
                rs->setSort(QStringLiteral("[Product Description], [Date] DESC"));
                rs->setSort(QString());
            },
            "SELECT * FROM [Profit Sales] ORDER BY [Product Description], [Date] DESC");
        // A code that is not there: the search reads every row.
        timed(
            "find",
            [&] {
                rs->MoveFirst();
                rs->Find(QStringLiteral("[Product Code] = 'X0001'"));
            },
            "SELECT * FROM [Profit Sales] WHERE [Product Code] = 'X0001'");
        timed(
            "requery", [&] { rs->Requery(); }, "SELECT * FROM [Profit Sales]");
    }
    const qint64 data = plainLoop(db, "SELECT * FROM [Profit Sales]");
    rs.reset();
    const qint64 before = heapInUse();
    rs = std::make_shared<Recordset>();
    rs->Open(kQuery, cn, adOpenStatic, adLockBatchOptimistic);
    const double held = double(heapInUse() - before) / rows;
    if (rs->RecordCount() != rows)
        std::printf("the recordset holds %d rows, not %d\n", rs->RecordCount(), rows);
    std::printf("%d rows: the recordset holds %.1f bytes a row, the row's own data is %.1f bytes\n", rows, held,
                double(data) / rows);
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
    bench::RoundTable table;
    for (int rows : sizes) {
        const QString file = dir.filePath(QStringLiteral("bench%1.mdb").arg(rows));
        Connection::CreateDatabase(file, QString());
        auto cn = std::make_shared<Connection>();
        cn->Open(QStringLiteral("Data Source=") + file);
        sqlite3_exec(cn->handle(), kTable, nullptr, nullptr, nullptr);
        fill(cn->handle(), rows);
        measure(table, cn, rows, bench::DefaultRounds);
    }
    table.print();
    return 0;
}
