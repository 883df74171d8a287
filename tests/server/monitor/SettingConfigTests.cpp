// The workstation configuration window on the running server: the restart question, the list, renames, removal
// with running sessions (also after a sort), the entry dialog and the detection's end.
#include "tests/server/monitor/MonitorFixture.h"

#include "server/admin/ConfigurationState.h"
#include "server/admin/frmSettingConfig.h"
#include "server/admin/frmSettingConfigEdit.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstation.h"
#include "platform/ui/Timer.h"
#include "server/monitor/clsRecovery.h"
#include "platform/data/Connection.h"
#include "server/foundation/ProgramPaths.h"
#include "tests/support/DatabaseHold.h"
#include "server/shell/frmContainer.h"

#include "controls/advCommandButton.h"
#include "controls/toolbar/advToolbar.h"

#include <QLineEdit>
#include <QTest>

using namespace marlbeck;
using platform::Msg::No;
using platform::Msg::Yes;

namespace {

const char* kRestart = "Configuration: You must exit Cordavel Management System and relaunch it again after "
                       "configuration.\r\nDo you want to continue ?";

// The entry dialog's three boxes typed and saved.
void saveEntry(frmSettingConfigEdit& d, const char* nick, const char* name, const char* ip)
{
    d.txtNickName->setText(QString::fromUtf8(nick));
    d.txtClientName->setText(QString::fromUtf8(name));
    d.txtClientIP->setText(QString::fromUtf8(ip));
    d.cmdSave_Click();
}

class SettingConfig : public monitor_tests::MonitorFixture {
protected:
    // Five workstations, sessions and bills on 1, 3 and 5; 2 and 4 free.
    void seed()
    {
        rows(5);
        recovery("[Status]\r\n"
                 "1=|2|12/12/2026 9:05:00 AM|12:00:00 AM|M-1|5||\r\n"
                 "3=|3|12/12/2026 9:10:00 AM|12:00:00 AM||0||\r\n"
                 "5=|2|12/12/2026 9:20:00 AM|12:00:00 AM|M-5|0||\r\n"
                 "[1]\r\n1=|P1|One|0.1|1|1||\r\nTotal=1\r\n"
                 "[3]\r\n1=|P3|Three|0.1|2|1||\r\nTotal=2\r\n"
                 "[5]\r\n1=|P5|Five|0.1|4|1||\r\nTotal=4\r\n");
    }
    // A removal asked of the row of that caption and confirmed.
    void remove(frmSettingConfig& config, const QString& caption)
    {
        config.lvConfig->setSelectedItem(rowOf(config, caption));
        prompts.answerMsgBox(Yes);
        config.cmdDelete_Click();
    }
    frmSettingConfig& open()
    {
        frmSettingConfig& config = forms::frmSettingConfig();
        config.Show(platform::ShowStyle::Modeless, &main());
        return config;
    }
    static QStringList rowsOf(const frmSettingConfig& config)
    {
        QStringList rows;
        for (const auto& row : config.lvConfig->ListItems())
            rows << QStringList{row->Text(), row->SubItems(1), row->SubItems(3),
                                QString::number(frmSettingConfig::PCNumberOf(row.get()))}
                        .join('|');
        return rows;
    }
    static platform::ListItem* rowOf(const frmSettingConfig& config, const QString& caption)
    {
        for (const auto& row : config.lvConfig->ListItems())
            if (row->Text() == caption)
                return row.get();
        return nullptr;
    }
    // Each record's caption with its member code and bill codes.
    static QStringList sessions()
    {
        QStringList all;
        for (qint32 n = 1; n <= PCs().Count(); ++n) {
            const auto pc = PCs().Item(n);
            QStringList codes;
            for (qint32 i = 1; i <= pc->BillingCount(); ++i)
                codes << pc->PurchasedItem(i)->Code();
            all << pc->Caption() + ' ' + pc->MemberCode() + " [" + codes.join(',') + ']';
        }
        return all;
    }
    QStringList iconsWithNumbers() const
    {
        QStringList t;
        for (const auto& i : list().ListItems())
            t << i->Text() + '=' + QString::number(frmWorkstation::PCNumberOf(i.get()));
        t.sort();
        return t;
    }
};

} // namespace

