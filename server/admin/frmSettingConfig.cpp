/*
 * Lets the operator list, add, rename, edit, delete and detect workstations. A row carries its
 * workstation's number in its tag, and that number leads from the screen to the records, the
 * workstation table and the monitor. Adding, editing, renaming, deleting and detecting first pass
 * LockInterface, which wants one confirmation per run and disables the main window's menus.
 * Detection is a timed wait: the accepted connections are removed and a one-second timer runs
 * until ConfigState says the time is over. The confirmation and the tick count live in
 * ConfigState, so they outlast the window.
 */
#include "server/admin/frmSettingConfig.h"

#include "server/admin/ConfigurationState.h"
#include "server/admin/WorkstationRemoval.h"
#include "server/admin/frmSettingConfigEdit.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmWorkstationChangePC.h"
#include "server/monitor/frmWorkstationMenu.h"
#include "server/monitor/frmWorkstationPrepaid.h"
#include "server/shell/ProgramForms.h"
#include "server/connections/WorkstationConnections.h"
#include "server/shell/frmContainer.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "controls/toolbar/advToolbar.h"
#include "platform/net/WinsockArray.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QLabel>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 9825, FormHeight = 7950;
constexpr OleColor StripColor = 0x92592C;

QFont arial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

// The makers and settings of the window's rows that their kinds do not say.
QWidget* configStrip(QWidget* parent, const QString&)
{
    return Shape::band(parent, QString(), StripColor, 0, 0, 0, 0);
}
void configCaption(QWidget* control)
{
    control->setFont(arial());
    control->setAttribute(Qt::WA_TranslucentBackground);
}
void configWrapped(QWidget* control)
{
    configCaption(control);
    static_cast<QLabel*>(control)->setWordWrap(true);
}
void configTitle(QWidget* control)
{
    configCaption(control);
    control->setFont(arial(9, true));
    control->setStyleSheet(QStringLiteral("color: white;"));
}
void configFont(QWidget* control)
{
    control->setFont(arial());
}
void configDisabled(QWidget* control)
{
    control->setEnabled(false);
}
// The column order must match AddRow: NickName is the row's own text, the other three are its
// sub-items 1 to 3. The selection stays visible without the focus, since Edit and Delete act on it
// after their button was clicked.
void configList(QWidget* control)
{
    auto* list = static_cast<ListView*>(control);
    list->setView(ListViewStyle::Report);
    list->setHideSelection(false);
    list->setLabelEdit(ListLabelEdit::Automatic);
    list->ColumnHeaders().Add(1, QString(), QStringLiteral("NickName"), 1800);
    list->ColumnHeaders().Add(2, QString(), QStringLiteral("Client Name"), 1400);
    list->ColumnHeaders().Add(3, QString(), QStringLiteral("Client IP"), 1400);
    list->ColumnHeaders().Add(4, QString(), QStringLiteral("Status"), 1400);
}

const QString kConnected = QStringLiteral("Connected");
const QString kNotConnected = QStringLiteral("Not Connected");

// The caption of a workstation by its number, for a message; the number when there is no such record.
QString captionForRemoval(qint16 n)
{
    return n >= 1 && n <= PCs().Count() ? PCs().Item(n)->Caption() : QStringLiteral("PC %1").arg(n);
}

