/*
 * Prepares the server and the client on separate displays and carries out the steps that the tests
 * share. SetUp lets the base class prepare the server, then seeds its table if the test wants that
 * and stores the client's passwords; the client itself runs only once startClient is called. Steps
 * reach the server's screen through x and the client's through xc, and judge by windows, pixels or
 * the settings file. A fatal assertion leaves only the step it is in, so callers wrap the steps in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/e2e/road/MainRoadFixture.h"

namespace road {

namespace {

// The server's data folder: its table has this machine as PC1 and OTHERPC as PC2, and the lock screen as the
// workstations' lock mode after payment.
bool addThisMachineAndAnother(const e2e::ServerProgram& server, const QString& machineName, const QString& machineIP)
{
    server.addWorkstation(1, machineName, machineIP);
    server.addWorkstation(2, QStringLiteral("OTHERPC"), QStringLiteral("10.0.0.9"));
    return server.setOption(QStringLiteral("Workstation Options"), QStringLiteral("LockMode"), QStringLiteral("1"));
}

// The client's settings file with the three passwords scrambled into it.
void setThePasswords(const e2e::ClientProgram& client)
{
    // The path has to be set before the passwords, which are stored through the client's own
    // classes, running here in the test's process.
    tallisk::Info().setINFPath(client.settingsPath());
    tallisk::Passwords().setAdminPassword(AdminPassword);
    tallisk::Passwords().setRestartPassword(RestartPassword);
    tallisk::Passwords().setExitPassword(ExitPassword);
    tallisk::ReleaseInfo();
    tallisk::ReleasePasswords();
}

} // namespace

void MainRoadFixture::SetUp()
{
    e2e::ServerTest::SetUp();
    // A fatal failure or a skip in the base class returns only from its own SetUp, so it has to be
    // looked for here before going on.
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_FALSE(clientDisplay.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(xc.connected());
    // The client names this machine as the server will see it.
    const QString name = common::WinHelper().MachineName();
    const QString address = common::WinHelper().MachineIP();
    ASSERT_FALSE(name.isEmpty()) << "this machine's name cannot be told";
    if (seedsTheTable()) {
        ASSERT_TRUE(addThisMachineAndAnother(server, name, address));
    }
    ASSERT_TRUE(client.valid()) << "build Tallisk first";
    setThePasswords(client);
}

void MainRoadFixture::TearDown()
{
    client.stop();
    e2e::ServerTest::TearDown();
    platform::ProgramWide::releaseAll();
}

void MainRoadFixture::killServer()
{
    ASSERT_TRUE(server.kill());
}

void MainRoadFixture::command(QPoint icon, Command entry)
{
    // The enumerators' values are the number of Down presses, so the cast gives the count: Restart
    // is 5 presses.
    ASSERT_NO_FATAL_FAILURE(monitorCommand(icon, int(entry)));
}

bool MainRoadFixture::pc1InUse()
{
    // A click beside the icons takes the selection's tint off PC1 first.
    x.click(monitor->id, QPoint(400, 400));
    // Polls one pixel of the icon, so a false answer comes only after the whole wait has passed.
    return QTest::qWaitFor([&] { return walkInPicture(x.colourAt(*monitor, PC1Screen)); }, Wait);
}

void MainRoadFixture::logOutAndPay(QPoint icon, const std::function<bool()>& paid)
{
    ASSERT_NO_FATAL_FAILURE(runAction(
        "0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }, icon));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    const std::optional<Window> cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier) << "no settlement";
    std::optional<Window> dialog;
    // The same button is used twice: here it opens the payment dialog, and after the payment it
    // closes the cashier.
    ASSERT_TRUE(x.clickUntil(cashier->id, SettlementButton, [&] {
        return (dialog = x.findWindow(QStringLiteral("TOTAL :"))).has_value();
    })) << "no payment dialog";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
    // An empty std::function is false, so without a condition from the caller the lock screen is
    // the sign that the payment is done.
    if (paid) {
        ASSERT_TRUE(QTest::qWaitFor(paid, Wait)) << "not paid";
    } else {
        ASSERT_TRUE(waitLocked()) << "the payment did not lock the workstation";
    }
    x.click(cashier->id, SettlementButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
}

void MainRoadFixture::startClient()
{
    ASSERT_TRUE(client.start(clientDisplay.name())) << "Tallisk did not start";
}

std::optional<Window> MainRoadFixture::waitLockScreen()
{
    const std::optional<Window> lock = e2e::ClientProgram::waitForLockScreen(xc);
    if (!lock) {
        // What shows instead, for the failure's report.
        const std::optional<Window> shown = xc.findWindow(QStringLiteral("Client"));
        std::printf("no lock screen over the whole screen: %s; the server shows%s%s\n",
                    shown ? qPrintable(QStringLiteral("the window is at %1,%2 %3 x %4")
                                           .arg(shown->geometry.x())
                                           .arg(shown->geometry.y())
                                           .arg(shown->geometry.width())
                                           .arg(shown->geometry.height()))
                          : "the window is hidden",
                    x.findWindow(QStringLiteral("Workstation")) ? " the monitor" : "",
                    x.findWindow(QStringLiteral("Find PC...")) ? " and the find window" : "");
        picture(x, QStringLiteral("e2e-road-failure-server.png"));
        picture(xc, QStringLiteral("e2e-road-failure-client.png"));
    }
    return lock;
}

void MainRoadFixture::typePassword(int box, const QString& text)
{
    // The window is looked up anew, since the click and the keys below need its current id; a
    // hidden lock screen fails the step here. The box is 0 for the administrator, 1 for restart
    // and 2 for exit.
    const std::optional<Window> lock = waitLockScreen();
    ASSERT_TRUE(lock);
    xc.click(lock->id, PasswordBox[box]);
    xc.type(lock->id, text);
    xc.key(lock->id, QStringLiteral("Return"));
}

QString MainRoadFixture::clientSetting(const QString& key) const
{
    return platform::Profile::getString(client.settingsPath(), QStringLiteral("Server"), key, QString(), 0);
}

void MainRoadFixture::picture(e2e::XSession& session, const QString& name)
{
    // What the screen shows once it has settled.
    QImage shown;
    EXPECT_TRUE(session.captureSettled(shown));
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() + "/" + name));
}

} // namespace road
