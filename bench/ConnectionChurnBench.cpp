// Runs 100,000 workstation connections against the running server, one after another: each connects, identifies
// itself (and answers the server's identity request), and closes. The server is the real main window on a fresh
// data folder with a café of 50 workstations in its table; the workstations are simulated over loopback (the
// server's "3114" mapped to a free port). Prints the process's memory at checkpoints, its growth after the first
// thousand connections (the warm-up), and checks that at the end the server still accepts and binds a new
// workstation. Then rounds of 2,000 connections more, each beside the same connections made by plain sockets: a
// bare socket connecting to a bare listening socket, sending its identification and closing.
//
//   bench_connection_churn [connections] [rounds]
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"
#include "tools/wsim/Workstation.h"

#include "bench/BenchSupport.h"
#include "platform/net/PortMapping.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

#include <malloc.h>

using namespace marlbeck;

namespace {

constexpr int Workstations = 50;
constexpr int WarmUp = 1000;
constexpr int Patience = 10000; // ms: the longest one connection's step may take

const std::vector<int> kColumns = {12, 14, 12, 10};

// The process's resident memory and the heap in use, in kilobytes.
struct Memory {
    long residentKB = 0;
    long heapKB = 0;
};

Memory memoryNow()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                m.residentKB = line.mid(6).trimmed().split(' ').value(0).toLong();
    m.heapKB = long(mallinfo2().uordblks / 1024);
    return m;
}

// Connection `n` of the churn: the workstation connects, is identified twice (on connecting and again when asked),
// and closes; false (with a line printed) when a step did not come.
bool churnOnce(frmContainer& main, wsim::Workstation& ws, int n)
{
    const int identified = main.cboComputer->count();
    const qint32 element = main.Connections().ActiveSocket() + 1;
    ws.connectTo(QStringLiteral("127.0.0.1"), 3114);
    if (!bench::waitFor([&] { return main.cboComputer->count() >= identified + 2; }, Patience)) {
        std::printf("connection %d was not identified\n", n);
        return false;
    }
    ws.close();
    ws.clearReceived();
    if (!bench::waitFor([&] { return (*main.Connections().tcpServer)(element)->State() == platform::sck::Closed; },
                        Patience)) {
        std::printf("connection %d was not closed\n", n);
        return false;
    }
    return true;
}

// All the connections, with the memory printed at the checkpoints; the clock started at the first, the memory
// after the warm-up, and whether every connection went through.
bool churn(frmContainer& main, int connections, QElapsedTimer& clock, Memory& base)
{
    std::vector<std::unique_ptr<wsim::Workstation>> stations;
    for (int i = 0; i < Workstations; ++i)
        stations.push_back(
            std::make_unique<wsim::Workstation>(wsim::Fleet::nameOf("WS", i), wsim::Fleet::addressOf("10.0.", i)));
    clock.start();
    bench::printRow(kColumns, {"connections", "resident KB", "heap KB", "seconds"});
    for (int n = 1; n <= connections; ++n) {
        if (!churnOnce(main, *stations[size_t(n % Workstations)], n))
            return false;
        if (n == WarmUp)
            base = memoryNow();
        if (n == WarmUp || n % (connections / 4) == 0) {
            const Memory m = memoryNow();
            bench::printRow(kColumns, {QString::number(n), QString::number(m.residentKB), QString::number(m.heapKB),
                                       bench::fixed(clock.elapsed() / 1000.0, 1)});
        }
    }
    return true;
}

// The plain work of `count` connections of the churn: a bare socket connecting to a bare listening socket, sending
// its identification, and closing once the listening side has read it and before the next connects; the ms.
double plainChurn(int count)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return -1;
    int identified = 0, closed = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&identified, socket] {
                if (!socket->readAll().isEmpty())
                    ++identified;
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [&closed, socket] {
                ++closed;
                socket->deleteLater();
            });
        }
    });
    const QByteArray identification =
        wsim::Workstation::identification(wsim::Fleet::nameOf("WS", 0), wsim::Fleet::addressOf("10.0.", 0)).toLatin1();
    return bench::timeOnce([&] {
        for (int n = 1; n <= count; ++n) {
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, server.serverPort());
            if (!client.waitForConnected(Patience))
                return;
            client.write(identification);
            client.flush();
            if (!bench::waitFor([&] { return identified >= n; }, Patience))
                return;
            client.disconnectFromHost();
            if (!bench::waitFor([&] { return closed >= n; }, Patience))
                return;
        }
    });
}

// A new workstation at the end is accepted and bound as the first one was.
bool lastIsBound(frmContainer& main, wsim::Workstation& last)
{
    const qint32 expected = main.Connections().ActiveSocket() + 1;
    last.connectTo(QStringLiteral("127.0.0.1"), 3114);
    return bench::waitFor(
        [&] {
            return main.Connections().tcpServer->Exists(expected) &&
                   PCs().Item(8)->ActiveWinsock() == (*main.Connections().tcpServer)(expected);
        },
        Patience);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int connections = program.number(1, 100000, 2000);
    const int rounds = program.number(2, bench::DefaultRounds, 1);

    bench::addWorkstations(Workstations, bench::fleetWorkstation);
    platform::PortMapping ports;
    frmContainer* main = bench::openMainWindow();
    if (!main)
        return 2;

    Memory base;
    QElapsedTimer clock;
    int failures = churn(*main, connections, clock, base) ? 0 : 1;

    // Rounds of some connections more, each beside the same connections made by plain sockets.
    const int round = 2000;
    bench::RoundTable table;
    for (int r = 0; r < rounds && !failures; ++r) {
        wsim::Workstation ws(wsim::Fleet::nameOf("WS", r), wsim::Fleet::addressOf("10.0.", r));
        bool through = true;
        const double real = bench::timeOnce([&] {
            for (int n = 1; n <= round && through; ++n)
                through = churnOnce(*main, ws, connections + r * round + n);
        });
        failures += through ? 0 : 1;
        table.add(QStringLiteral("%1 connections, each identified and closed").arg(round), real, plainChurn(round),
                  QStringLiteral("a bare socket connecting to a bare listening socket, identifying, closing"));
    }
    table.print();

    wsim::Workstation last(wsim::Fleet::nameOf("WS", 7), wsim::Fleet::addressOf("10.0.", 7));
    const bool bound = lastIsBound(*main, last);
    const Memory end = memoryNow();
    std::printf("after %d connections: element %d, the last workstation %s; growth after the first %d: resident "
                "%+ld KB, heap %+ld KB; %d elements hold a socket, %.1f s\n",
                connections, main->Connections().ActiveSocket(), bound ? "accepted and bound" : "NOT BOUND", WarmUp,
                end.residentKB - base.residentKB, end.heapKB - base.heapKB, main->Connections().tcpServer->heldCount(),
                clock.elapsed() / 1000.0);
    if (!bound)
        ++failures;
    last.close();
    main->Unload();
    ReleaseProgram();
    return failures ? 1 : 0;
}
