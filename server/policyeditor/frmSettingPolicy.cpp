/*
 * Runs the policy window: it shows the policy in force, edits that policy's normal rates and pay
 * method, starts a new policy and switches to another from a list. CurrentPolicy() holds the data
 * and the controls show a copy, which rtnBindingSetting loads and the Apply handlers write back
 * after their checks. The policy's name decides the file, so a switch sets the name, then the file
 * path, and only then reads the rates. Two rate panels lie on top of each other, with the
 * pay-method page in the same place. PendingChange records edits not yet applied.
 */
#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FocusRule.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsPolicy.h"
#include "server/policyeditor/frmSettingPolicyCustomise.h"
#include "server/shell/DarkButton.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

// Twips, like the positions in the control tables below; the constructor converts them to pixels
// for the window itself.
constexpr int FormWidth = 9795, FormHeight = 7950;
constexpr OleColor WindowColor = RGB(235, 241, 245);
// An OLE colour holds blue in the high byte and red in the low one: 0x92592C is red 44, green 89,
// blue 146. Read as a web colour it would come out brown.
constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor PanelColor = RGB(247, 247, 239);
constexpr OleColor DarkGreen = 0x004000;

const QString kAdvanceCaption = QStringLiteral(" Advance\r\n       Mode");

// What each pay method means, beside its option.
const char* const kPolicyMethodTexts[] = {
    "PLAY & PAY Method is the most commonly used paying method, user will pay the total charges after they "
    "finish using the PC, together with the item in P.O.S which they have purchased. All charges are "
    "calculated according to the Charge Rate presetted.",
    "DEPOSIT Method is exactly same with PLAY & PAY Method except that user will have to pay a minimum "
    "amount as deposit before they start using the PC. All Charges are calculated according to the Charge "
    "Rate presetted.",
    "PREPAID Method is a totally different paying method which will need the user to pay the full amount of "
    "hours they will use, BEFORE they start using the PC. The PC will automatically locked after the hours "
    "they have paid. User will have to reload at the counter to continue using the PC. All Charges are "
    "calculated according to the Charge Rate presetted as well."};

// Settings of the window's rows that their kind cannot say.
void policyBand(QWidget* control)
{
    // The cast is unchecked. It holds because the table pairs this function with a kind<Shape>
    // row; the other setup functions that cast rely on their rows in the same way.
    auto* band = static_cast<Shape*>(control);
    band->setBorderStyle(0);
    band->setFillStyle(Fill::Solid);
    band->setFillColor(TitleColor);
}
// The button's own sound is off because lblCorner_Click plays the pop-up sound itself when it
// opens the list.
QWidget* policyCornerButton(QWidget* parent, const QString& glyph)
{
    auto* corner = glyphButton(parent, "", glyph, 9, TitleColor);
    corner->setPlaySound(false);
    corner->setSelectBox(true); // its focus box shows where the Tab key is
    return corner;
}
// A caption of the given size in hundredths of a point, bold or not, in the given colour on the window's background.
template <int Hundredths, bool Bold, OleColor Colour> void policyLabel(QWidget* control)
{
    // The size travels as a whole number of hundredths so that it can be a template argument: 825
    // becomes 8.25 points. Each combination is then a plain function that a table row can name.
    control->setFont(StdFont(QStringLiteral("Arial"), Hundredths / 100.0, Bold).toQFont());
    control->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(Colour).name()));
}
constexpr auto policyTitleLabel = policyLabel<1200, true, TitleColor>;
constexpr auto policyWhiteLabel = policyLabel<825, true, RGB(255, 255, 255)>;
void policyUsedMark(QWidget* control)
{
    policyLabel<1400, false, TitleColor>(control);
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignCenter);
}
void policyUsedName(QWidget* control)
{
    policyLabel<825, false, DarkGreen>(control);
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignCenter);
}
void policyMethodText(QWidget* control)
{
    policyLabel<825, false, DarkGreen>(control);
    static_cast<QLabel*>(control)->setWordWrap(true);
}
// Captions are numbered from 1, while tbrPolicy_Click compares its Button with 0 and 1.
void policyTabStrip(QWidget* control)
{
    auto* strip = static_cast<controls::advTapStrip*>(control);
    strip->setTabCaption1(QStringLiteral("Charge Rate"));
    strip->setTabCaption2(QString());
    strip->setTabCaption3(QString());
}
// Without the automatic fill a child widget lets its parent show through, and the panel in front
// would not hide the one behind. The colour goes through the palette, not a style sheet, which
// would also apply to the controls on the panel.
void policyPanel(QWidget* control)
{
    control->setAutoFillBackground(true);
    QPalette p = control->palette();
    p.setColor(QPalette::Window, toQColor(PanelColor));
    control->setPalette(p);
}
// The page stays hidden until tbrPolicy_Click shows it.
void policyHiddenPanel(QWidget* control)
{
    policyPanel(control);
    control->hide();
}
void policyRateBox(QWidget* control)
{
    static_cast<QLineEdit*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
}
void policyArial9(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
}
void policyMethodOption(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
}
// A button of the window; its focus box shows where the Tab key is.
QWidget* policyDarkButton(QWidget* parent, const QString& caption)
{
    advCommandButton* button = DarkButton(parent, "", caption, false);
    button->setSelectBox(true);
    return button;
}
// Apply and Cancel of the rates and Load do not go through here, since their handlers play a sound
// of their own.
void policySounding(QWidget* control)
{
    static_cast<advCommandButton*>(control)->setPlaySound(true);
}
// The mode button: the layout keeps the advanced panel behind, and the button hidden.
void policyModeButton(QWidget* control)
{
    policySounding(control);
    control->hide();
}
// The policy list's Open takes no focus, so the list keeps it and a click on Open reaches the handler before the
// list's loss of focus hides the panel.
void policyOpenButton(QWidget* control)
{
    policySounding(control);
    control->setFocusPolicy(Qt::NoFocus);
}
// A pop-up panel with a close box, hidden until its button shows it.
void policyPopUp(QWidget* control)
{
    auto* box = static_cast<controls::ctlControlBox*>(control);
    box->setBackColor(TitleColor);
    box->setCloseBox(true);
    box->hide();
}

