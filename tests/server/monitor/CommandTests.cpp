// The monitor's command menu and the opening of the action panel: the six commands reach a simulated
// workstation and change nothing else; the damaged mark; and how the panel is prepared and placed.
#include "tests/server/monitor/MonitorFixture.h"

#include "controls/advCommandButton.h"
#include "server/shell/clsServerProtocol.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "platform/data/Connection.h"
#include "server/foundation/ProgramPaths.h"
#include "tests/support/DatabaseHold.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>

using namespace marlbeck;
using namespace monitor_tests;

namespace {

class Commands : public MonitorFixture {
protected:
    // PC1 on the simulated workstation WS1, identified and bound.
    wsim::Workstation& connectPC1()
    {
        wsim::Workstation& ws = connectStation("WS1");
        EXPECT_TRUE(waitFor([&] { return record(1)->ActiveWinsock() != nullptr; }));
        return ws;
    }
    // Everything the server sent the workstation so far has arrived: an identity request sent now comes after it.
    void settle(wsim::Workstation& ws) const
    {
        const int asked = ws.identityRequests();
        marlbeck::ProtocolSender().DemandMachineIdentity(record(1)->ActiveWinsock());
        EXPECT_TRUE(waitFor([&] { return ws.identityRequests() > asked; }));
    }
    void command(int n, const char* entry)
    {
        menus.choose(entry);
        click(n, Qt::RightButton);
    }
    // What the panel showed when it opened.
    struct Prepared {
        QString title, first, depositLabel;
        bool depositShown = false;
        QList<bool> enabled;
        QRect geometry;
    };
    Prepared openPanel(int n)
    {
        Prepared p;
        withPanel([&](frmWorkstationMenu& panel) {
            p.title = panel.lblAction->text();
            p.first = panel.cmdTransaction(0).Caption();
            for (int i = 1; i <= 4; ++i)
                p.enabled << (panel.cmdTransaction(i).Enabled() && panel.lblNo(i).isEnabled() &&
                              panel.imgTransaction(i).isEnabled());
            p.depositShown = !panel.txtLogin(1).isHidden() && !panel.lblLogin(1).isHidden();
            p.depositLabel = panel.lblLogin(1).text();
            p.geometry = panel.geometry();
        });
        doubleClick(n);
        return p;
    }
};

} // namespace

TEST_F(Commands, EachCommandReachesTheWorkstationAndChangesNothingElse)
{
    rows(2);
    recovery("[Status]\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    start();
    wsim::Workstation& ws = connectPC1();
    // Bound under its running session, the workstation was unlocked first.
    ASSERT_TRUE(waitFor([&] { return ws.commands() == QStringList{"unlock"}; }));
    ws.clearReceived();
    const QByteArray file = data.read("Data/Recovery.log");
    const struct {
        const char* entry;
        const char* sent;
    } cases[] = {{"mnuLock", "lock"},       {"mnuUnlock", "unlock"},     {"mnuLogOff", "logoff"},
                 {"mnuRestart", "restart"}, {"mnuShutDown", "shutdown"}, {"mnuForce", "force"}};
    QStringList expected;
    for (const auto& c : cases) {
        command(1, c.entry);
        expected << c.sent;
        EXPECT_TRUE(waitFor([&] { return ws.commands() == expected; }))
            << c.entry << ws.commands().join(",").toStdString();
    }
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
    EXPECT_EQ(monitor().PCPicture(1), 4);
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(player.requests().isEmpty() || !sounds().contains("Chimes"));
}

// What the operator commanded stands: a workstation in a session that the monitor locked and that comes back on a
// new connection (its client restarted, its cable pulled) stays locked, also after a restart of the server; unlocked
// again, it gets its screen back at its next connection and its session status a second later, in a read of its own.
TEST_F(Commands, ALockStandsAcrossAReconnectionAndARestartOfTheServer)
{
    rows(2);
    recovery("[Status]\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    start();
    wsim::Workstation& ws = connectPC1();
    ASSERT_TRUE(waitFor([&] { return ws.commands() == QStringList{"unlock"} && ws.statuses().size() == 1; }));
    command(1, "mnuLock");
    ASSERT_TRUE(waitFor([&] { return ws.commands() == QStringList({"unlock", "lock"}); }));

    ws.clearReceived();
    ws.close();
    ws.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return record(1)->ActiveWinsock()->Index() == 2; }));
    settle(ws);
    EXPECT_TRUE(ws.commands().isEmpty()) << ws.commands().join(",").toStdString();
    EXPECT_TRUE(ws.statuses().isEmpty());

    restart();
    wsim::Workstation& again = connectPC1();
    settle(again);
    EXPECT_TRUE(again.commands().isEmpty()) << again.commands().join(",").toStdString();
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);

    command(1, "mnuUnlock");
    ASSERT_TRUE(waitFor([&] { return again.commands() == QStringList{"unlock"}; }));
    again.clearReceived();
    again.close();
    again.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return again.statuses().size() == 1; }));
    EXPECT_EQ(again.commands(), QStringList{"unlock"});
    EXPECT_EQ(again.statuses().first().status, "3");
    for (const QString& read : again.reads())
        EXPECT_FALSE(read.contains("~#unlock#~") && read.contains("(CurrentInfo)")) << read.toStdString();

    // A free workstation the operator unlocked is unlocked again when it comes back.
    wsim::Workstation& free = connectStation("WS2");
    ASSERT_TRUE(waitFor([&] { return record(2)->ActiveWinsock() != nullptr; }));
    command(2, "mnuUnlock");
    ASSERT_TRUE(waitFor([&] { return free.commands() == QStringList{"unlock"}; }));
    free.clearReceived();
    free.close();
    free.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return free.commands() == QStringList{"unlock"}; }));
}

