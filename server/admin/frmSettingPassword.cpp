/*
 * Runs the password window, where one grid and one row of buttons serve two tabs: the operators
 * and the security levels. The constructor builds the controls and joins the handlers, and
 * Form_Load opens the data sources and binds them. CoreCLS is the source behind the grid and the
 * bound boxes, LevelTypeCLS feeds the level list, and m_tab decides which half of the shared
 * helpers runs. In view mode labels show copies of the bound boxes; New or Edit swaps in the
 * boxes, and Enter checks and saves or Cancel drops the record. Controls must be unbound before
 * the source they read is replaced.
 */
#include "server/admin/frmSettingPassword.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/data/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/FocusRule.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/AddressBlock.h"
#include "server/foundation/DatabaseHeld.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"
#include "server/shell/basMain.h"
#include "server/shell/clsCore.h"
#include "server/shell/DarkButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>

namespace marlbeck {

using namespace platform;

namespace {
// In twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, so the window is 650 by 528
// pixels.
constexpr int FormWidth = 9750, FormHeight = 7920;
// The bytes run blue, green, red from the high end, the reverse of a style sheet: 0x00DEE7EF is
// red EF, green E7, blue DE, the same tint as the #efe7de that passwordFrameColour writes.
constexpr OleColor Back = 0x00DEE7EF, Strip = 0x0092592C;

// The operators' columns as the data member returns them, box by box.
const char* const OperatorFields[10] = {"FullName", "UserName", "Password", "Telephone", "Street",
                                        "Area",     "City",     "Poscode",  "State",     "Country"};

// A description's line breaks as the level keeps them: carriage return and line feed, whatever the box typed.
QString passwordStoredLines(QString text)
{
    // Pairs are reduced to a single line feed before lone carriage returns are, or "\r\n" would
    // count as two breaks. Text already in the stored form comes out unchanged, so converting
    // twice does no harm.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

QFont passwordArial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

// A frame of a tab with its watermark, the row's caption, in its lower right corner.
QWidget* passwordFrame(QWidget* parent, const QString& watermark)
{
    // The watermark is made with the frame, before the table's later rows add their children, so
    // those controls stack above it. Its box ends at 5600 by 2660 twips, just inside the 5700 by
    // 2700 of both frames that use it.
    auto* frame = new QFrame(parent);
    auto* mark = new QLabel(watermark, frame);
    mark->setObjectName(QStringLiteral("lblWatermark"));
    mark->setFont(passwordArial(20, true));
    mark->setStyleSheet(QStringLiteral("color: #d6cec6;"));
    mark->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    placeTwips(mark, 2100, 2160, 3500, 500);
    return frame;
}

// The settings of the window's rows that their kinds do not say.
void passwordFrameColour(QWidget* control)
{
    // The selector names this one frame, so the tint does not spread to the labels and boxes
    // inside it. It is built from the object name, which therefore has to be set before this runs.
    control->setStyleSheet(QStringLiteral("QFrame#%1 { background: #efe7de; }").arg(control->objectName()));
}
// Like the other setting functions that cast, this trusts its row in the table: the cast is
// unchecked, so the function may stand only in a row whose kind makes a FlexGrid.
void passwordGrid(QWidget* control)
{
    auto* grid = static_cast<FlexGrid*>(control);
    grid->setFixedCols(0);
    grid->setSelectionMode(1);
}
// Only the first two captions are filled; tbrPassword_Click knows them as buttons 0 and 1 and
// ignores other numbers.
void passwordTabs(QWidget* control)
{
    auto* tabs = static_cast<controls::advTapStrip*>(control);
    tabs->setTabCaption1(QStringLiteral("User"));
    tabs->setTabCaption2(QStringLiteral("Security Level"));
    tabs->setTabCaption3(QString());
    tabs->setTabCaption4(QString());
    tabs->setTabCaption5(QString());
}
// Enter and Cancel: silent, and disabled until a record is being entered.
void passwordEntryButton(QWidget* control)
{
    // The shared button settings come first and this window's exceptions after them. From then on
    // rtnEditMode switches the two buttons, starting with its call in Form_Load.
    DataButtonSetting(control);
    static_cast<controls::advCommandButton*>(control)->setPlaySound(false);
    control->setEnabled(false);
}
void passwordCaption(QWidget* control)
{
    control->setFont(passwordArial());
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
void passwordBoldCaption(QWidget* control)
{
    // The plain caption's settings include its font, so the bold font has to be set after them or
    // it would be overwritten.
    passwordCaption(control);
    control->setFont(passwordArial(8.25, true));
}
// Masks what is drawn and nothing more: text() still gives the typed characters, which
// cmdEnter_Click hands to PasswordToStore.
void passwordMasked(QWidget* control)
{
    static_cast<BoundTextBox*>(control)->setEchoMode(QLineEdit::Password);
}
// The boxes of the frame are drawn by the style of its style sheet, which keeps their borders grey; the address boxes
// are drawn by the same, or their borders would take the window's tint.
void passwordAddressBox(QWidget* control)
{
    control->setStyleSheet(QStringLiteral("QLineEdit { }"));
}
// Used for the box bound to a level's SecurityString. The operator does not see it, but it carries
// the rights text that cmdEnter_Click passes to the level check.
void passwordHidden(QWidget* control)
{
    control->hide();
}
void passwordPanel(QWidget* control)
{
    auto* panel = static_cast<controls::ctlControlBox*>(control);
    panel->setBackColor(0x00C6BEB5);
    panel->setCloseBox(true);
}
void passwordHiddenPanel(QWidget* control)
{
    passwordPanel(control);
    control->hide();
}
// The check boxes are what raise NodeCheck, which connectHandlers joins to tvAccess_NodeCheck.
void passwordTree(QWidget* control)
{
    auto* tree = static_cast<TreeView*>(control);
    tree->setCheckboxes(true);
    // Indented a little less than a tree's default, so that the longest node text, "MainMenu (Not Included)", shows
    // whole in the narrow panel of the levels tab.
    tree->setIndentation(180);
}
// Has the signature the table expects of a maker; the text goes unused because the strip has no
// caption. The zeros are placeholders, since the strip's place and size stand in its row.
QWidget* passwordStrip(QWidget* parent, const QString&)
{
    return Shape::band(parent, QString(), Strip, 0, 0, 0, 0);
}

} // namespace

// The order of the build calls matters: connectHandlers dereferences controls from both tables and
// the menu, so it comes last. No data source is opened here; that waits for Form_Load.
frmSettingPassword::frmSettingPassword()
{
    setObjectName(QStringLiteral("frmSettingPassword"));
    setCaption(QStringLiteral("Password"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    buildPanels();
    buildCustomRights();
    buildRightsPictures();
    buildMenu();
    connectHandlers();
}

// Defaulted here, where clsDatabase is a complete type, as destroying the sources held by CoreCLS
// and LevelTypeCLS requires. After a normal unload both are already empty.
frmSettingPassword::~frmSettingPassword() = default;

// Creates the controls from one table: a row gives the maker, name, text, left, top, width and
// height in twips, then the parent's name and a function for further settings. A null parent means
// the window itself, and a named parent stands in an earlier row than its children. The two frames
// share one place, so the tab handler shows one and hides the other.
void frmSettingPassword::buildPanels()
{
    using controls::advCommandButton;
    using controls::ctlControlBox;
    // The buttons stand in a row above the rights panel, which the levels tab opens under them. In the operators'
    // frame each value's label stands 360 twips below the one above, and the box that replaces it 30 twips higher;
    // the address boxes are of the same array as the boxes of the frame.
    const ControlTable table(
        this,
        {
            {passwordStrip, "shpBorder", nullptr, 0, 0, 9795, 345},
            {kind<FlexGrid>, "grdPassword", nullptr, 0, 345, 9795, 4365, nullptr, passwordGrid},
            {kind<controls::advTapStrip>, "tbrPassword", nullptr, 0, 4710, 9750, 3210, nullptr, passwordTabs},
            {kind<advCommandButton>, "cmdNew", "&New", 6000, 5160, 840, 285, nullptr, DataButtonSetting},
            {kind<advCommandButton>, "cmdEdit", "E&dit", 6900, 5160, 840, 285, nullptr, DataButtonSetting},
            {kind<advCommandButton>, "cmdEnter", "En&ter", 7800, 5160, 840, 285, nullptr, passwordEntryButton},
            {kind<advCommandButton>, "cmdCancel", "&Cancel", 8700, 5160, 840, 285, nullptr, passwordEntryButton},
            {passwordFrame, "fraPassword", "PASSWORD", 120, 5100, 5700, 2700, nullptr, passwordFrameColour},
            {passwordFrame, "fraSecurityLevel", "LEVEL", 120, 5100, 5700, 2700, nullptr, passwordFrameColour},
            {kind<QLabel>, "lblPassword_0", "Full Name :", 120, 120, 1700, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblData_0", nullptr, 1860, 120, 3600, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblPassword_1", "User :", 120, 480, 1700, 285, "fraPassword", passwordBoldCaption},
            {kind<QLabel>, "lblData_1", nullptr, 1860, 480, 3600, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblPassword_2", "Password :", 120, 840, 1700, 285, "fraPassword", passwordBoldCaption},
            {kind<QLabel>, "lblData_2", nullptr, 1860, 840, 3600, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblPassword_3", "Security Level :", 120, 1200, 1700, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblData_3", nullptr, 1860, 1200, 3600, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblPassword_4", "Telephone :", 120, 1560, 1700, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblData_4", nullptr, 1860, 1560, 3600, 285, "fraPassword", passwordCaption},
            {kind<QLabel>, "lblPassword_5", "Address : (Optional)  ", 120, 1920, 1700, 285, "fraPassword",
             passwordCaption},
            {kind<QLabel>, "lblData_5", nullptr, 1860, 1920, 5200, 900, "fraPassword", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_0", nullptr, 1860, 90, 3600, 285, "fraPassword"},
            {kind<BoundTextBox>, "txtPassword_1", nullptr, 1860, 450, 3600, 285, "fraPassword"},
            {kind<BoundTextBox>, "txtPassword_2", nullptr, 1860, 810, 3600, 285, "fraPassword", passwordMasked},
            {kind<BoundTextBox>, "txtPassword_3", nullptr, 1860, 1530, 3600, 285, "fraPassword"},
            {kind<BoundCombo>, "cboLevel", nullptr, 1860, 1170, 3600, 315, "fraPassword"},
            {kind<advCommandButton>, "cmdShowAddress", "Address...", 1860, 1890, 1200, 285, "fraPassword",
             DataButtonSetting},
            {kind<ctlControlBox>, "ctlAddress", nullptr, 0, 0, 3600, 2700, nullptr, passwordHiddenPanel},
            {kind<QLabel>, "lblAddressTitle", "Address", 120, 90, 2000, 285, "ctlAddress", passwordBoldCaption},
            {kind<QLabel>, "lblAddress_0", "Street :", 120, 420, 800, 285, "ctlAddress", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_4", nullptr, 960, 390, 2520, 285, "ctlAddress", passwordAddressBox},
            {kind<QLabel>, "lblAddress_1", "Area :", 120, 750, 800, 285, "ctlAddress", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_5", nullptr, 960, 720, 2520, 285, "ctlAddress", passwordAddressBox},
            {kind<QLabel>, "lblAddress_2", "City :", 120, 1080, 800, 285, "ctlAddress", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_6", nullptr, 960, 1050, 2520, 285, "ctlAddress", passwordAddressBox},
            {kind<QLabel>, "lblAddress_3", "Poscode :", 120, 1410, 800, 285, "ctlAddress", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_7", nullptr, 960, 1380, 2520, 285, "ctlAddress", passwordAddressBox},
            {kind<QLabel>, "lblAddress_4", "State :", 120, 1740, 800, 285, "ctlAddress", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_8", nullptr, 960, 1710, 2520, 285, "ctlAddress", passwordAddressBox},
            {kind<QLabel>, "lblAddress_5", "Country :", 120, 2070, 800, 285, "ctlAddress", passwordCaption},
            {kind<BoundTextBox>, "txtPassword_9", nullptr, 960, 2040, 2520, 285, "ctlAddress", passwordAddressBox},
            {kind<advCommandButton>, "cmdOK", "OK", 2460, 2360, 1020, 285, "ctlAddress", DataButtonSetting},
            {kind<QLabel>, "lblSecurity_0", "Security Level :", 120, 120, 1500, 285, "fraSecurityLevel",
             passwordCaption},
            {kind<QLabel>, "lblSecurity_1", "Description :", 120, 480, 1500, 285, "fraSecurityLevel", passwordCaption},
            {kind<QLabel>, "lblLevel_0", nullptr, 1620, 120, 3600, 285, "fraSecurityLevel", passwordCaption},
            {kind<QLabel>, "lblLevel_1", nullptr, 1620, 480, 4000, 1200, "fraSecurityLevel", passwordCaption},
            {kind<BoundTextBox>, "txtLevel_0", nullptr, 1620, 90, 3600, 285, "fraSecurityLevel"},
            // Several lines, ending before the rights tree's caption that edit mode shows beside it.
            {kind<BoundTextArea>, "txtLevel_1", nullptr, 1620, 450, 3300, 1200, "fraSecurityLevel"},
            {kind<BoundTextBox>, "txtLevel_2", nullptr, 1620, 810, 4000, 285, "fraSecurityLevel", passwordHidden},
        });
    // Has to come before the tab order below, which works on the member pointers this fills.
    findControls(table);
    // Tab visits the fields in the order they stand: the password, the level list, the telephone, Address... and,
    // when its panel is open, the address boxes on it.
    setTabOrder(txtPassword[2], cboLevel);
    // txtPassword[3] is the telephone, not the level: the level is a combo outside the array. From
    // here on the boxes run one behind the labels, so txtPassword[3] goes with lblData[4].
    setTabOrder(cboLevel, txtPassword[3]);
    setTabOrder(txtPassword[3], cmdShowAddress);
    setTabOrder(cmdShowAddress, txtPassword[4]);
    // Starts at 5 because box 4, the street, was just linked to the Address... button; the loop
    // adds the pairs 4-5 to 8-9, and cmdOK closes the chain.
    for (size_t i = 5; i < txtPassword.size(); ++i)
        setTabOrder(txtPassword[i - 1], txtPassword[i]);
    setTabOrder(txtPassword[9], cmdOK);
}

void frmSettingPassword::buildCustomRights()
{
    // The panel of the rights tree: the operators' tab opens it over the grid when the level list names a custom
    // level, and editing a level shows it small beside "Custom :". Hidden until then.
    const ControlTable table(
        this, {
                  {kind<QLabel>, "lblPassword_11", "Custom :", 5100, 6150, 780, 285, nullptr, passwordCaption},
                  {kind<controls::ctlControlBox>, "ctlLevel", nullptr, 3000, 720, 3615, 3945, nullptr, passwordPanel},
                  {kind<QLabel>, "lblTreeView", "Custom...", 120, 90, 2000, 285, "ctlLevel", passwordBoldCaption},
                  {kind<controls::advCommandButton>, "cmdApply", "Apply", 2400, 3480, 1000, 285, "ctlLevel",
                   DataButtonSetting},
                  {kind<TreeView>, "tvAccess", nullptr, 90, 390, 3375, 3045, "ctlLevel", passwordTree},
              });
    lblCustom = table.get<QLabel>("lblPassword_11");
    ctlLevel = table.get<controls::ctlControlBox>("ctlLevel");
    lblTreeView = table.get<QLabel>("lblTreeView");
    cmdApply = table.get<controls::advCommandButton>("cmdApply");
    tvAccess = table.get<TreeView>("tvAccess");
    // Sets the state outside level editing. It needs the pointers fetched above, so it stays at
    // the end.
    rtnShrinkCustomTreeView(false);
}

// Turns the names of the first table into member pointers. A control renamed in buildPanels must
// be renamed here too, as the strings are all that joins the two; the rights panel's controls are
// fetched in buildCustomRights.
void frmSettingPassword::findControls(const platform::ControlTable& table)
{
    using controls::advCommandButton;
    shpBorder = table.get<Shape>("shpBorder");
    grdPassword = table.get<FlexGrid>("grdPassword");
    tbrPassword = table.get<controls::advTapStrip>("tbrPassword");
    cmdNew = table.get<advCommandButton>("cmdNew");
    cmdEdit = table.get<advCommandButton>("cmdEdit");
    cmdEnter = table.get<advCommandButton>("cmdEnter");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    fraPassword = table.get<QFrame>("fraPassword");
    fraSecurityLevel = table.get<QFrame>("fraSecurityLevel");
    // The array's size sets how many names are looked up, so a longer array needs rows with the
    // matching numbers, such as lblData_6 for a seventh label.
    for (size_t i = 0; i < lblData.size(); ++i)
        lblData[i] = table.get<QLabel>(QStringLiteral("lblData_%1").arg(i));
    for (size_t i = 0; i < txtPassword.size(); ++i)
        txtPassword[i] = table.get<BoundTextBox>(QStringLiteral("txtPassword_%1").arg(i));
    cboLevel = table.get<BoundCombo>("cboLevel");
    cmdShowAddress = table.get<advCommandButton>("cmdShowAddress");
    ctlAddress = table.get<controls::ctlControlBox>("ctlAddress");
    cmdOK = table.get<advCommandButton>("cmdOK");
    for (size_t i = 0; i < lblLevel.size(); ++i)
        lblLevel[i] = table.get<QLabel>(QStringLiteral("lblLevel_%1").arg(i));
    txtLevelName = table.get<BoundTextBox>("txtLevel_0");
    txtLevelDescription = table.get<BoundTextArea>("txtLevel_1");
    txtLevelRights = table.get<BoundTextBox>("txtLevel_2");
}

// Must run before connectHandlers, which connects mnuDelete and gives the menu to the grid's
// helper. The window is the menu's parent and so deletes it.
void frmSettingPassword::buildMenu()
{
    mnuPassword = new QMenu(QStringLiteral("Password"), this);
    mnuPassword->setObjectName(QStringLiteral("mnuPassword"));
    mnuDelete = mnuPassword->addAction(QStringLiteral("&Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
}

void frmSettingPassword::connectHandlers()
{
    using controls::advCommandButton;
    // These two have their mouse presses caught in eventFilter instead of through a signal.
    fraPassword->installEventFilter(this);
    cboLevel->installEventFilter(this);
    connect(cmdNew, &advCommandButton::Click, this, &frmSettingPassword::cmdNew_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmSettingPassword::cmdEdit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmSettingPassword::cmdEnter_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSettingPassword::cmdCancel_Click);
    connect(cmdShowAddress, &advCommandButton::Click, this, &frmSettingPassword::cmdShowAddress_Click);
    connect(cmdOK, &advCommandButton::Click, this, &frmSettingPassword::cmdOK_Click);
    // Closing a panel by its box hides it and does nothing else: the pending record and the values
    // typed in the panel stay until Enter or Cancel.
    connect(ctlAddress, &controls::ctlControlBox::CloseBox, this, [this] {
        common::trap(QStringLiteral("frmSettingPassword.ctlAddress_CloseBox"), [&] { ctlAddress->hide(); });
    });
    connect(ctlLevel, &controls::ctlControlBox::CloseBox, this, [this] {
        common::trap(QStringLiteral("frmSettingPassword.ctlLevel_CloseBox"), [&] { ctlLevel->hide(); });
    });
    connect(tbrPassword, &controls::advTapStrip::Click, this, &frmSettingPassword::tbrPassword_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmSettingPassword::mnuDelete_Click);
    connect(tvAccess, &TreeView::NodeCheck, this, &frmSettingPassword::tvAccess_NodeCheck);
    // Qt raises this signal when code changes the text as well as when the operator does, so
    // cboLevel_Change can also run while the combo is being bound or the source moves to another
    // row.
    connect(cboLevel, &QComboBox::currentTextChanged, this, &frmSettingPassword::cboLevel_Change);

    // Tells the shared grid helper how this window behaves. Double-click and the Delete key go to
    // the same handlers as the Edit button and the Delete menu item, so their checks apply
    // whichever way the operator comes.
    DataGridFamily family;
    family.window = QStringLiteral("frmSettingPassword");
    family.grid = QStringLiteral("grdPassword");
    // A function and not a stored pointer: tbrPassword_Click replaces CoreCLS on a tab change, and
    // a pointer taken here would then refer to a destroyed source.
    family.source = [this] { return CoreCLS.get(); };
    family.menu = mnuPassword;
    // currentName is empty when the grid has no data row or the name shown is blank, and the menu
    // is then not allowed.
    family.menuAllowed = [this] { return !currentName().isEmpty(); };
    family.dblClick = [this] { cmdEdit_Click(); };
    family.deleteKey = [this] { mnuDelete_Click(); };
    family.positioned = [this] { rtnShowOnLabel(); };
    family.discarded = [this] { rtnEditMode(false); };
    family.gotFocusAlwaysCancels = true;
    family.headerSelected = [this] { setFocus(); };
    // The window is given as parent and so owns the helper, which keeps it from outliving the
    // window that the callbacks capture.
    m_grid = new DataWindowGrid(*grdPassword, std::move(family), this);
}

// The window's own note of the open tab, on which the shared helpers branch. It is set next to
// MenuState's selection in Form_Load and tbrPassword_Click, and the two have to change together.
qint32 frmSettingPassword::tab() const
{
    return m_tab;
}

// Sees the press before the control does and then passes it to the base class instead of
// swallowing it, so the level combo still gets its click and can open its list.
bool frmSettingPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cboLevel)
            cboLevel_MouseDown();
        else if (watched == fraPassword)
            fraPassword_Click();
    }
    return Form::eventFilter(watched, event);
}

// Opens the window on the operators' tab. Sources and m_tab are set before the binding calls,
// which read both; the grid is bound before the boxes because rtnBindingGrid also renews the level
// list's source.
void frmSettingPassword::Form_Load()
{
    common::trap(QStringLiteral("frmSettingPassword.Form_Load"), [&] {
        RecordEditing().clear();
        CoreCLS = std::make_unique<clsDatabase>();
        LevelTypeCLS = std::make_unique<clsDatabase>();
        MenuState().setChildMenuSelected(UserTab);
        m_tab = UserTab;
        rtnAddNode();
        rtnBindingGrid();
        rtnBindingControls();
        rtnShowOnLabel();
        fraPassword->show();
        fraPassword->raise();
        fraSecurityLevel->hide();
        rtnEditMode(false);
        selectRow(1);
    });
}

// Drops a record still being entered, without asking, and then takes the window apart in a fixed
// order: controls first, sources last.
void frmSettingPassword::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmSettingPassword.Form_Unload(Cancel)"),
                 [&] {
                     if (RecordEditing().pending() && CoreCLS)
                         CoreCLS->Cancel();
                     RecordEditing().clear();
                     // The grid, the boxes and the combo were given plain pointers to the sources,
                     // so they let go of them before the resets below destroy what they point to.
                     grdPassword->setDataSource(nullptr);
                     for (auto* b : txtPassword)
                         b->bind(nullptr, QString(), QString());
                     rtnBindLevel(nullptr);
                     // The combo has two ties, its field in CoreCLS and its list in LevelTypeCLS,
                     // and both must be cut.
                     cboLevel->bind(nullptr, QString(), QString());
                     cboLevel->setRowSource(nullptr, QString(), QString(), QString());
                     CoreCLS.reset();
                     LevelTypeCLS.reset();
                 },
                 {cancel});
}

// Moves the grid to a row and then copies the record to the labels. The handlers here pass at
// least 1, since row 0 holds the headings.
void frmSettingPassword::selectRow(qint16 row)
{
    m_grid->SelectRow(row);
    rtnShowOnLabel();
}

// Changes tabs by starting afresh: it drops the pending record, unbinds the controls, replaces
// CoreCLS, switches the frames and binds again for the new tab. The level list keeps LevelTypeCLS
// meanwhile, as that source is not replaced until the operators' grid is next filled.
void frmSettingPassword::tbrPassword_Click(int Button)
{
    common::trap(QStringLiteral("frmSettingPassword.tbrPassword_Click(Button)"), [&] {
        if (Button != 0 && Button != 1)
            return;
        // The pending record goes with the old data source, without a word.
        if (CoreCLS)
            CoreCLS->Cancel();
        RecordEditing().clear();
        // Unbinding comes before the new CoreCLS is made, because that assignment destroys the old
        // source the boxes still point to.
        for (auto* b : txtPassword)
            b->bind(nullptr, QString(), QString());
        rtnBindLevel(nullptr);
        cboLevel->bind(nullptr, QString(), QString());
        grdPassword->setDataSource(nullptr);
        CoreCLS = std::make_unique<clsDatabase>();
        // m_tab still names the tab being left, so this puts that tab's controls back in view
        // mode. The same call at the end does it for the tab just opened.
        rtnEditMode(false);
        ctlAddress->hide();
        if (Button == 0) {
            fraPassword->show();
            fraSecurityLevel->hide();
            MenuState().setChildMenuSelected(UserTab);
            m_tab = UserTab;
        } else {
            fraPassword->hide();
            fraSecurityLevel->show();
            MenuState().setChildMenuSelected(LevelTab);
            m_tab = LevelTab;
        }
        // Both binding calls branch on tab(), so they wait until m_tab has its new value;
        // selecting row 1 then fills the labels from the bound boxes.
        rtnBindingGrid();
        rtnBindingControls();
        selectRow(1);
        rtnEditMode(false);
    });
}

// Fills the grid for the open tab, on loading, on a tab change and after a save or delete. Filling
// again does not keep the selected row, so the handlers call selectRow afterwards.
void frmSettingPassword::rtnBindingGrid()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnBindingGrid"), [&] {
        if (!CoreCLS)
            return;
        if (tab() == UserTab) {
            // The list is detached first, since the next line destroys the source it reads.
            cboLevel->setRowSource(nullptr, QString(), QString(), QString());
            LevelTypeCLS = std::make_unique<clsDatabase>();
            // The level box reads its list from the new source: a save or a delete that fills the grid again
            // leaves it listing the levels, with the current operator's level shown.
            cboLevel->setRowSource(LevelTypeCLS.get(), QStringLiteral("SecurityLevelType"), QStringLiteral("Level"),
                                   QStringLiteral("LevelID"));
            grdPassword->setDataMember(QStringLiteral("Password"));
            grdPassword->setDataSource(CoreCLS.get());
            DbHelper().CStrSecurityLevel(*grdPassword);
            // The stored passwords are hashes: the grid shows none of them.
            grdPassword->setRedraw(false);
            // Column 3 is the password and row 0 the headings, hence the start at 1. Only the text
            // in the cells is blanked: cmdEnter_Click still reads the stored value from the
            // source's Password field.
            for (int row = 1; row < grdPassword->Rows(); ++row)
                grdPassword->setTextMatrix(row, 3, QString());
            grdPassword->setRedraw(true);
        } else if (tab() == LevelTab) {
            grdPassword->setDataMember(QStringLiteral("SecurityLevel"));
            grdPassword->setDataSource(CoreCLS.get());
        }
        // Comes after the filling because the levels tab works out row heights from the text now
        // in the grid.
        rtnSetGridEffect();
    });
}

void frmSettingPassword::rtnSetGridEffect()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnSetGridEffect"), [&] {
        if (tab() == UserTab)
            basEnhanceControl::StyleGrid(*grdPassword, {0, 3800, 2000, 2000, 2000, 0});
        else if (tab() == LevelTab) {
            basEnhanceControl::StyleGrid(*grdPassword, {0, 2000, 8000, 0});
            // A description of several lines shows them all: its row takes their height.
            const int line = QFontMetrics(grdPassword->font()).lineSpacing();
            for (int row = grdPassword->FixedRows(); row < grdPassword->Rows(); ++row) {
                // Counting after the conversion makes every kind of break count once: "a\r\nb"
                // holds one line feed and gives 2 lines, and an empty description gives 1. Text
                // that is merely too long for the column adds nothing.
                const qsizetype lines = passwordStoredLines(grdPassword->TextMatrix(row, 2)).count(u'\n') + 1;
                // Rows of one line keep the height they have. With a line spacing of 14 pixels,
                // three lines take 3 * 14 + 3 = 45 pixels, which is 675 twips at 96 dots per inch.
                if (lines > 1)
                    grdPassword->setRowHeight(row, pixelsToTwips(int(lines) * line + 3));
            }
        }
    });
}

// Ties the edit boxes to the source the grid shows, so that moving to a row also changes the
// boxes. It runs after rtnBindingGrid, which has just made the LevelTypeCLS used here.
void frmSettingPassword::rtnBindingControls()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnBindingControls"), [&] {
        if (tab() == UserTab) {
            // The index picks both the box and its column, so OperatorFields must keep the order
            // of txtPassword.
            for (int i = 0; i < 10; ++i)
                if (i != 2) // the password box is never bound: it would show the stored hash
                    txtPassword[size_t(i)]->bind(CoreCLS.get(), QStringLiteral("Password"),
                                                 QString::fromLatin1(OperatorFields[i]));
            cboLevel->bind(CoreCLS.get(), QStringLiteral("Password"), QStringLiteral("Security Level"));
            cboLevel->setRowSource(LevelTypeCLS.get(), QStringLiteral("SecurityLevelType"), QStringLiteral("Level"),
                                   QStringLiteral("LevelID"));
            ctlLevel->hide();
        } else if (tab() == LevelTab) {
            rtnBindLevel(CoreCLS.get());
        }
    });
}

