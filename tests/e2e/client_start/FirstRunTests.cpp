// A workstation's first start, as the person installing it goes through it: the Tallisk executable in a fresh
// program folder with the settings file it is installed with, on a private Xvfb display. The setup wizard is
// typed into through X events; after Ok and Close the lock screen covers the display and the counter, a listening
// socket of the test, receives the identification. The next start shows the lock screen at once. Pictures of the
// wizard and of the lock screen go to <build>/screenshots/.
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

namespace {

constexpr int Wait = 20000; // ms: a cold start of the program on a loaded machine
const QColor TitleBand(20, 60, 112);

// The program folder as the client is installed: the executable and its settings file with the version and the
// counter's port (here the test's own), no first-run mark.
struct FreshInstall {
    explicit FreshInstall(quint16 port)
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../client/Tallisk";
        valid = QFileInfo::exists(program) && QFile::copy(program, folder.filePath(QStringLiteral("Tallisk")));
        QDir(folder.path()).mkpath(QStringLiteral("Data"));
        QDir(folder.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(settingsPath());
        valid = valid && file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("[Server]\r\nVersion=1.0.0\r\nPort=%1\r\n").arg(port).toLatin1());
    }
    QString settingsPath() const { return folder.filePath(QStringLiteral("Data/Client.inf")); }
    QByteArray settings() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void start(QProcess& process, const QString& display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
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

// The counter's side: every connection it accepted and everything that arrived on them.
struct Counter {
    QTcpServer server;
    QList<QTcpSocket*> connections;
    QByteArray received;

    int identifications()
    {
        while (server.hasPendingConnections())
            connections << server.nextPendingConnection();
        for (QTcpSocket* c : connections)
            received += c->readAll();
        return int(received.count("~#(MachineInfo)|"));
    }
};

// Waits for a shown window of that title whose pixel at `at` has the colour (drawn, not just mapped).
std::optional<e2e::XSession::Window> drawnWindow(e2e::XSession& x, const QString& title, QPoint at, QColor color)
{
    std::optional<e2e::XSession::Window> found;
    const bool drawn = QTest::qWaitFor(
        [&] {
            found = x.findWindow(title);
            return found && x.capture(found->id).pixelColor(at) == color;
        },
        Wait);
    return drawn ? found : std::nullopt;
}

TEST(FirstRun, TheWizardTypedThroughXConnectsTheLockScreenAndTheNextStartLocksAtOnce)
{
    e2e::VirtualDisplay display;
    if (display.name().isEmpty())
        GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
    e2e::XSession x(display.name());
    ASSERT_TRUE(x.connected());
    Counter counter;
    ASSERT_TRUE(counter.server.listen(QHostAddress::LocalHost));
    FreshInstall client(counter.server.serverPort());
    ASSERT_TRUE(client.valid) << "build the Tallisk target first";

    QProcess process;
    client.start(process, display.name());
    ASSERT_TRUE(process.waitForStarted(Wait));
    auto end = qScopeGuard([&] { stop(process); });

    const auto wizard = drawnWindow(x, QStringLiteral("Setup Wizard"), QPoint(300, 5), TitleBand);
    ASSERT_TRUE(wizard) << "no setup wizard: " << process.readAll().toStdString();
    EXPECT_EQ(wizard->geometry.size(), QSize(560, 440));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Client")).has_value());
    EXPECT_EQ(counter.identifications(), 0);

    // Step 1: the address box, from its first place; step 2: the three passwords.
    x.click(wizard->id, QPoint(232, 185));
    x.key(wizard->id, QStringLiteral("Home"));
    x.type(wizard->id, QStringLiteral("127.0.0.1"));
    const char* const passwords[3] = {"Admin-1", "restart 2", "exit3!"};
    for (int i = 0; i < 3; ++i) {
        x.click(wizard->id, QPoint(290, 285 + 30 * i));
        x.type(wizard->id, QString::fromLatin1(passwords[i]));
    }
    // What was typed shows: dark letters in the last password box.
    QImage typed;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            typed = x.capture(wizard->id);
            for (int px = 214; px < 330; ++px)
                if (qGray(typed.pixel(px, 345)) < 80)
                    return true;
            return false;
        },
        Wait))
        << "the typing did not reach the wizard";
    EXPECT_TRUE(typed.save(testing_support::screenshotFolder() + "/e2e-client-wizard.png"));

    // Step 3: Ok; the closing page's Close then starts the lock screen.
    x.click(wizard->id, QPoint(424, 412));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.settings().contains("FirstRun=False"); }, Wait))
        << "Ok saved nothing: " << client.settings().toStdString();
    x.click(wizard->id, QPoint(505, 412));

    std::optional<e2e::XSession::Window> lock;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            lock = x.findWindow(QStringLiteral("Client"));
            return lock && lock->geometry == QRect(0, 0, 1280, 800);
        },
        Wait))
        << "no lock screen over the whole display";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Setup Wizard")).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.identifications() >= 1; }, Wait)) << "no identification";
    EXPECT_TRUE(counter.received.startsWith("~#(MachineInfo)|"));
    EXPECT_EQ(process.state(), QProcess::Running);
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = x.capture();
            return screen.pixelColor(1108, 21) == QColor(0, 255, 0); // the status light
        },
        Wait));
    EXPECT_TRUE(screen.save(testing_support::screenshotFolder() + "/e2e-client-after-wizard.png"));

    const QByteArray settings = client.settings();
    EXPECT_TRUE(settings.contains("FirstRun=False\r\n"));
    EXPECT_TRUE(settings.contains("ConnectionType=0\r\n"));
    EXPECT_TRUE(settings.contains("ServerIP=127.0  .0  .1  \r\n"));
    for (const char* password : passwords)
        EXPECT_FALSE(settings.contains(password)) << password;
    EXPECT_TRUE(settings.contains("Setting1=\"") && settings.contains("Setting3=\""));

    // Ended (the lock screen's Exit password panel is not at hand here), the client starts again: locked at once.
    stop(process);
    end.dismiss();
    QProcess again;
    client.start(again, display.name());
    ASSERT_TRUE(again.waitForStarted(Wait));
    auto endAgain = qScopeGuard([&] { stop(again); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            lock = x.findWindow(QStringLiteral("Client"));
            return lock && lock->geometry == QRect(0, 0, 1280, 800);
        },
        Wait))
        << "the next start shows no lock screen";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Setup Wizard")).has_value());
    const int before = counter.identifications();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.identifications() > before; }, Wait));
}

} // namespace
