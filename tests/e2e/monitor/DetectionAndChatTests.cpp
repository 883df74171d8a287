// The Marlbeck executable on a virtual display of its own, worked through X events as an operator works it, with
// the automatic detection on and simulated workstations on the workstations' port. A workstation that the table
// does not know is listed in the "NEW PC" window and added there, with its icon in the monitor. Chat that it sends
// shows in the "MESSAGE" window, and the reply typed there reaches it and no other workstation, although another
// one identified itself in between; bound by the identification after its chat, it is unlocked by a session
// opened on its icon. Pictures of both windows go to <build>/screenshots/.
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include "common/clsINI.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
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

// The program folder: the executable beside a default data folder with one workstation, PC1 (machine WS1), and
// the automatic detection on.
bool install(const QTemporaryDir& folder)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../server/Marlbeck";
    if (!QFileInfo::exists(program) || !QFile::copy(program, folder.filePath(QStringLiteral("Marlbeck"))))
        return false;
    const QString data = folder.filePath(QStringLiteral("Data"));
    marlbeck::BuildDefaultData(data);
    platform::Connection db;
    db.Open(QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") + data + "/Corda.mdb");
    db.Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
               "VALUES (1,'PC1','WS1','10.0.0.1','Default')");
    db.Close();
    common::IniFile().WriteINI(data + "/Corda.ini", QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"),
                               QStringLiteral("True"));
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// The captions of the workstation table, in PC-number order, as the program saved them.
QStringList savedCaptions(const QTemporaryDir& folder)
{
    auto db = std::make_shared<platform::Connection>();
    db->Open(QStringLiteral("Jet OLEDB:Database Password='358146';Data Source=") +
             folder.filePath(QStringLiteral("Data/Corda.mdb")));
    auto rs = std::make_shared<platform::Recordset>();
    rs->Open(QStringLiteral("Select * from [SETTING Workstation]"), db);
    QStringList captions;
    for (; !rs->isEOF(); rs->MoveNext())
        captions << platform::displayText(rs->Fields(qint16(1)).Value());
    return captions;
}

class DetectionAndChat : public ::testing::Test {
protected:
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

    // A shown window with the title, once it has appeared.
    std::optional<e2e::XSession::Window> waitForWindow(const QString& title)
    {
        std::optional<e2e::XSession::Window> found;
        if (!QTest::qWaitFor([&] { return (found = x.findWindow(title)).has_value(); }, Wait))
            return std::nullopt;
        return found;
    }

    // A window with the title whose pixel at `at` has the colour: shown and drawn.
    std::optional<e2e::XSession::Window> waitForDrawn(const QString& title, QPoint at, const QColor& colour)
    {
        std::optional<e2e::XSession::Window> found;
        if (!QTest::qWaitFor(
                [&] {
                    found = x.findWindow(title);
                    return found && x.capture().copy(found->geometry).pixelColor(at) == colour;
                },
                Wait))
            return std::nullopt;
        return found;
    }

    void logIn()
    {
        std::optional<e2e::XSession::Window> window =
            waitForDrawn(QStringLiteral("LOG IN"), QPoint(300, 5), QColor(20, 60, 112));
        ASSERT_TRUE(window) << "no log-in window";
        x.click(window->id, QPoint(150, 116));
        x.type(window->id, QStringLiteral("admin"));
        x.click(window->id, QPoint(150, 146));
        x.type(window->id, QStringLiteral("admin"));
        x.click(window->id, QPoint(170, 182));
        ASSERT_TRUE(waitForWindow(QStringLiteral("Workstation"))) << "no monitor after the log-in";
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

    // Clicks until what the click does shows.
    bool clickUntil(unsigned long window, QPoint at, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            x.click(window, at);
            if (QTest::qWaitFor(done, Wait / 4))
                return true;
        }
        return false;
    }

    // A double click on PC2's icon, LOG IN in its action panel (the number box's 0 and Enter), Enter in the empty
    // member ID box and OK to the confirmation: a walk-in's session.
    void openSession(const e2e::XSession::Window& monitor)
    {
        x.doubleClick(monitor.id, pc2);
        std::optional<e2e::XSession::Window> panel =
            waitForDrawn(QStringLiteral("Workstation Menu"), QPoint(200, 5), QColor(41, 92, 91));
        ASSERT_TRUE(panel) << "no action panel";
        const QPoint memberID(130, 116);
        const auto memberBoxShown = [&] {
            return x.capture().copy(panel->geometry).pixelColor(memberID) == QColor(Qt::white);
        };
        x.click(panel->id, QPoint(197, 296));
        ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"), memberBoxShown)) << "LOG IN did not start";
        x.click(panel->id, memberID);
        ASSERT_TRUE(pressUntil(panel->id, QStringLiteral("Return"),
                               [&] { return x.findWindow(QStringLiteral("Confirm...")).has_value(); }));
        std::optional<e2e::XSession::Window> confirm = waitForWindow(QStringLiteral("Confirm..."));
        ASSERT_TRUE(confirm);
        ASSERT_TRUE(pressUntil(confirm->id, QStringLiteral("Return"),
                               [&] { return !x.findWindow(QStringLiteral("Confirm...")).has_value(); }));
    }

    // PC2's icon in the monitor: its picture's middle, and a point of its screen (the list's 80-pixel cells).
    const QPoint pc2{126, 42};
    const QPoint pc2Screen{117, 33};

