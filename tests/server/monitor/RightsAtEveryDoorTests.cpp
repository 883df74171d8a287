// The operator's rights at every door to a menu's window: a clerk whose level forbids the window behind a door gets
// nothing from it (or, from a tool bar button, the first of its menu's windows that is his); with the right, the
// window opens.
#include "tests/server/monitor/MonitorFixture.h"

#include "server/admin/frmSettingConfig.h"
#include "server/admin/frmSettingPassword.h"
#include "server/cashier/frmCashier.h"
#include "server/membership/frmMembership.h"
#include "server/membership/frmMembershipOptions.h"
#include "server/policyeditor/frmSettingPolicy.h"
#include "server/pos/frmPOS.h"
#include "server/pos/frmPOSSupplier.h"
#include "server/admin/frmReport.h"
#include "server/shell/clsPassword.h"

#include <QLabel>

#include <functional>

using namespace marlbeck;
using namespace monitor_tests;

namespace {

class RightsAtEveryDoor : public MonitorFixture {
protected:
    // Starts the server afresh on the same data folder, "clerk" logged in with every right but those given.
    void startAsClerkWithout(std::initializer_list<int> forbidden)
    {
        QString rights(70, u'1');
        for (int m : forbidden)
            rights[m - 1] = u'0';
        data.exec("UPDATE [(Security Level)] SET SecurityString = ? WHERE LevelID = 7", {rights});
        stations.clear();
        ReleaseProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompts.clear();
        startAndLogIn("clerk", "pw");
        ASSERT_EQ(OperatorSecurity().ActiveUserID(), 7);
    }

    // The loaded window of a name, if any.
    static bool loaded(const char* name)
    {
        for (platform::Form* f : platform::Form::loadedForms())
            if (f->objectName() == QLatin1String(name))
                return true;
        return false;
    }
};

TEST_F(RightsAtEveryDoor, NothingOpensWithoutTheRightAndTheWindowOpensWithIt)
{
    rows(2);
    // PC1 in a walk-in's session, for the action panel's doors.
    recovery("[Status]\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    addOperator("clerk", "pw", {});
    struct Door {
        const char* name;
        std::function<void()> walk;
        int menu;            // the right the door's window needs
        const char* window;  // the window behind the door
        const char* instead; // what opens without the right (a tool bar button's next window), or nullptr
    };
    const Door doors[] = {
        {"tool bar Point of Sales", [this] { clickToolbar(main(), 4); }, 31, "frmPOS", "frmPOSSupplier"},
        {"tool bar Membership", [this] { clickToolbar(main(), 5); }, 41, "frmMembership", "frmMembershipOptions"},
        {"tool bar Report", [this] { clickToolbar(main(), 6); }, 51, "frmReport", nullptr},
        {"tool bar Setting", [this] { clickToolbar(main(), 7); }, 61, "frmSettingPolicy", "frmSettingConfig"},
        // The sub-menu button's handler itself: a disabled button takes no click, its key calls the handler.
        {"sub-menu Cashier",
         [this] {
             clickToolbar(main(), 3);
             main().cmdSubMenu_Click(1);
         },
         22, "frmCashier", nullptr},
        {"sub-menu Member",
         [this] {
             clickToolbar(main(), 5);
             main().cmdSubMenu_Click(0);
         },
         41, "frmMembership", nullptr},
        {"Space on the main window",
         [this] {
             clickToolbar(main(), 3);
             QTest::keyClick(&main(), Qt::Key_Space);
         },
         22, "frmCashier", nullptr},
        {"Space on the monitor", [this] { key(Qt::Key_Space); }, 22, "frmCashier", nullptr},
        {"Add Billing on the action panel",
         [this] {
             withPanel([](frmWorkstationMenu& panel) { runAction(panel, "1"); });
             doubleClick(1);
         },
         22, "frmCashier", nullptr},
        {"Log Out on the action panel",
         [this] {
             withPanel([](frmWorkstationMenu& panel) { runAction(panel, "0"); });
             doubleClick(1);
         },
         22, "frmCashier", nullptr},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        ASSERT_NO_FATAL_FAILURE(startAsClerkWithout({door.menu}));
        door.walk();
        EXPECT_FALSE(loaded(door.window));
        if (door.instead) {
            EXPECT_TRUE(loaded(door.instead));
        }
        // Nothing was asked or done on the way: a log-out left the session as it was.
        const QStringList told = messageTexts();
        EXPECT_TRUE(told.isEmpty() || told == QStringList{"Login: Your security level does not allow the Cashier !"})
            << told.join(" / ").toStdString();
        EXPECT_EQ(record(1)->EndTime(), platform::Date());

        ASSERT_NO_FATAL_FAILURE(startAsClerkWithout({}));
        door.walk();
        EXPECT_TRUE(loaded(door.window));
    }
}

TEST_F(RightsAtEveryDoor, TheActionPanelTellsTheOperatorWhatIsNotHis)
{
    rows(1);
    recovery("[Status]\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    addOperator("clerk", "pw", {});
    ASSERT_NO_FATAL_FAILURE(startAsClerkWithout({22}));
    const QByteArray file = data.read("Data/Recovery.log");
    bool panelStillOpen = false;
    withPanel([&](frmWorkstationMenu& panel) {
        runAction(panel, "0");
        panelStillOpen = panel.isVisible();
    });
    doubleClick(1);
    EXPECT_TRUE(panelStillOpen);
    EXPECT_EQ(messageTexts(), QStringList{"Login: Your security level does not allow the Cashier !"});
    EXPECT_EQ(record(1)->Status(), pcInUseNonMember);
    EXPECT_EQ(record(1)->EndTime(), platform::Date());
    EXPECT_EQ(data.read("Data/Recovery.log"), file);
}

TEST_F(RightsAtEveryDoor, AToolBarButtonOpensNothingWhenNoneOfItsMenusIsTheOperators)
{
    rows(1);
    addOperator("clerk", "pw", {});
    ASSERT_NO_FATAL_FAILURE(startAsClerkWithout({61, 62, 63, 64}));
    clickToolbar(main(), 7);
    for (const char* window : {"frmSettingPolicy", "frmSettingConfig", "frmSettingPassword", "frmSettingInfo"})
        EXPECT_FALSE(loaded(window)) << window;
    // The menu column stays with the menu it showed.
    EXPECT_EQ(main().lblMain->text(), "Workstation");
    EXPECT_EQ(main().cmdSubMenu(0).Caption(), "Workstation");
}

} // namespace