TEST_F(SettingConfig, TheRestartQuestionAsksUntilYesThenLocksTheMenusForTheRun)
{
    rows(2);
    start();
    frmSettingConfig& config = open();
    EXPECT_EQ(rowsOf(config), (QStringList{"PC1|WS1|Not Connected|1", "PC2|WS2|Not Connected|2"}));
    EXPECT_FALSE(config.cmdRestart->isEnabled());

    prompts.answerMsgBox(No);
    config.cmdDelete_Click();
    EXPECT_EQ(messageTexts(), QStringList{kRestart});
    EXPECT_TRUE(main().tbrFunction->isEnabled());
    EXPECT_TRUE(monitor().isVisible());
    EXPECT_EQ(PCs().Count(), 2);

    prompts.answerMsgBox(Yes); // the restart
    prompts.answerMsgBox(No);  // the removal
    config.lvConfig->setSelectedItem(config.lvConfig->ListItems().Item(1));
    config.cmdDelete_Click();
    EXPECT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[2].prompt, "Are you sure to delete PC1 from the list ?");
    EXPECT_FALSE(main().tbrFunction->isEnabled());
    for (const int i : main().cmdSubMenu.indexes())
        EXPECT_FALSE(main().cmdSubMenu(i).isEnabled()) << i;
    EXPECT_TRUE(config.cmdRestart->isEnabled());
    EXPECT_EQ(PCs().Count(), 2);
    // The monitor, a window of another menu, leaves the desktop and stays loaded with its workstations.
    ASSERT_TRUE(forms::Loaded<frmWorkstation>());
    EXPECT_FALSE(monitor().isVisible());

    // Closed and opened again, the window keeps the run's answer and asks no more.
    config.Unload();
    frmSettingConfig& again = open();
    EXPECT_TRUE(again.cmdRestart->isEnabled());
    prompts.answerMsgBox(No);
    again.lvConfig->setSelectedItem(again.lvConfig->ListItems().Item(1));
    again.cmdDelete_Click();
    EXPECT_EQ(prompts.messages().size(), 4u);
    EXPECT_EQ(prompts.messages()[3].title, "Delete");

    // No to the quit question of "Exit System": the program goes on with its menus still locked.
    prompts.answerMsgBox(No);
    again.cmdRestart_Click();
    EXPECT_EQ(prompts.messages().back().title, "Exit");
    ASSERT_TRUE(forms::Loaded<frmContainer>());
    EXPECT_TRUE(main().isVisible());
    EXPECT_FALSE(main().tbrFunction->isEnabled());
    for (const int i : main().cmdSubMenu.indexes())
        EXPECT_FALSE(main().cmdSubMenu(i).isEnabled()) << i;
    EXPECT_TRUE(again.cmdRestart->isEnabled());
}

TEST_F(SettingConfig, RemovingAfterASortActsOnTheRowsWorkstationAndEverySessionStaysOnItsCaption)
{
    seed();
    start();
    const QStringList before = sessions();
    // PC 3 has a settlement under way (marked after the start, which settles what it finds).
    ASSERT_TRUE(clsRecovery().setSettlementMark(3, "tok3", 1));
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    // Sorted descending by nickname: the second row is PC3, yet PC2 is the one removed.
    config.lvConfig_ColumnClick(config.lvConfig->ColumnHeaders().Item(1));
    config.lvConfig_ColumnClick(config.lvConfig->ColumnHeaders().Item(1));
    ASSERT_EQ(config.lvConfig->SortOrder(), platform::ListSortOrder::Ascending);
    config.lvConfig_ColumnClick(config.lvConfig->ColumnHeaders().Item(1));
    ASSERT_EQ(config.lvConfig->ListItems().Item(1)->Text(), "PC5");
    remove(config, "PC2");

    QStringList expected = before;
    expected.removeAt(1);
    EXPECT_EQ(sessions(), expected);
    EXPECT_EQ(WorkstationList().Count(), 4);
    EXPECT_EQ(WorkstationList().Caption(2), "PC3");
    EXPECT_EQ(iconsWithNumbers(), (QStringList{"PC1=1", "PC3=2", "PC4=3", "PC5=4"}));
    QStringList rows = rowsOf(config);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"PC1|WS1|Not Connected|1", "PC3|WS3|Not Connected|2", "PC4|WS4|Not Connected|3",
                                 "PC5|WS5|Not Connected|4"}));
    clsRecovery rec;
    ASSERT_TRUE(rec.SettlementMark(2).has_value());
    EXPECT_EQ(rec.SettlementMark(2)->Token, "tok3");

    // The icon of PC3 now addresses record 2, which is PC3.
    EXPECT_EQ(PCs().Item(frmWorkstation::PCNumberOf(icon(2)))->Caption(), "PC3");

    restart();
    EXPECT_EQ(sessions(), expected);
    EXPECT_EQ(iconsWithNumbers(), (QStringList{"PC1=1", "PC3=2", "PC4=3", "PC5=4"}));
}

