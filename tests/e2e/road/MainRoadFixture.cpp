#include "tests/e2e/road/MainRoadFixture.h"

namespace road {

namespace {

bool portIsFree(int port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, quint16(port));
}

bool copyProgram(const QString& relative, const QTemporaryDir& folder, const QString& name)
{
    const QString program = QCoreApplication::applicationDirPath() + relative;
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo::exists(program) && QFile::copy(program, folder.filePath(name));
}

// The server's folder: a default data folder whose table has this machine as PC1 and OTHERPC as PC2, and the
// lock screen as the workstations' lock mode after payment.
bool installServer(const QTemporaryDir& folder, const QString& machineName, const QString& machineIP)
{
    if (!copyProgram(QStringLiteral("/../server/Marlbeck"), folder, QStringLiteral("Marlbeck")))
        return false;
    const QString data = folder.filePath(QStringLiteral("Data"));
    marlbeck::BuildDefaultData(data);
    platform::Connection db;
    db.Open(QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + data + "/Corda.mdb");
    db.Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
               "VALUES (1,'PC1',?,?,'Default'), (2,'PC2','OTHERPC','10.0.0.9','Default')",
               {machineName, machineIP});
    db.Close();
    return bool(platform::Profile::writeString(data + "/Corda.ini", "Workstation Options", "LockMode", "1"));
}

// The client's folder: its settings file naming the server by address, with the three passwords scrambled.
bool installClient(const QTemporaryDir& folder)
{
    if (!copyProgram(QStringLiteral("/../client/Tallisk"), folder, QStringLiteral("Tallisk")))
        return false;
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    QFile settings(folder.filePath(QStringLiteral("Data/Client.inf")));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[Server]\r\nVersion=1.0.0\r\nPort=3114\r\nFirstRun=False\r\nConnectionType=0\r\n"
                   "ServerIP=127.0.0.1\r\n");
    settings.close();
    tallisk::Info().setINFPath(settings.fileName());
    tallisk::Passwords().setAdminPassword(AdminPassword);
    tallisk::Passwords().setRestartPassword(RestartPassword);
    tallisk::Passwords().setExitPassword(ExitPassword);
    tallisk::ReleaseInfo();
    tallisk::ReleasePasswords();
    return true;
}

void startProgram(QProcess& process, const QTemporaryDir& folder, const QString& program, const QString& display,
                  QProcess::ProcessChannelMode channels)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TMPDIR", folder.path());
    env.insert("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("run")));
    env.insert("CAFE_DRY_RUN", "1");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(channels);
    e2e::endWithTheTest(process);
    process.start(folder.filePath(program), {});
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill(), process.waitForFinished(2000);
}

} // namespace

void MainRoad::SetUp()
{
    ASSERT_TRUE(turn.tryLock(90 * 1000)) << "another run of an end-to-end test held the port for over 90 s";
    if (!portIsFree(WorkstationPort))
        GTEST_SKIP() << "port 3114 is taken on this machine";
    ASSERT_FALSE(serverDisplay.name().isEmpty() || clientDisplay.name().isEmpty())
        << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(xs.connected() && xc.connected());
    // The client names this machine as the server will see it.
    const QString name = common::WinHelper().MachineName();
    const QString address = common::WinHelper().MachineIP();
    ASSERT_FALSE(name.isEmpty()) << "this machine's name cannot be told";
    ASSERT_TRUE(serverFolder.isValid() && installServer(serverFolder, name, address)) << "build Marlbeck first";
    ASSERT_TRUE(clientFolder.isValid() && installClient(clientFolder)) << "build Tallisk first";
    ready = true;
}

void MainRoad::TearDown()
{
    stop(client);
    stop(server);
    platform::ProgramWide::releaseAll();
}

void MainRoad::startServer()
{
    startProgram(server, serverFolder, QStringLiteral("Marlbeck"), serverDisplay.name(), QProcess::ForwardedChannels);
    ASSERT_TRUE(server.waitForStarted(Wait));
}

void MainRoad::killServer()
{
    server.kill(); // SIGKILL: no closing of anything
    ASSERT_TRUE(server.waitForFinished(Wait));
}

std::optional<Window> MainRoad::waitForWindow(const QString& title)
{
    std::optional<Window> found;
    if (!QTest::qWaitFor([&] { return (found = xs.findWindow(title)).has_value(); }, Wait))
        return std::nullopt;
    return found;
}

void MainRoad::logIn()
{
    std::optional<Window> window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window = xs.findWindow(QStringLiteral("LOG IN"));
            return window && serverColourAt(*window, QPoint(300, 5)) == QColor(20, 60, 112);
        },
        Wait));
    ASSERT_TRUE(xs.waitForFocus(window->id, Wait)) << "the log-in window is not active";
    xs.click(window->id, QPoint(150, 116));
    xs.type(window->id, QStringLiteral("admin"));
    xs.click(window->id, QPoint(150, 146));
    xs.type(window->id, QStringLiteral("admin"));
    xs.click(window->id, QPoint(170, 182));
    monitor = waitForWindow(QStringLiteral("Workstation"));
    ASSERT_TRUE(monitor) << "no monitor after the log-in";
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverColourAt(*monitor, PC1Screen).green() > 150; }, Wait));
}

bool MainRoad::pressUntil(unsigned long window, const QString& key, const std::function<bool()>& done)
{
    if (!xs.waitForFocus(window, Wait))
        return false;
    xs.key(window, key);
    return QTest::qWaitFor(done, Wait);
}