// An open window that serves a workstation by its number which the removal of workstation Removed renumbers (that one
// or a later one), so that it would act on another: what the operator is told; empty when there is none. The change
// of workstation holds every workstation of its list.
QString windowHoldingWorkstation(qint16 Removed)
{
    // The bound is tested before element 1 is read. The 0 stands for no selection; as workstation
    // numbers begin at 1, the comparisons below then find nothing to refuse.
    const qint16 selected = SelectedPC().UBound() >= 1 ? SelectedPC()(1) : qint16(0);
    const auto held = [](const QString& window, qint16 n) {
        return QStringLiteral("The PC could not be removed while the %1 of %2 is open. Close it first; nothing has "
                              "changed.")
            .arg(window, captionForRemoval(n));
    };
    // Removing workstation 3 turns 4 into 3, 5 into 4 and 6 into 5. A cashier holding 5 would then
    // act on the former 6, so a held number equal to or above the removed one blocks the removal;
    // a cashier holding 2 does not.
    if (const frmCashier* cashier = forms::Loaded<frmCashier>(); cashier && cashier->HeldPC() >= Removed)
        return held(QStringLiteral("cashier"), cashier->HeldPC());
    if (forms::Loaded<frmWorkstationMenu>() && selected >= Removed)
        return held(QStringLiteral("action panel"), selected);
    if (forms::Loaded<frmWorkstationChangePC>())
        return held(QStringLiteral("change of workstation"), selected);
    if (forms::Loaded<frmWorkstationPrepaid>() && selected >= Removed)
        return held(QStringLiteral("deposit"), selected);
    return {};
}

// Why a removal of workstation n would be refused before anything is written (a window that serves it by its number,
// a session or goods on it); empty when it may go ahead.
QString removalRefusedText(qint16 n)
{
    if (QString held = windowHoldingWorkstation(n); !held.isEmpty())
        return held;
    const RemovalResult check = CheckRemoval(n);
    // CheckRemoval answers with the same values as the removal itself, so Removed means here that
    // nothing stands in its way, not that it has happened.
    return check == RemovalResult::Removed ? QString() : RemovalFailureText(check);
}

} // namespace

frmSettingConfig::frmSettingConfig()
    : bkPCBeforeAutoDetect(ConfigState().bkPCBeforeAutoDetect), bkPCAfterAutoDetect(ConfigState().bkPCAfterAutoDetect)
{
    setObjectName(QStringLiteral("frmSettingConfig"));
    setCaption(QStringLiteral("PC Configuration"));
    setBorderless(true);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    const ControlTable table(
        this,
        {
            {configStrip, "shpBorder", nullptr, 0, 0, 9825, 345},
            {kind<QLabel>, "lblAction", "PC Configuration", 120, 45, 4000, 255, nullptr, configTitle},
            {kind<QLabel>, "lblIntro",
             "To let the Server automatically detect all Client PCs. You must have each Client PCs ready with the "
             "conditions stated below :",
             240, 480, 9300, 450, nullptr, configWrapped},
            {kind<QLabel>, "lblCondition_1", "(1) Cordavel Client System installed.", 480, 960, 8000, 255, nullptr,
             configCaption},
            {kind<QLabel>, "lblCondition_2",
             "(2) Set SERVER IP or SERVER NAME                       according to this PC.", 480, 1215, 8000, 255,
             nullptr, configCaption},
            {kind<QLabel>, "lblCondition_3", "(3) Launch Cordavel Client System.", 480, 1470, 8000, 255, nullptr,
             configCaption},
            {kind<QCheckBox>, "chkAutoDetect", "Auto Detect for new PC when Cordavel Server System launch.", 240, 1800,
             6500, 285, nullptr, configFont},
            {kind<advCommandButton>, "cmdAutoDetect", "Auto Detect", 8250, 1770, 1335, 375},
            {kind<QLabel>, "lblManual",
             "You can add Client PCs manually to the list, without having the conditions stated above :", 240, 2340,
             9300, 255, nullptr, configCaption},
            {kind<ListView>, "lvConfig", nullptr, 240, 2640, 9345, 4230, nullptr, configList},
            {kind<advCommandButton>, "cmdAdd", "&Add", 240, 7020, 1335, 375},
            {kind<advCommandButton>, "cmdEdit", "&Edit", 1680, 7020, 1335, 375},
            {kind<advCommandButton>, "cmdDelete", "&Delete", 3120, 7020, 1335, 375},
            {kind<advCommandButton>, "cmdRestart", "&Exit System", 8250, 7020, 1335, 375, nullptr, configDisabled},
        });
    shpBorder = table.get<Shape>("shpBorder");
    lblAction = table.get<QLabel>("lblAction");
    chkAutoDetect = table.get<QCheckBox>("chkAutoDetect");
    cmdAutoDetect = table.get<advCommandButton>("cmdAutoDetect");
    lvConfig = table.get<ListView>("lvConfig");
    cmdAdd = table.get<advCommandButton>("cmdAdd");
    cmdEdit = table.get<advCommandButton>("cmdEdit");
    cmdDelete = table.get<advCommandButton>("cmdDelete");
    cmdRestart = table.get<advCommandButton>("cmdRestart");

    tmrDetect = new Timer(this, QStringLiteral("tmrDetect"));
    // One tick a second; the timer stays off until setTickTimer starts it for a detection.
    tmrDetect->setInterval(1000);
    tmrDetect->setEnabled(false);

    connect(cmdAdd, &advCommandButton::Click, this, &frmSettingConfig::cmdAdd_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmSettingConfig::cmdEdit_Click);
    connect(cmdDelete, &advCommandButton::Click, this, &frmSettingConfig::cmdDelete_Click);
    connect(cmdAutoDetect, &advCommandButton::Click, this, &frmSettingConfig::cmdAutoDetect_Click);
    connect(cmdRestart, &advCommandButton::Click, this, &frmSettingConfig::cmdRestart_Click);
    // clicked, unlike toggled, is not emitted when code sets the tick, so showing the stored
    // option in Form_Load does not write it back.
    connect(chkAutoDetect, &QCheckBox::clicked, this, &frmSettingConfig::chkAutoDetect_Click);
    connect(lvConfig, &ListView::AfterLabelEdit, this, &frmSettingConfig::lvConfig_AfterLabelEdit);
    connect(lvConfig, &ListView::ColumnClick, this, &frmSettingConfig::lvConfig_ColumnClick);
    connect(lvConfig, &ListView::DblClick, this, &frmSettingConfig::lvConfig_DblClick);
    connect(lvConfig, &ListView::KeyDown, this, &frmSettingConfig::lvConfig_KeyDown);
    connect(lvConfig, &ListView::KeyPress, this, &frmSettingConfig::lvConfig_KeyPress);
    connect(tmrDetect, &Timer::timer, this, &frmSettingConfig::tmrDetect_Timer);
}

