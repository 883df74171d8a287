/*
 * Builds and runs the member register window: a grid of members above a panel where labels show
 * the current member and bound boxes edit it. The constructor makes the controls from tables,
 * connects them and starts in view mode. Form_Load and the tabs choose a view and call openView,
 * which makes a new data source in CoreCLS, binds the grid and the boxes to it, selects the first
 * row and copies the boxes to the labels. The labels are not bound themselves, so rtnShowOnLabel
 * has to follow a change of row. The editing state is shared through RecordEditing().
 */
#include "server/membership/frmMembership.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/AddressBlock.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/membership/MemberRules.h"
#include "server/membership/frmMembershipProfile.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"
#include "server/shell/DarkButton.h"

#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {
// In twips, as are the positions in the control tables below. At 96 dots per inch a pixel is 15
// twips, which makes the window 653 by 530 pixels.
constexpr int FormWidth = 9795, FormHeight = 7950;
// An OleColor holds blue, green, red from the high byte down, the reverse of a style sheet: Band
// 0x00745B36 is the #365b74 of the bars below, and Panel 0x00EFF7F7 the #f7f7ef of the record
// panel. A change of one has to be made in the other too.
constexpr OleColor Back = 0x00DEE7EF, Band = 0x00745B36, Panel = 0x00EFF7F7;

// What differs between the three tabs: the child menu number that names the view, the data member
// the grid and boxes bind to, the caption of the count, the large text behind the panel, and
// whether Search is offered.
struct View {
    qint32 child;
    const char* member;
    const char* count;
    const char* watermark;
    bool search;
};
// The order is that of the tabs, since tbrMember_Click uses the tab's number as the index here. It
// must also agree with the captions set in memberTabs.
constexpr View kViews[] = {
    {411, "MemberAll", "TOTAL MEMBER : ", "MEMBER", true},
    {412, "MemberActive", "Active Member : ", "ACTIVE", false},
    {413, "MemberExpired", "Expired Member : ", "EXPIRED", false},
};

// Finds a view by its child menu number. For a number that is not in the table it gives null,
// which the binding methods turn into an empty data member, so callers have to test the result.
const View* viewOf(qint32 child)
{
    for (const View& v : kViews)
        if (v.child == child)
            return &v;
    return nullptr;
}

QFont memberArial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

// The settings of the register's rows that their kinds do not say.
QWidget* memberStrip(QWidget* parent, const QString&)
{
    return Shape::band(parent, QString(), Band, 0, 0, 0, 0);
}
void memberHidden(QWidget* control)
{
    control->hide();
}
// The cast is unchecked, so this and the settings built on it may stand only in table rows whose
// kind is QLabel.
void memberLabel(QWidget* control, bool bold, Qt::Alignment align)
{
    control->setFont(memberArial(8.25, bold));
    static_cast<QLabel*>(control)->setAlignment(align);
    control->setStyleSheet(QStringLiteral("background: transparent;"));
}
// A caption right-aligned against its box, and the bold one of the address.
void memberCaption(QWidget* control)
{
    memberLabel(control, false, Qt::AlignRight | Qt::AlignVCenter);
}
void memberBoldCaption(QWidget* control)
{
    memberLabel(control, true, Qt::AlignRight | Qt::AlignVCenter);
}
void memberTitle(QWidget* control)
{
    memberLabel(control, true, Qt::AlignLeft | Qt::AlignVCenter);
}
void memberBarCaption(QWidget* control)
{
    memberTitle(control);
    // A widget has one style sheet, so this replaces the one memberTitle has just set. It must
    // come second and say again that the background is transparent.
    control->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}