void playSound(common::SoundEnum sound)
{
    common::SoundPlayer().PlaySound(sound);
}

// A rate as the locale writes an amount; a text that is no amount stays as it is.
QString currencyForm(const QString& text)
{
    // A text that does not parse comes back unchanged, so a typing error stays in the box for the
    // operator to correct and for cmdApplyCharge_Click to report.
    const Regional& r = Regional::current();
    const auto amount = r.parseCurrency(text);
    return amount ? r.currencyText(*amount) : text;
}

// A policy named Night gives DataPath() followed by "Night.chr". No separator is put between them,
// so DataPath() has to end in one.
QString policyPath(const QString& name)
{
    return DataPath() + name + QStringLiteral(".chr");
}

} // namespace

// Each control array gets a factory for its elements, but buildPages hands the table's own widgets
// to imgUsed, lblUsed and optMethod through Add. The order of the steps at the end matters:
// connectWindow uses pointers that the two build steps set, and bringPanelForward walks the
// children of both panels, so it comes last.
frmSettingPolicy::frmSettingPolicy()
    : imgUsed(QStringLiteral("imgUsed"), [this](int) { return new QLabel(this); }),
      lblUsed(QStringLiteral("lblUsed"), [this](int) { return new QLabel(this); }),
      optMethod(QStringLiteral("optMethod"), [this](int) { return new QRadioButton(this); }),
      chkScheme(QStringLiteral("chkScheme"), [this](int) { return new QCheckBox(this); }),
      optDaily(QStringLiteral("optDaily"), [this](int) { return new QRadioButton(this); }),
      cmdAbout(QStringLiteral("cmdAbout"), [this](int) { return new advCommandButton(this); })
{
    setObjectName(QStringLiteral("frmSettingPolicy"));
    setCaption(QStringLiteral("Policy"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    // The advanced panel first, so that the simple panel, made after it, lies in front and covers it.
    const ControlTable table(
        this, {
                  {kind<Shape>, "shpBorder", nullptr, 0, 0, FormWidth, 345, nullptr, policyBand},
                  {policyCornerButton, "lblCorner", "6", 120, 60, 225, 195},
                  {kind<QLabel>, "lblTitle", nullptr, 420, 45, 9195, 255, nullptr,
                   policyLabel<900, true, RGB(255, 255, 255)>},
                  {kind<controls::advTapStrip>, "tbrPolicy", nullptr, 90, 480, 9670, 6420, nullptr, policyTabStrip},
                  {kind<QFrame>, "fraChargeAdvance", nullptr, 120, 810, 9610, 5220, nullptr, policyPanel},
              });
    // The members are plain pointers to the table's controls, looked up by the row's name; a
    // renamed row needs the same change here, since the compiler cannot notice a mismatch.
    shpBorder = table.get<Shape>("shpBorder");
    lblCorner = table.get<advCommandButton>("lblCorner");
    lblTitle = table.get<QLabel>("lblTitle");
    tbrPolicy = table.get<controls::advTapStrip>("tbrPolicy");
    fraChargeAdvance = table.get<QFrame>("fraChargeAdvance");
    buildAdvancedPanel();
    buildPages();
    connectWindow();
    // The window opens with the simple panel in front, and the controls it covers are taken out of
    // the Tab order.
    bringPanelForward(fraCharge);
}

namespace {
// The focus policy a control had before a panel in front covered it.
constexpr const char* kOwnFocus = "focusPolicyUncovered";

// Raising a panel hides the other from the eye but not from the keyboard: Tab would still walk
// into the covered controls. Covering a control therefore takes its focus policy away and
// uncovering gives it back.
void coverFocus(QWidget* control, bool covered)
{
    const QVariant own = control->property(kOwnFocus);
    if (covered) {
        // Saved only once. A second covering would otherwise store NoFocus as the control's own
        // policy, and it could not be focused again after uncovering.
        if (!own.isValid())
            control->setProperty(kOwnFocus, int(control->focusPolicy()));
        control->setFocusPolicy(Qt::NoFocus);
    } else if (own.isValid()) {
        control->setFocusPolicy(Qt::FocusPolicy(own.toInt()));
        // Setting an invalid QVariant removes a dynamic property, so the next covering saves the
        // policy afresh.
        control->setProperty(kOwnFocus, QVariant());
    }
}
} // namespace

// Puts one of the two rate panels in front. Controls of the front panel get their own focus policy
// back, and those of the other lose it where the front panel hides them. Both panels have to
// exist, since their children are searched.
void frmSettingPolicy::bringPanelForward(QWidget* front)
{
    // There are just these two panels to swap: a front other than fraCharge makes fraCharge the
    // back one.
    QWidget* back = front == fraCharge ? fraChargeAdvance : fraCharge;
    front->raise();
    // Both panels are children of the window, so this geometry is in window coordinates, and each
    // control is mapped to the window before the comparison. The panels differ in height: the
    // advanced one ends at 810 + 5220 = 6030 twips, while cmdAdvance starts at 810 + 5280 = 6090.
    // With the advanced panel in front that button stays uncovered and keeps its focus policy.
    const QRect covered = front->geometry();
    for (QWidget* c : front->findChildren<QWidget*>())
        coverFocus(c, false);
    for (QWidget* c : back->findChildren<QWidget*>())
        coverFocus(c, covered.intersects(QRect(c->mapTo(this, QPoint(0, 0)), c->size())));
}

// The simple panel, the pay-method page (hidden until its tab is chosen), New and Load, and their pop-up panels:
// the new policy's name on the simple panel and the policy list at window level.
void frmSettingPolicy::buildPages()
{
    // A row gives the maker, name, caption, left, top, width, height, parent and setup function; a
    // null parent means the window. Positions count from the parent's corner, and each row that
    // names a parent stands after that parent's row.
    const ControlTable table(
        this,
        {
            {kind<QFrame>, "fraCharge", nullptr, 120, 810, 9610, 6045, nullptr, policyPanel},
            {kind<QLabel>, "lblNonMember", "NON MEMBER", 480, 960, 3000, 330, "fraCharge", policyTitleLabel},
            {kind<QLabel>, "lblMember", "MEMBER", 6120, 960, 3000, 330, "fraCharge", policyTitleLabel},
            {kind<QLabel>, "lblChargeNonMember", "Charge :", 480, 1635, 900, 255, "fraCharge",
             policyLabel<900, false, 0>},
            {kind<QLabel>, "lblChargeMember", "Charge :", 6120, 1635, 900, 255, "fraCharge",
             policyLabel<900, false, 0>},
            {kind<QLineEdit>, "txtNonMember", nullptr, 1440, 1590, 1725, 330, "fraCharge", policyRateBox},
            {kind<QLineEdit>, "txtMember", nullptr, 7080, 1590, 1725, 330, "fraCharge", policyRateBox},
            {policyDarkButton, "cmdApplyCharge", "Apply", 7140, 4590, 960, 375, "fraCharge"},
            {policyDarkButton, "cmdCancelCharge", "Cancel", 8160, 4590, 960, 375, "fraCharge"},
            {policyDarkButton, "cmdAdvance", " Advance\r\n       Mode", 8400, 5280, 1035, 675, "fraCharge",
             policyModeButton},
            {kind<QLabel>, "lblCRUsed", "Advance Charge Rate  Scheme Used :", 480, 2880, 4000, 255, "fraCharge",
             policyLabel<825, true, 0>},
            {kind<QLabel>, "imgUsed_0", "\u25C6", 480, 3180, 1560, 360, "fraCharge", policyUsedMark},
            {kind<QLabel>, "lblUsed_0", nullptr, 480, 3570, 1560, 255, "fraCharge", policyUsedName},
            {kind<QLabel>, "imgUsed_1", "\u25C6", 2160, 3180, 1560, 360, "fraCharge", policyUsedMark},
            {kind<QLabel>, "lblUsed_1", nullptr, 2160, 3570, 1560, 255, "fraCharge", policyUsedName},
            {kind<QLabel>, "imgUsed_2", "\u25C6", 3840, 3180, 1560, 360, "fraCharge", policyUsedMark},
            {kind<QLabel>, "lblUsed_2", nullptr, 3840, 3570, 1560, 255, "fraCharge", policyUsedName},
            {kind<QFrame>, "fraMethod", nullptr, 120, 810, 9610, 6045, nullptr, policyHiddenPanel},
            {kind<QLabel>, "lblPayMethod", "PAY METHOD", 480, 360, 3000, 330, "fraMethod", policyTitleLabel},
            {kind<QRadioButton>, "optMethod_0", "PLAY && PAY", 480, 900, 2400, 285, "fraMethod", policyMethodOption},
            {kind<QLabel>, "lblDescription_0", kPolicyMethodTexts[0], 2940, 900, 6360, 1200, "fraMethod",
             policyMethodText},
            {kind<QRadioButton>, "optMethod_1", "DEPOSIT", 480, 2340, 2400, 285, "fraMethod", policyMethodOption},
            {kind<QLabel>, "lblDescription_1", kPolicyMethodTexts[1], 2940, 2340, 6360, 1200, "fraMethod",
             policyMethodText},
            {kind<QRadioButton>, "optMethod_2", "PREPAID", 480, 3780, 2400, 285, "fraMethod", policyMethodOption},
            {kind<QLabel>, "lblDescription_2", kPolicyMethodTexts[2], 2940, 3780, 6360, 1200, "fraMethod",
             policyMethodText},
            {kind<QLabel>, "lblDefault", "(Default)", 720, 1200, 1200, 255, "fraMethod", policyLabel<825, false, 0>},
            {policyDarkButton, "cmdApplyMethod", "Apply", 7140, 5280, 960, 375, "fraMethod", policySounding},
            {policyDarkButton, "cmdCancelMethod", "Cancel", 8160, 5280, 960, 375, "fraMethod", policySounding},
            {policyDarkButton, "cmdNew", "New", 120, 7350, 1200, 375, nullptr, policySounding},
            {policyDarkButton, "cmdLoad", "Load", 1380, 7350, 1200, 375},
            {kind<controls::ctlControlBox>, "ctlNewScheme", nullptr, 120, 4920, 5400, 960, "fraCharge", policyPopUp},
            {kind<QLabel>, "lblNewScheme", " What NAME do you want to give for the new Scheme :", 60, 90, 4900, 255,
             "ctlNewScheme", policyWhiteLabel},
            {kind<QLineEdit>, "txtNewScheme", nullptr, 120, 450, 5160, 330, "ctlNewScheme", policyArial9},
            {kind<controls::ctlControlBox>, "ctlScheme", nullptr, 1380, 3165, 3675, 4185, nullptr, policyPopUp},
            {kind<QLabel>, "lblChargeRateList", "Charge Rate List :", 90, 90, 3000, 255, "ctlScheme", policyWhiteLabel},
            {kind<QListWidget>, "lstChargeRate", nullptr, 120, 420, 3435, 3120, "ctlScheme", policyArial9},
            {policyDarkButton, "cmdOpen", "Open", 2355, 3660, 1200, 375, "ctlScheme", policyOpenButton},
        });
    fraCharge = table.get<QFrame>("fraCharge");
    txtNonMember = table.get<QLineEdit>("txtNonMember");
    txtMember = table.get<QLineEdit>("txtMember");
    cmdApplyCharge = table.get<advCommandButton>("cmdApplyCharge");
    cmdCancelCharge = table.get<advCommandButton>("cmdCancelCharge");
    cmdAdvance = table.get<advCommandButton>("cmdAdvance");
    lblCRUsed = table.get<QLabel>("lblCRUsed");
    fraMethod = table.get<QFrame>("fraMethod");
    // The group makes the three options exclusive, so at most one is checked when
    // cmdApplyMethod_Click looks for the choice.
    auto* methods = new QButtonGroup(this);
    for (int i = 0; i <= 2; ++i) {
        // The index in the row's name becomes the array index, so optMethod(1) is the row
        // optMethod_1. The same number is what the store takes and returns as the pay method.
        imgUsed.Add(i, table.get<QLabel>(QStringLiteral("imgUsed_%1").arg(i)));
        lblUsed.Add(i, table.get<QLabel>(QStringLiteral("lblUsed_%1").arg(i)));
        methods->addButton(optMethod.Add(i, table.get<QRadioButton>(QStringLiteral("optMethod_%1").arg(i))));
    }
    cmdApplyMethod = table.get<advCommandButton>("cmdApplyMethod");
    cmdCancelMethod = table.get<advCommandButton>("cmdCancelMethod");
    cmdNew = table.get<advCommandButton>("cmdNew");
    cmdLoad = table.get<advCommandButton>("cmdLoad");
    ctlNewScheme = table.get<controls::ctlControlBox>("ctlNewScheme");
    txtNewScheme = table.get<QLineEdit>("txtNewScheme");
    ctlScheme = table.get<controls::ctlControlBox>("ctlScheme");
    lstChargeRate = table.get<QListWidget>("lstChargeRate");
    cmdOpen = table.get<advCommandButton>("cmdOpen");
}

// Every window already watches the program's events (Form), the focus changes of these boxes among them.
void frmSettingPolicy::connectWindow()
{
    connect(tbrPolicy, &controls::advTapStrip::Click, this, &frmSettingPolicy::tbrPolicy_Click);
    connect(lblCorner, &advCommandButton::Click, this, &frmSettingPolicy::lblCorner_Click);
    connect(cmdNew, &advCommandButton::Click, this, &frmSettingPolicy::cmdNew_Click);
    connect(cmdLoad, &advCommandButton::Click, this, &frmSettingPolicy::cmdLoad_Click);
    connect(cmdOpen, &advCommandButton::Click, this, &frmSettingPolicy::rtnSetScheme);
    // The lambda drops the item the signal carries; rtnSetScheme takes the list's current item,
    // just as it does for the Open button.
    connect(lstChargeRate, &QListWidget::itemDoubleClicked, this, [this] { rtnSetScheme(); });
    // The close box hides the panel and does not delete it, so the text or list in it is still
    // there for the next opening.
    connect(ctlScheme, &controls::ctlControlBox::CloseBox, ctlScheme, &QWidget::hide);
    connect(ctlNewScheme, &controls::ctlControlBox::CloseBox, ctlNewScheme, &QWidget::hide);
    connect(KeyEvents::of(txtNewScheme), &KeyEvents::KeyPress, this, &frmSettingPolicy::txtNewScheme_KeyPress);
    // textChanged also comes when code calls setText, so loadRates can raise the same change as
    // typing does. Code that wants Apply and Cancel off after a reload has to reset them after the
    // call, not before.
    connect(txtMember, &QLineEdit::textChanged, this, &frmSettingPolicy::txtMember_Change);
    connect(txtNonMember, &QLineEdit::textChanged, this, &frmSettingPolicy::txtNonMember_Change);
    connect(cmdApplyCharge, &advCommandButton::Click, this, &frmSettingPolicy::cmdApplyCharge_Click);
    connect(cmdCancelCharge, &advCommandButton::Click, this, &frmSettingPolicy::cmdCancelCharge_Click);
    for (int i = 0; i <= 2; ++i)
        // Selected by a click or from code, the option runs its handling once it is chosen.
        connect(&optMethod(i), &QRadioButton::toggled, this, [this, i](bool on) {
            // Changing the choice sends toggled twice, once for the option going off and once for
            // the one coming on; only the second counts.
            if (on)
                optMethod_Click(i);
        });
    connect(cmdApplyMethod, &advCommandButton::Click, this, &frmSettingPolicy::cmdApplyMethod_Click);
    connect(cmdCancelMethod, &advCommandButton::Click, this, &frmSettingPolicy::cmdCancelMethod_Click);
    connect(cmdAdvance, &advCommandButton::Click, this, &frmSettingPolicy::cmdAdvance_Click);
}

frmSettingPolicy::~frmSettingPolicy() = default;

// Turns focus changes and mouse presses into the window's own handling. It does not swallow an
// event itself: each one goes on to Form::eventFilter, whose answer is returned.
bool frmSettingPolicy::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every object's events: only a box's own leaving, and no message box borrowing its focus, is
    // its LostFocus.
    if (const QWidget* left = focusLeaving(watched, event)) {
        // Leaving a rate box rewrites its text in the locale's form, while leaving the name box or
        // the policy list closes the pop-up panel around it. That is why rtnLoadScheme and
        // cmdNew_Click give these controls the focus when they open a panel.
        if (left == txtMember)
            txtMember_LostFocus();
        else if (left == txtNonMember)
            txtNonMember_LostFocus();
        else if (left == txtNewScheme)
            ctlNewScheme->hide();
        else if (left == lstChargeRate)
            ctlScheme->hide();
        // Another window taking the activation leaves the focus in the box: the edit goes on.
        else if (left == txtGrid && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            txtGrid_LostFocus();
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == this || watched == fraCharge || watched == fraChargeAdvance)) {
        // A press on the bare window or on one of the rate panels closes both pop-ups, and so does
        // a press that a control there ignores, since Qt passes it on to the parent.
        ctlScheme->hide();
        ctlNewScheme->hide();
    }
    return Form::eventFilter(watched, event);
}

// ---- opening and binding ----

void frmSettingPolicy::Form_Load()
{
    common::trap(QStringLiteral("frmSettingPolicy.Form_Load"), [&] {
        MenuState().setSubMenuSelected(61);
        rtnBindingSetting();
    });
}

// Reads the store again each time the window becomes active, so a policy changed meanwhile from
// elsewhere shows here.
void frmSettingPolicy::Form_Activate()
{
    common::trap(QStringLiteral("frmSettingPolicy.Form_Activate"), [&] { rtnBindingSetting(); });
}

// Puts both rates of the policy in force into their boxes as the store gives them; the locale's
// form comes when a box is left. A text that differs from the old one runs the change handlers,
// which enable Apply and Cancel.
void frmSettingPolicy::loadRates()
{
    clsPolicy& policy = CurrentPolicy();
    txtMember->setText(policy.ChargeRate(1, scNormalRate, mbMember).toString());
    txtNonMember->setText(policy.ChargeRate(1, scNormalRate, mbNonMember).toString());
}

// Brings the whole window in line with the policy in force: file path, rates, title, scheme marks
// and the list's selection. Loading, activation and a switch of policy all come through here.
void frmSettingPolicy::rtnBindingSetting()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingSetting"), [&] {
        // Painting is held back so that the rates, title and marks change in one go.
        setUpdatesEnabled(false);
        RecordEditing().clear();
        PendingChange = false;
        cmdApplyMethod->setEnabled(false);
        cmdCancelMethod->setEnabled(false);
        clsPolicy& policy = CurrentPolicy();
        // The name is read once and the file follows from that one form of it, before the rates are read.
        const QString name = policy.PolicyDefault();
        setPolicyFilePath(policyPath(name));
        loadRates();
        cmdAdvance->setCaption(kAdvanceCaption);
        lblTitle->setText(name);
        rtnSetUsedSchemeIcons();
        // The exact, case-sensitive match keeps "night" from selecting "Night". The list is empty
        // until rtnLoadScheme has filled it, and then nothing is found and nothing selected.
        const QList<QListWidgetItem*> found = lstChargeRate->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            lstChargeRate->setCurrentItem(found.first());
        ctlScheme->hide();
        setUpdatesEnabled(true);
    });
    // Repeated outside the trapped block: an error in there skips the line that turns painting
    // back on, and the window would stay frozen on its old picture.
    setUpdatesEnabled(true);
}