// Clears the list before filling it, because BindingPCList appends and a second loading would
// double the rows.
void frmSettingConfig::Form_Load()
{
    common::trap(QStringLiteral("frmSettingConfig.Form_Load"), [&] {
        chkAutoDetect->setChecked(AppOptions().STGAutoDetect());
        lvConfig->ListItems().Clear();
        BindingPCList();
        // The run's confirmation stands for every opening.
        cmdRestart->setEnabled(ConfigState().Confirmed);
    });
}

// Appends a row and keeps the workstation's number in its tag. The position in the list cannot
// serve for that: sorting by a column moves the rows, while the tag goes with them.
ListItem* frmSettingConfig::AddRow(qint16 PCNumber, const QString& Caption, const QString& MachineName,
                                   const QString& MachineIP, const QString& Status)
{
    ListItem* row = lvConfig->ListItems().Add(lvConfig->ListItems().Count() + 1, QString(), Caption);
    row->setSubItems(1, MachineName);
    row->setSubItems(2, MachineIP);
    row->setSubItems(3, Status);
    row->setTag(PCNumber);
    return row;
}

// Gives 0 for no row or for a tag that is not a number. Records are counted from 1, so 0 matches
// none of them.
qint16 frmSettingConfig::PCNumberOf(const ListItem* row)
{
    return row && row->Tag().isNumber() ? qint16(row->Tag().toInt()) : qint16(0);
}

// Record numbers run from 1 to Count without gaps, and the number becomes the row's tag.
// cmdDelete_Click keeps the two in step by lowering the later tags.
void frmSettingConfig::BindingPCList()
{
    common::trap(QStringLiteral("frmSettingConfig.BindingPCList"), [&] {
        const clsPCs& records = PCs();
        for (qint32 n = 1; n <= records.Count(); ++n) {
            const auto pc = records.Item(n);
            AddRow(qint16(n), pc->Caption(), pc->MachineName(), pc->MachineIP(),
                   pc->ActiveWinsock() ? kConnected : kNotConnected);
        }
    });
}