// A refused removal changes nothing, and says why: a workstation in use (its unpaid session and bill would go with it,
// and its client stay unlocked), a deletion the workstation table refuses (the file is put back).
TEST_F(SettingConfig, ARefusedRemovalChangesNothingAndSaysWhy)
{
    seed();
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    const QStringList before = sessions();
    const QStringList rows = rowsOf(config);
    const QStringList icons = iconsWithNumbers();
    const clsRecovery::WorkstationKeys keys = clsRecovery().ReadWorkstations(1, 5);
    // A workstation in use is refused before the question; the table's refusal comes after it.
    const struct {
        const char* caption;
        bool tableRefuses;
        const char* why;
    } cases[] = {
        {"PC3", false,
         "The PC could not be removed while it is in use: log its session out and settle its bill first. Nothing has "
         "changed."},
        {"PC2", true, "The PC could not be removed from the workstation table. Nothing has changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        if (c.tableRefuses)
            data.exec("CREATE TRIGGER keep_workstations BEFORE DELETE ON [SETTING Workstation] "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        prompts.clear();
        remove(config, c.caption);
        QStringList told{QStringLiteral("Delete: ") + QLatin1String(c.why)};
        if (c.tableRefuses)
            told.prepend(
                QStringLiteral("Delete: Are you sure to delete %1 from the list ?").arg(QLatin1String(c.caption)));
        EXPECT_EQ(messageTexts(), told);
        EXPECT_EQ(prompts.messages().last().style, platform::Msg::Exclamation);
        EXPECT_EQ(clsRecovery().ReadWorkstations(1, 5).Status, keys.Status);
        EXPECT_EQ(clsRecovery().ReadWorkstations(1, 5).Sections, keys.Sections);
        EXPECT_FALSE(clsRecovery().RemovalMark().has_value());
        EXPECT_EQ(sessions(), before);
        EXPECT_EQ(rowsOf(config), rows);
        EXPECT_EQ(iconsWithNumbers(), icons);
        EXPECT_EQ(WorkstationList().Count(), 5);
        EXPECT_EQ(WorkstationList().Caption(2), "PC2");
    }

    // Table and file still agree: the restart finds every session where it was.
    restart();
    EXPECT_EQ(sessions(), before);
}

// A removal that will be refused is refused before anything is asked: no restart question, no question whether to
// delete; the menus stay usable and nothing is confirmed. A workstation in use, and one that an open window serves.
TEST_F(SettingConfig, ARemovalThatWillBeRefusedAsksNothingAndLeavesTheMenusUsable)
{
    seed();
    start();
    frmSettingConfig& config = open();
    option("CashierMenu", "1");
    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "1"); }); // the cashier of PC3
    doubleClick(3);
    ASSERT_NE(forms::Loaded<frmCashier>(), nullptr);
    const struct {
        const char* caption;
        const char* why;
    } cases[] = {
        {"PC5", "The PC could not be removed while it is in use: log its session out and settle its bill first. "
                "Nothing has changed."},
        {"PC2", "The PC could not be removed while the cashier of PC3 is open. Close it first; nothing has changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        prompts.clear();
        config.lvConfig->setSelectedItem(rowOf(config, c.caption));
        config.cmdDelete_Click();
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Delete: ") + QLatin1String(c.why)});
        EXPECT_FALSE(ConfigState().Confirmed);
        EXPECT_FALSE(config.cmdRestart->isEnabled());
        EXPECT_TRUE(main().tbrFunction->isEnabled());
        for (const int i : main().cmdSubMenu.indexes())
            EXPECT_TRUE(main().cmdSubMenu(i).isEnabled()) << i;
        EXPECT_EQ(WorkstationList().Count(), 5);
    }
}

