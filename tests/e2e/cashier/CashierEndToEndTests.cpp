// The Marlbeck executable on a virtual display of its own, worked through X events as a new operator works it, with
// a simulated workstation on the workstations' port: a walk-in session opened on PC1, two goods billed to it, the
// session logged out and paid with change; the rows reach Corda.mdb, Recovery.log keeps nothing of PC1 and the
// workstation receives its lock command. Then a counter sale by the monitor's Space key. Pictures of every step
// go to <build>/screenshots/.
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/Currency.h"
#include "server/foundation/DefaultData.h"
#include "tests/support/Screenshots.h"
#include "tools/wsim/Workstation.h"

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

QString connectionString(const QString& data)
{
    return QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + data + "/Corda.mdb";
}

// The program folder: the executable beside a default data folder with PC1, two products, and the lock screen as
// the workstations' lock mode.
bool install(const QTemporaryDir& folder)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../server/Marlbeck";
    if (!QFileInfo::exists(program) || !QFile::copy(program, folder.filePath(QStringLiteral("Marlbeck"))))
        return false;
    const QString data = folder.filePath(QStringLiteral("Data"));
    marlbeck::BuildDefaultData(data);
    platform::Connection db;
    db.Open(connectionString(data));
    db.Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
               "VALUES (1,'PC1','WS1','10.0.0.1','Default')");
    db.Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES "
               "('A1', 'Cola can', 8000, 15000), ('B2', 'Chips', 21000, 35000)");
    if (!platform::Profile::writeString(data + "/Corda.ini", "Workstation Options", "LockMode", "1"))
        return false;
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

class CashierEndToEnd : public ::testing::Test {
protected:
    // Places in the windows, in pixels: PC1's icon in the monitor, the action panel's number box, and the
    // cashier's code box, its bottom-right button in a sale and in a settlement.
    const QPoint pc1{46, 42};
    const QPoint numberBox{197, 296};
    const QPoint codeBox{551, 384};
    const QPoint saleButton{588, 495};
    const QPoint settlementButton{588, 505};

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

    std::optional<e2e::XSession::Window> waitForWindow(const QString& title)
    {
        std::optional<e2e::XSession::Window> found;
        if (!QTest::qWaitFor([&] { return (found = x.findWindow(title)).has_value(); }, Wait))
            return std::nullopt;
        return found;
    }
    QColor colourAt(const e2e::XSession::Window& w, QPoint at) { return x.capture().copy(w.geometry).pixelColor(at); }

    // Presses a key until what it does shows: a key sent while a window is still coming up can be lost.
    // One key press and its effect. Never pressed twice: a second Space or Enter would close the window the
    // first one opened and open another, leaving the test typing into a window that is gone.
    bool pressUntil(unsigned long window, const QString& key, const std::function<bool()>& done)
    {
        if (!x.waitForFocus(window, Wait))
            return false;
        x.key(window, key);
        return QTest::qWaitFor(done, Wait);
    }

    void logIn()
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return colourAt(*monitor, QPoint(37, 33)).green() > 150; }, Wait));
    }

    // PC1's action panel, and the number of an action with Enter, until `done`.
    void runAction(const QString& number, const std::function<bool()>& done)
    {
        x.doubleClick(monitor->id, pc1);
        panel = waitForWindow(QStringLiteral("Workstation Menu"));
        ASSERT_TRUE(panel) << "no action panel";
        ASSERT_TRUE(QTest::qWaitFor([&] { return colourAt(*panel, QPoint(200, 5)) == QColor(41, 92, 91); }, Wait));
        x.click(panel->id, numberBox);
        if (number != "0")
            x.type(panel->id, number);
        ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), done)) << "action " << number.toStdString();
    }

    // LOG IN for a walk-in: an empty member ID box, Enter, and OK to "Open this Workstation ?".
    void openWalkIn()
    {
        const QPoint memberID(130, 116);
        ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return colourAt(*panel, memberID) == QColor(Qt::white); }));
        x.click(panel->id, memberID);
        ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"),
                               [&] { return x.findWindow(QStringLiteral("Confirm...")).has_value(); }));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Confirm...")));
    }

    // Answers the message box of that title with its first button.
    void answer(const QString& title)
    {
        std::optional<e2e::XSession::Window> box = waitForWindow(title);
        ASSERT_TRUE(box) << "no message " << title.toStdString();
        ASSERT_TRUE(pressUntil(box->id, QStringLiteral("Return"), [&] { return !x.findWindow(title); }));
    }

    // A product by its code in the cashier's code box, Enter, the count over the selected "1", Enter.
    // One line sold: the code and Enter, the units and Enter; done when the line stands in the recovery file,
    // so that the next line starts on a settled window.
    void sell(const e2e::XSession::Window& cashier, const QString& code, const QString& units, const QString& pc,
              int line)
    {
        ASSERT_TRUE(x.waitForFocus(cashier.id, Wait)) << "the cashier window is not active";
        x.click(cashier.id, codeBox);
        x.type(cashier.id, code);
        x.key(cashier.id, QStringLiteral("Return"));
        x.type(cashier.id, units);
        x.key(cashier.id, QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recovery(pc, QString::number(line)).startsWith("|" + code); }, Wait))
            << "line " << line << " was not billed";
    }

    void picture(const e2e::XSession::Window& w, const QString& name)
    {
        QImage shown;
        // What the window shows once it has settled: two captures alike.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage again = x.capture().copy(w.geometry);
                const bool same = again == shown;
                shown = again;
                return same;
            },
            Wait));
        EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/" + name));
    }

    QStringList rows(const QString& sql)
    {
        platform::ConnectionPtr db = std::make_shared<platform::Connection>();
        db->Open(connectionString(folder.filePath(QStringLiteral("Data"))));
        platform::Recordset rs;
        rs.Open(sql, db, platform::adOpenStatic, platform::adLockReadOnly);
        QStringList out;
        for (; !rs.isEOF(); rs.MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.fieldCount(); ++f)
                fields << platform::displayText(rs.Fields(f).Value());
            out << fields.join('|');
        }
        return out;
    }
    QString recovery(const QString& section, const QString& key)
    {
        return platform::Profile::getString(folder.filePath(QStringLiteral("Data/Recovery.log")), section, key,
                                            QStringLiteral("<none>"), 0);
    }

    QLockFile turn{QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort))};
    e2e::VirtualDisplay display;
    e2e::XSession x{display.name()};
    QTemporaryDir folder;
    QProcess server;
    std::optional<e2e::XSession::Window> monitor;
    std::optional<e2e::XSession::Window> panel;
};