void memberWatermark(QWidget* control)
{
    memberLabel(control, true, Qt::AlignRight | Qt::AlignVCenter);
    // Replaces the 8.25 point font that memberLabel set on the line before, so the order of the
    // two calls matters.
    control->setFont(memberArial(24, true));
    control->setStyleSheet(QStringLiteral("color: #e2e2d8; background: transparent;"));
}
// The labels that show the member in view mode: bold, as plain text; the address block wraps.
void memberData(QWidget* control)
{
    memberTitle(control);
    // Without this a QLabel guesses the format of its text, and a name typed with something like
    // <b> in it would be shown as markup instead of as it was typed.
    static_cast<QLabel*>(control)->setTextFormat(Qt::PlainText);
}
void memberAddressData(QWidget* control)
{
    memberLabel(control, true, Qt::AlignLeft | Qt::AlignTop);
    static_cast<QLabel*>(control)->setTextFormat(Qt::PlainText);
    static_cast<QLabel*>(control)->setWordWrap(true);
}
void memberBar(QWidget* control)
{
    // The selector carries the object's own name so that the colour stays on the bar and does not
    // spread to other frames inside it. The control must therefore have its name before this runs.
    control->setStyleSheet(QStringLiteral("QFrame#%1 { background: #365b74; }").arg(control->objectName()));
}
void memberHiddenBar(QWidget* control)
{
    memberBar(control);
    control->hide();
}
// The read-only count of a bar.
void memberBarBox(QWidget* control)
{
    auto* count = static_cast<QLineEdit*>(control);
    count->setReadOnly(true);
    count->setFrame(false);
    // Keeps the count out of the tab order and stops a click from putting the cursor in it.
    count->setFocusPolicy(Qt::NoFocus);
    count->setFont(memberArial(8.25, true));
    count->setStyleSheet(QStringLiteral("color: white; background: #365b74;"));
}
void memberGrid(QWidget* control)
{
    auto* grid = static_cast<FlexGrid*>(control);
    // With no fixed columns the column numbers start at the first field, which the colouring of
    // column 4 in rtnColourExpiries relies on.
    grid->setFixedCols(0);
    grid->setSelectionMode(1);
}
void memberTabs(QWidget* control)
{
    auto* tabs = static_cast<controls::advTapStrip*>(control);
    tabs->setTabCaption1(QStringLiteral("All Member"));
    tabs->setTabCaption2(QStringLiteral("Active"));
    tabs->setTabCaption3(QStringLiteral("Expired"));
}
void memberPanel(QWidget* control)
{
    control->setStyleSheet(QStringLiteral("QFrame#fraMember { background: #f7f7ef; }"));
}
void memberBarButton(QWidget* control)
{
    // The common button look goes on first, so that the two colours set after it are the ones that
    // stay.
    DataButtonSetting(control);
    static_cast<controls::advCommandButton*>(control)->setBackColor(Band);
    static_cast<controls::advCommandButton*>(control)->setForeColor(0x00FFFFFF);
}
// The drop-down arrow of the symbol font.
void memberCalendarButton(QWidget* control)
{
    DataButtonSetting(control);
    // These buttons have the caption "6", which Webdings draws as an arrow pointing down; in a
    // text font the digit itself would show.
    static_cast<controls::advCommandButton*>(control)->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
}
void memberBox(QWidget* control)
{
    control->setFont(memberArial());
}
void memberDateBox(QWidget* control)
{
    memberBox(control);
    static_cast<BoundTextBox*>(control)->setDataFormat(QStringLiteral("Short Date"));
}
void memberAddressPanel(QWidget* control)
{
    auto* panel = static_cast<controls::ctlControlBox*>(control);
    panel->setBackColor(0x00B5BEC6);
    panel->setCloseBox(true);
    panel->hide();
}
// The focus holder lies under the tab strip's own parts.
void memberUnderneath(QWidget* control)
{
    control->lower();
}

} // namespace

