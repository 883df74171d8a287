// Times how long the running server takes to bind a café full of workstations that connect at once: from the
// first connection attempt until every workstation record holds its connection. The server is the real main
// window on a fresh data folder; the workstations are simulated over loopback (the server's "3114" mapped to a
// free port, so a server running on this machine is not disturbed). Prints the median over the runs and the
// longest pause of the window thread.
//
//   bench_workstation_bind [workstations] [runs]
#include "server/foundation/DefaultData.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/cTray.h"
#include "server/shell/clsPassword.h"
#include "server/shell/frmContainer.h"
#include "tools/wsim/Workstation.h"

#include "common/clsError.h"
#include "platform/data/Connection.h"
#include "platform/net/PortMapping.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

void seedTable(int workstations)
{
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    cn->BeginTrans();
    for (int i = 0; i < workstations; ++i)
        cn->Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                    "VALUES (?,?,?,?,?)",
                    {qint16(i + 1), QStringLiteral("PC%1").arg(i + 1, 3, 10, QChar('0')), wsim::Fleet::nameOf("WS", i),
                     wsim::Fleet::addressOf("10.0.", i), "Default"});
    cn->CommitTrans();
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CAFE_DRY_RUN", "1");
    QApplication app(argc, argv);
    const int workstations = argc > 1 ? std::clamp(atoi(argv[1]), 1, 2000) : 300;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    QTemporaryDir dir;
    const QString data = dir.path() + "/Data/";
    QDir().mkpath(data);
    BuildDefaultData(data);
    setDataPath(data);
    InitPaths();
    InitMenuTable();
    common::ErrorHandler().setTraceMode(common::LogOnly);
    seedTable(workstations);

    platform::PortMapping ports;
    cTray::setTrayAvailableForTests(false);
    if (!OperatorSecurity().Validate("admin", "admin")) {
        std::printf("the default operator cannot log in\n");
        return 2;
    }
    frmContainer& main = forms::frmContainer();
    main.Show(platform::ShowStyle::Modeless);
    if (PCs().Count() != workstations) {
        std::printf("the monitor holds %d workstations, not %d\n", PCs().Count(), workstations);
        return 2;
    }

    // The window thread's longest pause, asked every 10 ms.
    QElapsedTimer tick;
    qint64 longestPause = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (tick.isValid())
            longestPause = std::max(longestPause, tick.restart());
        else
            tick.start();
    });

    std::vector<double> seconds;
    int failures = 0;
    for (int r = 0; r < runs; ++r) {
        // Every record unbound and the accepted elements gone, as after a detection.
        for (const auto& pc : PCs())
            pc->setActiveWinsock(nullptr);
        for (qint32 i : main.tcpServer->Indexes())
            if (i > 0)
                main.tcpServer->Unload(i);
        main.ActiveSocket = 0;

        wsim::Fleet fleet(workstations, "WS", "10.0.");
        auto bound = [&] {
            int n = 0;
            for (int i = 1; i <= workstations; ++i)
                n += PCs().Item(i)->ActiveWinsock() ? 1 : 0;
            return n;
        };
        tick.invalidate();
        probe.start();
        QElapsedTimer clock;
        clock.start();
        fleet.connectAll();
        const bool all = waitFor([&] { return bound() == workstations; }, 60000);
        seconds.push_back(clock.nsecsElapsed() / 1e9);
        probe.stop();
        if (!all || fleet.failedCount() != 0 || main.ActiveSocket != workstations)
            ++failures;
        fleet.closeAll();
        waitFor([] { return false; }, 100); // the closes reach the server before the next run
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("bind of %d workstations connecting at once: median %.3f s, min %.3f s, max %.3f s over %d runs; "
                "longest pause of the window thread %lld ms\n",
                workstations, seconds[seconds.size() / 2], seconds.front(), seconds.back(), runs,
                static_cast<long long>(longestPause));
    if (failures)
        std::printf("%d runs did not bind every workstation\n", failures);
    main.Unload();
    ReleaseProgram();
    return failures ? 1 : 0;
}
