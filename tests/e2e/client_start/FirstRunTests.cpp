// A workstation's first start, as the person installing it goes through it: the Tallisk executable in a fresh
// program folder with the settings file it is installed with, on a private Xvfb display. The setup wizard is
// typed into through X events; after Ok and Close the lock screen covers the display and the counter, a listening
// socket of the test, receives the identification. The next start shows the lock screen at once. Pictures of the
// wizard and of the lock screen go to <build>/screenshots/.
#include "tests/support/e2e/ClientProgram.h"
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "tests/support/Screenshots.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using e2e::Wait;
const QColor TitleBand(20, 60, 112);
const char* const Passwords[3] = {"Admin-1", "restart 2", "exit3!"};

// The counter's side, listening on a port of its own: every connection it accepted and everything that arrived on
// them.
struct Counter {
    Counter() { server.listen(QHostAddress::LocalHost); }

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

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (display.name().isEmpty())
            GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
        ASSERT_TRUE(x.connected());
        ASSERT_TRUE(counter.server.isListening());
        ASSERT_TRUE(client.valid()) << "build the Tallisk target first";
    }

    // The program folder as the client is installed: its settings file with the version and the counter's port
    // (here the test's own), no first-run mark.
    static QByteArray installedSettings(quint16 port)
    {
        return QStringLiteral("[Server]\r\nVersion=1.0.0\r\nPort=%1\r\n").arg(port).toLatin1();
    }

    // Step 1: the address box, from its first place; step 2: the three passwords. What was typed shows: dark
    // letters in the last password box.
    void typeIntoTheWizard(const e2e::XSession::Window& wizard)
    {
        x.click(wizard.id, QPoint(232, 185));
        x.key(wizard.id, QStringLiteral("Home"));
        x.type(wizard.id, QStringLiteral("127.0.0.1"));
        for (int i = 0; i < 3; ++i) {
            x.click(wizard.id, QPoint(290, 285 + 30 * i));
            x.type(wizard.id, QString::fromLatin1(Passwords[i]));
        }
        QImage typed;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                typed = x.capture(wizard.id);
                for (int px = 214; px < 330; ++px)
                    if (qGray(typed.pixel(px, 345)) < 80)
                        return true;
                return false;
            },
            Wait))
            << "the typing did not reach the wizard";
        EXPECT_TRUE(typed.save(testing_support::screenshotFolder() + "/e2e-client-wizard.png"));
    }

    // The lock screen over the whole display, connected: the counter receives the identification and the status
    // light turns green.
    void expectLockedAndConnected()
    {
        ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "no lock screen over the whole display";
        EXPECT_FALSE(x.findWindow(QStringLiteral("Setup Wizard")).has_value());
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.identifications() >= 1; }, Wait)) << "no identification";
        EXPECT_TRUE(counter.received.startsWith("~#(MachineInfo)|"));
        EXPECT_EQ(client.state(), QProcess::Running);
        QImage screen;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = x.capture();
                return screen.pixelColor(1108, 21) == QColor(0, 255, 0); // the status light
            },
            Wait));
        EXPECT_TRUE(screen.save(testing_support::screenshotFolder() + "/e2e-client-after-wizard.png"));
    }

    // The settings file keeps the address as typed, without the blanks of the places the box left open, and none of
    // the passwords as typed.
    void expectTheSettingsSaved()
    {
        const QByteArray settings = client.settings();
        EXPECT_TRUE(settings.contains("FirstRun=False\r\n"));
        EXPECT_TRUE(settings.contains("ConnectionType=0\r\n"));
        EXPECT_TRUE(settings.contains("ServerIP=127.0.0.1\r\n")) << settings.toStdString();
        for (const char* password : Passwords)
            EXPECT_FALSE(settings.contains(password)) << password;
        EXPECT_TRUE(settings.contains("Setting1=\"") && settings.contains("Setting3=\""));
    }

    e2e::VirtualDisplay display;
    e2e::XSession x{display.name()};
    Counter counter;
    e2e::ClientProgram client{installedSettings(counter.server.serverPort())};
};

