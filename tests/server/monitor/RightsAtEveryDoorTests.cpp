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
#include "server/monitor/frmDetect.h"
#include "server/shell/frmToolBox.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ListView.h"

#include <QCheckBox>

#include <QLabel>

#include <functional>
#include <utility>
#include <vector>

using namespace marlbeck;
using namespace monitor_tests;

namespace {

const QString CashierRefused = "Login: Your security level does not allow the Cashier !";
const QString ConfigRefused = "Login: Your security level does not allow the PC Configuration !";

// A way to a menu's window, walked by a clerk with the window's right and again without it.
struct Door {
    const char* name;
    const char* cashierMenu; // the option CashierMenu while the door is walked
    int menu;                // the right the door's window needs
    std::function<void()> walk;
    std::function<bool()> opened;           // what the door gives with the right
    QString refusal;                        // what the operator is told without it ("" nothing)
    const char* instead = nullptr;          // what opens without the right (a tool bar button's next window)
    std::function<bool()> greyed = nullptr; // whether the door's own control is greyed, where it has one
};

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

    // Whether the window of a name is loaded, asked once the door is walked.
    static std::function<bool()> window(const char* name)
    {
        return [name] { return loaded(name); };
    }
    // Whether the setting holds the value, asked once the door is walked.
    std::function<bool()> stored(const char* section, const char* key, const char* value)
    {
        return [=, this] { return setting(key, section) == QLatin1String(value); };
    }
    // Whether one more workstation is in the table than before the door was walked.
    std::function<bool()> oneWorkstationMore()
    {
        return [this] { return PCs().Count() == workstations + 1; };
    }
    // Whether both switches of the quick-function box's row are greyed.
    static std::function<bool()> switchesGreyed(int row)
    {
        return [row] {
            return !forms::frmToolBox().cmdTrue(row).Enabled() && !forms::frmToolBox().cmdFalse(row).Enabled();
        };
    }

    // The NEW PC window listing a workstation the table does not know, its question answered Yes.
    frmDetect* detected()
    {
        stations.push_back(std::make_unique<wsim::Workstation>(QString("NEW%1").arg(++newcomers), "10.0.0.9"));
        stations.back()->connectTo(QStringLiteral("127.0.0.1"), 3114);
        frmDetect* d = nullptr;
        EXPECT_TRUE(waitFor([&] { return (d = forms::Loaded<frmDetect>()) && d->lvFound->ListItems().Count() == 1; }));
        prompts.answerMsgBox(platform::Msg::Yes);
        return d;
    }
    // The action of that key run on PC1's action panel, and PC1 double-clicked for its window.
    std::function<void()> onPanel(const char* action)
    {
        return [this, action] {
            withPanel([action](frmWorkstationMenu& panel) { runAction(panel, action); });
            doubleClick(1);
        };
    }
    frmToolBox& toolBox()
    {
        ShellFixture::click(main().cmdFunction);
        return *forms::Loaded<frmToolBox>();
    }

    // The doors of the main window: its tool bar, its sub-menu buttons and Space, and Space on the monitor.
    std::vector<Door> mainWindowDoors()
    {
        return {
            {"tool bar Point of Sales", "1", 31, [this] { clickToolbar(main(), 4); }, window("frmPOS"), "",
             "frmPOSSupplier"},
            {"tool bar Membership", "1", 41, [this] { clickToolbar(main(), 5); }, window("frmMembership"), "",
             "frmMembershipOptions"},
            {"tool bar Report", "1", 51, [this] { clickToolbar(main(), 6); }, window("frmReport"), ""},
            {"tool bar Setting", "1", 61, [this] { clickToolbar(main(), 7); }, window("frmSettingPolicy"), "",
             "frmSettingConfig"},
            // The sub-menu button's handler itself: a disabled button takes no click, its key calls the handler.
            {"sub-menu Cashier", "1", 22,
             [this] {
                 clickToolbar(main(), 3);
                 main().cmdSubMenu_Click(1);
             },
             window("frmCashier"), ""},
            {"sub-menu Member", "1", 41,
             [this] {
                 clickToolbar(main(), 5);
                 main().cmdSubMenu_Click(0);
             },
             window("frmMembership"), ""},
            {"Space on the main window", "1", 22,
             [this] {
                 clickToolbar(main(), 3);
                 QTest::keyClick(&main(), Qt::Key_Space);
             },
             window("frmCashier"), ""},
            {"Space on the monitor", "1", 22, [this] { key(Qt::Key_Space); }, window("frmCashier"), ""},
            {"Space on the monitor, compact cashier", "0", 22, [this] { key(Qt::Key_Space); }, window("frmCashier"),
             ""},
        };
    }