TEST_F(CashierEndToEnd, ASessionWithGoodsPaidThenACounterSaleBySpace)
{
    ASSERT_TRUE(turn.tryLock(90 * 1000)) << "another run of an end-to-end test held the port for over 90 s";
    if (!portIsFree(WorkstationPort))
        GTEST_SKIP() << "port 3114 is taken on this machine";
    ASSERT_FALSE(display.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(folder.isValid() && install(folder)) << "build the Marlbeck target first";
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    wsim::Workstation ws(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws.connectTo(QStringLiteral("127.0.0.1"), WorkstationPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identityRequests() >= 1 && ws.identificationsSent() >= 2; }, Wait));

    // A walk-in on PC1.
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.statuses().size() == 1; }, Wait)) << "the session did not open";

    // Add Billing: two goods on PC1's bill, then Close.
    std::optional<e2e::XSession::Window> cashier;
    ASSERT_NO_FATAL_FAILURE(
        runAction("1", [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }));
    sell(*cashier, QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("1"), 1);
    sell(*cashier, QStringLiteral("B2"), QStringLiteral("1"), QStringLiteral("1"), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery("1", "Total") == "6.5"; }, Wait)) << "the goods were not billed";
    EXPECT_TRUE(recovery("1", "1").startsWith("|A1|Cola can|0.8|1.5|2"));
    picture(*cashier, "e2e-cashier-goods.png");
    x.click(cashier->id, saleButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("Cashier")); }, Wait));

    // LOG OUT, Yes; Enter on the cashier; 20 in the payment dialog and Enter: the change shows.
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    cashier = waitForWindow(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "no settlement";
    picture(*cashier, "e2e-cashier-settlement.png");
    EXPECT_TRUE(x.capture().save(testing_support::screenshotFolder() + "/e2e-cashier-screen.png"));
    std::optional<e2e::XSession::Window> dialog;
    x.click(cashier->id, settlementButton);
    ASSERT_TRUE((dialog = waitForWindow(QStringLiteral("TOTAL :")))) << "no payment dialog";
    picture(*dialog, "e2e-cashier-payment.png");
    x.type(dialog->id, QStringLiteral("20"));
    ASSERT_TRUE(pressUntil(dialog->id, QStringLiteral("Return"), [&] { return !x.findWindow("TOTAL :"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.commands().contains("lock"); }, Wait)) << "no lock command";
    cashier = x.findWindow(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "the cashier did not stay to show the change";
    picture(*cashier, "e2e-cashier-change.png");

    // One services row and the two sales rows; nothing of PC1 left in the recovery file.
    const QStringList services = rows("SELECT [PC ID], Purchase FROM [Profit Services]");
    EXPECT_EQ(services, QStringList{"1|6.5"});
    EXPECT_EQ(rows("SELECT [Product Code], Unit, [Selling Price] FROM [Profit Sales] ORDER BY rowid"),
              (QStringList{"A1|2|1.5", "B2|1|3.5"}));
    EXPECT_EQ(recovery("Status", "1"), "");
    EXPECT_EQ(recovery("1", "1"), "|||||||");
    EXPECT_EQ(recovery("1", "2"), "|||||||");
    EXPECT_EQ(recovery("1", "3"), "|||||||");
    EXPECT_EQ(recovery("1", "Total"), "0");
    EXPECT_EQ(ws.commands().count("lock"), 1);

    // The Close button; then Space in the monitor: a counter sale, paid at once with the amount asked.
    x.click(cashier->id, settlementButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("Cashier")); }, Wait));
    x.click(monitor->id, QPoint(400, 400));
    ASSERT_TRUE(pressUntil(monitor->id, QStringLiteral("space"),
                           [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }));
    sell(*cashier, QStringLiteral("B2"), QStringLiteral("3"), QStringLiteral("0"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery("0", "Total") == "10.5"; }, Wait)) << "no counter line";
    picture(*cashier, "e2e-cashier-counter-sale.png");
    x.click(cashier->id, saleButton);
    ASSERT_TRUE((dialog = waitForWindow(QStringLiteral("TOTAL :")))) << "no payment dialog";
    ASSERT_TRUE(pressUntil(dialog->id, QStringLiteral("Return"), [&] { return !x.findWindow("TOTAL :"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows("SELECT [PC ID] FROM [Profit Services]").size() == 2; }, Wait));
    EXPECT_EQ(rows("SELECT [PC ID], Purchase FROM [Profit Services] ORDER BY rowid DESC").first(), "0|10.5");
    EXPECT_EQ(ws.commands().count("lock"), 1); // a counter sale sends nothing
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