// A window that serves a workstation by its number holds it while it is open: a removal that would renumber it (of
// that workstation or of an earlier one) waits until the window is closed. A later workstation's removal goes on.
TEST_F(SettingConfig, ARemovalWaitsForEveryWindowThatServesAWorkstationItRenumbers)
{
    seed();
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    const QStringList before = sessions();
    const auto removePC2 = [&] { remove(config, "PC2"); };
    // Each window opened from PC3's action panel: Add Billing (the cashier, or the compact cashier inside the panel),
    // the deposit, the change of workstation.
    const struct {
        const char* window;
        const char* action;
        const char* cashierMenu;
    } cases[] = {
        {"cashier", "1", "1"}, {"action panel", "1", "0"}, {"deposit", "2", "1"}, {"change of workstation", "3", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        option("CashierMenu", c.cashierMenu);
        const bool compact = QString::fromLatin1(c.cashierMenu) == "0";
        withPanel([&](frmWorkstationMenu& panel) {
            runAction(panel, c.action);
            if (compact)
                removePC2();
        });
        doubleClick(3);
        if (!compact)
            removePC2();
        ASSERT_FALSE(messageTexts().isEmpty());
        EXPECT_EQ(messageTexts().last(), QStringLiteral("Delete: The PC could not be removed while the %1 of PC3 is "
                                                        "open. Close it first; nothing has changed.")
                                             .arg(c.window));
        EXPECT_EQ(sessions(), before);
        EXPECT_EQ(WorkstationList().Count(), 5);
        for (platform::Form* w : std::initializer_list<platform::Form*>{
                 forms::Loaded<frmCashier>(), forms::Loaded<frmWorkstationPrepaid>(),
                 forms::Loaded<frmWorkstationChangePC>(), forms::Loaded<frmWorkstationMenu>()})
            if (w)
                w->Unload();
    }

    // PC3's cashier open: PC4 after it goes, PC3 keeps its number.
    option("CashierMenu", "1");
    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "1"); });
    doubleClick(3);
    ASSERT_NE(forms::Loaded<frmCashier>(), nullptr);
    prompts.clear();
    remove(config, "PC4");
    EXPECT_EQ(messageTexts(), (QStringList{"Delete: Are you sure to delete PC4 from the list ?"}));
    EXPECT_EQ(WorkstationList().Count(), 4);
    EXPECT_EQ(WorkstationList().Caption(3), "PC3");
    forms::Loaded<frmCashier>()->Unload();

    // With none open the removal goes on, and the monitor's selection follows its workstations.
    SelectedPC().assign({3, 4, 2});
    removePC2();
    EXPECT_EQ(WorkstationList().Count(), 3);
    EXPECT_EQ(SelectedPC().items(), (QList<qint16>{2, 3}));
}

// A change of workstation that was refused goes away: hidden and loaded, it would hold every workstation of its list
// where nobody can see it, and refuse every removal for the rest of the run.
TEST_F(SettingConfig, ARefusedChangeOfWorkstationLeavesNoWindowToHoldARemoval)
{
    seed();
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    for (const int target : {5, 3}) { // another in use, then the source itself
        withPanel([](frmWorkstationMenu& panel) { runAction(panel, "3"); });
        doubleClick(3);
        frmWorkstationChangePC* change = forms::Loaded<frmWorkstationChangePC>();
        ASSERT_NE(change, nullptr);
        prompts.clear();
        QTest::mouseClick(change->lvChangePC->viewport(), Qt::LeftButton, Qt::NoModifier,
                          change->lvChangePC->itemRect(change->lvChangePC->ListItems().Item(target)).center());
        change->cmdApply_Click();
        EXPECT_EQ(messageTexts(), QStringList({"Change PC: This PC is NOT Available !"})) << target;
        EXPECT_EQ(forms::Loaded<frmWorkstationChangePC>(), nullptr) << target;
    }
    prompts.clear();
    remove(config, "PC2");
    EXPECT_EQ(messageTexts(), (QStringList{"Delete: Are you sure to delete PC2 from the list ?"}));
    EXPECT_EQ(WorkstationList().Count(), 4);
}