// Asks for consent and shuts the main window's toolbar and menu buttons. Once the operator agrees,
// ConfigState keeps the consent, so later calls, also from a newly opened window, skip the
// question but disable the menus again. The result is set to true last: if the operator declines
// or a step throws, the caller gets false and must change nothing.
bool frmSettingConfig::LockInterface()
{
    bool accepted = false;
    common::trap(QStringLiteral("frmSettingConfig.LockInterface"), [&] {
        ConfigurationState& state = ConfigState();
        if (!state.Confirmed &&
            MsgBox(QStringLiteral("You must exit Cordavel Management System and relaunch it again after "
                                  "configuration.\r\nDo you want to continue ?"),
                   Msg::YesNo | Msg::Question, QStringLiteral("Configuration")) != Msg::Yes)
            return;
        cmdRestart->setEnabled(true);
        frmContainer& main = forms::frmContainer();
        main.tbrFunction->setEnabled(false);
        for (const int i : main.cmdSubMenu.indexes())
            main.cmdSubMenu(i).setEnabled(false);
        main.rtnHideOtherMenus(62);
        state.Confirmed = true;
        accepted = true;
    });
    return accepted;
}

// Serves Add and Edit with one entry window. The mode, the number and the captions are set before
// Show, because the modal call returns after the window has been closed. Add passes 0, as a new
// workstation has no number yet.
void frmSettingConfig::rtnOpenEntry(bool adding)
{
    if (!LockInterface())
        return;
    // Edit acts on the selected row; without one there is nothing to edit.
    if (!adding && !lvConfig->SelectedItem())
        return;
    frmSettingConfigEdit& entry = forms::Fresh<frmSettingConfigEdit>();
    entry.AddingMode = adding;
    entry.PCNumber = adding ? 0 : PCNumberOf(lvConfig->SelectedItem());
    entry.lblAction->setText(adding ? QStringLiteral("Add ...") : QStringLiteral("Edit ..."));
    entry.lblBack->setText(adding ? QStringLiteral("ADD") : QStringLiteral("EDIT"));
    entry.Show(ShowStyle::Modal, this);
}

void frmSettingConfig::cmdAdd_Click()
{
    common::trap(QStringLiteral("frmSettingConfig.cmdAdd_Click"), [&] { rtnOpenEntry(true); });
}

void frmSettingConfig::cmdEdit_Click()
{
    common::trap(QStringLiteral("frmSettingConfig.cmdEdit_Click"), [&] { rtnOpenEntry(false); });
}

// Goes from checks through questions to the removal: would it be refused, is the configuration
// confirmed, is the operator sure, would it be refused now. The list and the monitor follow after
// RemoveConfiguredWorkstation has succeeded, so a refusal leaves the rows and icons as they were.
void frmSettingConfig::cmdDelete_Click()
{
    common::trap(QStringLiteral("frmSettingConfig.cmdDelete_Click"), [&] {
        // A removal that will be refused is refused before anything is asked: it changes nothing, and the menus
        // stay usable. A window serving a workstation by its number would act on another one after the removal.
        const auto refused = [&](qint16 n) {
            const QString why = removalRefusedText(n);
            if (!why.isEmpty())
                MsgBox(why, Msg::Exclamation | Msg::OKOnly, QStringLiteral("Delete"));
            return !why.isEmpty();
        };
        ListItem* row = lvConfig->SelectedItem();
        if (row && refused(PCNumberOf(row)))
            return;
        if (!LockInterface())
            return;
        if (lvConfig->ListItems().Count() == 0 || !row)
            return;
        if (MsgBox(QStringLiteral("Are you sure to delete ") + row->Text() + QStringLiteral(" from the list ?"),
                   Msg::YesNo | Msg::Question, QStringLiteral("Delete")) != Msg::Yes)
            return;
        const qint16 n = PCNumberOf(row);
        // Checked a second time, because a session may have begun or a window been opened while
        // the questions stood on the screen.
        if (refused(n))
            return;
        const RemovalResult result = RemoveConfiguredWorkstation(n);
        if (result != RemovalResult::Removed) {
            MsgBox(RemovalFailureText(result), Msg::Exclamation | Msg::OKOnly, QStringLiteral("Delete"));
            return;
        }
        // The same step on the screen: the row and the monitor's icon go, the later ones take their new numbers.
        lvConfig->ListItems().Remove(row->Index());
        // With 3 removed from 1 to 5, the tags 4 and 5 become 3 and 4, while 1 and 2 stay. The
        // loop tests all rows, since after a sort the later numbers can stand anywhere in the
        // list.
        for (const auto& other : lvConfig->ListItems())
            if (const qint16 m = PCNumberOf(other.get()); m > n)
                other->setTag(qint16(m - 1));
        if (frmWorkstation* monitor = forms::Loaded<frmWorkstation>())
            monitor->RemovePCIcon(n);
    });
}