void frmSettingPolicy::tbrPolicy_Click(int Button)
{
    common::trap(QStringLiteral("frmSettingPolicy.tbrPolicy_Click(Button)"),
                 [&] {
                     if (Button == 0) {
                         fraMethod->hide();
                         // Both rate panels are shown again. Showing does not change their
                         // stacking, so the one that was in front before the method page came up
                         // is in front again.
                         fraChargeAdvance->show();
                         fraCharge->show();
                         loadRates();
                         // These resets follow loadRates because a changed text there enables both
                         // buttons and sets PendingChange.
                         cmdApplyCharge->setEnabled(false);
                         cmdCancelCharge->setEnabled(false);
                         PendingChange = false;
                         rtnSetUsedSchemeIcons();
                     } else if (Button == 1) {
                         fraMethod->show();
                         fraMethod->raise();
                         fraCharge->hide();
                         fraChargeAdvance->hide();
                         // Options exist for 0 to 2 only. A stored 3 ends the handler with an
                         // error after the pages have been switched but before an option is
                         // touched.
                         const int method = CurrentPolicy().PayMethod();
                         if (method < 0 || method > 2)
                             Error::raise(ErrNo::SubscriptOutOfRange); // a stored method that names no option
                         optMethod(method).setChecked(true);
                     }
                 },
                 {Button});
}