frmMembership::frmMembership()
{
    setObjectName(QStringLiteral("frmMembership"));
    setCaption(QStringLiteral("Member"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // The order is needed: connectHandlers uses the controls and the menu that the four build
    // methods store in the members, and rtnEditMode shows and hides those same controls.
    buildBars();
    buildPanel();
    buildAddress();
    buildMenu();
    connectHandlers();
    rtnEditMode(false);
}

// Defined here, where clsDatabase.h is included, so that CoreCLS can destroy its source with the
// full type known.
frmMembership::~frmMembership() = default;

// A table row gives the kind, the name, the caption, then left, top, width and height in twips,
// the name of the parent (null for the window itself) and a function that sets up the rest. The
// members are fetched from the table afterwards by the same names, so a renamed row needs its
// lookup renamed too.
void frmMembership::buildBars()
{
    // The result bar stands where the count bar is, and the search dialog shows it in the count bar's place.
    const ControlTable table(
        this,
        {
            {memberStrip, "shpBorder", nullptr, 0, 0, 0, 0, nullptr, memberHidden},
            {kind<QFrame>, "fraMemberCount", nullptr, 0, 0, 9285, 285, nullptr, memberBar},
            {kind<QLabel>, "lblMemberCount", "TOTAL MEMBER : ", 120, 30, 1600, 225, "fraMemberCount", memberBarCaption},
            {kind<QLineEdit>, "txtMemberCount", "0", 1750, 30, 1200, 225, "fraMemberCount", memberBarBox},
            {kind<QFrame>, "fraSearchResult", nullptr, 0, 0, 9285, 285, nullptr, memberHiddenBar},
            {kind<advCommandButton>, "cmdShowAll", "Show All", 90, 40, 855, 210, "fraSearchResult", memberBarButton},
            {kind<QLabel>, "lblMemberFound", "Member Found :", 1350, 30, 1155, 225, "fraSearchResult",
             memberBarCaption},
            {kind<QLineEdit>, "txtRecordFound", "0", 2580, 30, 735, 225, "fraSearchResult", memberBarBox},
            {kind<FlexGrid>, "grdMember", nullptr, 0, 330, 9795, 4605, nullptr, memberGrid},
        });
    shpBorder = table.get<Shape>("shpBorder");
    fraMemberCount = table.get<QFrame>("fraMemberCount");
    lblMemberCount = table.get<QLabel>("lblMemberCount");
    txtMemberCount = table.get<QLineEdit>("txtMemberCount");
    fraSearchResult = table.get<QFrame>("fraSearchResult");
    cmdShowAll = table.get<advCommandButton>("cmdShowAll");
    lblMemberFound = table.get<QLabel>("lblMemberFound");
    txtRecordFound = table.get<QLineEdit>("txtRecordFound");
    grdMember = table.get<FlexGrid>("grdMember");
}

// The boxes repeat the left and top of the labels they replace: txtMemberID and lblData_0 both
// stand at 1560, 120. The NRIC box ends at 1560 + 2040 = 3600, which leaves 30 twips before the
// address caption. When one of a pair is moved, the other has to follow.
void frmMembership::buildPanel()
{
    // The record panel lies in the tab strip below the grid. A box stands where the label it replaces in edit mode
    // stands; NRIC's box is narrower than those above it, as the address caption beside it starts at 3630. The
    // date pickers belong to the window, which places them by their boxes when they open.
    const ControlTable table(
        this,
        {
            {kind<controls::advTapStrip>, "tbrMember", nullptr, 0, 4950, 9795, 3000, nullptr, memberTabs},
            {kind<QFrame>, "fraMember", nullptr, 60, 660, 9675, 2220, "tbrMember", memberPanel},
            {kind<QLabel>, "lblBack", "MEMBER", 6900, 1560, 2700, 600, "fraMember", memberWatermark},
            {kind<QLabel>, "lblMember_0", "Member ID :", 120, 120, 1350, 300, "fraMember", memberCaption},
            {kind<QLabel>, "lblMember_1", "Name :", 120, 480, 1350, 300, "fraMember", memberCaption},
            {kind<QLabel>, "lblMember_3", "NRIC :", 120, 840, 1350, 300, "fraMember", memberCaption},
            {kind<QLabel>, "lblMember_4", "Register Date :", 4080, 120, 1350, 300, "fraMember", memberCaption},
            {kind<QLabel>, "lblMember_5", "Expire Date :", 4080, 480, 1350, 300, "fraMember", memberCaption},
            {kind<QLabel>, "lblMember_6", "Address : (Optional)  ", 3630, 840, 1800, 300, "fraMember",
             memberBoldCaption},
            {kind<QLabel>, "lblData_0", nullptr, 1560, 120, 2400, 300, "fraMember", memberData},
            {kind<QLabel>, "lblData_1", nullptr, 1560, 480, 2400, 300, "fraMember", memberData},
            {kind<QLabel>, "lblData_2", nullptr, 1560, 840, 2400, 300, "fraMember", memberData},
            {kind<QLabel>, "lblData_3", nullptr, 5520, 120, 1500, 300, "fraMember", memberData},
            {kind<QLabel>, "lblData_4", nullptr, 5520, 480, 1500, 300, "fraMember", memberData},
            {kind<QLabel>, "lblData_5", nullptr, 5520, 840, 2475, 800, "fraMember", memberAddressData},
            {kind<BoundTextBox>, "txtMemberID", nullptr, 1560, 120, 2400, 300, "fraMember", memberBox},
            {kind<BoundTextBox>, "txtName", nullptr, 1560, 480, 2400, 300, "fraMember", memberBox},
            {kind<BoundTextBox>, "txtNRIC", nullptr, 1560, 840, 2040, 300, "fraMember", memberBox},
            {kind<BoundTextBox>, "txtRegDate", nullptr, 5520, 120, 1500, 300, "fraMember", memberDateBox},
            {kind<BoundTextBox>, "txtExpiredDate", nullptr, 5520, 480, 1500, 300, "fraMember", memberDateBox},
            {kind<advCommandButton>, "cmdShowCalendar_0", "6", 7035, 120, 255, 320, "fraMember", memberCalendarButton},
            {kind<MonthView>, "Calendar_0", nullptr, 0, 0, 2670, 2460, nullptr, memberHidden},
            {kind<advCommandButton>, "cmdShowCalendar_1", "6", 7035, 480, 255, 320, "fraMember", memberCalendarButton},
            {kind<MonthView>, "Calendar_1", nullptr, 0, 0, 2670, 2460, nullptr, memberHidden},
            {kind<advCommandButton>, "cmdShowAddress", "Address...", 5520, 1410, 2235, 330, "fraMember",
             QuietDataButtonSetting},
            {kind<advCommandButton>, "cmdNew", "&New", 120, 1830, 915, 285, "fraMember", DataButtonSetting},
            {kind<advCommandButton>, "cmdRenew", "&Renew", 1080, 1830, 915, 285, "fraMember", DataButtonSetting},
            {kind<advCommandButton>, "cmdEdit", "&Edit", 2040, 1830, 915, 285, "fraMember", DataButtonSetting},
            {kind<advCommandButton>, "cmdEnter", "En&ter", 3120, 1830, 915, 285, "fraMember", QuietDataButtonSetting},
            {kind<advCommandButton>, "cmdCancel", "&Cancel", 4080, 1830, 915, 285, "fraMember", QuietDataButtonSetting},
            {kind<advCommandButton>, "cmdSearch", "    &Search...", 5280, 1830, 1335, 285, "fraMember",
             DataButtonSetting},
            {kind<PictureBox>, "picSearch", nullptr, 5370, 1860, 285, 225, "fraMember"},
            {kind<QLineEdit>, "txtFocus", nullptr, 9360, 30, 330, 255, "tbrMember", memberUnderneath},
        });
    tbrMember = table.get<controls::advTapStrip>("tbrMember");
    fraMember = table.get<QFrame>("fraMember");
    lblBack = table.get<QLabel>("lblBack");
    // The number in the name becomes the index, and rtnShowOnLabel depends on it: 0 to 4 are the
    // member's ID, name, NRIC and two dates, 5 the address block.
    for (size_t i = 0; i < lblData.size(); ++i)
        lblData[i] = table.get<QLabel>(QStringLiteral("lblData_%1").arg(i));
    txtMemberID = table.get<BoundTextBox>("txtMemberID");
    txtName = table.get<BoundTextBox>("txtName");
    txtNRIC = table.get<BoundTextBox>("txtNRIC");
    txtRegDate = table.get<BoundTextBox>("txtRegDate");
    txtExpiredDate = table.get<BoundTextBox>("txtExpiredDate");
    // Index 0 is the button and calendar of the register date, index 1 those of the expiry date;
    // connectHandlers pairs them with their boxes by the same numbers.
    for (size_t i = 0; i < Calendar.size(); ++i) {
        cmdShowCalendar[i] = table.get<advCommandButton>(QStringLiteral("cmdShowCalendar_%1").arg(i));
        Calendar[i] = table.get<MonthView>(QStringLiteral("Calendar_%1").arg(i));
    }
    cmdShowAddress = table.get<advCommandButton>("cmdShowAddress");
    cmdNew = table.get<advCommandButton>("cmdNew");
    cmdRenew = table.get<advCommandButton>("cmdRenew");
    cmdEdit = table.get<advCommandButton>("cmdEdit");
    cmdEnter = table.get<advCommandButton>("cmdEnter");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    cmdSearch = table.get<advCommandButton>("cmdSearch");
    picSearch = table.get<PictureBox>("picSearch");
    txtFocus = table.get<QLineEdit>("txtFocus");
    // The magnifier over the Search button's left end.
    auto* glass = new SearchGlass(picSearch, QColor(54, 91, 116));
    glass->clicked = [this] { cmdSearch_Click(); };
    placeTwips(glass, 0, 0, 285, 225);
}

// Builds the panel in which the address is typed. It is a child of the window and not of the
// record panel, so it starts hidden and has to be hidden on its own when editing ends, which
// rtnEditMode does.
void frmMembership::buildAddress()
{
    const ControlTable table(
        this, {
                  {kind<controls::ctlControlBox>, "ctlAddress", nullptr, 0, 0, 4635, 2835, nullptr, memberAddressPanel},
                  {kind<QLabel>, "lblAddress", "Address", 120, 60, 1500, 285, "ctlAddress", memberTitle},
                  {kind<QLabel>, "lblStreet", "Name :", 60, 420, 1005, 300, "ctlAddress", memberCaption},
                  {kind<BoundTextBox>, "txtStreet", nullptr, 1125, 420, 3390, 300, "ctlAddress", memberBox},
                  {kind<QLabel>, "lblArea", "Area :", 60, 750, 1005, 300, "ctlAddress", memberCaption},
                  {kind<BoundTextBox>, "txtArea", nullptr, 1125, 750, 3390, 300, "ctlAddress", memberBox},
                  {kind<QLabel>, "lblCity", "City :", 60, 1080, 1005, 300, "ctlAddress", memberCaption},
                  {kind<BoundTextBox>, "txtCity", nullptr, 1125, 1080, 3390, 300, "ctlAddress", memberBox},
                  {kind<QLabel>, "lblPoscode", "Poscode :", 60, 1410, 1005, 300, "ctlAddress", memberCaption},
                  {kind<BoundTextBox>, "txtPoscode", nullptr, 1125, 1410, 1230, 300, "ctlAddress", memberBox},
                  {kind<QLabel>, "lblState", "State :", 60, 1740, 1005, 300, "ctlAddress", memberCaption},
                  {kind<BoundTextBox>, "txtState", nullptr, 1125, 1740, 1785, 300, "ctlAddress", memberBox},
                  {kind<QLabel>, "lblCountry", "Country :", 60, 2070, 1005, 300, "ctlAddress", memberCaption},
                  {kind<BoundTextBox>, "txtCountry", nullptr, 1125, 2070, 1785, 300, "ctlAddress", memberBox},
                  {kind<advCommandButton>, "cmdOK", "OK", 3600, 2430, 855, 285, "ctlAddress", DataButtonSetting},
              });
    ctlAddress = table.get<controls::ctlControlBox>("ctlAddress");
    txtStreet = table.get<BoundTextBox>("txtStreet");
    txtArea = table.get<BoundTextBox>("txtArea");
    txtCity = table.get<BoundTextBox>("txtCity");
    txtPoscode = table.get<BoundTextBox>("txtPoscode");
    txtState = table.get<BoundTextBox>("txtState");
    txtCountry = table.get<BoundTextBox>("txtCountry");
    cmdOK = table.get<advCommandButton>("cmdOK");
}

// Only makes the menu and its entries. The grid gets it through the family in connectHandlers, so
// this has to run first.
void frmMembership::buildMenu()
{
    mnuMember = new QMenu(QStringLiteral("Member"), this);
    mnuMember->setObjectName(QStringLiteral("mnuMember"));
    mnuNew = mnuMember->addAction(QStringLiteral("&New"));
    mnuNew->setVisible(false);
    mnuEdit = mnuMember->addAction(QStringLiteral("E&dit"));
    mnuDelete = mnuMember->addAction(QStringLiteral("&Delete"));
    mnuMember->addSeparator();
    mnuProfile = mnuMember->addAction(QStringLiteral("&Profile..."));
    for (QAction* a : {mnuNew, mnuEdit, mnuDelete, mnuProfile})
        a->setObjectName(a == mnuNew      ? QStringLiteral("mnuNew")
                         : a == mnuEdit   ? QStringLiteral("mnuEdit")
                         : a == mnuDelete ? QStringLiteral("mnuDelete")
                                          : QStringLiteral("mnuProfile"));
}

void frmMembership::connectHandlers()
{
    using controls::advCommandButton;
    connect(cmdNew, &advCommandButton::Click, this, &frmMembership::cmdNew_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmMembership::cmdEdit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmMembership::cmdEnter_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmMembership::cmdCancel_Click);
    connect(cmdRenew, &advCommandButton::Click, this, &frmMembership::cmdRenew_Click);
    connect(cmdSearch, &advCommandButton::Click, this, &frmMembership::cmdSearch_Click);
    connect(cmdShowAll, &advCommandButton::Click, this, &frmMembership::cmdShowAll_Click);
    connect(cmdShowAddress, &advCommandButton::Click, this, &frmMembership::cmdShowAddress_Click);
    // OK and the close box both do nothing but hide the panel. The typed address stays in its
    // bound boxes as part of the member being edited, and is not stored at this point.
    connect(cmdOK, &advCommandButton::Click, this, [this] { ctlAddress->hide(); });
    connect(ctlAddress, &controls::ctlControlBox::CloseBox, this, [this] { ctlAddress->hide(); });
    connect(tbrMember, &controls::advTapStrip::Click, this, &frmMembership::tbrMember_Click);
    // Both calls share one trap, so when following the highlighted row throws, editing does not
    // start on some other row.
    connect(mnuEdit, &QAction::triggered, this, [this] {
        common::trap(QStringLiteral("frmMembership.mnuEdit_Click"), [&] {
            rtnFollowHighlighted();
            cmdEdit_Click();
        });
    });
    connect(mnuDelete, &QAction::triggered, this, &frmMembership::mnuDelete_Click);
    connect(mnuProfile, &QAction::triggered, this, &frmMembership::mnuProfile_Click);

    // Key 70 is F and a Shift of 2 is Ctrl alone. Because the test is for equality, Ctrl with
    // Shift, which gives 3, does not open the search.
    const auto ctrlF = [this](int& KeyCode, int Shift) {
        if (KeyCode == 70 && Shift == 2)
            cmdSearch_Click();
    };
    connect(KeyEvents::of(cmdSearch), &KeyEvents::KeyDown, this, ctrlF);
    connect(KeyEvents::of(txtFocus), &KeyEvents::KeyDown, this, ctrlF);
    // Setting the key to 0 drops the character, so the focus holder never gathers text while it
    // has the focus.
    connect(KeyEvents::of(txtFocus), &KeyEvents::KeyPress, this, [](int& KeyAscii) { KeyAscii = 0; });

    // The lambda copies the pointer `b`, since the loop variable is gone by the time a box gets
    // the focus.
    for (BoundTextBox* b : {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate, txtStreet, txtArea, txtPoscode,
                            txtCity, txtState, txtCountry})
        connect(b, &BoundTextBox::GotFocus, this, [b] { basEnhanceControl::SelectAllText(b); });
    connect(txtRegDate, &BoundTextBox::LostFocus, this, [this] { rtnRewriteDate(txtRegDate); });
    connect(txtExpiredDate, &BoundTextBox::LostFocus, this, [this] { rtnRewriteDate(txtExpiredDate); });

    for (int i = 0; i < 2; ++i) {
        connect(cmdShowCalendar[i], &advCommandButton::Click, this, [this, i] { cmdShowCalendar_Click(i); });
        BoundTextBox* target = i == 0 ? txtRegDate : txtExpiredDate;
        // A single click writes the date in the locale's short form and leaves the calendar open,
        // so the operator can try another day. A double click also goes back to the box and closes
        // the calendar.
        connect(Calendar[i], &MonthView::DateClick, this,
                [target](const Date& d) { target->setText(Regional::current().shortDate(d)); });
        connect(Calendar[i], &MonthView::DateDblClick, this, [this, i, target](const Date& d) {
            target->setText(Regional::current().shortDate(d));
            // The box takes the focus before the calendar is hidden; Qt would otherwise pass the
            // focus of the hidden calendar on to a widget of its own choice.
            target->setFocus();
            Calendar[i]->hide();
        });
        connect(Calendar[i], &MonthView::KeyPress, this, [this, i](int& KeyAscii) { Calendar_KeyPress(i, KeyAscii); });
        connect(Calendar[i], &MonthView::LostFocus, this, [this, i] { Calendar[i]->hide(); });
    }

    DataGridFamily family;
    family.window = QStringLiteral("frmMembership");
    family.grid = QStringLiteral("grdMember");
    // Asks for the source each time instead of keeping a pointer, because openView replaces the
    // object in CoreCLS whenever a tab is opened and Form_Unload drops it. A stored pointer would
    // be left dangling.
    family.source = [this] { return CoreCLS.get(); };
    family.menu = mnuMember;
    // Rows() counts the heading as well, so more than 1 means that there is a member in the grid.
    // The ID label must also be filled, which rtnShowOnLabel does from the current record.
    family.menuAllowed = [this] { return !lblData[0]->text().isEmpty() && grdMember->Rows() > 1; };
    family.dblClick = [this] { cmdEdit_Click(); };
    family.deleteKey = [this] { mnuDelete_Click(); };
    family.searchKey = [this] { cmdSearch_Click(); };
    family.positioned = [this] { rtnShowOnLabel(); };
    family.discarded = [this] { rtnEditMode(false); };
    // The ID box is visible only in edit mode, so its visibility tells whether there is a box to
    // send the focus to; in view mode the answer is null.
    family.pendingKeyFocus = [this]() -> QWidget* { return txtMemberID->isVisible() ? txtMemberID : nullptr; };
    m_grid = new DataWindowGrid(*grdMember, std::move(family), this);
}

void frmMembership::Form_Load()
{
    common::trap(QStringLiteral("frmMembership.Form_Load"), [&] {
        // The editing state is shared beyond this window, so it is cleared before the register
        // opens and a leftover cannot make it look as if a member were being edited.
        RecordEditing().clear();
        const Date today = Clock::current().today();
        for (MonthView* c : Calendar)
            c->setValue(today);
        // Under another main menu the window opens without a source. CoreCLS then stays null,
        // which is why the search and the grid binding test it before use.
        if (MenuState().MainMenuSelected() != 4)
            return;
        MenuState().setSubMenuSelected(41);
        // The child menu number chooses the view: 412, for example, binds MemberActive and shows
        // the caption "Active Member : ". It has to be set before openView, which reads it through
        // m_view.
        m_view = MenuState().ChildMenuSelected();
        openView();
    });
}

void frmMembership::openView()
{
    // A hundred thousand members take the database most of a second: the hourglass shows meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the pointer back in its destructor, so the hourglass also goes when opening the view
    // throws. Qt stacks override cursors, and each one set needs one restore.
    const struct RestorePointer {
        ~RestorePointer() { QGuiApplication::restoreOverrideCursor(); }
    } restorePointer;
    // The grid lets go of the old source first, because the next line destroys it.
    grdMember->setDataSource(nullptr);
    CoreCLS = std::make_unique<clsDatabase>();
    rtnBindingGrid();
    // The boxes are bound before a row is selected, and the labels are filled last, since they
    // copy what the boxes show for that row. Row 1 is the first one under the heading.
    rtnBindingControls();
    qint16 row = 1;
    m_grid->SelectRow(row);
    rtnShowOnLabel();
}

void frmMembership::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmMembership.Form_Unload(Cancel)"),
                 [&] {
                     if (frmMembershipProfile* card = forms::Loaded<frmMembershipProfile>())
                         card->Unload();
                     // Asked before the state is cleared further down; after that the pending
                     // change could no longer be told and would not be cancelled.
                     if (CoreCLS && RecordEditing().pending())
                         CoreCLS->Cancel();
                     grdMember->setDataSource(nullptr);
                     for (BoundTextBox* b : {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate, txtStreet,
                                             txtArea, txtPoscode, txtCity, txtState, txtCountry})
                         b->bind(nullptr, QString(), QString());
                     // The source goes only after the grid and all eleven boxes have been unbound,
                     // so that none of them is left pointing at a destroyed object. A box added to
                     // rtnBindingControls must be added to the list above as well.
                     CoreCLS.reset();
                     RecordEditing().clear();
                     setMousePointer(Pointer::Default);
                 },
                 {cancel});
}

