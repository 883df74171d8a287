// The Marlbeck executable on a virtual display of its own, worked through X events as an operator works it, with
// a simulated workstation on the workstations' port: a walk-in session opened on PC 1 unlocks that workstation and
// sends it the session status in a read of its own; the log-out opens the cashier. Pictures of the monitor (an
// icon in every state) and of the action panel go to <build>/screenshots/.
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "platform/data/Connection.h"
#include "server/foundation/DefaultData.h"
#include "tests/support/Screenshots.h"
#include "tools/wsim/Workstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int WorkstationPort = 3114;
constexpr int Wait = 20000; // ms: a cold start of the program on a loaded machine

bool portIsFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, quint16(port));
}

// The program folder: the executable beside a default data folder with four workstations: PC1 and PC2 free, PC3
// in a member's session (from the recovery file) and PC4 marked as damaged.
bool install(const QTemporaryDir& folder)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../server/Marlbeck";
    if (!QFileInfo::exists(program) || !QFile::copy(program, folder.filePath(QStringLiteral("Marlbeck"))))
        return false;
    const QString data = folder.filePath(QStringLiteral("Data"));
    marlbeck::BuildDefaultData(data);
    platform::Connection db;
    db.Open(QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + data + "/Corda.mdb");
    for (int n = 1; n <= 4; ++n)
        db.Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy],"
                   "[MarkAsDamaged]) VALUES (?,?,?,?,'Default',?)",
                   {qint16(n), QString("PC%1").arg(n), QString("WS%1").arg(n), QString("10.0.0.%1").arg(n), n == 4});
    QFile recovery(data + "/Recovery.log");
    if (!recovery.open(QIODevice::WriteOnly))
        return false;
    recovery.write("[Status]\r\n3=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|0||\r\n");
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// A shown window with the title, once it has appeared.
std::optional<e2e::XSession::Window> waitForWindow(e2e::XSession& x, const QString& title)
{
    std::optional<e2e::XSession::Window> found;
    if (!QTest::qWaitFor([&] { return (found = x.findWindow(title)).has_value(); }, Wait))
        return std::nullopt;
    return found;
}

// The colour at a point of a window, as the screen shows it.
QColor colourAt(e2e::XSession& x, const e2e::XSession::Window& w, QPoint at)
{
    return x.capture().copy(w.geometry).pixelColor(at);
}