// Takes a name typed into the list. Cancel is set to 1 at the start, so that the early returns and
// a thrown error leave the row with its old text; it goes back to 0 once both the workstation
// table and the records hold the new name.
void frmSettingConfig::lvConfig_AfterLabelEdit(int& Cancel, const QString& NewString)
{
    common::trap(QStringLiteral("frmSettingConfig.lvConfig_AfterLabelEdit(Cancel,NewString)"),
                 [&] {
                     Cancel = 1;
                     ListItem* edited = lvConfig->SelectedItem();
                     if (!LockInterface() || !edited)
                         return;
                     // A nickname is never empty: the monitor, removal and Edit find a workstation by it.
                     if (NewString.trimmed().isEmpty()) {
                         MsgBox(QStringLiteral("You must enter a NickName for the PC."), Msg::Information | Msg::OKOnly,
                                QStringLiteral("Blank"));
                         return;
                     }
                     // The comparison is exact: PC1 and pc1 count as different names, and a blank
                     // at the end makes a difference too.
                     for (const auto& row : lvConfig->ListItems())
                         if (row->Text() == NewString) {
                             MsgBox(QStringLiteral("You have a same Nickname in the list. Change will be cancelled."),
                                    Msg::Exclamation | Msg::OKOnly, QStringLiteral("Duplicated"));
                             return;
                         }
                     const qint16 n = PCNumberOf(edited);
                     clsWorkstation& table = WorkstationList();
                     const QString old = table.Caption(n);
                     table.setCaption(n, NewString);
                     if (table.LastDllError != 0 || table.Caption(n) != NewString)
                         return; // refused: the table has said why, and the row keeps its text
                     // The name is held in two places. When the second refuses it, the first is
                     // put back, so that both keep the old name; the error then goes on to the
                     // trap, with Cancel still 1.
                     try {
                         PCs().Rename(n, NewString);
                     } catch (const Error&) {
                         table.setCaption(n, old);
                         throw;
                     }
                     Cancel = 0;
                 },
                 {Cancel, NewString});
}

// Column numbers start at 1 and sort keys at 0, so NickName gives key 0 and Status key 3. The
// order turns round with each click, also when a different column is chosen than before.
void frmSettingConfig::lvConfig_ColumnClick(ColumnHeader* ColumnHeader)
{
    common::trap(QStringLiteral("frmSettingConfig.lvConfig_ColumnClick(ColumnHeader)"), [&] {
        lvConfig->setSortKey(ColumnHeader->Index() - 1);
        lvConfig->setSorted(true);
        lvConfig->setSortOrder(lvConfig->SortOrder() == ListSortOrder::Ascending ? ListSortOrder::Descending
                                                                                 : ListSortOrder::Ascending);
    });
}

void frmSettingConfig::lvConfig_DblClick()
{
    common::trap(QStringLiteral("frmSettingConfig.lvConfig_DblClick"), [&] { cmdEdit_Click(); });
}