// ---- new policy ----

void frmSettingPolicy::cmdNew_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdNew_Click"), [&] {
        ctlNewScheme->setVisible(!ctlNewScheme->isVisible());
        // Visibility is asked again after the toggle: the box lies on fraCharge and counts as
        // visible only while that panel is shown too. Raising it and moving the focus make sense
        // only then.
        if (ctlNewScheme->isVisible()) {
            ctlNewScheme->raise();
            txtNewScheme->setFocus();
        }
    });
}

void frmSettingPolicy::txtNewScheme_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmSettingPolicy.txtNewScheme_KeyPress(KeyAscii)"),
                 [&] {
                     // 27 is Esc, which closes the box without reading the name. 13 is Return,
                     // which takes it; other keys pass through to the box.
                     if (KeyAscii == 27) {
                         KeyAscii = 0;
                         ctlNewScheme->hide();
                         return;
                     }
                     if (KeyAscii != 13)
                         return;
                     KeyAscii = 0;
                     const QString name = txtNewScheme->text();
                     ctlNewScheme->hide();
                     // Return on an empty box has closed it by now and does nothing more.
                     if (name.isEmpty())
                         return;
                     clsPolicy& policy = CurrentPolicy();
                     // The store's rules first: a name it would refuse changes nothing at all.
                     if (!policy.CheckNewName(name))
                         return;
                     // The new name is put in force before it joins the list; a refusal here
                     // leaves the list as it was.
                     if (!policy.setPolicyDefault(name))
                         return;
                     policy.AddPolicy(name); // a listed name gets the store's message and stays in force
                     playSound(common::SoundEnum::Choose);
                     // Closed and shown again by itself: the opening binds the new policy in force. It opens
                     // where it stood, above the same owner, so that it never lands over the main window's menus.
                     const QRect place = geometry();
                     // Place and owner are read while the window is still open. After Unload the
                     // code uses only these locals and the reopened form, and that has to stay so.
                     QWidget* const keptOwner = owner();
                     Unload();
                     frmSettingPolicy& reopened = forms::frmSettingPolicy();
                     reopened.setGeometry(place);
                     reopened.Show(ShowStyle::Modeless, keptOwner);
                     reopened.setGeometry(place); // taking the owner must not move it
                 },
                 {KeyAscii});
}

