// Times the workstation monitor's heavy moments in rounds, each beside the plain work it must do, measured in the
// same round:
//   - the monitor loaded and drawn with 500 workstations, each in a session with a bill of 30 lines in
//     Recovery.log: the records rebuilt from the table and the file, one icon each (and, in the same run, the
//     records' part of it); beside the file read once and cut into lines, the table read by a plain sqlite3_step
//     loop, and 500 items put into a plain Qt list in icon mode and drawn;
//   - marking 500 selected icons as damaged and unmarking them, beside 500 one-row updates in one plain transaction;
//   - unloading with 500 moved icons (1000 places to save), beside 1000 one-row updates in one plain transaction;
//   - the member check of a session's opening against 100,000 members, beside a plain engine loop over the table's
//     IDs; the check must find the same first row in table order as a walk over every member, also for IDs that
//     differ only in letter case.
//
//   bench_monitor [workstations] [members] [rounds]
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
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

using namespace marlbeck;

namespace {

// Workstations 1 to count, each in a session with a bill of 30 lines.
void seedWorkstations(int count)
{
    bench::addWorkstations(count, bench::cafeWorkstation);
    platform::Connection cn;
    cn.Open(DatabaseConnectionString());
    cn.Execute(QStringLiteral("CREATE TABLE [Plain Workstation] AS SELECT * FROM [SETTING Workstation]"));
    bench::writeFile(RecoveryFilePath(), bench::recoveryText(count, 30));
}

// The plain work of the records: the table read by a plain loop, Recovery.log read once and each line cut into
// its fields, the amounts and counts converted.
void plainRecords()
{
    bench::plainRead(DatabasePath(), QStringLiteral("SELECT * FROM [SETTING Workstation] ORDER BY rowid"));
    bench::plainRecoveryRead(RecoveryFilePath());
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

// The plain engine: a loop over the table's IDs with the C interface, nothing converted.
int plainScan(const QString& file)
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

// `count` one-row updates of a copy of the workstation table in one plain transaction, as the table object saves a
// loop of them (a copy: the table object would take a change of its own rows by another connection for a conflict).
void plainUpdates(int count)
{
    sqlite3* db = nullptr;
    sqlite3_open(DatabasePath().toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE [Plain Workstation] SET [left] = ? WHERE rowid = ?", -1, &st, nullptr);
    static int round = 0;
    ++round;
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_double(st, 1, 100.0 * round + i);
        sqlite3_bind_int(st, 2, i % 500 + 1);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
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

// A round of each step; the checks that fail are counted.
int benchRound(bench::RoundTable& table, int workstations, int members)
{
    int failures = 0;
    fresh();
    double records = 0;
    const double load = bench::timeOnce([&] {
        records = bench::timeOnce([] { PCs(); });
        forms::frmWorkstation().Load();
        forms::frmWorkstation().lvMain->grab();
    });
    failures += forms::frmWorkstation().lvMain->ListItems().Count() != workstations ? 1 : 0;
    double plainRecordsMs = 0;
    const double plainLoad = bench::timeOnce([&] {
        plainRecordsMs = bench::timeOnce(plainRecords);
        bench::plainIconList(workstations);
    });
    table.add(QStringLiteral("monitor loaded and drawn, %1 workstations").arg(workstations), load, plainLoad,
              QStringLiteral("Recovery.log read once, the table by a plain loop, as many items in a plain Qt icon "
                             "list drawn"));
    table.add(QStringLiteral("  of which the records rebuilt"), records, plainRecordsMs,
              QStringLiteral("Recovery.log read once and cut into lines, the table read by a plain loop"));

    frmWorkstation& monitor = forms::frmWorkstation();
    selectAll(monitor);
    table.time(
        QStringLiteral("%1 selected icons marked (or unmarked)").arg(workstations), [&] { monitor.mnuDown_Click(); },
        [&] { plainUpdates(workstations); }, QStringLiteral("as many one-row updates in one plain transaction"));

    static int shift = 0;
    shift += 15;
    for (const auto& icon : monitor.lvMain->ListItems()) {
        icon->setLeft(icon->Left() + shift);
        icon->setTop(icon->Top() + shift);
    }
    table.time(
        QStringLiteral("unloaded with %1 places to save").arg(2 * workstations),
        [] { forms::frmWorkstation().Unload(); }, [&] { plainUpdates(2 * workstations); },
        QStringLiteral("as many one-row updates in one plain transaction"));

    const QString last = QStringLiteral("m%1").arg(members - 1, 6, 10, QChar('0'));
    table.time(
        QStringLiteral("member check against %1 members").arg(members), [&] { failures += check(last).isEmpty(); },
        [&] { failures += plainScan(DatabasePath()) != members ? 1 : 0; },
        QStringLiteral("a plain engine loop over the table's IDs"));
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 500, 1);
    const int members = program.number(2, 100000, 100);
    const int rounds = program.number(3, bench::DefaultRounds, 1);

    seedWorkstations(workstations);
    seedMembers(members);
    // The check finds the first row in table order, as the walk over every member does.
    int failures = 0;
    const QString last = QStringLiteral("m%1").arg(members - 1, 6, 10, QChar('0'));
    for (const QString& typed : {last, QString::fromUtf8("Café-7"), QStringLiteral("nobody")})
        failures += check(typed) != walk(typed) ? 1 : 0;
    failures += check(QString::fromUtf8("CAFÉ-7")) != QString::fromUtf8("café-7") ? 1 : 0;

    bench::RoundTable table;
    for (int r = 0; r < rounds; ++r)
        failures += benchRound(table, workstations, members);
    fresh();
    std::printf("%d workstations, %d members, %d rounds\n", workstations, members, rounds);
    table.print();
    if (failures)
        std::printf("%d checks failed\n", failures);
    return failures ? 1 : 0;
}
