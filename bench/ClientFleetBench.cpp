// A café of 300 workstations against the real server. The server is the real main window on a fresh data folder
// with WS001 to WS300 in its table, in a child process of this bench that reports each binding and unlocks each
// bound workstation through the program-wide protocol object; it listens on the workstations' port 3114. The 300
// client cores run in this process: each the real protocol object and connection logic of the lock screen, with its
// own Client.inf, machine name and recorded lock state, and its status check every second.
//
// Timed: from the first connection attempt until all 300 are connected, identified, bound and unlocked; then the
// server is killed (SIGKILL) and started again after a few seconds: until all are locked, until all are bound and
// unlocked again, and the attempts each client makes meanwhile (at most one a second). Beside each figure, in each
// of the rounds, the same steps with plain parts: a child process with a bare listening socket that answers an
// identification with the unlock, and 300 bare sockets that retry once a second.
//
//   bench_client_fleet [workstations] [seconds down] [rounds]
#include "client/ClientConnection.h"
#include "client/LockScreen.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "bench/BenchSupport.h"
#include "common/Protocol.h"
#include "common/Trap.h"
#include "common/clsError.h"
#include "platform/net/Winsock.h"
#include "platform/ui/Form.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPC.h"
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsServerProtocol.h"
#include "server/shell/frmContainer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr quint16 WorkstationPort = 3114;
constexpr int Patience = 120000; // ms: the longest any step may take before the bench gives up

// Workstation i (0 ..) as the server's table knows it.
QString nameOf(int i)
{
    return bench::fleetWorkstation(i + 1).machineName;
}
QString addressOf(int i)
{
    return bench::fleetWorkstation(i + 1).machineIP;
}

bool waitFor(const std::function<bool()>& condition)
{
    return bench::waitFor(condition, Patience);
}

// ---- The child processes: the real server, or the raw one. Each prints "listening" once it listens and
// "bound <name>" for each connection whose first identification it has taken and answered with the unlock.

int serveReal(const QString& data, int workstations)
{
    using namespace marlbeck;
    bench::useDataFolder(data);
    frmContainer* window = bench::openMainWindow();
    if (!window)
        return 2;
    frmContainer& main = *window;
    if (PCs().Count() != workstations)
        return 3;
    QSet<const platform::Winsock*> unlocked;
    // Connected after the main window's own handler, so the records are bound when this runs.
    QObject::connect(main.Connections().ClientSide(), &clsServerProtocol::MachineInfoArrival, &main,
                     [&](const QString& MachineName, const QString&) {
                         const clsPCs& records = PCs();
                         for (qint32 n = 1; n <= records.Count(); ++n) {
                             const std::shared_ptr<clsPC> record = records.Item(n);
                             const platform::WinsockPtr connection = record->ActiveWinsock();
                             if (record->MachineName().toUpper() != MachineName || !connection ||
                                 unlocked.contains(connection.get()))
                                 continue;
                             unlocked.insert(connection.get());
                             ProtocolSender().Unlocking(connection);
                             std::printf("bound %s\n", qPrintable(MachineName));
                             std::fflush(stdout);
                         }
                     });
    std::printf("listening\n");
    std::fflush(stdout);
    return QApplication::exec();
}

int serveRaw()
{
    QTcpServer server;
    server.setMaxPendingConnections(1000); // the whole fleet at once, as the real server takes it
    if (!server.listen(QHostAddress::Any, WorkstationPort))
        return 2;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                const QByteArray read = socket->readAll();
                if (socket->property("bound").toBool() || !read.contains("|#~"))
                    return;
                socket->setProperty("bound", true);
                socket->write("~#unlock#~");
                socket->flush();
                std::printf("bound %s\n", read.split('|').value(1).constData());
                std::fflush(stdout);
            });
        }
    });
    std::printf("listening\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The server in its child process, as the bench sees it: started, killed, and the workstations it reported bound.
class Server {
public:
    explicit Server(QStringList arguments) : m_arguments(std::move(arguments))
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { readReports(); });
    }
    ~Server() { kill(); }

    // Starts it; true once it listens.
    bool start()
    {
        m_listening = false;
        m_bound.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("CAFE_DRY_RUN", "1");
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), m_arguments);
        return m_process.waitForStarted(Patience) && waitFor([this] { return m_listening; });
    }
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(Patience);
    }
    int bound() const { return int(m_bound.size()); }

