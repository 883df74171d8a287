// Times the workstation monitor's heavy moments beside raw baselines measured in the same run:
//   - loading the monitor with 500 workstations (records rebuilt from the table and Recovery.log, one icon each),
//     beside 500 items put into a plain Qt list in icon mode;
//   - marking 500 selected icons as damaged and unmarking them, beside 500 raw one-row updates of the engine and
//     the same updates in one raw transaction;
//   - unloading with 500 moved icons (1000 places to save), beside 1000 raw one-row updates and the same in one
//     raw transaction;
//   - the member check of a session's opening against 100,000 members, beside the walk over every member that
//     reads them all into the program and a raw engine loop over the table; every method must find the same
//     first row in table order, also for IDs that differ only in letter case.
//
//   bench_monitor [workstations] [members] [runs]
#include "server/monitor/MemberCheck.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstation.h"

#include "bench/BenchSupport.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ListView.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/shell/ProgramForms.h"

#include <QApplication>
#include <QListWidget>

#include <sqlite3.h>

#include <cstdio>

using namespace marlbeck;

namespace {

// Workstations 1 to count; two in three in a running session without a bill.
void seedWorkstations(int count)
{
    bench::addWorkstations(count, bench::cafeWorkstation);
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= count; ++n)
        text += QByteArray::number(n) + (n % 3 ? "=|3|12/12/2026 9:15:00 AM|12:00:00 AM||0||\r\n" : "=\r\n");
    bench::writeFile(RecoveryFilePath(), text);
}

// Members "M000001" ...; two IDs that differ from earlier ones only in letter case beyond ASCII, which the
// table's own comparison keeps apart.
void seedMembers(int count)
{
    bench::fillTable("INSERT INTO Membership (MemberID, MemberName, ExpiredDate) VALUES (?, ?, '2030-01-01 00:00:00')",
                     count, [count](int i) -> QList<platform::Variant> {
                         QString id = QStringLiteral("M%1").arg(i, 6, 10, QChar('0'));
                         if (i == count / 2)
                             id = QString::fromUtf8("café-7");
                         else if (i == count * 9 / 10)
                             id = QString::fromUtf8("CAFÉ-7");
                         return {id, QStringLiteral("row %1").arg(i)};
                     });
}

// The walk over every member: all rows read into the program, compared in upper case, the first match kept.
QString walk(const QString& typed)
{
    auto cn = std::make_shared<platform::Connection>();
    cn->setCursorLocation(platform::adUseClient);
    cn->Open(DatabaseConnectionString());
    platform::Recordset rs;
    rs.Open("SELECT MemberID,ExpiredDate from Membership", cn, platform::adOpenStatic, platform::adLockReadOnly);
    const QString wanted = platform::upperCase(typed);
    for (; !rs.isEOF(); rs.MoveNext()) {
        const platform::Variant id = rs.Fields("MemberID").Value();
        if (!id.isNull() && platform::upperCase(id.toString()) == wanted)
            return id.toString();
    }
    return QStringLiteral("(none)");
}

QString check(const QString& typed)
{
    const std::optional<MemberRow> row = FindMember(typed);
    return row ? row->MemberID : QStringLiteral("(none)");
}