void frmMembership::Form_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmMembership.Form_KeyDown(KeyCode,Shift)"),
                 [&] {
                     // A search that is applied discards the pending member, as rtnSearchApplied
                     // shows, so the window's shortcut does nothing while one is being edited.
                     if (RecordEditing().pending())
                         return;
                     if (KeyCode == 70 && Shift == 2)
                         cmdSearch_Click();
                 },
                 {KeyCode, Shift});
}

void frmMembership::tbrMember_Click(int Button)
{
    common::trap(QStringLiteral("frmMembership.tbrMember_Click(Button)"),
                 [&] {
                     // The number is used as an index into kViews straight after this, so anything
                     // outside 0 to 2 has to leave here.
                     if (Button < 0 || Button > 2)
                         return;
                     const View& v = kViews[Button];
                     // An edit still open is not stored by a change of tab: the state is cleared
                     // and the panel goes back to its labels before openView puts a new source in
                     // place of the old one.
                     RecordEditing().clear();
                     rtnEditMode(false);
                     cmdSearch->setVisible(v.search);
                     picSearch->setVisible(v.search);
                     fraMember->show();
                     lblBack->setText(QString::fromLatin1(v.watermark));
                     MenuState().setChildMenuSelected(v.child);
                     // Must be set before openView, which looks up the data member and the count
                     // caption by it. Tab 2, for example, gives 413 and so MemberExpired.
                     m_view = v.child;
                     openView();
                 },
                 {Button});
}