// ---- the policy list ----

void frmSettingPolicy::cmdLoad_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdLoad_Click"), [&] {
        // A second click on Load closes the list, without the sound.
        if (ctlScheme->isVisible()) {
            ctlScheme->hide();
            return;
        }
        playSound(common::SoundEnum::PopUp);
        rtnLoadScheme();
        ctlScheme->raise();
        // The panel's lower edge meets the button's upper one: 7350 - 4185 = 3165 twips, at the
        // button's left of 1380. It has to be moved on each opening because lblCorner_Click puts
        // the same panel elsewhere.
        ctlScheme->move(cmdLoad->x(), cmdLoad->y() - ctlScheme->height());
    });
}

void frmSettingPolicy::lblCorner_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.lblCorner_Click"), [&] {
        if (ctlScheme->isVisible()) {
            ctlScheme->hide();
            return;
        }
        playSound(common::SoundEnum::PopUp);
        ctlScheme->show();
        ctlScheme->raise();
        rtnLoadScheme();
        // Here the panel hangs below the corner button: left 120 - 40 = 80 twips, top 60 + 195 +
        // 30 = 285.
        ctlScheme->move(lblCorner->x() - twipsToPixels(40), lblCorner->y() + lblCorner->height() + twipsToPixels(30));
    });
}