bool MainRoad::clickUntil(unsigned long window, QPoint at, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        xs.click(window, at);
        if (QTest::qWaitFor(done, Wait / 4))
            return true;
    }
    return false;
}

void MainRoad::answer(const QString& title)
{
    std::optional<Window> box = waitForWindow(title);
    ASSERT_TRUE(box) << "no message " << title.toStdString();
    ASSERT_TRUE(pressUntil(box->id, QStringLiteral("Return"), [&] { return !xs.findWindow(title); }));
}

void MainRoad::runAction(const QString& number, const std::function<bool()>& done)
{
    xs.doubleClick(monitor->id, PC1);
    panel = waitForWindow(QStringLiteral("Workstation Menu"));
    ASSERT_TRUE(panel) << "no action panel";
    ASSERT_TRUE(QTest::qWaitFor([&] { return serverColourAt(*panel, QPoint(200, 5)) == QColor(41, 92, 91); }, Wait));
    xs.click(panel->id, NumberBox);
    if (number != "0")
        xs.type(panel->id, number);
    ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), done)) << "action " << number.toStdString();
}

void MainRoad::openWalkIn()
{
    const QPoint memberID(130, 116);
    ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return serverColourAt(*panel, memberID) == QColor(Qt::white); }));
    xs.click(panel->id, memberID);
    ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"),
                           [&] { return xs.findWindow(QStringLiteral("Confirm...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Confirm...")));
}

void MainRoad::command(QPoint icon, Command entry)
{
    xs.movePointer(monitor->id, icon);
    xs.click(monitor->id, icon, 3);
    // The menu pops up at the pointer: wait for it before a key can reach it, or the keys would move the monitor's
    // own selection.
    const QPoint inMenu = monitor->geometry.topLeft() + icon + QPoint(8, 8);
    std::optional<Window> menu;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            menu = xs.windowAt(inMenu);
            return menu && menu->id != monitor->id;
        },
        Wait))
        << "no command menu";
    for (int i = 0; i < int(entry); ++i)
        xs.key(menu->id, QStringLiteral("Down"));
    xs.key(menu->id, QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<Window> top = xs.windowAt(inMenu);
            return !top || top->id != menu->id;
        },
        Wait))
        << "the command menu stayed";
}

bool MainRoad::pc1InUse()
{
    // A click beside the icons takes the selection's tint off PC1 first.
    xs.click(monitor->id, QPoint(400, 400));
    return QTest::qWaitFor(
        [&] {
            const QColor c = serverColourAt(*monitor, PC1Screen);
            return c.red() > 180 && c.blue() < 120;
        },
        Wait);
}

QString MainRoad::recoveryStart() const
{
    QFile file(serverFolder.filePath(QStringLiteral("Data/Recovery.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\n1=\\|3\\|([^|]*)\\|")).match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

void MainRoad::startClient()
{
    startProgram(client, clientFolder, QStringLiteral("Tallisk"), clientDisplay.name(), QProcess::MergedChannels);
    ASSERT_TRUE(client.waitForStarted(Wait));
}

std::optional<Window> MainRoad::lockScreen()
{
    std::optional<Window> lock = xc.findWindow(QStringLiteral("Client"));
    if (lock && lock->geometry == QRect(0, 0, 1280, 800))
        return lock;
    return std::nullopt;
}

std::optional<Window> MainRoad::waitLockScreen()
{
    std::optional<Window> lock;
    if (!QTest::qWaitFor([&] { return (lock = lockScreen()).has_value(); }, Wait)) {
        // What shows instead, for the failure's report.
        const std::optional<Window> shown = xc.findWindow(QStringLiteral("Client"));
        std::printf("no lock screen over the whole screen: %s; the server shows%s%s\n",
                    shown ? qPrintable(QStringLiteral("the window is at %1,%2 %3 x %4")
                                           .arg(shown->geometry.x())
                                           .arg(shown->geometry.y())
                                           .arg(shown->geometry.width())
                                           .arg(shown->geometry.height()))
                          : "the window is hidden",
                    xs.findWindow(QStringLiteral("Workstation")) ? " the monitor" : "",
                    xs.findWindow(QStringLiteral("Find PC...")) ? " and the find window" : "");
        picture(xs, QStringLiteral("e2e-road-failure-server.png"));
        picture(xc, QStringLiteral("e2e-road-failure-client.png"));
    }
    return lock;
}

QString MainRoad::clientSaid()
{
    clientOutput += client.readAll();
    return QString::fromLocal8Bit(clientOutput);
}

void MainRoad::typePassword(int box, const QString& text)
{
    const std::optional<Window> lock = waitLockScreen();
    ASSERT_TRUE(lock);
    xc.click(lock->id, PasswordBox[box]);
    xc.type(lock->id, text);
    xc.key(lock->id, QStringLiteral("Return"));
}

QString MainRoad::clientSetting(const QString& key) const
{
    return platform::Profile::getString(clientFolder.filePath(QStringLiteral("Data/Client.inf")),
                                        QStringLiteral("Server"), key, QString(), 0);
}

void MainRoad::picture(e2e::XSession& x, const QString& name)
{
    QImage shown;
    // What the screen shows once it has settled: two captures alike.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage again = x.capture();
            const bool same = again == shown;
            shown = again;
            return same;
        },
        Wait));
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/" + name));
}

} // namespace road
