// The Marlbeck executable on a virtual display of its own with the compact cashier (CashierMenu 0), worked through X
// events as an operator works it: PC1's running session gets goods in the action panel and a deposit, and moves to
// PC2; the program is started again and finds the session, its credit and its bill on PC2 and PC1 free. Pictures
// of the compact cashier, the deposit dialog, the change of workstation and the monitor go to <build>/screenshots/.
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "platform/data/Connection.h"
#include "platform/ini/Profile.h"
#include "server/foundation/DefaultData.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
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

// The program folder: the executable beside a default data folder with PC1 (a walk-in's session in the recovery
// file), PC2 and PC3 free, one product, and the compact cashier chosen in the options.
bool install(const QTemporaryDir& folder)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../server/Marlbeck";
    if (!QFileInfo::exists(program) || !QFile::copy(program, folder.filePath(QStringLiteral("Marlbeck"))))
        return false;
    const QString data = folder.filePath(QStringLiteral("Data"));
    marlbeck::BuildDefaultData(data);
    platform::Connection db;
    db.Open(QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + data + "/Corda.mdb");
    for (int n = 1; n <= 3; ++n)
        db.Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                   "VALUES (?,?,?,?,'Default')",
                   {qint16(n), QString("PC%1").arg(n), QString("WS%1").arg(n), QString("10.0.0.%1").arg(n)});
    db.Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('A1', 'Cola can', 8000, 15000)");
    if (!platform::Profile::writeString(data + "/Corda.ini", "Workstation Options", "CashierMenu", "0"))
        return false;
    QFile recovery(data + "/Recovery.log");
    if (!recovery.open(QIODevice::WriteOnly))
        return false;
    recovery.write("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n");
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

bool walkInPicture(const QColor& c)
{
    return c.red() > 180 && c.blue() < 120; // orange
}
bool freePicture(const QColor& c)
{
    return c.green() > 150 && c.red() < 200; // green
}

class SessionMove : public ::testing::Test {
protected:
    // Places in pixels: the icons' screens in the monitor (80-pixel cells), the action panel's number box and
    // product box, the deposit dialog's amount box and Enter button, PC2 in the list of the change of workstation.
    const QPoint pc1{46, 42}, pc2{126, 42};
    const QPoint pc1Screen{37, 33}, pc2Screen{117, 33};
    const QPoint numberBox{197, 296}, productBox{102, 106};
    const QPoint amountBox{200, 102}, enterButton{244, 136};
    const QPoint pc2InList{406, 72};

    void TearDown() override { stopServer(); }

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
    void stopServer()
    {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill(), server.waitForFinished(2000);
    }

    std::optional<e2e::XSession::Window> waitForWindow(const QString& title)
    {
        std::optional<e2e::XSession::Window> found;
        if (!QTest::qWaitFor([&] { return (found = x.findWindow(title)).has_value(); }, Wait))
            return std::nullopt;
        return found;
    }
    QColor colourAt(const e2e::XSession::Window& w, QPoint at) { return x.capture().copy(w.geometry).pixelColor(at); }
    // A window of that title, shown with its title strip drawn at `strip`.
    std::optional<e2e::XSession::Window> waitForDrawn(const QString& title, QPoint strip)
    {
        std::optional<e2e::XSession::Window> w = waitForWindow(title);
        if (!w || !QTest::qWaitFor([&] { return colourAt(*w, strip) == QColor(41, 92, 91); }, Wait))
            return std::nullopt;
        return w;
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

    // Logs in and waits for the monitor with PC1's icon in the picture that `pc1Is` expects.
    void logIn(const std::function<bool(const QColor&)>& pc1Is)
    {
        std::optional<e2e::XSession::Window> window;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window = x.findWindow(QStringLiteral("LOG IN"));
                return window && colourAt(*window, QPoint(300, 5)) == QColor(20, 60, 112);
            },
            Wait));
        x.click(window->id, QPoint(150, 116));
        x.type(window->id, QStringLiteral("admin"));
        x.click(window->id, QPoint(150, 146));
        x.type(window->id, QStringLiteral("admin"));
        x.click(window->id, QPoint(170, 182));
        monitor = waitForWindow(QStringLiteral("Workstation"));
        ASSERT_TRUE(monitor) << "no monitor after the log-in";
        ASSERT_TRUE(QTest::qWaitFor([&] { return pc1Is(colourAt(*monitor, pc1Screen)); }, Wait))
            << "PC1's icon does not show what it should";
    }

    // The action panel of the icon at `icon`, and the action of that number run from its number box.
    void runAction(const QString& number, const std::function<bool()>& done, QPoint icon = {46, 42})
    {
        x.doubleClick(monitor->id, icon);
        panel = waitForDrawn(QStringLiteral("Workstation Menu"), QPoint(200, 5));
        ASSERT_TRUE(panel) << "no action panel";
        x.click(panel->id, numberBox);
        x.type(panel->id, number);
        ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), done)) << "action " << number.toStdString();
    }

    QString recovery(const QString& section, const QString& key) const
    {
        return platform::Profile::getString(folder.filePath(QStringLiteral("Data/Recovery.log")), section, key,
                                            QStringLiteral("(none)"), 0);
    }
    void save(const QImage& picture, const char* name)
    {
        EXPECT_TRUE(picture.save(testing_support::screenshotFolder() + "/" + name));
    }

    // The program always listens on its real port: runs of the end-to-end tests take turns, until the server ends.
    QLockFile turn{QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort))};
    e2e::VirtualDisplay display;
    e2e::XSession x{display.name()};
    QTemporaryDir folder;
    QProcess server;
    std::optional<e2e::XSession::Window> monitor;
    std::optional<e2e::XSession::Window> panel;
};

