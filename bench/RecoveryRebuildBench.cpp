// Times the rebuild of every workstation record at server start: 500 workstations in the workstation table, each
// with a running session and a full bill in Recovery.log, for two bill sizes; beside it, in each round, the plain
// work: the table read by a plain sqlite3_step loop and Recovery.log read once, each line cut into its fields and
// its amounts and counts converted.
//
//   bench_recovery_rebuild [workstations] [rounds]
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"

#include "bench/BenchSupport.h"
#include "server/foundation/ProgramPaths.h"

#include <QApplication>

#include <cstdio>

using namespace marlbeck;

namespace {

// The records rebuilt from the table and the file, as at a start of the server (the table read again too); false
// when they did not all come back whole.
bool rebuild(int workstations, int lines, double& ms)
{
    ReleasePCs();
    ReleaseWorkstationList();
    clsPCs* pcs = nullptr;
    ms = bench::timeOnce([&] { pcs = &PCs(); });
    qint64 billed = 0;
    for (const auto& pc : *pcs)
        billed += pc->BillingCount();
    return pcs->Count() == workstations && billed == qint64(workstations) * lines &&
           pcs->Item(workstations)->Status() != pcAvailable;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 500, 1);
    const int rounds = program.number(2, bench::DefaultRounds, 1);

    bench::addWorkstations(workstations, bench::cafeWorkstation);
    bench::RoundTable table;
    int failures = 0;
    for (int lines : {10, 30}) {
        const QByteArray text = bench::recoveryText(workstations, lines);
        if (!bench::writeFile(RecoveryFilePath(), text))
            return 2;
        const QString step = QStringLiteral("rebuild of %1 workstations, %2 lines each (%3 KB)")
                                 .arg(workstations)
                                 .arg(lines)
                                 .arg(text.size() / 1024);
        for (int r = 0; r < rounds; ++r) {
            double ms = 0;
            failures += rebuild(workstations, lines, ms) ? 0 : 1;
            table.add(step, ms, bench::timeOnce([] {
                          bench::plainRead(DatabasePath(),
                                           QStringLiteral("SELECT * FROM [SETTING Workstation] ORDER BY rowid"));
                          bench::plainRecoveryRead(RecoveryFilePath());
                      }),
                      QStringLiteral("the table by a plain loop, Recovery.log read once, every line cut into fields "
                                     "and converted"));
        }
    }
    ReleasePCs();
    ReleaseWorkstationList();
    table.print();
    if (failures)
        std::printf("%d rebuilds came back incomplete\n", failures);
    return failures ? 1 : 0;
}