// Binds the three level boxes together, or releases them when given null, as a tab change and
// unloading do before the source is destroyed.
void frmSettingPassword::rtnBindLevel(clsDatabase* source)
{
    const QString member = QStringLiteral("SecurityLevel");
    txtLevelName->bind(source, member, QStringLiteral("Level"));
    txtLevelDescription->bind(source, member, QStringLiteral("Description"));
    txtLevelRights->bind(source, member, QStringLiteral("SecurityString"));
}

// Copies the bound boxes into the view-mode labels. It does not move the source, so the right
// record must be current already. currentName reads these labels, which makes them the source of
// the name in the delete question too.
void frmSettingPassword::rtnShowOnLabel()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnShowOnLabel"), [&] {
        if (tab() == UserTab) {
            lblData[0]->setText(txtPassword[0]->text());
            lblData[1]->setText(txtPassword[1]->text());
            lblData[2]->setText(QString()); // never the password
            lblData[3]->setText(cboLevel->Text());
            // The label numbers follow the rows on screen and the box numbers the array without
            // the level, so label 4 takes box 3.
            lblData[4]->setText(txtPassword[3]->text());
            // The list wants the poscode before the city, so box 7 stands ahead of box 6; the last
            // argument sets the order in which the two are shown.
            lblData[5]->setText(AddressBlock({txtPassword[4]->text(), txtPassword[5]->text(), txtPassword[7]->text(),
                                              txtPassword[6]->text(), txtPassword[8]->text(), txtPassword[9]->text()},
                                             AddressOrder::CityThenPoscode));
        } else if (tab() == LevelTab) {
            lblLevel[0]->setText(txtLevelName->text());
            lblLevel[1]->setText(txtLevelDescription->Text());
        }
    });
}