TEST_F(FirstRun, TheWizardTypedThroughXConnectsTheLockScreenAndTheNextStartLocksAtOnce)
{
    ASSERT_TRUE(client.start(display.name()));
    const auto wizard = x.waitForDrawn(QStringLiteral("Setup Wizard"), QPoint(300, 5), TitleBand);
    ASSERT_TRUE(wizard) << "no setup wizard: " << client.said().toStdString();
    EXPECT_EQ(wizard->geometry.size(), QSize(560, 440));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Client")).has_value());
    EXPECT_EQ(counter.identifications(), 0);
    typeIntoTheWizard(*wizard);

    // Step 3: Ok; the closing page's Close then starts the lock screen.
    x.click(wizard->id, QPoint(424, 412));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.settings().contains("FirstRun=False"); }, Wait))
        << "Ok saved nothing: " << client.settings().toStdString();
    x.click(wizard->id, QPoint(505, 412));
    ASSERT_NO_FATAL_FAILURE(expectLockedAndConnected());
    expectTheSettingsSaved();

    // Ended (the lock screen's Exit password panel is not at hand here), the client starts again: locked at once.
    client.stop();
    // Counted before the start: a fast client identifies itself before its lock screen is seen.
    const int before = counter.identifications();
    ASSERT_TRUE(client.start(display.name()));
    ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "the next start shows no lock screen";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Setup Wizard")).has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.identifications() > before; }, Wait));
}

// The address typed into the empty address box as a person types it, after a click wherever in the box, on the bare
// display and under openbox: the address stored is the address typed, and the lock screen connects with it.
struct AddressClick {
    const char* name;
    bool openbox;
    int left; // of the click, in the wizard's pixels (the box spans 212 to 340)
};

class FirstRunAddress : public FirstRun, public ::testing::WithParamInterface<AddressClick> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FirstRun::SetUp());
        if (IsSkipped() || !GetParam().openbox)
            return;
        wm = std::make_unique<e2e::WindowManager>(display.name());
        if (!wm->running())
            GTEST_SKIP() << "no window manager (is openbox installed?)";
    }

    // A click into a box of the wizard (its place in the wizard's pixels), and the box seen taking the focus, as a
    // person sees it before typing: a window manager passes a click on through a grab of its own, and keys typed at
    // once would reach the wizard ahead of it.
    bool clickInto(QPoint wizard, const QRect& box, QPoint at)
    {
        const QRect shown = box.translated(wizard);
        const QImage before = x.captureArea(shown);
        x.hardwareClick(wizard + at);
        return QTest::qWaitFor([&] { return x.captureArea(shown) != before; }, Wait);
    }

    std::unique_ptr<e2e::WindowManager> wm;
};

TEST_P(FirstRunAddress, TheAddressTypedIsTheAddressStoredWhereverTheClickPutTheCaret)
{
    ASSERT_TRUE(client.start(display.name()));
    const auto drawn = x.waitForDrawn(QStringLiteral("Setup Wizard"), QPoint(300, 5), TitleBand);
    ASSERT_TRUE(drawn) << "no setup wizard: " << client.said().toStdString();
    QImage settled;
    x.captureSettled(settled);
    const auto wizard = x.findWindow(QStringLiteral("Setup Wizard")); // placed by a window manager meanwhile
    ASSERT_TRUE(wizard);
    const QPoint origin = wizard->geometry.topLeft();

    // Keys and clicks as the hardware gives them; the passwords lower case, as typed without Shift.
    ASSERT_TRUE(clickInto(origin, QRect(212, 175, 129, 21), QPoint(GetParam().left, 185)));
    x.hardwareType(QStringLiteral("127.0.0.1"));
    const char* const typed[3] = {"admin-1", "restart 2", "exit3"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(clickInto(origin, QRect(212, 275 + 30 * i, 160, 21), QPoint(290, 285 + 30 * i)));
        x.hardwareType(QString::fromLatin1(typed[i]));
    }
    QImage shown;
    x.captureSettled(shown, wizard->geometry);
    EXPECT_TRUE(shown.save(testing_support::screenshotFolder() +
                           QStringLiteral("/e2e-client-wizard-address-%1.png").arg(GetParam().name)));
    x.hardwareClick(origin + QPoint(424, 412)); // Ok
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.settings().contains("FirstRun=False"); }, Wait))
        << "Ok saved nothing: " << client.settings().toStdString();
    EXPECT_TRUE(client.settings().contains("ServerIP=127.0.0.1\r\n")) << client.settings().toStdString();

    x.hardwareClick(origin + QPoint(505, 412)); // Close: the lock screen connects with the address stored
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.identifications() >= 1; }, Wait)) << "no connection";
    EXPECT_TRUE(e2e::ClientProgram::waitForLockScreen(x));
}

INSTANTIATE_TEST_SUITE_P(Clicks, FirstRunAddress,
                         ::testing::Values(AddressClick{"bare-left-edge", false, 214},
                                           AddressClick{"bare-first-group", false, 224},
                                           AddressClick{"bare-third-group", false, 290},
                                           AddressClick{"openbox-left-edge", true, 214},
                                           AddressClick{"openbox-first-group", true, 224}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