TEST_F(SettingConfig, RenamesInPlace)
{
    rows(2);
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    platform::ListItem* second = config.lvConfig->ListItems().Item(2);
    config.lvConfig->setSelectedItem(second);
    // F2 starts the rename of the selected row, as in any list of the desktop.
    config.lvConfig->setFocus();
    QTest::keyClick(config.lvConfig, Qt::Key_F2);
    ASSERT_TRUE(config.lvConfig->labelEditor());
    EXPECT_TRUE(config.lvConfig->labelEditor()->isVisible());
    EXPECT_EQ(config.lvConfig->labelEditor()->text(), "PC2");
    QTest::keyClick(config.lvConfig->labelEditor(), Qt::Key_Escape);
    EXPECT_EQ(WorkstationList().Caption(2), "PC2");
    const struct {
        const char* text;
        bool passes;
        const char* message;
    } cases[] = {
        {"PC2", false, "Duplicated: You have a same Nickname in the list. Change will be cancelled."},
        {"", false, "Blank: You must enter a NickName for the PC."},
        {"   ", false, "Blank: You must enter a NickName for the PC."},
        // Passes the list, which compares exactly; the table refuses it, and the edit is cancelled.
        {"pc1", false, "Duplicated: The change requested is not allowed, this would create duplicated data."},
        {"Bar \"7\" | back", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prompts.clear();
        int cancel = 0;
        config.lvConfig_AfterLabelEdit(cancel, QString::fromUtf8(c.text));
        EXPECT_EQ(cancel == 0, c.passes);
        EXPECT_EQ(messageTexts(), c.message ? QStringList{c.message} : QStringList{});
    }
    EXPECT_EQ(WorkstationList().Caption(2), "Bar \"7\" | back");
    EXPECT_EQ(PCs().Item(2)->Caption(), "Bar \"7\" | back");
    // The old caption is free again for another workstation.
    WorkstationList().Add("PC2", "WS9", "", "Default");
    PCs().Add(WorkstationList().Count());
    EXPECT_EQ(PCs().Item(3)->Caption(), "PC2");
}

// Add while another program holds the database: told as that, not as a nickname in use; nothing is added, and the
// same Save adds it once the hold has ended.
TEST_F(SettingConfig, AnAddRefusedByAHeldDatabaseIsToldAsThat)
{
    rows(2);
    platform::Connection::setDefaultBusyTimeout(200);
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    panels.answer([&](platform::Form& f) {
        auto& d = static_cast<frmSettingConfigEdit&>(f);
        {
            testing_support::DatabaseHold hold(DatabasePath());
            ASSERT_TRUE(hold.holding());
            saveEntry(d, "PC3", "WS3", "");
        }
        EXPECT_EQ(messageTexts(), QStringList{"Database: The database is busy or locked by another program.\r\nThe "
                                              "PC was not added; please try again."});
        EXPECT_EQ(WorkstationList().Count(), 2);
        ASSERT_TRUE(d.isLoaded());
        d.cmdSave_Click();
    });
    config.cmdAdd_Click();
    EXPECT_EQ(WorkstationList().Count(), 3);
    EXPECT_EQ(PCs().Item(3)->Caption(), "PC3");
    EXPECT_EQ(config.lvConfig->ListItems().Count(), 3);
    EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Workstation]").toLong(), 3);
}