// The raw engine: a loop over the table's IDs with the C interface, nothing converted.
int rawScan(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT MemberID, ExpiredDate FROM Membership", -1, &st, nullptr);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows += sqlite3_column_bytes(st, 0) > 0 ? 1 : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The raw engine: `count` one-row updates, each saved on its own, or all in one transaction (as the table object
// saves a loop of them).
void rawUpdates(const QString& file, int count, bool oneTransaction = false)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    if (oneTransaction)
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE [SETTING Workstation] SET [left] = ? WHERE rowid = ?", -1, &st, nullptr);
    static int round = 0;
    ++round;
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_double(st, 1, 100.0 * round + i);
        sqlite3_bind_int(st, 2, i % 500 + 1);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (oneTransaction)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void selectAll(frmWorkstation& monitor)
{
    for (const auto& icon : monitor.lvMain->ListItems())
        icon->setSelected(true);
}

// Each run starts as the server does: no monitor, no records, the table read again.
void fresh()
{
    if (frmWorkstation* open = forms::Loaded<frmWorkstation>())
        open->Unload();
    ReleasePCs();
    ReleaseWorkstationList();
}

// The monitor loaded and drawn once, as the operator first sees it.
int benchLoad(int workstations, int runs)
{
    const double load = bench::medianMs(
        runs,
        [] {
            forms::frmWorkstation().Load();
            forms::frmWorkstation().lvMain->grab();
        },
        fresh);
    const int failures = forms::frmWorkstation().lvMain->ListItems().Count() != workstations ? 1 : 0;
    const double records = bench::medianMs(
        runs, [] { PCs(); }, fresh);
    const double rawList = bench::medianMs(runs, [workstations] {
        QListWidget list;
        list.setViewMode(QListView::IconMode);
        list.resize(653, 505);
        for (int n = 1; n <= workstations; ++n)
            list.addItem(new QListWidgetItem(QIcon(), QStringLiteral("PC%1").arg(n)));
        list.grab();
    });
    std::printf("monitor load and first drawing, %d workstations: %.1f ms (of which the records' rebuild %.1f ms); "
                "raw baseline, %d items in a Qt icon list, laid out and drawn: %.1f ms\n",
                workstations, load, records, workstations, rawList);
    return failures;
}

// Every icon marked as damaged, then unmarked, run after run.
void benchMarking(int workstations, int runs)
{
    fresh();
    frmWorkstation& monitor = forms::frmWorkstation();
    monitor.Load();
    const double mark = bench::medianMs(
        runs, [&] { monitor.mnuDown_Click(); }, [&] { selectAll(monitor); });
    const double raw = bench::medianMs(runs, [&] { rawUpdates(DatabasePath(), workstations); });
    const double rawOne = bench::medianMs(runs, [&] { rawUpdates(DatabasePath(), workstations, true); });
    std::printf("marking %d selected icons (every other run unmarks them): %.1f ms; raw baselines, %d one-row "
                "updates: %.1f ms, the same in one transaction: %.1f ms (%.1fx)\n",
                workstations, mark, workstations, raw, rawOne, mark / rawOne);
}

// Unloading with every icon moved since the last save.
void benchUnloading(int workstations, int runs)
{
    auto moveAll = [] {
        fresh();
        forms::frmWorkstation().Load();
        static int shift = 0;
        shift += 15;
        for (const auto& icon : forms::frmWorkstation().lvMain->ListItems()) {
            icon->setLeft(icon->Left() + shift);
            icon->setTop(icon->Top() + shift);
        }
    };
    const double unload = bench::medianMs(
        runs, [] { forms::frmWorkstation().Unload(); }, moveAll);
    // The same unloading with every place saved already: what the unloading costs besides the writes.
    const double unmoved = bench::medianMs(
        runs, [] { forms::frmWorkstation().Unload(); },
        [] {
            fresh();
            forms::frmWorkstation().Load();
        });
    const double raw = bench::medianMs(runs, [&] { rawUpdates(DatabasePath(), 2 * workstations); });
    const double rawOne = bench::medianMs(runs, [&] { rawUpdates(DatabasePath(), 2 * workstations, true); });
    std::printf("unloading with %d places to save: %.1f ms, without any: %.1f ms, so the saving %.1f ms; raw "
                "baselines, %d one-row updates: %.1f ms, the same in one transaction: %.1f ms (the saving %.1fx)\n",
                2 * workstations, unload, unmoved, unload - unmoved, 2 * workstations, raw, rawOne,
                (unload - unmoved) / rawOne);
}

// The member check beside the walk over every member; both must find the same first row.
int benchMemberCheck(int members, int runs)
{
    seedMembers(members);
    int failures = 0;
    const QString last = QStringLiteral("m%1").arg(members - 1, 6, 10, QChar('0'));
    for (const QString& typed : {last, QString::fromUtf8("Café-7"), QStringLiteral("nobody")})
        failures += check(typed) != walk(typed) ? 1 : 0;
    failures += check(QString::fromUtf8("CAFÉ-7")) != QString::fromUtf8("café-7") ? 1 : 0;
    const double checkMs = bench::medianMs(runs, [&] { check(last); });
    const double walkMs = bench::medianMs(runs, [&] { walk(last); });
    const double rawMs = bench::medianMs(runs, [&] { failures += rawScan(DatabasePath()) != members ? 1 : 0; });
    std::printf("member check against %d members (an ID near the end): %.1f ms; the walk over every member: %.1f "
                "ms; raw baseline, an engine loop over the table: %.1f ms\n",
                members, checkMs, walkMs, rawMs);
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 500, 1);
    const int members = program.number(2, 100000, 100);
    const int runs = program.number(3, 5, 1);

    seedWorkstations(workstations);

    int failures = benchLoad(workstations, runs);
    benchMarking(workstations, runs);
    benchUnloading(workstations, runs);
    failures += benchMemberCheck(members, runs);
    fresh();
    if (failures)
        std::printf("%d checks failed\n", failures);
    return failures ? 1 : 0;
}