TEST_F(SessionMove, GoodsAndADepositThenAMoveSurviveARestartOnTheTarget)
{
    ASSERT_TRUE(turn.tryLock(90 * 1000)) << "another run of an end-to-end test held the port for over 90 s";
    if (!portIsFree(WorkstationPort))
        GTEST_SKIP() << "port 3114 is taken on this machine";
    ASSERT_FALSE(display.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(folder.isValid() && install(folder)) << "build the Marlbeck target first";
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));

    // Add Billing: the compact cashier in the panel; A1, Enter, Enter bills one unit; Enter on "OK !" closes.
    ASSERT_NO_FATAL_FAILURE(runAction("1", [&] { return colourAt(*panel, productBox) == QColor(Qt::white); }));
    x.type(panel->id, QStringLiteral("A1"));
    x.key(panel->id, QStringLiteral("Return"));
    ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), [&] { return recovery("1", "1") != "(none)"; }));
    EXPECT_EQ(recovery("1", "1"), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(recovery("1", "Total"), "1.5");
    save(x.capture(panel->id), "e2e-compact-cashier.png");
    ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), [&] {
        return !x.findWindow(QStringLiteral("Workstation Menu"));
    })) << "Enter on OK ! did not close the panel";

    // Add Deposit: 5 typed and Enter clicked.
    ASSERT_NO_FATAL_FAILURE(runAction("2", [&] { return x.findWindow(QStringLiteral("Add Deposit")).has_value(); }));
    std::optional<e2e::XSession::Window> deposit = waitForDrawn(QStringLiteral("Add Deposit"), QPoint(150, 5));
    ASSERT_TRUE(deposit);
    x.click(deposit->id, amountBox);
    x.type(deposit->id, QStringLiteral("5"));
    save(x.capture(deposit->id), "e2e-deposit.png");
    x.click(deposit->id, enterButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("Add Deposit")); }, Wait));
    EXPECT_EQ(recovery("Status", "1"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5||");

    // Change PC: PC2 double-clicked in the list; OK to the message.
    ASSERT_NO_FATAL_FAILURE(runAction("3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }));
    std::optional<e2e::XSession::Window> change = waitForDrawn(QStringLiteral("Change PC"), QPoint(200, 5));
    ASSERT_TRUE(change);
    save(x.capture(change->id), "e2e-change-pc.png");
    x.doubleClick(change->id, pc2InList);
    std::optional<e2e::XSession::Window> done = waitForWindow(QStringLiteral("PC Changed"));
    ASSERT_TRUE(done) << "no message of the move";
    save(x.capture(), "e2e-pc-changed.png");
    ASSERT_TRUE(pressUntil(done->id, QStringLiteral("Return"), [&] { return !x.findWindow("PC Changed"); }));
    x.click(monitor->id, QPoint(400, 400)); // beside the icons: the selection's tint off PC1
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return walkInPicture(colourAt(*monitor, pc2Screen)) && freePicture(colourAt(*monitor, pc1Screen)); },
        Wait))
        << "the icons did not change";
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5||");
    EXPECT_EQ(recovery("2", "1"), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(recovery("Status", "1"), "|0|12:00:00 AM|12:00:00 AM||0||");

    // The program started again: PC1 free, PC2 in the session with its credit and bill.
    stopServer();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    EXPECT_TRUE(QTest::qWaitFor([&] { return walkInPicture(colourAt(*monitor, pc2Screen)); }, Wait))
        << "PC2 does not show the session after the restart";
    save(x.capture(monitor->id), "e2e-monitor-after-the-move.png");
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5||");
    EXPECT_EQ(recovery("2", "Total"), "1.5");
    EXPECT_EQ(recovery("2", "1"), "|A1|Cola can|0.8|1.5|1||");
    EXPECT_EQ(recovery("1", "1"), "");

    // PC2's compact cashier shows the bill's line, read back from the file by the new run.
    ASSERT_NO_FATAL_FAILURE(runAction(
        "1", [&] { return colourAt(*panel, productBox) == QColor(Qt::white); }, pc2));
    const QImage bill = x.capture(panel->id);
    save(bill, "e2e-bill-after-the-restart.png");
    bool text = false;
    for (int px = 44; px < 120 && !text; ++px)
        for (int py = 146; py < 162 && !text; ++py)
            text = bill.pixelColor(px, py).lightness() < 100;
    EXPECT_TRUE(text) << "no line in the bill grid";
    ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Escape"),
                           [&] { return !x.findWindow(QStringLiteral("Workstation Menu")); }));
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