// A lock or unlock the recovery file refuses is not kept, so it is not sent either: the workstation never gets a state
// that the next start of the server would not give it again. Once the file takes it, the same command goes out.
TEST_F(Commands, ALockOrUnlockTheFileRefusesIsNotSentAndTheOperatorIsToldEachTime)
{
    rows(2);
    recovery("[Status]\r\n");
    start();
    wsim::Workstation& ws = connectPC1();
    settle(ws);
    ws.clearReceived();
    const QString path = data.dataPath() + "Recovery.log";
    const struct {
        const char* entry;
        const char* sent;
        bool locked;
    } cases[] = {{"mnuUnlock", "unlock", false}, {"mnuLock", "lock", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const QByteArray before = data.read("Data/Recovery.log");
        const bool lockedBefore = record(1)->Locked();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        for (int attempt = 0; attempt < 2; ++attempt) {
            prompts.clear();
            command(1, c.entry);
            EXPECT_EQ(messageTexts(),
                      QStringList({"Update: Can not update recovery file ! \r\nNothing has been changed."}));
            settle(ws);
            EXPECT_TRUE(ws.commands().isEmpty()) << ws.commands().join(",").toStdString();
            EXPECT_EQ(data.read("Data/Recovery.log"), before);
            EXPECT_EQ(record(1)->Locked(), lockedBefore);
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        prompts.clear();
        command(1, c.entry);
        EXPECT_TRUE(waitFor([&] { return ws.commands() == QStringList{c.sent}; }))
            << ws.commands().join(",").toStdString();
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_EQ(record(1)->Locked(), c.locked);
        EXPECT_EQ(clsRecovery().RecoveryLocked(1), c.locked);
        ws.clearReceived();
    }
}

// A session line with fewer fields than the lock's (as an older server wrote it) keeps the operator's lock all the
// same: the line is widened to it, and the server started again leaves the workstation locked. Reading the short
// line logs nothing.
TEST_F(Commands, ALockIsKeptOnAShortSessionLine)
{
    rows(2);
    recovery("[Status]\r\n1=|3|12/12/2026 7:00:00 AM|00:00:00||2\r\n");
    start();
    wsim::Workstation& ws = connectPC1();
    ASSERT_TRUE(waitFor([&] { return ws.commands() == QStringList{"unlock"} && ws.statuses().size() == 1; }));
    command(1, "mnuLock");
    ASSERT_TRUE(waitFor([&] { return ws.commands() == QStringList({"unlock", "lock"}); }));
    EXPECT_EQ(clsRecovery().RecoveryMemberCode(1), "");
    EXPECT_TRUE(data.read("Data/Recovery.log").contains("1=|3|12/12/2026 7:00:00 AM|00:00:00||2|lock\r\n"))
        << data.read("Data/Recovery.log").toStdString();

    restart();
    wsim::Workstation& again = connectPC1();
    settle(again);
    EXPECT_TRUE(again.commands().isEmpty()) << again.commands().join(",").toStdString();
    EXPECT_TRUE(again.statuses().isEmpty());
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
    EXPECT_TRUE(record(1)->Locked());
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(Commands, WithoutAConnectionOrOnAClosedOneTheOperatorIsTold)
{
    rows(2);
    start();
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {{"mnuLock", "Network: PC is NOT currently connected to Server.\r\nYou must lock PC manually."},
                 {"mnuUnlock", "Network: PC is NOT currently connected to Server.\r\nYou must unlock PC manually."},
                 {"mnuLogOff", "Network: PC is NOT currently connected to Server.\r\nYou must shutdown manually."}};
    for (const auto& c : cases) {
        prompts.clear();
        command(2, c.entry);
        EXPECT_EQ(messageTexts(), QStringList({c.message})) << c.entry;
    }

    // A connection that has closed: the lock and unlock are not sent, and the operator hears of it.
    wsim::Workstation& ws = connectPC1();
    ws.close();
    ASSERT_TRUE(waitFor([&] { return record(1)->ActiveWinsock()->State() != platform::sck::Connected; }));
    for (const auto& c : {cases[0], cases[1]}) {
        prompts.clear();
        command(1, c.entry);
        EXPECT_EQ(messageTexts(), QStringList({c.message})) << c.entry;
        EXPECT_EQ(prompts.messages().first().style, platform::Msg::Information);
    }
    prompts.clear();
    command(1, "mnuRestart"); // the shut-down family counts as done once it had a connection
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Commands, TheDamagedMarkTogglesEverySelectedWorkstation)
{
    rows(3);
    row(4, {}, 0, 0, true);
    start();
    click(1);
    click(3, Qt::LeftButton, Qt::ControlModifier);
    click(4, Qt::LeftButton, Qt::ControlModifier);
    command(4, "mnuDown");
    const struct {
        int n;
        bool damaged;
        PCStatus status;
        int picture;
    } expected[] = {
        {1, true, pcDamaged, 2}, {2, false, pcAvailable, 1}, {3, true, pcDamaged, 2}, {4, false, pcAvailable, 1}};
    for (const auto& e : expected) {
        EXPECT_EQ(record(e.n)->MarkAsDamaged(), e.damaged) << e.n;
        EXPECT_EQ(record(e.n)->Status(), e.status) << e.n;
        EXPECT_EQ(column("MarkAsDamaged", e.n).toBool(), e.damaged) << e.n;
        EXPECT_EQ(monitor().PCPicture(qint16(e.n)), e.picture) << e.n;
    }

    // A damaged workstation gets no panel: a message, and no sound.
    player.clear();
    doubleClick(1);
    EXPECT_TRUE(panels.shown().isEmpty());
    EXPECT_EQ(messageTexts(), QStringList({"Damaged: The PC are marked as Damaged.\r\nTo use it, please remove the "
                                           "MarkAsDamaged Setting."}));
    EXPECT_FALSE(sounds().contains("Chimes"));

    // Several selected and Enter: nothing opens, nothing is said.
    prompts.clear();
    click(2);
    click(4, Qt::LeftButton, Qt::ControlModifier);
    key(Qt::Key_Return);
    EXPECT_TRUE(panels.shown().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The mark that another program's hold of the database refuses is told as that, not as a duplicate, and nothing of
// it stays: the record, the picture and the table as they were.
TEST_F(Commands, ADamagedMarkRefusedByAHeldDatabaseIsToldAsThat)
{
    rows(2);
    platform::Connection::setDefaultBusyTimeout(200);
    start();
    click(1);
    {
        testing_support::DatabaseHold hold(DatabasePath());
        ASSERT_TRUE(hold.holding());
        command(1, "mnuDown");
    }
    EXPECT_EQ(messageTexts(), QStringList{"Database: The database is busy or locked by another program.\r\nThe "
                                          "change was not saved; please try again."});
    EXPECT_FALSE(record(1)->MarkAsDamaged());
    EXPECT_EQ(record(1)->Status(), pcAvailable);
    EXPECT_EQ(monitor().PCPicture(1), 1);
    EXPECT_FALSE(column("MarkAsDamaged", 1).toBool());

    // Once the hold has ended the same command marks it.
    prompts.clear();
    command(1, "mnuDown");
    EXPECT_TRUE(prompts.messages().isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_TRUE(column("MarkAsDamaged", 1).toBool()) << data.read("Data/Error.log").toStdString();
    EXPECT_TRUE(record(1)->MarkAsDamaged());
}

TEST_F(Commands, AWorkstationInUseMarkedAndUnmarkedOffersItsSessionsLogOutAgain)
{
    rows(3);
    recovery("[Status]\r\n1=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|0||\r\n2=\r\n"
             "3=|3|12/12/2026 9:10:00 AM|12:00:00 AM||0||\r\n");
    start();
    click(1);
    click(2, Qt::LeftButton, Qt::ControlModifier);
    click(3, Qt::LeftButton, Qt::ControlModifier);
    command(3, "mnuDown");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(record(n)->Status(), pcDamaged) << n;
        EXPECT_EQ(monitor().PCPicture(qint16(n)), 2) << n;
    }
    command(3, "mnuDown");
    // Each gets its own session back.
    EXPECT_EQ(record(1)->Status(), pcInUseMember);
    EXPECT_EQ(record(2)->Status(), pcAvailable);
    EXPECT_EQ(record(3)->Status(), pcInUseNonMember);
    EXPECT_EQ(monitor().PCPicture(1), 3);
    EXPECT_EQ(record(1)->MemberCode(), "M-0042");
    const Prepared p = openPanel(1);
    EXPECT_EQ(p.title, "SELECT ...");
    EXPECT_EQ(p.first, "LOG OUT");
}

TEST_F(Commands, APanelThatWouldLeaveTheScreenMovesUpOrLeftJustEnoughToBeSeenWhole)
{
    rows(1);
    start();
    const QRect area = monitor().screen()->availableGeometry();
    struct Case {
        const char* where;
        QPoint monitorAt; // pixels
        bool movedUp, movedLeft;
    };
    for (const Case& c : {Case{"bottom", QPoint(10, area.bottom() - 200), true, false},
                          Case{"right", QPoint(area.right() - 200, 10), false, true}}) {
        SCOPED_TRACE(c.where);
        monitor().Move(platform::pixelsToTwips(c.monitorAt.x()), platform::pixelsToTwips(c.monitorAt.y()));
        icon(1)->setLeft(0);
        icon(1)->setTop(0);
        const QPoint corner(platform::twipsToPixels(monitor().Left() + platform::leftTwips(&list()) + icon(1)->Width()),
                            platform::twipsToPixels(monitor().Top() + platform::topTwips(&list()) + icon(1)->Height()));
        Prepared p;
        withPanel([&](frmWorkstationMenu& panel) {
            p.geometry = panel.geometry();
            saveScreen(QStringLiteral("action-panel-near-the-%1.png").arg(c.where), {&main(), &monitor(), &panel});
        });
        doubleClick(1);
        EXPECT_TRUE(area.contains(p.geometry)) << p.geometry.x() << "," << p.geometry.y();
        if (c.movedUp) {
            EXPECT_NEAR(p.geometry.bottom(), area.bottom(), 1);
            EXPECT_NEAR(p.geometry.left(), corner.x(), 1);
        }
        if (c.movedLeft) {
            EXPECT_NEAR(p.geometry.right(), area.right(), 1);
            EXPECT_NEAR(p.geometry.top(), corner.y(), 1);
        }
    }
}

TEST_F(Commands, ThePanelIsPreparedForTheWorkstationsStateAndPayMethod)
{
    rows(2);
    recovery("[Status]\r\n2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|0||\r\n");
    common::clsINI().WriteINI(data.dataPath() + "Default.chr", "Pay Method", "Pay Method", "1");
    start();
    Prepared p = openPanel(1);
    EXPECT_EQ(p.title, "OPEN ...");
    EXPECT_EQ(p.first, "LOG IN");
    EXPECT_EQ(p.enabled, QList<bool>({false, false, false, true}));
    EXPECT_TRUE(p.depositShown);
    EXPECT_EQ(p.depositLabel, "Deposit :");
    EXPECT_EQ(sounds().last(), "Chimes");

    common::clsINI().WriteINI(data.dataPath() + "Default.chr", "Pay Method", "Pay Method", "0");
    restart();
    p = openPanel(2);
    EXPECT_EQ(p.title, "SELECT ...");
    EXPECT_EQ(p.first, "LOG OUT");
    EXPECT_EQ(p.enabled, QList<bool>({true, true, true, true}));
    EXPECT_FALSE(p.depositShown);
}

TEST_F(Commands, ThePanelOpensAtTheIconsBottomRightCorner)
{
    rows(1);
    start();
    monitor().Move(2165, 970);
    icon(1)->setLeft(600);
    icon(1)->setTop(300);
    ASSERT_EQ(platform::leftTwips(&list()), 0);
    ASSERT_EQ(platform::topTwips(&list()), 330);
    ASSERT_EQ(icon(1)->Width(), 1200);
    ASSERT_EQ(icon(1)->Height(), 900);
    const Prepared p = openPanel(1);
    EXPECT_EQ(p.geometry.topLeft(), QPoint(platform::twipsToPixels(3965), platform::twipsToPixels(2500)));
}

// As the start leaves the list, no icon is focused or selected: Enter, and a double click beside the icons, then open
// nothing, play nothing, say nothing and log nothing. Once a letter has found an icon, Enter opens that one's panel.
TEST_F(Commands, WithNoIconFocusedEnterOpensNothingUntilOneIs)
{
    rows(3);
    start();
    ASSERT_EQ(list().SelectedItem(), nullptr);
    player.clear();
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    testing_support::doubleClickAsDelivered(list().viewport(), list().viewport()->rect().bottomRight() - QPoint(5, 5));
    EXPECT_TRUE(panels.shown().isEmpty());
    EXPECT_FALSE(sounds().contains("Chimes"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(errorLog(), QString());

    QString opened;
    withPanel([&](frmWorkstationMenu& panel) { opened = panel.lblPC->text(); });
    key(Qt::Key_P);
    key(Qt::Key_Return);
    EXPECT_EQ(opened, "PC1");
    EXPECT_EQ(SelectedPC()(1), 1);
    EXPECT_EQ(errorLog(), QString());
}