// Fills the list anew on each opening, so policies added since then appear, and selects the one in
// force. It also shows the panel, so its callers need only raise and place it.
void frmSettingPolicy::rtnLoadScheme()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnLoadScheme"), [&] {
        clsPolicy& policy = CurrentPolicy();
        lstChargeRate->clear();
        // The store numbers its policies from 1 and answers with an empty name past the last one,
        // which ends the loop; with no policies the list stays empty.
        for (int i = 1;; ++i) {
            const QString name = policy.PolicyList(i);
            if (name.isEmpty())
                break;
            lstChargeRate->addItem(name);
        }
        ctlScheme->show();
        const QList<QListWidgetItem*> found =
            lstChargeRate->findItems(policy.PolicyDefault(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            lstChargeRate->setCurrentItem(found.first());
        // The focus comes after show(), since a hidden list cannot hold it yet. Without it the
        // list would have no focus to lose, and eventFilter would not close the panel when the
        // operator moves on.
        lstChargeRate->setFocus();
    });
}

// Serves both the Open button and a double click in the list. It puts the chosen policy in force
// and binds the window to it.
void frmSettingPolicy::rtnSetScheme()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnSetScheme"), [&] {
        QListWidgetItem* item = lstChargeRate->currentItem();
        // Nothing chosen: the policy in force stays (the empty name would name a file without rates).
        if (!item || !item->isSelected())
            return;
        const QString name = item->text();
        // A refused change ends here with the panel still open and the file path untouched, so the
        // window goes on showing the policy that is still in force.
        if (!CurrentPolicy().setPolicyDefault(name))
            return;
        setPolicyFilePath(policyPath(name));
        ctlScheme->hide();
        playSound(common::SoundEnum::Choose);
        rtnBindingSetting();
    });
}