private:
    void readReports()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line == "listening")
                m_listening = true;
            else if (line.startsWith("bound "))
                m_bound.insert(line.mid(6));
        }
    }

    QStringList m_arguments;
    QProcess m_process;
    bool m_listening = false;
    std::set<QByteArray> m_bound;
};

// ---- The workstations of this process.

// One workstation as the bench drives it: started once, then left to itself.
class Station {
public:
    virtual ~Station() = default;
    virtual void start() = 0;
    virtual bool locked() const = 0;
    virtual int attempts() const = 0;
    // What the workstation is doing, for a run that does not complete.
    virtual QString describe() const = 0;
};

// A client core: the real protocol object and connection logic on a lock screen without windows that records the
// lock state; its own settings file and machine; its status check every second, as the lock screen's.
class Core : public Station, public tallisk::LockScreen {
public:
    Core(const QString& folder, int i) : m_name(nameOf(i)), m_address(addressOf(i))
    {
        QDir().mkpath(folder);
        QFile file(folder + "/Client.inf");
        if (file.open(QIODevice::WriteOnly))
            file.write("[Server]\r\nVersion=1.0.0\r\nFirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0.1\r\n"
                       "Port=3114\r\n[MultiMedia]\r\nSoundEnabled=False\r\n");
        m_settings.setINFPath(folder + "/Client.inf");
        m_connection = std::make_unique<tallisk::ClientConnection>(*this);
        m_status.setInterval(1000);
        QObject::connect(&m_status, &QTimer::timeout, &m_status, [this] {
            common::trap(QStringLiteral("frmClient.Timer_Timer"), [this] { m_connection->StatusCheck(); });
        });
    }

    void start() override
    {
        m_status.start();
        m_connection->Start();
    }
    bool locked() const override { return m_locked; }
    int attempts() const override { return m_protocol.Attempts(); }
    QString describe() const override
    {
        return QStringLiteral("%1 state %2, %3 attempts%4")
                   .arg(m_name)
                   .arg(m_connection->tcpClient->State())
                   .arg(m_protocol.Attempts())
                   .arg(m_protocol.RetryPending() ? QStringLiteral(", retry pending") : QString()) +
               (m_chats ? QStringLiteral(", %1 chat messages").arg(m_chats) : QString());
    }

    tallisk::clsInfo& Settings() override { return m_settings; }
    QString MachineName() override { return m_name; }
    QString MachineIP() override { return m_address; }
    tallisk::clsClientProtocol& Protocol() override { return m_protocol; }
    platform::WinsockPtr Socket() override { return m_connection->tcpClient; }
    bool Locked() const override { return m_locked; }
    void ShowLock() override { m_locked = true; }
    void HideLock() override { m_locked = false; }
    // The lock screen at the left edge, shown; a slide-out only moves the hidden window.
    void ShowLockScreen(qint32 Mode) override { m_locked = m_locked || Mode == 0 || Mode == 1; }
    void HideLockScreen(qint32 Mode) override { m_locked = m_locked && Mode != 0; }
    void ShowReceivedMessage(const QString& message) override { ++m_chats; }
    void PrintLine(const QString&) override {}
    void ClearPrinted() override {}
    void ShowReconnectPanel(bool, int) override {}
    void SetReconnectProgress(int) override {}

private:
    QString m_name, m_address;
    tallisk::clsInfo m_settings;
    tallisk::clsClientProtocol m_protocol;
    std::unique_ptr<tallisk::ClientConnection> m_connection;
    QTimer m_status;
    bool m_locked = true;
    int m_chats = 0; // a command taken for chat would show here
};

