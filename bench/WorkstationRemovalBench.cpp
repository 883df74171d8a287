// Times the removal of workstation 1 of a big café's 500, each with a running session and a full bill in
// Recovery.log: the file, the table and the records in one step, then the configuration list filled again. Beside
// it, in each round, the plain work: the same file replaced once and the table's rows read by a plain loop.
//
//   bench_workstation_removal [workstations] [rounds]
#include "server/admin/WorkstationRemoval.h"
#include "server/admin/frmSettingConfig.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"

#include "bench/BenchSupport.h"
#include "platform/ui/ListView.h"
#include "server/foundation/ProgramPaths.h"
#include "server/shell/ProgramForms.h"

#include <cstdio>

using namespace marlbeck;

namespace {

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 500, 2);
    const int rounds = program.number(2, bench::DefaultRounds, 1);
    const int lines = 30;
    const QByteArray text = bench::recoveryText(workstations, lines);

    int failures = 0;
    auto prepare = [&] {
        ReleasePCs();
        ReleaseWorkstationList();
        bench::fillTable(QStringLiteral("DELETE FROM [SETTING Workstation]"), 1,
                         [](int) { return QList<platform::Variant>(); });
        bench::addWorkstations(workstations, bench::cafeWorkstation);
        bench::writeFile(RecoveryFilePath(), text);
        PCs();
    };
    frmSettingConfig& config = forms::frmSettingConfig();
    bench::RoundTable table;
    for (int r = 0; r < rounds; ++r) {
        prepare();
        table.time(
            QStringLiteral("workstation 1 of %1 removed, the list filled").arg(workstations),
            [&] {
                if (RemoveConfiguredWorkstation(1) != RemovalResult::Removed || PCs().Count() != workstations - 1 ||
                    PCs().Item(1)->BillingCount() != lines)
                    ++failures;
                config.lvConfig->ListItems().Clear();
                config.BindingPCList();
                if (config.lvConfig->ListItems().Count() != workstations - 1)
                    ++failures;
            },
            [&] {
                if (!bench::replaceWhole(RecoveryFilePath()))
                    ++failures;
                bench::plainRead(DatabasePath(), QStringLiteral("SELECT * FROM [SETTING Workstation] ORDER BY rowid"));
            },
            QStringLiteral("Recovery.log replaced once, the table's rows read by a plain loop"));
    }
    std::printf("%d workstations, %d bill lines each, Recovery.log %lld KB\n", workstations, lines,
                static_cast<long long>(text.size() / 1024));
    table.print();
    if (failures)
        std::printf("FAILED: %d runs did not remove and list as expected\n", failures);
    ReleasePCs();
    return failures ? 1 : 0;
}
