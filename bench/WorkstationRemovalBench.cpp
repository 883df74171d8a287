// Times the removal of workstation 1 of a big café's 500, each with a running session and a full bill in
// Recovery.log: the file, the table and the records in one step, then the configuration list filled again. Beside
// it, the plain replacement of the same file once, the floor of any change to it.
//
//   bench_workstation_removal [workstations] [runs]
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

QByteArray recoveryFile(int workstations, int lines)
{
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= workstations; ++n)
        text += QByteArray::number(n) + "=|2|12/12/2026 9:" + QByteArray::number(n % 60).rightJustified(2, '0') +
                ":07 AM|12:00:00 AM|M-" + QByteArray::number(n) + "|5.5||\r\n";
    for (int n = 1; n <= workstations; ++n) {
        text += "\r\n[" + QByteArray::number(n) + "]\r\n";
        for (int k = 1; k <= lines; ++k)
            text += QByteArray::number(k) + "=|P" + QByteArray::number(1000 + k) + "|Snack number " +
                    QByteArray::number(k) + ", 50 g bag|0.4567|1.25|" + QByteArray::number(k % 4 + 1) + "||\r\n";
        text += "Total=" + QByteArray::number(lines * 3) + ".75\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 500, 2);
    const int runs = program.number(2, 7, 1);
    const int lines = 30;
    const QByteArray text = recoveryFile(workstations, lines);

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
    const std::vector<double> removal = bench::timeRuns(
        runs,
        [&] {
            if (RemoveConfiguredWorkstation(1) != RemovalResult::Removed || PCs().Count() != workstations - 1 ||
                PCs().Item(1)->BillingCount() != lines)
                ++failures;
            config.lvConfig->ListItems().Clear();
            config.BindingPCList();
            if (config.lvConfig->ListItems().Count() != workstations - 1)
                ++failures;
        },
        prepare);
    const std::vector<double> plain = bench::timeRuns(runs, [&] {
        if (!bench::replaceWhole(RecoveryFilePath()))
            ++failures;
    });
    const bench::Spread r = bench::spread(removal), p = bench::spread(plain);
    std::printf("removal of workstation 1 of %d (%d bill lines each, Recovery.log %lld KB) with the list filled: "
                "median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                workstations, lines, static_cast<long long>(text.size() / 1024), r.median, r.min, r.max, runs);
    std::printf("baseline, one plain replacement of the same file: median %.1f ms (min %.1f, max %.1f)\n", p.median,
                p.min, p.max);
    if (failures)
        std::printf("FAILED: %d runs did not remove and list as expected\n", failures);
    ReleasePCs();
    return failures ? 1 : 0;
}
