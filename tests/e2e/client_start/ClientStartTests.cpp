// The Tallisk executable as a workstation starts it, beside a settings file that names a counter of the test's
// own: offscreen it connects, identifies itself and reports the log-off it was told (a dry run); on a private
// Xvfb display it covers the screen, pushes a window aside, turns its light green and keeps a second start out.
// A picture of the lock screen goes to <build>/screenshots/.
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

constexpr int Wait = 20000; // ms: a cold start of the program on a loaded machine
const QByteArray Identity = "~#|(MachineIdentity)|#~";

// The program folder: the executable and its settings file, connecting to the port by address.
class Installed {
public:
    explicit Installed(quint16 port)
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../client/Tallisk";
        valid = QFileInfo::exists(program) && QFile::copy(program, folder.filePath(QStringLiteral("Tallisk")));
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
        QDir(folder.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile settings(folder.filePath(QStringLiteral("Data/Client.inf")));
        valid = valid && settings.open(QIODevice::WriteOnly);
        settings.write(QStringLiteral("[Server]\r\nVersion=1.0.0\r\nPort=%1\r\nFirstRun=False\r\nConnectionType=0\r\n"
                                      "ServerIP=127.0.0.1\r\n")
                           .arg(port)
                           .toLatin1());
    }

    // Starts the program with its lock and runtime folders in the program folder, as a dry run.
    void start(QProcess& process, const QString& platform, const QString& display = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        env.insert("TMPDIR", folder.path());
        env.insert("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("run")));
        env.insert("CAFE_DRY_RUN", "1");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        e2e::endWithTheTest(process);
        process.start(folder.filePath(QStringLiteral("Tallisk")), {});
    }

    QTemporaryDir folder;
    bool valid = false;
};

void stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill(), process.waitForFinished(2000);
}

// The counter's side of one connection: everything that arrived so far.
struct Counter {
    QTcpServer server;
    QTcpSocket* connection = nullptr;
    QByteArray received;

    bool accepted()
    {
        return QTest::qWaitFor(
            [&] {
                if (!connection && server.hasPendingConnections())
                    connection = server.nextPendingConnection();
                return connection != nullptr;
            },
            Wait);
    }
    int identifications()
    {
        received += connection->readAll();
        return int(received.count("~#(MachineInfo)|"));
    }
};

TEST(ClientStart, OffscreenItConnectsIdentifiesAndReportsALogOff)
{
    Counter counter;
    ASSERT_TRUE(counter.server.listen(QHostAddress::LocalHost));
    Installed client(counter.server.serverPort());
    ASSERT_TRUE(client.valid) << "build the Tallisk target first";
    QProcess process;
    client.start(process, QStringLiteral("offscreen"));
    ASSERT_TRUE(process.waitForStarted(Wait));
    auto end = qScopeGuard([&] { stop(process); });

    ASSERT_TRUE(counter.accepted()) << process.readAll().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.identifications() == 1; }, Wait));
    EXPECT_TRUE(counter.received.startsWith("~#(MachineInfo)|"));
    EXPECT_TRUE(counter.received.endsWith("|#~"));
    EXPECT_EQ(counter.received.count('|'), 3); // name and address

    counter.connection->write(Identity);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.identifications() == 2; }, Wait));

    QByteArray output;
    counter.connection->write("~#logoff#~");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            output += process.readAll();
            return output.contains("Dry run: log off");
        },
        Wait))
        << output.toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST(ClientStart, OnADisplayItCoversTheScreenPushesWindowsAsideAndKeepsASecondStartOut)
{
    e2e::VirtualDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
    e2e::XSession x(display.name());
    ASSERT_TRUE(x.connected());
    // Another program's window, already on the screen.
    Display* own = XOpenDisplay(display.name().toLatin1().constData());
    ASSERT_NE(own, nullptr);
    auto closeOwn = qScopeGuard([&] { XCloseDisplay(own); });
    const Window editor = XCreateSimpleWindow(own, DefaultRootWindow(own), 200, 150, 500, 400, 0, 0, 0xFFFFFF);
    XStoreName(own, editor, "Editor");
    XMapWindow(own, editor);
    XSync(own, False);

    Counter counter;
    ASSERT_TRUE(counter.server.listen(QHostAddress::LocalHost));
    Installed client(counter.server.serverPort());
    ASSERT_TRUE(client.valid) << "build the Tallisk target first";
    QProcess process;
    client.start(process, QStringLiteral("xcb"), display.name());
    ASSERT_TRUE(process.waitForStarted(Wait));
    auto end = qScopeGuard([&] { stop(process); });

    std::optional<e2e::XSession::Window> lock;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            lock = x.findWindow(QStringLiteral("Client"));
            return lock && lock->geometry == QRect(0, 0, 1280, 800);
        },
        Wait))
        << "no lock screen over the whole screen";
    ASSERT_TRUE(counter.accepted());
    // The status light at the top right turns green within a status tick of the connection.
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = x.capture();
            return screen.pixelColor(1108, 21) == QColor(0, 255, 0);
        },
        Wait))
        << "the status light is not green";
    // The editor was pushed into the corner at one pixel's size.
    Window root = 0;
    int left = -1, top = -1;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(own, editor, &root, &left, &top, &width, &height, &border, &depth);
    EXPECT_EQ(QRect(left, top, int(width), int(height)), QRect(0, 0, 1, 1));
    EXPECT_TRUE(screen.save(testing_support::screenshotFolder() + "/e2e-client-lock-screen.png"));

    // A second start ends by itself; the first goes on.
    QProcess second;
    client.start(second, QStringLiteral("xcb"), display.name());
    EXPECT_TRUE(second.waitForFinished(Wait));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST(ClientStart, UnlockedAndLockedAgainAtOnceTheLockScreenCoversTheWholeScreenEachTime)
{
    e2e::VirtualDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
    e2e::XSession x(display.name());
    ASSERT_TRUE(x.connected());
    Counter counter;
    ASSERT_TRUE(counter.server.listen(QHostAddress::LocalHost));
    Installed client(counter.server.serverPort());
    ASSERT_TRUE(client.valid) << "build the Tallisk target first";
    QProcess process;
    client.start(process, QStringLiteral("xcb"), display.name());
    ASSERT_TRUE(process.waitForStarted(Wait));
    auto end = qScopeGuard([&] { stop(process); });
    ASSERT_TRUE(counter.accepted());
    std::optional<e2e::XSession::Window> lock;
    const auto covers = [&] {
        lock = x.findWindow(QStringLiteral("Client"));
        return lock && lock->geometry == QRect(0, 0, 1280, 800);
    };
    ASSERT_TRUE(QTest::qWaitFor(covers, Wait)) << "no lock screen over the whole screen";

    // The lock comes while the unlock's slide is still under way: each time the lock screen shows, pushes the
    // other windows aside and covers the whole screen again, itself not pushed aside.
    for (int cycle = 0; cycle < 5; ++cycle) {
        counter.connection->write("~#unlock#~");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("Client")).has_value(); }, Wait));
        counter.connection->write("~#lock#~");
        EXPECT_TRUE(QTest::qWaitFor(covers, Wait))
            << "cycle " << cycle << ": the lock screen is at " << (lock ? lock->geometry.width() : 0) << " x "
            << (lock ? lock->geometry.height() : 0);
    }
}

} // namespace