// Switches buttons, boxes and labels between viewing and entering, for the open tab alone. It
// changes the display and not the record: the callers start, save or cancel the record and keep
// RecordEditing in step themselves.
void frmSettingPassword::rtnEditMode(bool bol)
{
    common::trap(QStringLiteral("frmSettingPassword.rtnEditMode(bol)"), [&] {
        if (bol)
            enableInTurn({cmdEnter, cmdCancel}, {cmdNew, cmdEdit});
        else
            enableInTurn({cmdNew, cmdEdit}, {cmdEnter, cmdCancel});
        // The Enter key presses Edit in view mode and Enter in edit mode.
        cmdEnter->setDefault(bol);
        cmdEdit->setDefault(!bol);
        if (!bol)
            ctlAddress->hide(); // its boxes edit the record: never outside edit mode
        if (tab() == UserTab) {
            cboLevel->setEnabled(bol);
            tvAccess->setEnabled(bol);
            // Stops at box 3: boxes 4 to 9 stand on the address panel and appear and vanish with
            // it.
            for (int i = 0; i < 4; ++i)
                txtPassword[size_t(i)]->setVisible(bol);
            cboLevel->setVisible(bol);
            cmdShowAddress->setVisible(bol);
            for (auto* l : lblData)
                l->setVisible(!bol);
        } else if (tab() == LevelTab) {
            txtLevelName->setVisible(bol);
            txtLevelDescription->setVisible(bol);
            for (QLabel* l : lblLevel)
                l->setVisible(!bol);
            rtnShrinkCustomTreeView(bol);
        }
    });
}