TEST_F(SettingConfig, TheEntryDialogAddsAndEditsWithOneWriteAndRefusesWhatItMust)
{
    rows(2);
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();

    // Edit with no row selected opens nothing.
    config.lvConfig->setSelectedItem(nullptr);
    config.cmdEdit_Click();
    EXPECT_TRUE(panels.shown().isEmpty());

    auto entry = [&](bool adding, const char* nick, const char* name, const char* ip) {
        panels.answer([=](platform::Form& f) {
            auto& d = static_cast<frmSettingConfigEdit&>(f);
            saveEntry(d, nick, name, ip);
            if (d.isLoaded())
                d.cmdCancel_Click();
        });
        adding ? config.cmdAdd_Click() : config.cmdEdit_Click();
    };
    const struct {
        const char* nick;
        const char* name;
        const char* ip;
        const char* message;
    } refused[] = {
        {"PC9", "", "",
         "Blank: You will have to enter either Client Name or Client IP in order to establish "
         "connection."},
        {"", "WS9", "10.0.0.9", "Blank: You must enter a NickName for the PC."},
        {"PC1", "WS9", "", "Add: You have a PC with the same name."},
    };
    for (const auto& c : refused) {
        prompts.clear();
        entry(true, c.nick, c.name, c.ip);
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_EQ(WorkstationList().Count(), 2);
        EXPECT_EQ(config.lvConfig->ListItems().Count(), 2);
    }

    // Nickname and address only: saved, with the policy in force; the row carries its PC number.
    option("Default", "Evening", "Policies");
    entry(true, "Quote's \"PC\" | 3", "", "10.0.0.3");
    ASSERT_EQ(WorkstationList().Count(), 3);
    EXPECT_EQ(PCs().Item(3)->Caption(), "Quote's \"PC\" | 3");
    EXPECT_EQ(WorkstationList().Policy(3), "Evening");
    EXPECT_EQ(PCs().Item(3)->Policy(), "Evening");
    EXPECT_EQ(rowsOf(config).last(), "Quote's \"PC\" | 3||Not Connected|3");

    // Edit after a sort acts on the selected row's workstation; a refused nickname writes nothing else.
    config.lvConfig_ColumnClick(config.lvConfig->ColumnHeaders().Item(1));
    config.lvConfig->setSelectedItem(rowOf(config, "PC2"));
    prompts.clear();
    entry(false, "PC1", "CHANGED", "1.1.1.1");
    EXPECT_EQ(WorkstationList().Caption(2), "PC2");
    EXPECT_EQ(WorkstationList().MachineName(2).toString(), "WS2");
    EXPECT_EQ(PCs().Item(2)->MachineName(), "WS2");
    ASSERT_TRUE(rowOf(config, "PC2"));
    EXPECT_EQ(rowOf(config, "PC2")->SubItems(1), "WS2");

    config.lvConfig->setSelectedItem(rowOf(config, "PC2"));
    entry(false, "Counter two", "WS22", "10.0.0.22");
    EXPECT_EQ(WorkstationList().Caption(2), "Counter two");
    EXPECT_EQ(WorkstationList().MachineName(2).toString(), "WS22");
    EXPECT_EQ(PCs().Item(2)->Caption(), "Counter two");
    EXPECT_EQ(PCs().Item(2)->MachineIP(), "10.0.0.22");
    EXPECT_EQ(WorkstationList().Caption(1), "PC1");
}

