// The Marlbeck executable as a person starts it: on a fresh default data folder beside the program, on a virtual
// display of its own. It must reach its log-in window, take a log-in typed into its own widgets, show its main
// window and listen on the workstations' port. Pictures of both windows go to <build>/screenshots/.
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "server/foundation/DefaultData.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int WorkstationPort = 3114;
constexpr int Wait = 20000; // ms: a cold start of the program on a loaded machine

bool portIsFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, quint16(port));
}

bool canConnect(int port)
{
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return client.waitForConnected(500);
}

TEST(ServerStart, ReachesItsLogInWindowAndListensAfterALogIn)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../server/Marlbeck";
    ASSERT_TRUE(QFileInfo::exists(program)) << "build the Marlbeck target first: " << program.toStdString();

    // The program always listens on its real port, so runs of this test on one machine take turns.
    QLockFile turn(QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort)));
    ASSERT_TRUE(turn.tryLock(90 * 1000)) << "another run of this test held the port for over 90 s";
    if (!portIsFree(WorkstationPort))
        GTEST_SKIP() << "port 3114 is taken on this machine";

    e2e::VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    e2e::XSession x(display.name());
    ASSERT_TRUE(x.connected());

    // The program folder: the executable with a fresh default data folder beside it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("Marlbeck"));
    ASSERT_TRUE(QFile::copy(program, copy));
    marlbeck::BuildDefaultData(folder.filePath(QStringLiteral("Data")));
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TMPDIR", folder.path()); // its running-instance lock, apart from any other server of this user
    env.insert("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("run")));
    env.insert("CAFE_DRY_RUN", "1");
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    e2e::endWithTheTest(server);
    server.start(copy, {});
    ASSERT_TRUE(server.waitForStarted(Wait));
    auto stop = qScopeGuard([&] {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill(), server.waitForFinished(2000);
    });

    // The log-in window, drawn: its title strip is dark blue.
    std::optional<e2e::XSession::Window> logIn;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            logIn = x.findWindow(QStringLiteral("LOG IN"));
            return logIn && x.capture(logIn->id).pixelColor(300, 5) == QColor(20, 60, 112);
        },
        Wait))
        << "no log-in window";
    EXPECT_FALSE(canConnect(WorkstationPort)); // nothing listens before a log-in
    EXPECT_EQ(logIn->geometry.size(), QSize(352, 220));

    // The default operator, typed into the user name and password boxes; then the Enter button.
    x.click(logIn->id, QPoint(150, 116));
    x.type(logIn->id, QStringLiteral("admin"));
    x.click(logIn->id, QPoint(150, 146));
    x.type(logIn->id, QStringLiteral("admin"));
    // What was typed shows: dark letters in the user name box and stars in the password box.
    QImage typed;
    const auto hasText = [&](const QRect& box) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int xx = box.left(); xx <= box.right(); ++xx)
                if (qGray(typed.pixel(xx, y)) < 80)
                    return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            typed = x.capture(logIn->id);
            return hasText(QRect(132, 108, 170, 16)) && hasText(QRect(132, 138, 170, 16));
        },
        Wait))
        << "the typing did not reach the log-in boxes";
    EXPECT_TRUE(typed.save(testing_support::screenshotFolder() + "/e2e-login-window.png"));
    x.click(logIn->id, QPoint(170, 182));

    // The main window, with the monitor beside its menu column, and the port open for the workstations.
    // On the screen: the menu head takes the monitor's colour, and the monitor's title strip stands over the
    // data area (the main window's inner area starts 3 pixels in, inside its dialog frame).
    std::optional<e2e::XSession::Window> main;
    QImage shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            main = x.findWindow(QStringLiteral("Cordavel Server System"));
            if (!main)
                return false;
            shown = x.capture().copy(main->geometry);
            return shown.pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91) &&
                   shown.pixelColor(400, 68) == QColor(41, 92, 91);
        },
        Wait))
        << "no main window with its monitor after the log-in";
    EXPECT_FALSE(x.findWindow(QStringLiteral("LOG IN")).has_value());
    EXPECT_TRUE(QTest::qWaitFor([] { return canConnect(WorkstationPort); }, Wait)) << "not listening on 3114";
    EXPECT_EQ(server.state(), QProcess::Running);

    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-main-window.png"));
}

} // namespace