// Fills the grid with the data member of the current view and shows the number of its records. For
// a view that is not in kViews the caption stays as it was and the data member is empty.
void frmMembership::rtnBindingGrid()
{
    common::trap(QStringLiteral("frmMembership.rtnBindingGrid"), [&] {
        if (!CoreCLS)
            return;
        const View* v = viewOf(m_view);
        if (v)
            lblMemberCount->setText(QString::fromLatin1(v->count));
        grdMember->setDataMember(v ? QString::fromLatin1(v->member) : QString());
        grdMember->setDataSource(CoreCLS.get());
        // The look is set after the source, because a fresh fill of the grid takes the styling and
        // the colours with it.
        rtnSetGridEffect();
        txtMemberCount->setText(CoreCLS->RecordCount().toString());
        rtnColourExpiries();
    });
}

void frmMembership::rtnColourExpiries()
{
    // Each expiry takes its colour from the stored date of its row's record when the grid draws it or is asked for
    // it: the rows a hundred thousand members fill are coloured as far as they are seen.
    m_colourToday = Clock::current().today();
    // Both counters belong to the rows of the last fill and start again with the new ones. The
    // first says how many records from the top have been checked, the second which one ended the
    // colouring, with -1 for none so far.
    m_expiriesRead = 0;
    m_firstUnreadableExpiry = -1;
    // Column 4 is the fifth, counted from 0, and exists only with five columns or more. The grid
    // keeps this lambda and calls it per row, so nothing is read here yet.
    if (grdMember->Cols() > 4)
        grdMember->setColForeColor(4, [this](int row) { return rtnExpiryColour(row); });
}