// A workstation added in the entry dialog, or given another machine there, is bound at once to the machine of that
// name that is connected: its client is asked who it is. The machine it named before keeps nothing of it.
TEST_F(SettingConfig, TheEntryDialogBindsTheConnectedMachineOfTheNameAtOnce)
{
    rows(2);
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    wsim::Workstation& ws2 = connectStation("WS2", "10.0.0.2");
    wsim::Workstation& ws8 = connectStation("ws8", "10.0.0.8");
    wsim::Workstation& ws9 = connectStation("WS9", "10.0.0.9");
    ASSERT_TRUE(identified(6));
    ASSERT_EQ(PCs().Item(2)->ActiveWinsock(), element(1));

    auto entry = [&](bool adding, const char* nick, const char* name, const char* ip) {
        panels.answer([=](platform::Form& f) {
            auto& d = static_cast<frmSettingConfigEdit&>(f);
            saveEntry(d, nick, name, ip);
        });
        adding ? config.cmdAdd_Click() : config.cmdEdit_Click();
    };
    const auto boundTo = [](int n) {
        const platform::WinsockPtr bound = PCs().Item(n)->ActiveWinsock();
        return bound ? bound->Tag() : QStringLiteral("(none)");
    };

    entry(true, "PC3", "WS9", "10.0.0.9");
    EXPECT_EQ(rowsOf(config).last(), "PC3|WS9|Connected|3");
    EXPECT_TRUE(waitFor([&] { return boundTo(3) == "WS9"; })) << boundTo(3).toStdString();
    EXPECT_EQ(ws9.identityRequests(), 2);

    config.lvConfig->setSelectedItem(rowOf(config, "PC2"));
    entry(false, "PC2", "WS8", "10.0.0.8");
    EXPECT_EQ(rowOf(config, "PC2")->SubItems(3), "Connected");
    EXPECT_NE(boundTo(2), "WS2");
    EXPECT_TRUE(waitFor([&] { return boundTo(2) == "WS8"; })) << boundTo(2).toStdString();
    EXPECT_EQ(ws8.identityRequests(), 2);
    EXPECT_EQ(ws2.identityRequests(), 1);
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(SettingConfig, TheDetectionPollEndsByItsRule)
{
    rows(1);
    start();
    frmSettingConfig& config = open();
    // No connection: ends at the third tick with the message.
    const struct {
        qint32 before;
        qint32 after;
        int ticks;
    } cases[] = {{0, 0, 3}, {2, 0, 11}, {2, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        prompts.clear();
        config.setTickTimer(true);
        ConfigState().TickCount = 0;
        config.bkPCBeforeAutoDetect = c.before;
        config.bkPCAfterAutoDetect = c.after;
        int ticks = 0;
        while (config.tmrDetect->Enabled() && ticks < 20) {
            config.tmrDetect_Timer();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(messageTexts(), QStringList{"Auto Detect: No new Client PCs found."});
        EXPECT_TRUE(config.isEnabled());
        EXPECT_TRUE(config.cmdAutoDetect->isEnabled());
        EXPECT_FALSE(main().AutoDetectByUser);
    }
}

TEST_F(SettingConfig, AutoDetectWithSimulatedWorkstations)
{
    rows(1); // PC1 on machine WS1
    start();
    wsim::Workstation& known = connectStation("WS1", "10.0.0.1");
    ASSERT_TRUE(identified(1));
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    EXPECT_EQ(rowsOf(config), QStringList{"PC1|WS1|Connected|1"});

    // Only configured workstations answer: the poll ends the detection with its message.
    config.cmdAutoDetect_Click();
    EXPECT_FALSE(config.isEnabled());
    // The request reached its client before the element went.
    ASSERT_TRUE(waitFor([&] { return known.reconnectRequests() == QList<qint16>{0}; }));
    ASSERT_TRUE(waitFor([&] { return known.connections() == 2; }));
    ASSERT_TRUE(waitFor([&] { return !prompts.messages().isEmpty(); }));
    EXPECT_EQ(messageTexts(), QStringList{"Auto Detect: No new Client PCs found."});
    EXPECT_TRUE(config.isEnabled());
    EXPECT_FALSE(main().AutoDetectByUser);
    EXPECT_EQ(config.bkPCAfterAutoDetect, 1);

    // An unknown one: the new-workstation window lists it and frees this window without a message.
    AppOptions().setSTGAutoDetect(false);
    stations.push_back(std::make_unique<wsim::Workstation>("NEWBIE", "10.0.0.7"));
    stations.back()->identifyOnConnect = false; // it waits to be asked, as it would after a reconnect request
    stations.back()->connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(waitFor([&] { return main().Connections().tcpServer->Count() == 3; }));
    prompts.clear();
    config.cmdAutoDetect_Click();
    ASSERT_TRUE(waitFor([&] {
        const frmDetect* d = forms::Loaded<frmDetect>();
        return d && d->lvFound->ListItems().Count() == 1;
    }));
    EXPECT_EQ(forms::Loaded<frmDetect>()->lvFound->ListItems().Item(1)->Text(), "NEWBIE");
    EXPECT_TRUE(config.isEnabled());
    EXPECT_TRUE(config.cmdAutoDetect->isEnabled());
    EXPECT_FALSE(config.tmrDetect->Enabled());
    EXPECT_TRUE(prompts.messages().isEmpty());
    forms::Loaded<frmDetect>()->Unload();
}

TEST_F(SettingConfig, PicturesOfTheListAndTheDialog)
{
    rows(3);
    start();
    ConfigState().Confirmed = true;
    frmSettingConfig& config = open();
    config.lvConfig->setSelectedItem(config.lvConfig->ListItems().Item(2));
    saveScreen("config-list.png", {&main(), &config});
    panels.answer([&](platform::Form& f) {
        auto& d = static_cast<frmSettingConfigEdit&>(f);
        EXPECT_EQ(d.txtNickName->text(), "PC2");
        EXPECT_EQ(d.txtClientName->text(), "WS2");
        saveScreen("config-dialog.png", {&main(), &config, &d});
        d.cmdCancel_Click();
    });
    config.cmdEdit_Click();
    EXPECT_EQ(panels.shown(), QStringList{"frmSettingConfigEdit"});
    EXPECT_EQ(WorkstationList().Caption(2), "PC2");
}
