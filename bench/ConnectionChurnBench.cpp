// Runs 100,000 workstation connections against the running server, one after another: each connects, identifies
// itself (and answers the server's identity request), and closes. The server is the real main window on a fresh
// data folder with a café of 50 workstations in its table; the workstations are simulated over loopback (the
// server's "3114" mapped to a free port). Prints the process's memory at checkpoints, its growth after the first
// thousand connections (the warm-up), and checks that at the end the server still accepts and binds a new
// workstation.
//
//   bench_connection_churn [connections]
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
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>

using namespace marlbeck;

namespace {

constexpr int Workstations = 50;

void seedTable()
{
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    cn->BeginTrans();
    for (int i = 0; i < Workstations; ++i)
        cn->Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                    "VALUES (?,?,?,?,?)",
                    {qint16(i + 1), QStringLiteral("PC%1").arg(i + 1, 2, 10, QChar('0')), wsim::Fleet::nameOf("WS", i),
                     wsim::Fleet::addressOf("10.0.", i), "Default"});
    cn->CommitTrans();
}

// Lets events run until the condition holds or the time is up. Objects released on the way are deleted here as the
// program's own event loop deletes them (a loop of processEvents alone would keep them all).
bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CAFE_DRY_RUN", "1");
    QApplication app(argc, argv);
    const int connections = argc > 1 ? std::max(2000, atoi(argv[1])) : 100000;
    constexpr int WarmUp = 1000;

    QTemporaryDir dir;
    const QString data = dir.path() + "/Data/";
    QDir().mkpath(data);
    BuildDefaultData(data);
    setDataPath(data);
    InitPaths();
    InitMenuTable();
    common::ErrorHandler().setTraceMode(common::LogOnly);
    seedTable();

    platform::PortMapping ports;
    cTray::setTrayAvailableForTests(false);
    if (!OperatorSecurity().Validate("admin", "admin")) {
        std::printf("the default operator cannot log in\n");
        return 2;
    }
    frmContainer& main = forms::frmContainer();
    main.Show(platform::ShowStyle::Modeless);

    std::vector<std::unique_ptr<wsim::Workstation>> stations;
    for (int i = 0; i < Workstations; ++i)
        stations.push_back(
            std::make_unique<wsim::Workstation>(wsim::Fleet::nameOf("WS", i), wsim::Fleet::addressOf("10.0.", i)));

    Memory base;
    QElapsedTimer clock;
    clock.start();
    int failures = 0;
    std::printf("%12s %14s %12s %10s\n", "connections", "resident KB", "heap KB", "seconds");
    for (int n = 1; n <= connections; ++n) {
        wsim::Workstation& ws = *stations[size_t(n % Workstations)];
        const int identified = main.cboComputer->count();
        const qint32 element = main.ActiveSocket + 1;
        ws.connectTo(QStringLiteral("127.0.0.1"), 3114);
        // Identified on connecting and again when asked: two identifications handled.
        if (!waitFor([&] { return main.cboComputer->count() >= identified + 2; })) {
            ++failures;
            std::printf("connection %d was not identified\n", n);
            break;
        }
        ws.close();
        ws.clearReceived();
        if (!waitFor([&] { return (*main.tcpServer)(element)->State() == platform::sck::Closed; })) {
            ++failures;
            std::printf("connection %d was not closed\n", n);
            break;
        }
        if (n == WarmUp)
            base = memoryNow();
        if (n == WarmUp || n % (connections / 4) == 0) {
            const Memory m = memoryNow();
            std::printf("%12d %14ld %12ld %10.1f\n", n, m.residentKB, m.heapKB, clock.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }

    // A new workstation at the end is accepted and bound as the first one was.
    wsim::Workstation last(wsim::Fleet::nameOf("WS", 7), wsim::Fleet::addressOf("10.0.", 7));
    const qint32 expected = main.ActiveSocket + 1;
    last.connectTo(QStringLiteral("127.0.0.1"), 3114);
    const bool bound = waitFor([&] {
        return main.tcpServer->Exists(expected) && PCs().Item(8)->ActiveWinsock() == (*main.tcpServer)(expected);
    });
    const Memory end = memoryNow();
    std::printf("after %d connections: element %d, the last workstation %s; growth after the first %d: resident "
                "%+ld KB, heap %+ld KB; %d elements hold a socket, %.1f s\n",
                connections, main.ActiveSocket, bound ? "accepted and bound" : "NOT BOUND", WarmUp,
                end.residentKB - base.residentKB, end.heapKB - base.heapKB, main.tcpServer->heldCount(),
                clock.elapsed() / 1000.0);
    if (!bound)
        ++failures;
    last.close();
    main.Unload();
    ReleaseProgram();
    return failures ? 1 : 0;
}