void frmMembership::rtnRestoreGridLook(qint16 row, int topRow)
{
    common::trap(QStringLiteral("frmMembership.rtnRestoreGridLook(row,topRow)"),
                 [&] {
                     // The rows read again are the same; only the grid's look went with the fresh fill.
                     rtnSetGridEffect();
                     rtnColourExpiries();
                     basEnhanceControl::SelectGridRow(row, *grdMember);
                     // Set last, so that the list stands where it was scrolled to whatever
                     // selecting the row did to it.
                     grdMember->setTopRow(topRow);
                 },
                 {row, topRow});
}

// Gives one row its colour, but first checks the records above it that no call has checked yet,
// since the first unreadable date ends the colouring for all rows below. With record 5 asked first
// and all dates readable, records 0 to 5 are checked and the counter is 6; a later call for record
// 3 skips the loop. If record 2 cannot be read, records 0 and 1 keep their colours and 2 onwards
// get none.
std::optional<OleColor> frmMembership::rtnExpiryColour(int row)
{
    const RecordsetPtr rows = grdMember->boundRecordset();
    const int expiryField = rows ? rows->fieldIndex(QStringLiteral("Expired Date")) : -1;
    // Grid rows include the heading: with one fixed row, grid row 1 is record 0. The heading
    // itself comes out negative and gets no colour.
    const int record = row - grdMember->FixedRows();
    if (expiryField < 0 || record < 0 || record >= rows->RecordCount())
        return std::nullopt;
    while (m_firstUnreadableExpiry < 0 && m_expiriesRead <= record) {
        // StoredExpiryColour gives nothing for a null or empty date as well as for a text that is
        // no date, so a member without an expiry ends the colouring too.
        if (StoredExpiryColour(m_colourToday, rows->valueAt(m_expiriesRead, expiryField))) {
            ++m_expiriesRead;
            continue;
        }
        // The colouring ends at this row, traced once, as the binding traces a pass that ends there: after the
        // grid has drawn, since a trace may show a message and the colour is asked for while the grid paints.
        m_firstUnreadableExpiry = m_expiriesRead;
        // Queued with the window as its context, so Qt runs it from the event loop and drops it if
        // the window is destroyed first. The error is raised inside the trap only to be traced
        // there, and setting the counter above ends the loop, so it is queued once for each fill.
        QMetaObject::invokeMethod(
            this,
            [] {
                common::trap(QStringLiteral("frmMembership.rtnBindingGrid"), [] { Error::raise(ErrNo::TypeMismatch); });
            },
            Qt::QueuedConnection);
    }
    if (m_firstUnreadableExpiry >= 0 && record >= m_firstUnreadableExpiry)
        return std::nullopt;
    return StoredExpiryColour(m_colourToday, rows->valueAt(record, expiryField));
}

