// Times how long the running server takes to bind a café full of workstations that connect at once: from the
// first connection attempt until every workstation record holds its connection. The server is the real main
// window on a fresh data folder; the workstations are simulated over loopback (the server's "3114" mapped to a
// free port, so a server running on this machine is not disturbed). Beside it, in each round, the plain work: as
// many bare sockets connecting at once to a bare listening socket, each sending its identification, bound to it as
// it comes. Also prints the longest pause of the window thread.
//
//   bench_workstation_bind [workstations] [rounds]
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"
#include "tools/wsim/Workstation.h"

#include "bench/BenchSupport.h"
#include "platform/net/PortMapping.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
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

// The plain work of a bind: as many bare sockets connecting at once to a bare listening socket, each sending its
// identification when it is connected, and the listening side binding each connection to its machine's
// identification as it comes; the seconds until all are bound.
double plainBindRun(int workstations)
{
    QTcpServer server;
    server.setMaxPendingConnections(workstations + 10);
    server.setListenBacklogSize(workstations + 10); // the whole fleet at once, as the real server takes it
    if (!server.listen(QHostAddress::LocalHost, 0))
        return -1;
    QHash<QByteArray, QTcpSocket*> bound; // by the identification's text, which names the machine
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&bound, socket] {
                const QByteArray read = socket->readAll();
                if (!read.isEmpty())
                    bound.insert(read, socket);
            });
        }
    });
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    QElapsedTimer clock;
    clock.start();
    for (int n = 1; n <= workstations; ++n) {
        const bench::WorkstationRow row = bench::fleetWorkstation(n);
        auto& client = clients.emplace_back(std::make_unique<QTcpSocket>());
        QTcpSocket* socket = client.get();
        const QByteArray identification = wsim::Workstation::identification(row.machineName, row.machineIP).toLatin1();
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket, identification] {
            socket->write(identification);
            socket->flush();
        });
        socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    const bool all = bench::waitFor([&] { return bound.size() == workstations; }, 60000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    clients.clear();
    bench::pause(100);
    return all ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int workstations = program.number(1, 300, 1, 2000);
    const int rounds = program.number(2, bench::DefaultRounds, 1);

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
    int failures = 0;
    const std::vector<bench::Round> figures = bench::timeRounds(
        rounds,
        [&] {
            const Run run = bindRun(*main, workstations, probe);
            failures += run.whole ? 0 : 1;
            return run.seconds * 1000;
        },
        [&] {
            const double seconds = plainBindRun(workstations);
            failures += seconds < 0 ? 1 : 0;
            return seconds * 1000;
        });
    std::printf("%d workstations connecting at once; longest pause of the window thread %lld ms\n", workstations,
                static_cast<long long>(probe.longest()));
    bench::printRoundsHeader();
    bench::printRounds(QStringLiteral("every record bound"), figures,
                       QStringLiteral("a bare listening socket binding each connection to its name as it comes"));
    if (failures)
        std::printf("%d runs did not bind every workstation\n", failures);
    main->Unload();
    ReleaseProgram();
    return failures ? 1 : 0;
}