// A bare socket: connects, sends the identification, takes the unlock; on any loss it locks and connects again,
// at most once a second.
class RawClient : public Station {
public:
    explicit RawClient(int i)
        : m_identification(common::Protocol::MachineInfoMessage(nameOf(i), addressOf(i)).toLatin1())
    {
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(&m_socket, &QTcpSocket::connected, &m_socket, [this] {
            m_socket.write(m_identification);
            m_socket.flush();
        });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] {
            if (m_socket.readAll().contains("~#unlock#~"))
                m_locked = false;
        });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, &m_socket, [this] { lost(); });
        QObject::connect(&m_socket, &QTcpSocket::errorOccurred, &m_socket, [this] { lost(); });
        m_retry.setSingleShot(true);
        QObject::connect(&m_retry, &QTimer::timeout, &m_retry, [this] { attempt(); });
    }
    ~RawClient() override { m_socket.disconnect(); }
    void start() override { attempt(); }
    bool locked() const override { return m_locked; }
    int attempts() const override { return m_attempts; }
    QString describe() const override
    {
        return QStringLiteral("state %1, %2 attempts").arg(int(m_socket.state())).arg(m_attempts);
    }

private:
    void attempt()
    {
        m_socket.abort();
        ++m_attempts;
        m_last.start();
        m_socket.connectToHost(QHostAddress::LocalHost, WorkstationPort);
    }
    void lost()
    {
        m_locked = true;
        if (!m_retry.isActive())
            m_retry.start(int(std::max<qint64>(0, 1000 - m_last.elapsed())));
    }

    QByteArray m_identification;
    QTcpSocket m_socket;
    QTimer m_retry;
    QElapsedTimer m_last;
    int m_attempts = 0;
    bool m_locked = true;
};

// ---- The run.

struct Figures {
    double firstUp = -1;     // s: from the first attempt until all are bound and unlocked
    double allLocked = -1;   // s: from the kill until all are locked
    double restartUp = -1;   // s: from the restart until all are bound and unlocked again
    double serverStart = -1; // s: from the restart until the server listens
    double down = -1;        // s: from the kill until all are bound and unlocked again
    int mostAttempts = 0;    // the most connection attempts one client started meanwhile
    bool ok = false;
};

// A run that did not complete: what the server reported and what the workstations still locked are doing.
Figures tell(const Server& server, const std::vector<std::unique_ptr<Station>>& stations, Figures f)
{
    const auto locked = std::count_if(stations.begin(), stations.end(), [](auto& s) { return s->locked(); });
    std::printf("bound %d, locked %d\n", server.bound(), int(locked));
    int shown = 0;
    for (const auto& s : stations)
        if (s->locked() && ++shown <= 10)
            std::printf("  %s\n", qPrintable(s->describe()));
    return f;
}

Figures run(Server& server, std::vector<std::unique_ptr<Station>>& stations, int secondsDown)
{
    Figures f;
    const int n = int(stations.size());
    auto allUp = [&] {
        return server.bound() == n &&
               std::none_of(stations.begin(), stations.end(), [](auto& s) { return s->locked(); });
    };
    if (!server.start())
        return f;
    QElapsedTimer clock;
    clock.start();
    for (auto& s : stations)
        s->start();
    if (!waitFor(allUp))
        return tell(server, stations, f);
    f.firstUp = clock.elapsed() / 1000.0;

    std::vector<int> attemptsBefore;
    for (auto& s : stations)
        attemptsBefore.push_back(s->attempts());
    QElapsedTimer down;
    server.kill();
    down.start();
    clock.restart();
    if (!waitFor([&] { return std::all_of(stations.begin(), stations.end(), [](auto& s) { return s->locked(); }); }))
        return f;
    f.allLocked = clock.elapsed() / 1000.0;
    bench::pause(secondsDown * 1000);

    clock.restart();
    if (!server.start())
        return f;
    f.serverStart = clock.elapsed() / 1000.0;
    if (!waitFor(allUp))
        return tell(server, stations, f);
    f.restartUp = clock.elapsed() / 1000.0;
    f.down = down.elapsed() / 1000.0;
    for (int i = 0; i < n; ++i)
        f.mostAttempts = std::max(f.mostAttempts, stations[size_t(i)]->attempts() - attemptsBefore[size_t(i)]);
    f.ok = true;
    return f;
}