// ---- the normal rates ----

void frmSettingPolicy::rateChanged()
{
    // Only the first change since the last reset has work to do. Code that clears PendingChange
    // has to disable the two buttons with it, as cmdCancelCharge_Click does; the next change then
    // enables them again.
    if (PendingChange)
        return;
    cmdApplyCharge->setEnabled(true);
    cmdCancelCharge->setEnabled(true);
    PendingChange = true;
}

void frmSettingPolicy::txtMember_Change()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtMember_Change"), [&] { rateChanged(); });
}

void frmSettingPolicy::txtNonMember_Change()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtNonMember_Change"), [&] { rateChanged(); });
}

void frmSettingPolicy::rateLostFocus(QLineEdit* box)
{
    const QString formatted = currencyForm(box->text());
    // setText moves the cursor and drops the undo history, so a text already in the locale's form
    // is left alone. A rewritten one counts as a change through textChanged.
    if (formatted != box->text())
        box->setText(formatted);
}

void frmSettingPolicy::txtMember_LostFocus()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtMember_LostFocus"), [&] { rateLostFocus(txtMember); });
}

void frmSettingPolicy::txtNonMember_LostFocus()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtNonMember_LostFocus"), [&] { rateLostFocus(txtNonMember); });
}

void frmSettingPolicy::cmdApplyCharge_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdApplyCharge_Click"), [&] {
        // Both boxes are checked before anything is stored: an empty rate is allowed, anything else must be an
        // amount without the list's separator.
        for (QLineEdit* box : {txtMember, txtNonMember}) {
            // The member's box comes first, so with both wrong the operator hears of that one.
            // Each refusal returns with the focus in the box concerned and nothing stored.
            const QString text = box->text();
            if (text.contains(u'|')) {
                MsgBox(QStringLiteral("Invalid symbol use of  '|'"), Msg::OKOnly | Msg::Critical,
                       QStringLiteral("Invalid Character"));
                box->setFocus();
                return;
            }
            const std::optional<Currency> rate = Regional::current().parseCurrency(text);
            // Blanks alone count as empty and pass; "abc" does not, and is selected so that the
            // next typing replaces it.
            if (!text.trimmed().isEmpty() && !rate) {
                MsgBox(QStringLiteral("Invalid Value."), Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
                box->setFocus();
                box->selectAll();
                return;
            }
            // A rate below nothing would pay the customer for his time.
            if (rate && *rate < Currency()) {
                // Only amounts strictly below zero land here: 0 is accepted as a free rate, -0.50
                // is refused.
                MsgBox(QStringLiteral("%1 Charge cannot be negative !")
                           .arg(box == txtMember ? QStringLiteral("Member") : QStringLiteral("Non Member")),
                       Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
                box->setFocus();
                box->selectAll();
                return;
            }
        }
        // A file that refuses the rates was told of by the store: the boxes show what it still holds.
        const bool stored =
            CurrentPolicy().SaveNormalRates({currencyForm(txtMember->text()), currencyForm(txtNonMember->text())});
        if (stored)
            playSound(common::SoundEnum::Enter);
        else
            loadRates();
        // Reset last on both paths, because loadRates after a refusal may have enabled the buttons
        // again.
        cmdApplyCharge->setEnabled(false);
        cmdCancelCharge->setEnabled(false);
        PendingChange = false;
    });
}

