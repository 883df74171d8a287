// Times how long the running server takes to bind a café full of workstations that connect at once: from the
// first connection attempt until every workstation record holds its connection. The server is the real main
// window on a fresh data folder; the workstations are simulated over loopback (the server's "3114" mapped to a
// free port, so a server running on this machine is not disturbed). Prints the median over the runs and the
// longest pause of the window thread.
//
//   bench_workstation_bind [workstations] [runs]
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"
#include "tools/wsim/Workstation.h"

#include "bench/BenchSupport.h"
#include "platform/net/PortMapping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

// The window thread's longest pause while it runs, asked every 10 ms.
class PauseProbe {
public:
    PauseProbe()
    {
        m_probe.setInterval(10);
        QObject::connect(&m_probe, &QTimer::timeout, [this] {
            if (m_tick.isValid())
                m_longest = std::max(m_longest, m_tick.restart());
            else
                m_tick.start();
        });
    }
    void start()
    {
        m_tick.invalidate();
        m_probe.start();
    }
    void stop() { m_probe.stop(); }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_probe;
    QElapsedTimer m_tick;
    qint64 m_longest = 0;
};

// Every record unbound and the accepted elements gone, as after a detection.
void unbindAll(frmContainer& main)
{
    for (const auto& pc : PCs())
        pc->setActiveWinsock(nullptr);
    for (qint32 i : main.Connections().tcpServer->Indexes())
        if (i > 0)
            main.Connections().tcpServer->Unload(i);
    main.Connections().setActiveSocket(0);
}

int boundCount(int workstations)
{
    int n = 0;
    for (int i = 1; i <= workstations; ++i)
        n += PCs().Item(i)->ActiveWinsock() ? 1 : 0;
    return n;
}

// One run: the whole fleet connects at once; the seconds until every record is bound, and whether all were.
struct Run {
    double seconds = 0;
    bool whole = false;
};

Run bindRun(frmContainer& main, int workstations, PauseProbe& probe)
{
    unbindAll(main);
    wsim::Fleet fleet(workstations, "WS", "10.0.");
    probe.start();
    QElapsedTimer clock;
    clock.start();
    fleet.connectAll();
    const bool all = bench::waitFor([&] { return boundCount(workstations) == workstations; }, 60000);
    const Run run{clock.nsecsElapsed() / 1e9,
                  all && fleet.failedCount() == 0 && main.Connections().ActiveSocket() == workstations};
    probe.stop();
    fleet.closeAll();
    bench::pause(100); // the closes reach the server before the next run
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 300, 1, 2000);
    const int runs = program.number(2, 7, 1);

    bench::addWorkstations(workstations, bench::fleetWorkstation);
    platform::PortMapping ports;
    frmContainer* main = bench::openMainWindow();
    if (!main)
        return 2;
    if (PCs().Count() != workstations) {
        std::printf("the monitor holds %d workstations, not %d\n", PCs().Count(), workstations);
        return 2;
    }

    PauseProbe probe;
    std::vector<double> seconds;
    int failures = 0;
    for (int r = 0; r < runs; ++r) {
        const Run run = bindRun(*main, workstations, probe);
        failures += run.whole ? 0 : 1;
        seconds.push_back(run.seconds);
    }
    const bench::Spread s = bench::spread(seconds);
    std::printf("bind of %d workstations connecting at once: median %.3f s, min %.3f s, max %.3f s over %d runs; "
                "longest pause of the window thread %lld ms\n",
                workstations, s.median, s.min, s.max, runs, static_cast<long long>(probe.longest()));
    if (failures)
        std::printf("%d runs did not bind every workstation\n", failures);
    main->Unload();
    ReleaseProgram();
    return failures ? 1 : 0;
}