// The server's data folder in `dir`, with workstations WS001 .. in its table; its path.
QString serverData(const QTemporaryDir& dir, int workstations)
{
    const QString data = bench::makeDataFolder(dir, QStringLiteral("Server/Data/"));
    marlbeck::setDatabasePath(data + "Corda.mdb");
    bench::addWorkstations(workstations, bench::fleetWorkstation);
    return data;
}

// One run against the server started with `serverArguments`, with the workstations `make` makes.
Figures runFleet(const QStringList& serverArguments, int workstations, int secondsDown,
                 const std::function<std::unique_ptr<Station>(int)>& make)
{
    Server server(serverArguments);
    std::vector<std::unique_ptr<Station>> stations;
    for (int i = 0; i < workstations; ++i)
        stations.push_back(make(i));
    return run(server, stations, secondsDown);
}

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A server child ends with the bench, however the bench ends.
    if (args.value(1).startsWith("--serve"))
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (args.value(1) == "--serve")
        return serveReal(args.value(2), args.value(3).toInt());
    if (args.value(1) == "--serve-raw")
        return serveRaw();

    const int workstations = bench::numberArgument(argc, argv, 1, 300, 1, 999);
    const int secondsDown = bench::numberArgument(argc, argv, 2, 3, 0, 60);
    // The programs always listen on their real port: runs of the end-to-end tests and of this bench take turns.
    QLockFile turn(QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort)));
    if (!turn.tryLock(Patience)) {
        std::printf("another run held port %d for too long\n", WorkstationPort);
        return 2;
    }
    QTemporaryDir dir;
    const QString data = serverData(dir, workstations);
    common::ErrorHandler().setErrorPath(dir.path() + "/Error.log");
    common::ErrorHandler().setTraceMode(common::LogOnly);
    const int rounds = bench::numberArgument(argc, argv, 3, bench::DefaultRounds, 1, 20);
    bench::RoundTable table;
    const QString plain =
        QStringLiteral("a bare listening socket in a child answering an identification with the unlock, and bare "
                       "sockets retrying once a second");
    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
        const Figures raw = runFleet({QStringLiteral("--serve-raw")}, workstations, secondsDown,
                                     [](int i) { return std::make_unique<RawClient>(i); });
        const Figures real =
            runFleet({QStringLiteral("--serve"), data, QString::number(workstations)}, workstations, secondsDown,
                     [&](int i) { return std::make_unique<Core>(dir.path() + "/" + nameOf(i), i); });
        if (!raw.ok || !real.ok)
            std::printf("round %d: %s%s\n", r + 1, raw.ok ? "" : "the plain run did NOT complete; ",
                        real.ok ? "" : "the real run did NOT complete");
        ok = ok && raw.ok && real.ok;
        const auto add = [&](const char* step, double realSeconds, double rawSeconds) {
            table.add(QString::fromLatin1(step), realSeconds * 1000, rawSeconds * 1000, plain);
        };
        add("all connected, identified, bound and unlocked", real.firstUp, raw.firstUp);
        add("server killed: all locked", real.allLocked, raw.allLocked);
        add("server restarted: listening", real.serverStart, raw.serverStart);
        add("server restarted: all bound and unlocked again", real.restartUp, raw.restartUp);
        add("server killed until all bound and unlocked again", real.down, raw.down);
        std::printf("round %d: most connection attempts by one client while the server was down: %d (plain: %d)\n",
                    r + 1, int(real.mostAttempts), int(raw.mostAttempts));
    }
    std::printf("%d workstations, the server down for %d s\n", workstations, secondsDown);
    table.print();
    QFile log(dir.path() + "/Error.log");
    if (log.exists())
        std::printf("the client cores' error log has %lld bytes\n", log.size());
    return ok ? 0 : 1;
}