// Gives the name shown for the highlighted record, or an empty text when there is no source or no
// data row. It reads the labels, so rtnShowOnLabel must have run since the last move.
QString frmSettingPassword::currentName() const
{
    if (!CoreCLS || grdPassword->Rows() <= grdPassword->FixedRows())
        return QString();
    if (tab() == UserTab)
        return lblData[0]->text();
    if (tab() == LevelTab)
        return lblLevel[0]->text();
    return QString();
}

// Turns a rule's answer into a yes or no: an empty refusal means go ahead, any other text is shown
// to the operator and stops the action. The callers just return, so a refused save leaves the
// record pending in edit mode.
bool frmSettingPassword::allowed(const QString& refusal, const QString& title)
{
    if (refusal.isEmpty())
        return true;
    MsgBox(refusal, Msg::Information, title);
    return false;
}

void frmSettingPassword::cmdNew_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdNew_Click"), [&] {
        if (!CoreCLS)
            return;
        // The new record is begun before edit mode shows the boxes, and beginAdding notes that it
        // is new. cmdEnter_Click reads that note to choose between a new record's rules and a
        // stored one's.
        CoreCLS->AddNew();
        RecordEditing().beginAdding();
        rtnEditMode(true);
        if (tab() == UserTab) {
            // The password box is not bound, so a new record does not empty it. Without this, text
            // typed for an earlier operator would be saved for this one.
            txtPassword[2]->clear();
            txtPassword[0]->setFocus();
        } else if (tab() == LevelTab) {
            rtnShrinkCustomTreeView(true);
            txtLevelName->setFocus();
        }
    });
}