void frmSettingPolicy::cmdCancelCharge_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCancelCharge_Click"), [&] {
        // The stored rates come back before the buttons are disabled; the other way round the
        // change handlers would switch them on again.
        loadRates();
        cmdApplyCharge->setEnabled(false);
        cmdCancelCharge->setEnabled(false);
        PendingChange = false;
        playSound(common::SoundEnum::Cancel);
    });
}

// ---- the pay method ----

void frmSettingPolicy::optMethod_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicy.optMethod_Click(Index)"),
                 [&] {
                     // The flag is shared with the rate boxes; returning to the charge tab clears
                     // it.
                     PendingChange = true;
                     cmdApplyMethod->setEnabled(true);
                     cmdCancelMethod->setEnabled(true);
                 },
                 {Index});
}

void frmSettingPolicy::cmdApplyMethod_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdApplyMethod_Click"), [&] {
        // Saves the index of the checked option as the pay method, 1 for DEPOSIT for example. With
        // none checked nothing is saved.
        for (int i = 0; i <= 2; ++i)
            if (optMethod(i).isChecked()) {
                // Refused (and told): the page shows the method the file holds.
                if (!CurrentPolicy().setPayMethod(i))
                    if (const int stored = CurrentPolicy().PayMethod(); stored >= 0 && stored <= 2)
                        optMethod(stored).setChecked(true);
                break;
            }
        // These come after the loop because putting the stored option back runs optMethod_Click,
        // which sets all three.
        PendingChange = false;
        cmdApplyMethod->setEnabled(false);
        cmdCancelMethod->setEnabled(false);
    });
}

void frmSettingPolicy::cmdCancelMethod_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCancelMethod_Click"), [&] {
        const int method = CurrentPolicy().PayMethod();
        // A stored method outside 0 to 2 has no option to return to, so the present choice stays.
        if (method >= 0 && method <= 2)
            optMethod(method).setChecked(true);
        PendingChange = false;
    });
}

// ---- the advanced panel ----

void frmSettingPolicy::cmdCustomise_Click()
{
    // Shown modal with this window as its owner.
    common::trap(QStringLiteral("frmSettingPolicy.cmdCustomise_Click"),
                 [&] { forms::Fresh<frmSettingPolicyCustomise>().Show(ShowStyle::Modal, this); });
}

void frmSettingPolicy::rtnSetUsedSchemeIcons()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnSetUsedSchemeIcons"), [&] {
        // All slots are cleared first, so a scheme no longer in use leaves no mark behind from the
        // last call.
        for (int i = 0; i <= 2; ++i) {
            imgUsed(i).hide();
            lblUsed(i).hide();
        }
        lblCRUsed->hide();
        clsPolicy& policy = CurrentPolicy();
        // Marks fill up from the left without gaps: with the weekly scheme and the total discount
        // in use but not the daily one, slot 0 reads "Weekly Scheme", slot 1 "Total Discount", and
        // slot 2 stays hidden.
        int slot = 0;
        // Takes the next free slot for a scheme in use and shows the heading with it, so the
        // heading stays hidden when none is.
        const auto use = [&](bool used, const QString& caption) {
            if (!used)
                return;
            lblUsed(slot).setText(caption);
            imgUsed(slot).show();
            lblUsed(slot).show();
            lblCRUsed->show();
            ++slot;
        };
        // The order of these calls is the order on the panel. Three calls match the three slots; a
        // fourth scheme would need another pair of labels, or slot could run past the last one.
        use(policy.UseDailyScheme(), QStringLiteral("Daily Scheme"));
        use(policy.UseWeeklyScheme(), QStringLiteral("Weekly Scheme"));
        use(policy.UseTotalDiscount(), QStringLiteral("Total Discount"));
    });
}

} // namespace marlbeck
