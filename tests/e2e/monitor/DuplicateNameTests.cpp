// The Marlbeck executable on a virtual display of its own, bare and under openbox, worked through X events as an
// operator works it, with simulated workstations on the workstations' port, two of them under PC1's machine name WS1:
// while the machine that holds PC1's session is connected, the monitor's Lock and Unlock, the settlement's lock after
// LOG OUT and the lock of a move reach it, and the second one gets only a lock; the operator is told once, in a notice
// that takes no key. The second killed, the first keeps PC1; the first killed, a second still there takes it. Through
// rounds of Auto Detect the holder keeps the session and the other stays locked; the holder's death hands the session
// over, and the notice tells it; back, the first is locked. Never are two unlocked at once. Pictures of the notice and
// of the screen go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "tools/wsim/Workstation.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;

class DuplicateName : public e2e::ServerTestOnDisplays {
protected:
    // PC2 in the list of the change of workstation.
    const QPoint pc2InList{406, 72};
    const QColor strip{41, 92, 91};

    // The Down presses that reach an entry of the command menu of a right click on an icon.
    enum class Command { Lock = 2, Unlock = 3 };
    void command(QPoint icon, Command entry) { ASSERT_NO_FATAL_FAILURE(monitorCommand(icon, int(entry))); }
    // A command, and the commands the workstation has received once it has come.
    void commandReaches(Command entry, wsim::Workstation& ws, const QStringList& received)
    {
        ws.clearReceived();
        ASSERT_NO_FATAL_FAILURE(command(PC1, entry));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ws.commands() == received; }, Wait))
            << ws.received().join(' ').toStdString();
    }
    // LOG OUT, Yes, and the settlement paid at once; the lock mode locks the workstation.
    void logOutAndPay(const wsim::Workstation& ws)
    {
        ASSERT_NO_FATAL_FAILURE(runAction("0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
        const std::optional<Window> cashier = opened(QStringLiteral("Cashier"));
        ASSERT_TRUE(cashier) << "no settlement";
        ASSERT_TRUE(x.clickUntil(cashier->id, e2e::cashier::SettlementButton, [&] {
            return x.findWindow(QStringLiteral("TOTAL :")).has_value();
        })) << "no payment dialog";
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.commands().contains("lock"); }, Wait))
            << "the payment did not lock the workstation: " << ws.received().join(' ').toStdString();
        x.click(cashier->id, e2e::cashier::SettlementButton);
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    }
    static void connect(wsim::Workstation& ws)
    {
        ws.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identificationsSent() >= 2; }, Wait));
    }
    // The notice that a name is used twice, drawn (other than `unlike` where given), with the screen around it
    // pictured; the picture in `shown`.
    void noticePictured(const QString& name, QImage* kept = nullptr, const QImage& unlike = QImage())
    {
        std::optional<Window> notice = x.waitForWindow(QStringLiteral("Network"));
        ASSERT_TRUE(notice) << "the operator was not told";
        // Found anew until its text is drawn where it stands: a window just mapped is blank, and may still be placed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (notice = x.findWindow(QStringLiteral("Network"))) && x.showsText(notice->geometry); }, Wait))
            << "the notice shows no text";
        QImage shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                notice = x.findWindow(QStringLiteral("Network"));
                return notice && x.captureSettled(shown, notice->geometry) && shown != unlike;
            },
            Wait))
            << "the notice did not change";
        saveScreenshot(shown, name + ".png");
        saveScreenshot(x.capture(), name + "-screen.png");
        if (kept)
            *kept = shown;
    }
    // The workstation configuration from the tool bar's Setting menu, drawn.
    void openConfiguration()
    {
        const auto main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return x.captureArea(main->geometry).pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91); }, Wait));
        ASSERT_TRUE(x.clickUntil(main->id, SettingButton, [&] {
            return x.findWindow(QStringLiteral("Policy")).has_value();
        })) << "no Setting menu";
        ASSERT_TRUE(x.clickUntil(main->id, ConfigurationMenu, [&] {
            return x.findWindow(QStringLiteral("PC Configuration")).has_value();
        })) << "no configuration window";
        config = x.waitForDrawn(QStringLiteral("PC Configuration"), QPoint(300, 5), QColor(44, 89, 146));
        ASSERT_TRUE(config) << "the configuration window is not drawn";
        ASSERT_TRUE((config = opened(QStringLiteral("PC Configuration"))));
    }
    QString errorLog() const
    {
        QFile file(server.filePath(QStringLiteral("Data/Error.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    static constexpr QPoint SettingButton{600, 15}, ConfigurationMenu{70, 138};
    std::optional<Window> config;
};

TEST_P(DuplicateName, TheMachineThatHoldsTheSessionTakesTheCommandsWhileItIsConnected)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    server.addWorkstation(2, QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    ASSERT_TRUE(server.setOption(QStringLiteral("Workstation Options"), QStringLiteral("LockMode"), "1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    wsim::Workstation genuine(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    wsim::Workstation second(QStringLiteral("WS1"), QStringLiteral("10.0.0.5"));
    wsim::Workstation pc2(QStringLiteral("WS2"), QStringLiteral("10.0.0.2"));
    ASSERT_NO_FATAL_FAILURE(connect(genuine));
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return genuine.statuses().size() == 1; }, Wait));

    // A second machine under WS1: kept locked, and the operator told, without the keyboard leaving the monitor.
    ASSERT_NO_FATAL_FAILURE(connect(second));
    ASSERT_NO_FATAL_FAILURE(noticePictured(QStringLiteral("e2e-duplicate-name-notice")));
    ASSERT_NO_FATAL_FAILURE(commandReaches(Command::Lock, genuine, {"lock"}));
    ASSERT_NO_FATAL_FAILURE(commandReaches(Command::Unlock, genuine, {"unlock"}));

    // The settlement's lock, a new session's unlock and the move's lock of its source go to the genuine machine.
    genuine.clearReceived();
    ASSERT_NO_FATAL_FAILURE(logOutAndPay(genuine));
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return genuine.statuses().size() == 1; }, Wait));
    ASSERT_NO_FATAL_FAILURE(connect(pc2));
    genuine.clearReceived();
    ASSERT_NO_FATAL_FAILURE(runAction("3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }));
    std::optional<Window> change = x.waitForDrawn(QStringLiteral("Change PC"), QPoint(200, 5), strip);
    ASSERT_TRUE(change);
    ASSERT_TRUE((change = opened(QStringLiteral("Change PC"))));
    x.doubleClick(change->id, pc2InList);
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("PC Changed")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return genuine.commands() == QStringList{"lock"}; }, Wait))
        << genuine.received().join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pc2.statuses().size() == 1; }, Wait));
    EXPECT_EQ(second.commands(), QStringList{"lock"}) << second.received().join(' ').toStdString();
    EXPECT_TRUE(second.statuses().isEmpty());

    // The second one killed: PC1 stays the genuine one's.
    second.close();
    ASSERT_NO_FATAL_FAILURE(commandReaches(Command::Unlock, genuine, {"unlock"}));
    ASSERT_NO_FATAL_FAILURE(commandReaches(Command::Lock, genuine, {"lock"}));

    // A third comes under WS1 and the genuine one is killed: the third takes PC1, locked as the operator left it, and
    // the commands reach it without a message.
    wsim::Workstation third(QStringLiteral("WS1"), QStringLiteral("10.0.0.6"));
    const int holderAsked = genuine.identityRequests();
    ASSERT_NO_FATAL_FAILURE(connect(third));
    // Once the counter has read both of the third's identifications (each has the holder asked who it is), not
    // before: one read after the holder went simply binds the third, and it is asked nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return genuine.identityRequests() >= holderAsked + 2; }, Wait))
        << "the third's identifications were not read: " << genuine.received().join(' ').toStdString();
    genuine.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return third.identityRequests() == 2; }, Wait))
        << "the third was not asked: " << third.received().join(' ').toStdString();
    ASSERT_NO_FATAL_FAILURE(commandReaches(Command::Unlock, third, {"unlock"}));
    ASSERT_NO_FATAL_FAILURE(commandReaches(Command::Lock, third, {"lock"}));
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown));
    saveScreenshot(shown, "e2e-duplicate-name-after-the-first-went.png");
    EXPECT_EQ(server.state(), QProcess::Running);
}