void frmSettingPassword::cmdEdit_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdEdit_Click"), [&] {
        if (!CoreCLS || grdPassword->Rows() <= grdPassword->FixedRows())
            return;
        // Brings the source to the highlighted row before editing begins, so that the record
        // changed is the one the operator sees selected.
        m_grid->FollowRow();
        RecordEditing().beginEditing();
        rtnEditMode(true);
        if (tab() == UserTab) {
            txtPassword[2]->clear(); // left empty, the stored password stays
            txtPassword[0]->setFocus();
        } else if (tab() == LevelTab) {
            rtnShrinkCustomTreeView(true);
            rtnPostSecurityString();
            txtLevelName->setFocus();
        }
    });
}

// Checks the pending record, saves it and shows it in the grid. A failed check or save returns
// early with edit mode on and the record pending, so the operator can correct it and press Enter
// again.
void frmSettingPassword::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdEnter_Click"), [&] {
        if (!CoreCLS)
            return;
        // The row and the adding note are taken now because filling the grid again loses the
        // selection, and RecordEditing is cleared at the end.
        const qint16 row = qint16(grdPassword->Row());
        const bool adding = RecordEditing().AddingRecord();
        // Reads the current record of CoreCLS, including values entered but not yet saved. The
        // connection opened below is a separate one, for reading what is stored.
        auto field = [this](const char* name) { return CoreCLS->Fields(Variant(QString::fromLatin1(name))).Value(); };
        auto connection = [] {
            auto c = std::make_shared<Connection>();
            c->Open(DatabaseConnectionString());
            return c;
        };
        // The checks read the stored operators and levels: a database another program holds is told as that.
        try {
            if (tab() == UserTab) {
                if (txtPassword[0]->text().isEmpty()) {
                    MsgBox(QStringLiteral("FullName cannot be blank !"), Msg::Information, QStringLiteral("Blank"));
                    return;
                }
                // An operator logs in by his user name: one of blanks only is none, and two alike would be one.
                const QString userName = txtPassword[1]->text();
                // Trimming serves this test alone; the name is compared with the other operators'
                // as it was typed.
                if (userName.trimmed().isEmpty()) {
                    MsgBox(QStringLiteral("UserName cannot be blank !"), Msg::Information, QStringLiteral("Blank"));
                    txtPassword[1]->setFocus();
                    return;
                }
                // An operator still being added has no stored ID and is passed as 0; an edited one
                // passes its own.
                const qint64 id = adding ? 0 : field("ID").toLong();
                const OperatorAccess access = OperatorAccess::read(connection());
                if (access.userNameTaken(id, userName)) {
                    MsgBox(QStringLiteral("UserName \"%1\" is already used by another operator !").arg(userName),
                           Msg::Information, QStringLiteral("Duplicate"));
                    txtPassword[1]->setFocus();
                    return;
                }
                // An operator without a level gives a null or empty value, which goes to the rule
                // as level 0.
                const Variant level = field("Security Level");
                if (!allowed(access.refuseSaveOperator(id, level.isNull() || level.isEmpty() ? 0 : level.toLong()),
                             QStringLiteral("Update")))
                    return;
                const Variant stored = field("Password");
                // The password has to be set by hand because its box is unbound. It is done after
                // all the operator checks, so a refused save has not touched the field;
                // PasswordToStore gets both the typed text and the stored value, as an edit may
                // leave the box empty.
                CoreCLS->setFields(Variant(QStringLiteral("Password")),
                                   Variant(PasswordToStore(adding, txtPassword[2]->text(),
                                                           stored.isNull() ? QString() : stored.toString())));
            } else if (tab() == LevelTab) {
                if (txtLevelName->text().isEmpty()) {
                    MsgBox(QStringLiteral("You must enter a Name for the Security Level !"), Msg::Information,
                           QStringLiteral("Blank"));
                    return;
                }
                // Must run before the check further down, which takes the level's rights from the
                // hidden rights box.
                rtnSaveSecurityString();
                // The box gives its lines with line feeds alone; the level keeps them as it always did.
                if (const Variant description = field("Description"); description.isString()) {
                    // A description "Read\nWrite" becomes "Read\r\nWrite" and is written back; one
                    // already in that form is left alone. A null description is no string and
                    // skips this block.
                    const QString stored = passwordStoredLines(description.toString());
                    if (stored != description.toString())
                        CoreCLS->setFields(Variant(QStringLiteral("Description")), Variant(stored));
                }
                const qint64 levelID = adding ? 0 : field("LevelID").toLong();
                if (!allowed(OperatorAccess::read(connection()).refuseSaveLevel(levelID, txtLevelRights->text()),
                             QStringLiteral("Update")))
                    return;
            }
        } catch (const Error& e) {
            // Only a database held by another program is answered here, with the record left
            // pending; any other error is thrown on to the surrounding trap.
            if (!DatabaseHeld(e))
                throw;
            TellDatabaseHeld(QStringLiteral("Nothing has been saved; please try again."));
            return;
        }
        CoreCLS->Update();
        // A failed save is learnt from this code and not from an exception, so it has to be read
        // before anything below closes edit mode.
        if (const qint32 failure = CoreCLS->LastDllError(); failure != 0) {
            // Every failed save keeps the record pending with its values; the general failure was already told.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        rtnEditMode(false);
        rtnBindingGrid();
        // After an addition the last row is selected: with 6 rows, headings included, that is row
        // 5. Rows() is read after the filling, so it counts the new record. An edit returns to the
        // row noted at the start.
        qint16 target = adding ? qint16(grdPassword->Rows() - 1) : row;
        selectRow(std::max<qint16>(target, 1));
        RecordEditing().clear();
        rtnShrinkCustomTreeView(false);
        ctlLevel->hide();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

void frmSettingPassword::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdCancel_Click"), [&] {
        // Noted before the record is cancelled, so that the same row can be selected again at the
        // end.
        const qint16 row = qint16(grdPassword->Row());
        if (CoreCLS)
            CoreCLS->Cancel();
        rtnEditMode(false);
        RecordEditing().clear();
        rtnShrinkCustomTreeView(false);
        ctlLevel->hide();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
        // The source goes back to the highlighted row, and the labels show it.
        selectRow(std::max<qint16>(row, 1));
    });
}

