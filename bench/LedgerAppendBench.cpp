// Times one ledger row appended by each writer of the ledger object with 0, 200,000 and 1,000,000 rows already in
// its table, beside a plain insert of the same row into the same table measured in the same run. With "--old" it
// also times the way the writers used to work (the whole table read into a recordset before the row is added),
// once per table size. Prints one line per writer and size: medians over the rows appended. The database lies in a
// temporary folder (TMPDIR chooses the disk: on a real disk each saved row waits for the disk, on a memory disk the
// figures are the program's own work).
//
//   bench_ledger_append [rows per size] [--old]
#include "server/foundation/DefaultData.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"

#include "common/clsError.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace marlbeck;
using platform::Currency;
using platform::Date;

namespace {

using Clock = std::chrono::steady_clock;

struct Writer {
    const char* name;
    const char* table;
    // The filler row of the table, as SQL values for its columns, and the plain insert of one row.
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
     "10:00:00', 30000, 12500 FROM n",
     "INSERT INTO [Profit Services] VALUES (7, 'Default', 'M1', '2026-12-12 09:00:00', '2026-12-12 10:00:00', 30000, "
     "12500)",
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

qint64 countRows(const platform::ConnectionPtr& cn, const Writer& w)
{
    platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) AS n FROM %1").arg(QString::fromLatin1(w.table)), cn,
            platform::adOpenStatic, platform::adLockReadOnly);
    return qint64(rs.Fields("n").Value().toDouble());
}

// Fills the table up to `rows` rows in one transaction.
void grow(const platform::ConnectionPtr& cn, const Writer& w, qint64 rows)
{
    const qint64 missing = rows - countRows(cn, w);
    if (missing <= 0)
        return;
    cn->BeginTrans();
    cn->Execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(missing) +
        QString::fromLatin1(w.fill));
    cn->CommitTrans();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int samples = 21;
    bool old = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--old") == 0)
            old = true;
        else
            samples = std::max(1, atoi(argv[i]));
    }

    QTemporaryDir dir;
    const QString data = dir.path() + "/Data/";
    QDir().mkpath(data);
    BuildDefaultData(data);
    setDataPath(data);
    setDatabasePath(data + "Corda.mdb");
    setErrorLogPath(data + "Error.log");
    common::ErrorHandler().setTraceMode(common::LogOnly);

    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    clsDBFunction ledger;

    std::printf("%-20s %10s %14s %14s %8s%s\n", "writer", "rows", "writer ms", "plain ms", "ratio",
                old ? "   reading the table first ms" : "");
    int failures = 0;
    for (const Writer& w : kWriters) {
        for (qint64 size : {qint64(0), qint64(200000), qint64(1000000)}) {
            grow(cn, w, size);
            std::vector<double> writer, plain;
            for (int i = 0; i < samples; ++i) {
                // Taken in turns, so that both see the same table and the same state of the machine.
                auto t0 = Clock::now();
                if (!w.append(ledger, i))
                    ++failures;
                auto t1 = Clock::now();
                cn->Execute(QString::fromLatin1(w.insert));
                auto t2 = Clock::now();
                writer.push_back(milliseconds(t0, t1));
                plain.push_back(milliseconds(t1, t2));
                // Back to the size measured, so every sample sees the same table.
                cn->Execute(
                    QStringLiteral("DELETE FROM %1 WHERE rowid > %2").arg(QString::fromLatin1(w.table)).arg(size));
            }
            QString oldFigure;
            if (old && size > 0) {
                auto t0 = Clock::now();
                platform::Recordset rs;
                rs.Open(QStringLiteral("Select * From ") + QString::fromLatin1(w.table), cn, platform::adOpenKeyset,
                        platform::adLockOptimistic);
                rs.AddNew();
                rs.CancelUpdate();
                rs.Close();
                oldFigure = QStringLiteral("   %1").arg(milliseconds(t0, Clock::now()), 0, 'f', 1);
            }
            const double mw = median(writer), mp = median(plain);
            std::printf("%-20s %10lld %14.3f %14.3f %8.1f%s\n", w.name, static_cast<long long>(size), mw, mp, mw / mp,
                        oldFigure.toLatin1().constData());
            std::fflush(stdout);
        }
    }
    if (failures)
        std::printf("%d rows were not saved\n", failures);
    return failures ? 1 : 0;
}