QString recoveryStart(const QTemporaryDir& folder)
{
    QFile file(folder.filePath(QStringLiteral("Data/Recovery.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\n1=\\|3\\|([^|]*)\\|")).match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The running server and the operator's steps at its windows.
class MonitorSession : public ::testing::Test {
protected:
    // The list stands 22 pixels down; PC1's picture is 32 pixels wide in the middle of the first 80-pixel cell.
    const QPoint pc1{46, 42};       // the picture's middle
    const QPoint pc1Screen{37, 33}; // a point of the top left of its screen

    void TearDown() override
    {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill(), server.waitForFinished(2000);
    }

    void startServer()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("TMPDIR", folder.path());
        env.insert("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("run")));
        env.insert("CAFE_DRY_RUN", "1");
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedChannels);
        e2e::endWithTheTest(server);
        server.start(folder.filePath(QStringLiteral("Marlbeck")), {});
        ASSERT_TRUE(server.waitForStarted(Wait));
    }

    void logIn()
    {
        std::optional<e2e::XSession::Window> window;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window = x.findWindow(QStringLiteral("LOG IN"));
                return window && colourAt(x, *window, QPoint(300, 5)) == QColor(20, 60, 112);
            },
            Wait));
        x.click(window->id, QPoint(150, 116));
        x.type(window->id, QStringLiteral("admin"));
        x.click(window->id, QPoint(150, 146));
        x.type(window->id, QStringLiteral("admin"));
        x.click(window->id, QPoint(170, 182));
    }

    // The monitor with PC1's icon showing the available picture (a green screen) at the top left of its list.
    void findMonitor()
    {
        monitor = waitForWindow(x, QStringLiteral("Workstation"));
        ASSERT_TRUE(monitor);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QColor c = colourAt(x, *monitor, pc1Screen);
                return c.green() > 150 && c.red() < 200;
            },
            Wait))
            << "no PC1 icon where it belongs";
    }

    // A double click on PC1: its action panel, drawn.
    void openPanel()
    {
        x.doubleClick(monitor->id, pc1);
        panel = waitForWindow(x, QStringLiteral("Workstation Menu"));
        ASSERT_TRUE(panel) << "no action panel";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                panelPicture = x.capture(panel->id);
                return !panelPicture.isNull() && panelPicture.pixelColor(200, 5) == QColor(41, 92, 91);
            },
            Wait));
    }

    // Presses a key until what it does shows: a key sent while a window is still coming up can be lost.
    bool pressUntil(unsigned long window, const QString& key, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            x.key(window, key);
            if (QTest::qWaitFor(done, Wait / 4))
                return true;
        }
        return false;
    }

    // The number box's 0 and Enter (LOG IN or LOG OUT), until `done`.
    void runActionZero(const std::function<bool()>& done)
    {
        x.click(panel->id, QPoint(197, 296));
        ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), done)) << "the action did not start";
    }

    // Answers the message box of that title with its first button.
    void answer(const QString& title)
    {
        std::optional<e2e::XSession::Window> box = waitForWindow(x, title);
        ASSERT_TRUE(box) << "no message " << title.toStdString();
        ASSERT_TRUE(pressUntil(box->id, QStringLiteral("Return"), [&] { return !x.findWindow(title); }));
    }

    // The workstation reads the unlock, and then, in a read of its own, its status with the start time that the
    // recovery file holds, byte for byte.
    void expectUnlockThenStatus(const wsim::Workstation& ws)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.statuses().size() == 1; }, Wait)) << "no session status";
        const int unlock = int(ws.reads().indexOf(QStringLiteral("~#unlock#~")));
        ASSERT_GE(unlock, 0) << ws.reads().join(" / ").toStdString();
        ASSERT_EQ(ws.reads().size(), unlock + 2);
        const QString start = recoveryStart(folder);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M$"))
                        .match(start)
                        .hasMatch())
            << start.toStdString();
        EXPECT_EQ(ws.reads().at(unlock + 1), "~#(CurrentInfo)|3|" + start + "|12:00:00 AM||#~");
    }

    // PC1 in a walk-in's session (orange), PC2 free (green), PC3 a member's (blue), PC4 damaged; a click beside
    // the icons takes the selection's tint off PC1 first.
    void pictureTheMonitor()
    {
        x.click(monitor->id, QPoint(400, 400));
        QImage shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shown = x.capture().copy(monitor->geometry);
                const QColor c = shown.pixelColor(pc1Screen);
                return c.red() > 180 && c.blue() < 120;
            },
            Wait))
            << "PC1's icon did not turn to the walk-in's picture";
        EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/e2e-monitor-every-state.png"));
        EXPECT_TRUE(x.capture().save(testing_support::screenshotFolder() + "/e2e-monitor-screen.png"));
    }

    // The program always listens on its real port: runs of the end-to-end tests take turns, until the server ends.
    QLockFile turn{QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort))};
    e2e::VirtualDisplay display;
    e2e::XSession x{display.name()};
    QTemporaryDir folder;
    QProcess server;
    std::optional<e2e::XSession::Window> monitor;
    std::optional<e2e::XSession::Window> panel;
    QImage panelPicture;
};

TEST_F(MonitorSession, AWalkInOnPC1UnlocksItsWorkstationAndLogOutOpensTheCashier)
{
    ASSERT_TRUE(turn.tryLock(90 * 1000)) << "another run of an end-to-end test held the port for over 90 s";
    if (!portIsFree(WorkstationPort))
        GTEST_SKIP() << "port 3114 is taken on this machine";
    ASSERT_FALSE(display.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(folder.isValid() && install(folder)) << "build the Marlbeck target first";
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(findMonitor());

    // The workstation of PC1 connects and identifies itself.
    wsim::Workstation ws(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws.connectTo(QStringLiteral("127.0.0.1"), WorkstationPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identityRequests() >= 1 && ws.identificationsSent() >= 2; }, Wait));

    // LOG IN, Enter in the empty member ID box, OK to "Open this Workstation ?".
    ASSERT_NO_FATAL_FAILURE(openPanel());
    EXPECT_TRUE(panelPicture.save(testing_support::screenshotFolder() + "/e2e-action-panel.png"));
    const QPoint memberID(130, 116);
    ASSERT_NO_FATAL_FAILURE(runActionZero([&] { return colourAt(x, *panel, memberID) == QColor(Qt::white); }));
    x.click(panel->id, memberID);
    ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"),
                           [&] { return x.findWindow(QStringLiteral("Confirm...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Confirm...")));
    ASSERT_NO_FATAL_FAILURE(expectUnlockThenStatus(ws));
    ASSERT_NO_FATAL_FAILURE(pictureTheMonitor());

    // LOG OUT and Yes to "Log Out PC1 ?": the cashier opens.
    ASSERT_NO_FATAL_FAILURE(openPanel());
    ASSERT_NO_FATAL_FAILURE(runActionZero([&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    EXPECT_TRUE(waitForWindow(x, QStringLiteral("Cashier")).has_value()) << "the cashier did not open";
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