    // The doors of the action panel on PC1, in a walk-in's session.
    std::vector<Door> actionPanelDoors()
    {
        return {
            {"Add Billing on the action panel", "1", 22, onPanel("1"), window("frmCashier"), CashierRefused},
            {"Add Billing on the action panel, compact cashier", "0", 22,
             [this] {
                 withPanel([this](frmWorkstationMenu& panel) {
                     runAction(panel, "1");
                     compactShown = !panel.fraPOS->isHidden();
                 });
                 doubleClick(1);
             },
             [this] { return std::exchange(compactShown, false); }, CashierRefused},
            {"Log Out on the action panel", "1", 22, onPanel("0"), window("frmCashier"), CashierRefused},
            {"Log Out on the action panel, compact cashier", "0", 22, onPanel("0"), window("frmCashier"),
             CashierRefused},
        };
    }

    // The switches of the quick-function box, and the NEW PC window's buttons and box.
    std::vector<Door> settingDoors()
    {
        return {
            // The switches of the quick-function box are the settings of the windows that keep them: sounds and
            // chat those of the workstation options, the detection that of the PC configuration.
            {"quick function sounds", "1", 23, [this] { toolBox().cmdTrue_Click(0); },
             stored("Workstation Options", "SoundEnabled", "False"), "", nullptr, switchesGreyed(0)},
            {"quick function messages", "1", 23, [this] { toolBox().cmdTrue_Click(1); },
             stored("Workstation Options", "MessageAccess", "False"), "", nullptr, switchesGreyed(1)},
            {"quick function detection", "1", 62, [this] { toolBox().cmdTrue_Click(2); },
             stored("Setting Options", "AutoDetect", "False"), "", nullptr, switchesGreyed(2)},
            {"NEW PC Add", "1", 62, [this] { detected()->cmdAdd_Click(); }, oneWorkstationMore(), "", nullptr,
             [] {
                 const frmDetect& d = forms::frmDetect();
                 return !d.cmdAdd->Enabled() && !d.cmdAddAll->Enabled() && !d.chkAutoDetect->isEnabled();
             }},
            {"NEW PC Add All", "1", 62, [this] { detected()->cmdAddAll_Click(); }, oneWorkstationMore(), ""},
            {"NEW PC double click", "1", 62, [this] { detected()->lvFound_DblClick(); }, oneWorkstationMore(),
             ConfigRefused},
            {"NEW PC detection box", "1", 62,
             [this] {
                 frmDetect& d = *detected();
                 d.chkAutoDetect->setChecked(false);
                 d.chkAutoDetect_Click();
             },
             stored("Setting Options", "AutoDetect", "False"), ""},
        };
    }

    // The clerk, with the door's right or without it, walks the door: with it the door gives its window; without
    // it, it gives nothing (or its menu's next window) and tells him so where the door has a word for it.
    void walkThrough(const Door& door, bool right)
    {
        option("CashierMenu", door.cashierMenu);
        option("SoundEnabled", "True");
        option("MessageAccess", "True");
        option("AutoDetect", "True", "Setting Options");
        workstations = int(data.scalar("SELECT COUNT(*) FROM [SETTING Workstation]").toLong());
        ASSERT_NO_FATAL_FAILURE(
            startAsClerkWithout(right ? std::initializer_list<int>{} : std::initializer_list<int>{door.menu}));
        door.walk();
        if (door.greyed) {
            EXPECT_EQ(door.greyed(), !right);
            // The greyed door as the clerk sees it.
            for (QWidget* w : std::initializer_list<QWidget*>{forms::Loaded<frmToolBox>(), forms::Loaded<frmDetect>()})
                if (w && !right) {
                    EXPECT_TRUE(w->grab().save(testing_support::screenshotFolder() + "/rights-greyed-" +
                                               w->objectName() + QString("-%1.png").arg(door.menu)));
                }
        }
        EXPECT_EQ(door.opened(), right);
        if (right)
            return;
        if (door.instead) {
            EXPECT_TRUE(loaded(door.instead));
        }
        // Nothing was asked or done on the way: a log-out left the session as it was, no workstation came.
        EXPECT_EQ(messageTexts(), door.refusal.isEmpty() ? QStringList() : QStringList{door.refusal});
        EXPECT_EQ(record(1)->EndTime(), platform::Date());
        EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Workstation]").toLong(), workstations);
    }

    bool compactShown = false; // whether the action panel showed the compact cashier
    int workstations = 0;      // in the table as the door is walked
    int newcomers = 0;         // the NEW PCs that came so far
};

TEST_F(RightsAtEveryDoor, NothingOpensWithoutTheRightAndTheWindowOpensWithIt)
{
    rows(2);
    // PC1 in a walk-in's session, for the action panel's doors.
    recovery("[Status]\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n");
    addOperator("clerk", "pw", {});
    for (const std::vector<Door>& doors : {mainWindowDoors(), actionPanelDoors(), settingDoors()})
        for (const Door& door : doors) {
            SCOPED_TRACE(door.name);
            for (const bool right : {false, true}) {
                SCOPED_TRACE(right ? "with the right" : "without the right");
                ASSERT_NO_FATAL_FAILURE(walkThrough(door, right));
            }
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