// Deletes the highlighted record of the open tab, from the menu or the Delete key. The operator is
// asked first and the rules after that, and a refusal by either leaves the record as it was.
void frmSettingPassword::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.mnuDelete_Click"), [&] {
        if (!CoreCLS || grdPassword->Rows() <= grdPassword->FixedRows())
            return;
        const qint16 row = qint16(grdPassword->Row());
        // The record asked about is the highlighted one, with nothing else pending to be saved with it.
        RecordEditing().discardPending([this] { CoreCLS->Cancel(); });
        rtnEditMode(false);
        // Discarding may leave the source on another record, so it is brought back to the
        // highlighted row, and the labels are refreshed because the question takes its name from
        // them.
        m_grid->FollowRow();
        rtnShowOnLabel();
        if (MsgBox(QStringLiteral("Are you sure to delete %1 ?").arg(currentName()), Msg::YesNo | Msg::Question,
                   QStringLiteral("Delete")) != Msg::Yes)
            return;
        auto c = std::make_shared<Connection>();
        c->Open(DatabaseConnectionString());
        // The rules are read over a fresh connection at the moment of deleting, so they judge the
        // operators and levels as stored now.
        const OperatorAccess access = OperatorAccess::read(c);
        const auto number = [this](const char* name) {
            return CoreCLS->Fields(Variant(QString::fromLatin1(name))).Value().toLong();
        };
        if (!allowed(tab() == UserTab ? access.refuseDeleteOperator(number("ID"))
                                      : access.refuseDeleteLevel(number("LevelID")),
                     QStringLiteral("Delete")))
            return;
        CoreCLS->Delete();
        CoreCLS->Update();
        // A deletion that fails is cancelled, so it does not stay pending in the source and go
        // along with a later update.
        if (CoreCLS->LastDllError() != 0)
            CoreCLS->Cancel();
        rtnBindingGrid();
        // Selects the row above the deleted one: after row 4 that is row 3. After row 1 the sum
        // gives 0, the headings, and is raised to 1.
        selectRow(std::max<qint16>(qint16(row - 1), 1));
    });
}

