// Times the rebuild of every workstation record at server start: 500 workstations in the workstation table, each
// with a running session and a full bill in Recovery.log. Prints one line per bill size, with the time of each run.
//
//   bench_recovery_rebuild [workstations] [runs]
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"

#include "bench/BenchSupport.h"
#include "server/foundation/ProgramPaths.h"

#include <QApplication>

#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

// The file as the server writes it: the session lines first, then each workstation's bill and its total.
QByteArray recoveryFile(int workstations, int lines)
{
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= workstations; ++n) {
        const bool member = n % 2 == 0;
        text += QByteArray::number(n) + "=|" + (member ? "2" : "3") +
                "|12/12/2026 9:" + QByteArray::number(n % 60).rightJustified(2, '0') + ":07 AM|12:00:00 AM|" +
                (member ? "M-" + QByteArray::number(n) : QByteArray()) + "|" + QByteArray::number(n % 7) + ".5||\r\n";
    }
    for (int n = 1; n <= workstations; ++n) {
        text += "\r\n[" + QByteArray::number(n) + "]\r\n";
        int cents = 0;
        for (int k = 1; k <= lines; ++k) {
            text += QByteArray::number(k) + "=|P" + QByteArray::number(1000 + k) + "|Snack number " +
                    QByteArray::number(k) + ", 50 g bag|0.4567|1.25|" + QByteArray::number(k % 4 + 1) + "||\r\n";
            cents += 125 * (k % 4 + 1);
        }
        // The total the lines add up to, as the server keeps it: a total that disagrees with its lines is a
        // damaged bill, which the first start after writing the file would correct, one whole write of the file
        // per workstation.
        text += "Total=" + QByteArray::number(cents / 100) + "." +
                QByteArray::number(cents % 100).rightJustified(2, '0') + "\r\n";
    }
    return text;
}

// The records rebuilt `runs` times from the table and the file; the seconds of each, and a count of the rebuilds
// that did not bring every record back whole.
std::vector<double> rebuild(int workstations, int lines, int runs, int& failures)
{
    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r) {
        ReleasePCs();
        ReleaseWorkstationList(); // the table is read again too, as at a start of the server
        clsPCs* pcs = nullptr;
        seconds.push_back(bench::timeOnce([&] { pcs = &PCs(); }) / 1000);
        qint64 billed = 0;
        for (const auto& pc : *pcs)
            billed += pc->BillingCount();
        if (pcs->Count() != workstations || billed != qint64(workstations) * lines ||
            pcs->Item(workstations)->Status() == pcAvailable)
            ++failures;
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 500, 1);
    const int runs = program.number(2, 7, 1);

    bench::addWorkstations(workstations, bench::cafeWorkstation);

    int failures = 0;
    for (int lines : {10, 30}) {
        const QByteArray text = recoveryFile(workstations, lines);
        if (!bench::writeFile(RecoveryFilePath(), text))
            return 2;
        const std::vector<double> seconds = rebuild(workstations, lines, runs, failures);
        const bench::Spread s = bench::spread(seconds);
        std::printf("rebuild of %d workstations, %d bill lines each (Recovery.log %lld KB): median %.3f s, "
                    "min %.3f s, max %.3f s over %d runs (",
                    workstations, lines, static_cast<long long>(text.size() / 1024), s.median, s.min, s.max, runs);
        for (size_t r = 0; r < seconds.size(); ++r)
            std::printf("%s%.3f", r ? " " : "", seconds[r]);
        std::printf(")\n");
    }
    ReleasePCs();
    ReleaseWorkstationList();
    if (failures)
        std::printf("%d rebuilds came back incomplete\n", failures);
    return failures ? 1 : 0;
}