void frmMembership::rtnSetGridEffect()
{
    common::trap(QStringLiteral("frmMembership.rtnSetGridEffect"), [&] {
        basEnhanceControl::StyleGrid(*grdMember, {1000, 2800, 1500, 1500, 1500, 1500, 1500, 2000});
    });
}

// Binds the boxes to the same source and data member as the grid, so both work on the same
// records. The address boxes are bound even while their panel is hidden, because the address label
// is made from them.
void frmMembership::rtnBindingControls()
{
    common::trap(QStringLiteral("frmMembership.rtnBindingControls"), [&] {
        const View* v = viewOf(m_view);
        const QString member = v ? QString::fromLatin1(v->member) : QString();
        const std::pair<BoundTextBox*, const char*> fields[] = {{txtMemberID, "Member ID"},
                                                                {txtName, "Name"},
                                                                {txtNRIC, "IC No"},
                                                                {txtRegDate, "Registered Date"},
                                                                {txtExpiredDate, "Expired Date"},
                                                                {txtStreet, "Street"},
                                                                {txtArea, "Area"},
                                                                {txtCity, "City"},
                                                                {txtPoscode, "Poscode"},
                                                                {txtState, "State"},
                                                                {txtCountry, "Country"}};
        for (const auto& [b, field] : fields)
            b->bind(CoreCLS.get(), member, QString::fromLatin1(field));
    });
}