// Opens the address panel or, if it is open, closes it. The boxes on it are bound to the record
// being edited, so closing loses nothing that was typed.
void frmSettingPassword::cmdShowAddress_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdShowAddress_Click"), [&] {
        if (ctlAddress->isHidden()) {
            // The panel's lower right corner is put at the button's upper right one. In twips the
            // button ends at 120 + 1860 + 1200 = 3180 and starts at 5100 + 1890 = 6990 from the
            // top; the panel of 3600 by 2700 would begin at -420, so it is held at 0, with its top
            // at 4290.
            const QPoint corner = cmdShowAddress->mapTo(this, QPoint(cmdShowAddress->width(), 0));
            // Kept inside the window.
            ctlAddress->move(std::max(0, corner.x() - ctlAddress->width()),
                             std::max(0, corner.y() - ctlAddress->height()));
        }
        ctlAddress->setVisible(ctlAddress->isHidden());
        if (ctlAddress->isVisible()) {
            // The panel covers the full name: the keys go to its street box, the first the operator sees.
            ctlAddress->raise();
            txtPassword[4]->setFocus();
        }
    });
}

// Hides the panel and saves nothing: the address is stored with the rest of the record when Enter
// is pressed, or dropped by Cancel.
void frmSettingPassword::cmdOK_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdOK_Click"), [&] { ctlAddress->hide(); });
}

} // namespace marlbeck