// PC1's session held unlocked by the machine at 10.0.0.1, a second machine of its name at 10.0.0.5 locked. Rounds of
// Auto Detect ask both to come back; in the first two the second is back first. The holder keeps the session each
// time and the second stays locked. The holder killed, the second takes the session (unlocked) and the notice and the
// error log tell the hand-over; the first back is locked, and the notice says where the commands go.
TEST_P(DuplicateName, AutoDetectAndTheHoldersDeathLeaveOneMachineUnlocked)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    wsim::Workstation holder(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    wsim::Workstation other(QStringLiteral("WS1"), QStringLiteral("10.0.0.5"));
    wsim::Workstation back(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    const wsim::UnlockedWatch watch{&holder, &other, &back};
    ASSERT_NO_FATAL_FAILURE(connect(holder));
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder.statuses().size() == 1 && !holder.locked(); }, Wait));
    ASSERT_NO_FATAL_FAILURE(connect(other));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.commands() == QStringList{"lock"}; }, Wait))
        << other.received().join(' ').toStdString();
    QImage twoMachines;
    ASSERT_NO_FATAL_FAILURE(noticePictured(QStringLiteral("e2e-duplicate-name-two-machines"), &twoMachines));

    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const int holderConnections = holder.connections(), otherConnections = other.connections();
        const int otherSent = other.identificationsSent();
        holder.obeyReconnect = round > 2;
        ASSERT_TRUE(x.clickUntil(config->id, e2e::configuration::AutoDetectButton, [&] {
            return x.findWindow(QStringLiteral("Configuration")).has_value() ||
                   other.reconnectRequests().size() == round;
        })) << "no detection";
        if (round == 1) {
            ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.reconnectRequests().size() == round; }, Wait));
        if (round <= 2) {
            // The other back and identified first, the holder after it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return other.identificationsSent() >= otherSent + 2; }, Wait));
            holder.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return holder.connections() == holderConnections + 1 && other.connections() == otherConnections + 1;
            },
            Wait));
        ASSERT_TRUE(x.waitForFront(QStringLiteral("Auto Detect"))) << "the detection did not end";
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Auto Detect")));
        EXPECT_FALSE(holder.locked()) << holder.received().join(' ').toStdString();
        EXPECT_TRUE(other.locked()) << other.received().join(' ').toStdString();
        EXPECT_EQ(watch.most(), 1);
    }
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown));
    saveScreenshot(shown, "e2e-duplicate-name-after-auto-detect.png");

    // The holder killed: the other takes the session, and the operator is told.
    other.clearReceived();
    holder.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other.locked() && other.statuses().size() == 1; }, Wait))
        << other.received().join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return errorLog().contains("The workstation of WS1 went over from the machine at "
                                       "10.0.0.1, no longer connected, to the machine at "
                                       "10.0.0.5");
        },
        Wait))
        << errorLog().toStdString();
    QImage handOver;
    ASSERT_NO_FATAL_FAILURE(noticePictured(QStringLiteral("e2e-duplicate-name-hand-over"), &handOver, twoMachines));

    // The first back, restarted: locked, and the second keeps the session.
    ASSERT_NO_FATAL_FAILURE(connect(back));
    ASSERT_TRUE(QTest::qWaitFor([&] { return back.commands() == QStringList{"lock"}; }, Wait))
        << back.received().join(' ').toStdString();
    EXPECT_FALSE(other.locked());
    ASSERT_NO_FATAL_FAILURE(noticePictured(QStringLiteral("e2e-duplicate-name-first-back"), nullptr, handOver));
    EXPECT_EQ(watch.most(), 1);
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, DuplicateName, ::testing::Values(false, true), DuplicateName::displayName);

} // namespace