// Copies the text of the boxes, which stay bound while they are hidden, to the labels of view
// mode. It has to run after the record has changed, or the labels go on showing the member before.
// The first label also decides whether the grid's menu may open.
void frmMembership::rtnShowOnLabel()
{
    common::trap(QStringLiteral("frmMembership.rtnShowOnLabel"), [&] {
        const BoundTextBox* boxes[] = {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate};
        for (int i = 0; i < 5; ++i)
            lblData[i]->setText(boxes[i]->text());
        lblData[5]->setText(AddressBlock({txtStreet->text(), txtArea->text(), txtPoscode->text(), txtCity->text(),
                                          txtState->text(), txtCountry->text()}));
    });
}

// Swaps the boxes and the labels that share their places, so that only one set is visible, and
// enables the buttons that fit. It changes the look alone: starting, storing or dropping the
// pending record and the RecordEditing state are left to the callers.
void frmMembership::rtnEditMode(bool bol)
{
    common::trap(QStringLiteral("frmMembership.rtnEditMode(bol)"),
                 [&] {
                     for (QWidget* w :
                          std::initializer_list<QWidget*>{txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate,
                                                          cmdShowAddress, cmdShowCalendar[0], cmdShowCalendar[1]})
                         w->setVisible(bol);
                     for (QLabel* l : lblData)
                         l->setVisible(!bol);
                     for (QWidget* w : std::initializer_list<QWidget*>{cmdNew, cmdRenew, cmdEdit})
                         w->setEnabled(!bol);
                     cmdEnter->setEnabled(bol);
                     cmdCancel->setEnabled(bol);
                     // The default button follows the mode, so the Enter key stores while a member
                     // is being edited and starts editing otherwise.
                     cmdEnter->setDefault(bol);
                     cmdEdit->setDefault(!bol);
                     // The address panel and the calendars are children of the window and not
                     // among the widgets swapped above, so they would stay open over the view mode
                     // labels.
                     if (!bol) {
                         ctlAddress->hide();
                         rtnCloseCalendar();
                     }
                 },
                 {bol});
}

void frmMembership::cmdSearch_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdSearch_Click"), [&] {
        if (CoreCLS)
            forms::frmSearch().Open(*this, QStringLiteral(" Membership"));
    });
}

// This bar and the count bar share the same place at the top of the window, so whoever shows one
// has to hide the other, as cmdShowAll_Click does on the way back.
QWidget& frmMembership::searchResultBar()
{
    return *fraSearchResult;
}

QWidget* frmMembership::countBar()
{
    return fraMemberCount;
}

// The focus holder takes no text but still answers Ctrl+F, so with the focus here the operator can
// search again straight away.
QWidget& frmMembership::searchFocus()
{
    return *txtFocus;
}

// Brings the window in line with the rows a search has found. The pending member is cancelled
// first, while the record is still the one being edited; then the panel returns to its labels and
// shows the first row found.
void frmMembership::rtnSearchApplied()
{
    common::trap(QStringLiteral("frmMembership.rtnSearchApplied"), [&] {
        RecordEditing().discardPending([this] {
            if (CoreCLS)
                CoreCLS->Cancel();
        });
        rtnEditMode(false);
        qint16 row = 1;
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::cmdShowAll_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdShowAll_Click"), [&] {
        // Opens the first tab again with a new source, which drops the rows the search had left,
        // and only then are the bars changed back. The count it shows is therefore already that of
        // all members.
        tbrMember_Click(0);
        fraSearchResult->hide();
        fraMemberCount->show();
        qint16 row = 1;
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

} // namespace marlbeck