void frmSettingConfig::lvConfig_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmSettingConfig.lvConfig_KeyDown(KeyCode,Shift)"),
                 [&] {
                     // 46 is the Windows key code of Delete.
                     if (KeyCode == 46)
                         cmdDelete_Click();
                     // F2 renames the selected workstation in place, as in the monitor and the desktop's lists.
                     if (KeyCode == Key::F1 + 1 && Shift == 0 && lvConfig->SelectedItem())
                         lvConfig->StartLabelEdit();
                 },
                 {KeyCode, Shift});
}

void frmSettingConfig::lvConfig_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmSettingConfig.lvConfig_KeyPress(KeyAscii)"),
                 [&] {
                     // 13 is the character code of Enter, which edits the selected row as a double
                     // click does.
                     if (KeyAscii == 13)
                         cmdEdit_Click();
                 },
                 {KeyAscii});
}

void frmSettingConfig::chkAutoDetect_Click()
{
    common::trap(QStringLiteral("frmSettingConfig.chkAutoDetect_Click"),
                 [&] { AppOptions().setSTGAutoDetect(chkAutoDetect->isChecked()); });
}

// Starts a detection by removing the accepted connections while the window waits under a running
// timer. setTickTimer sets AutoDetectByUser before the connections go, so the flag already stands
// when clients connect again.
void frmSettingConfig::cmdAutoDetect_Click()
{
    common::trap(QStringLiteral("frmSettingConfig.cmdAutoDetect_Click"), [&] {
        if (!LockInterface())
            return;
        setMousePointer(Pointer::Hourglass);
        setTickTimer(true);
        ConfigState().TickCount = 0;
        bkPCAfterAutoDetect = 0;
        WorkstationConnections& connections = forms::frmContainer().Connections();
        // The upper bound is noted before RemoveAccepted, which can change it.
        bkPCBeforeAutoDetect = connections.tcpServer->UBound();
        connections.RemoveAccepted();
        // New workstations listed earlier and still waiting for him come back before the operator.
        if (frmDetect* detect = forms::Loaded<frmDetect>(); detect && detect->isVisible())
            detect->ShowUnfocused(detect->owner());
    });
}

// Switches the whole waiting state with one flag: the timer, the button, the window, the main
// window's mark of a detection asked for by the operator, and the pointer. The window itself is
// disabled meanwhile, so a call with true must be followed by one with false, or the operator
// cannot use it again.
void frmSettingConfig::setTickTimer(bool bol)
{
    common::trap(QStringLiteral("frmSettingConfig.TickTimer(bol)"),
                 [&] {
                     tmrDetect->setEnabled(bol);
                     cmdAutoDetect->setEnabled(!bol);
                     setEnabled(!bol);
                     forms::frmContainer().AutoDetectByUser = bol;
                     setMousePointer(bol ? Pointer::Hourglass : Pointer::Default);
                 },
                 {bol});
}

// ConfigState counts the ticks and says when the waiting time is over. As cmdAutoDetect_Click sets
// TickCount to 0, a new detection gets its full time.
void frmSettingConfig::tmrDetect_Timer()
{
    common::trap(QStringLiteral("frmSettingConfig.tmrDetect_Timer"), [&] {
        if (ConfigState().Tick())
            rtnEndDetection();
    });
}

// Runs when the waiting time is over. The timer is stopped before the message, as ticks arriving
// while it is open could end the detection a second time.
void frmSettingConfig::rtnEndDetection()
{
    setTickTimer(false);
    ConfigState().TickCount = 0;
    setMousePointer(Pointer::Default);
    MsgBox(QStringLiteral("No new Client PCs found."), Msg::Information | Msg::OKOnly, QStringLiteral("Auto Detect"));
}

// Leaves through the main window's own Close button, the last in its toolbar, by calling the click
// handler with its index and key. The direct call works although LockInterface has disabled the
// toolbar.
void frmSettingConfig::cmdRestart_Click()
{
    common::trap(QStringLiteral("frmSettingConfig.cmdRestart_Click"), [&] {
        frmContainer& main = forms::frmContainer();
        main.tbrFunction_ButtonClick(main.tbrFunction->ButtonCount(), QStringLiteral("Close"));
    });
}

} // namespace marlbeck