    // The program always listens on its real port: runs of the end-to-end tests take turns, until the server ends.
    QLockFile turn{QDir::temp().filePath(QStringLiteral("marlbeck-e2e-%1.lock").arg(WorkstationPort))};
    e2e::VirtualDisplay display;
    e2e::XSession x{display.name()};
    QTemporaryDir folder;
    QProcess server;
};

TEST_F(DetectionAndChat, AnUnknownWorkstationIsAddedFromTheNewPCWindowAndChatIsAnsweredToItsSender)
{
    ASSERT_TRUE(turn.tryLock(90 * 1000)) << "another run of an end-to-end test held the port for over 90 s";
    if (!portIsFree(WorkstationPort))
        GTEST_SKIP() << "port 3114 is taken on this machine";
    ASSERT_FALSE(display.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(folder.isValid() && install(folder)) << "build the Marlbeck target first";
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());

    // PC1's workstation, and one that the table does not know.
    wsim::Workstation known(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    known.connectTo(QStringLiteral("127.0.0.1"), WorkstationPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return known.identityRequests() == 1; }, Wait));
    wsim::Workstation newcomer(QStringLiteral("NEWWS"), QStringLiteral("10.0.0.9"));
    newcomer.connectTo(QStringLiteral("127.0.0.1"), WorkstationPort);

    // The "NEW PC" window, drawn: its Add button (dark grey) beside the list.
    const QPoint add(310, 88);
    std::optional<e2e::XSession::Window> detect = waitForDrawn(QStringLiteral("NEW PC"), add, QColor(64, 64, 64));
    ASSERT_TRUE(detect) << "no NEW PC window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.identificationsSent() == 2; }, Wait));
    const QImage listed = x.capture().copy(detect->geometry);
    EXPECT_TRUE(listed.save(testing_support::screenshotFolder() + "/e2e-new-pc-window.png"));
    EXPECT_TRUE(x.capture().save(testing_support::screenshotFolder() + "/e2e-new-pc-screen.png"));

    // Add, and Yes to "Add NEWWS to the workstation list ?": the window goes with its only row.
    ASSERT_TRUE(clickUntil(detect->id, add, [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
    std::optional<e2e::XSession::Window> question = waitForWindow(QStringLiteral("Add..."));
    ASSERT_TRUE(question);
    ASSERT_TRUE(pressUntil(question->id, QStringLiteral("Return"),
                           [&] { return !x.findWindow(QStringLiteral("Add...")).has_value(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("NEW PC")).has_value(); }, Wait))
        << "the NEW PC window stayed";
    EXPECT_EQ(savedCaptions(folder), (QStringList{"PC1", "NEWWS"}));
    // Its icon in the monitor: the available picture (a green screen) in the second cell of the list.
    std::optional<e2e::XSession::Window> monitor = waitForWindow(QStringLiteral("Workstation"));
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QColor c = x.capture().copy(monitor->geometry).pixelColor(pc2Screen);
            return c.green() > 150 && c.red() < 200;
        },
        Wait))
        << "no icon for the new workstation";

    // Its chat opens the "MESSAGE" window with the text; the identification that follows it names the sender
    // and binds the new workstation. (Sent apart: a chat text and a frame in one read would be one chat text.)
    newcomer.sendText(QStringLiteral("Is the printer working?"));
    const QPoint reply(229, 229); // Reply, and Send at its place, away from the captions
    std::optional<e2e::XSession::Window> chat = waitForDrawn(QStringLiteral("MESSAGE"), reply, QColor(64, 64, 64));
    ASSERT_TRUE(chat) << "no MESSAGE window";
    newcomer.identify();
    QImage received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The sender strip names the new workstation in dark blue.
            received = x.capture().copy(chat->geometry);
            for (int px = 76; px < 140; ++px)
                if (received.pixelColor(px, 42) == QColor(0, 0, 160))
                    return true;
            return false;
        },
        Wait))
        << "no sender named";
    EXPECT_TRUE(received.save(testing_support::screenshotFolder() + "/e2e-message-window.png"));
    EXPECT_TRUE(x.capture().save(testing_support::screenshotFolder() + "/e2e-message-screen.png"));

    // PC1's routine identification arrives in between; the reply still goes to the one that wrote.
    known.identify();
    ASSERT_TRUE(clickUntil(chat->id, reply, [&] {
        const QImage shown = x.capture().copy(chat->geometry);
        return shown.pixelColor(100, 100) == QColor(255, 255, 255); // the box, enabled and empty
    }));
    x.type(chat->id, QStringLiteral("yes"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage typed = x.capture().copy(chat->geometry);
            for (int px = 10; px < 60; ++px)
                if (qGray(typed.pixel(px, 66)) < 80)
                    return true;
            return false;
        },
        Wait))
        << "the typing did not reach the message box";
    EXPECT_TRUE(x.capture().copy(chat->geometry).save(testing_support::screenshotFolder() + "/e2e-message-reply.png"));
    ASSERT_TRUE(clickUntil(chat->id, reply, [&] { return !newcomer.chats().isEmpty(); }));
    EXPECT_EQ(newcomer.chats(), QStringList{"yes"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !x.findWindow(QStringLiteral("MESSAGE")).has_value(); }, Wait));
    EXPECT_TRUE(known.chats().isEmpty());

    // Bound by the identification after its chat: a walk-in session opened on its icon unlocks it.
    ASSERT_NO_FATAL_FAILURE(openSession(*monitor));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.commands().contains(QStringLiteral("unlock")); }, Wait))
        << "the new workstation was not unlocked";
    EXPECT_FALSE(known.commands().contains(QStringLiteral("unlock")));
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
