#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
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

constexpr int FormWidth = 9795, FormHeight = 7950;
constexpr OleColor WindowColor = RGB(235, 241, 245);
constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor PanelColor = RGB(247, 247, 239);
constexpr OleColor DarkGreen = 0x004000;
constexpr int StripLeft = 90, StripTop = 480;
constexpr int PanelLeft = StripLeft + 30, PanelTop = StripTop + 330;

const QString kAdvanceCaption = QStringLiteral(" Advance\r\n       Mode");

QLabel* label(QWidget* parent, const char* name, const QString& text, double size = 9, bool bold = false,
              OleColor colour = RGB(0, 0, 0))
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(StdFont(QStringLiteral("Arial"), size, bold).toQFont());
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(colour).name()));
    return l;
}

QLineEdit* rateBox(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    return t;
}

QFrame* panel(QWidget* parent, const char* name, int width, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, toQColor(PanelColor));
    f->setPalette(p);
    placeTwips(f, PanelLeft, PanelTop, width, height);
    return f;
}

void playSound(common::SoundEnum sound)
{
    common::SoundPlayer().PlaySound(sound);
}

// A rate as the locale writes an amount; a text that is no amount stays as it is.
QString currencyForm(const QString& text)
{
    const Regional& r = Regional::current();
    const auto amount = r.parseCurrency(text);
    return amount ? r.currencyText(*amount) : text;
}

QString policyPath(const QString& name)
{
    return DataPath() + name + QStringLiteral(".chr");
}

} // namespace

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

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleColor, 0, 0, FormWidth, 345);
    lblCorner = glyphButton(this, "lblCorner", QStringLiteral("6"), 9, TitleColor);
    lblCorner->setPlaySound(false);
    placeTwips(lblCorner, 120, 60, 225, 195);
    lblTitle = label(this, "lblTitle", QString(), 9, true, RGB(255, 255, 255));
    placeTwips(lblTitle, 420, 45, FormWidth - 600, 255);

    tbrPolicy = new controls::advTapStrip(this);
    tbrPolicy->setObjectName(QStringLiteral("tbrPolicy"));
    placeTwips(tbrPolicy, StripLeft, StripTop, 9670, 6420);
    tbrPolicy->setTabCaption1(QStringLiteral("Charge Rate"));
    tbrPolicy->setTabCaption2(QString());
    tbrPolicy->setTabCaption3(QString());

    // The advanced panel first, so that the simple panel, made after it, lies in front and covers it.
    fraChargeAdvance = panel(this, "fraChargeAdvance", 9610, 5220);
    buildAdvancedPanel();

    fraCharge = panel(this, "fraCharge", 9610, 6045);
    auto* nonMember = label(fraCharge, "lblNonMember", QStringLiteral("NON MEMBER"), 12, true, TitleColor);
    placeTwips(nonMember, 480, 960, 3000, 330);
    auto* member = label(fraCharge, "lblMember", QStringLiteral("MEMBER"), 12, true, TitleColor);
    placeTwips(member, 6120, 960, 3000, 330);
    auto* chargeLeft = label(fraCharge, "lblChargeNonMember", QStringLiteral("Charge :"));
    placeTwips(chargeLeft, 480, 1635, 900, 255);
    auto* chargeRight = label(fraCharge, "lblChargeMember", QStringLiteral("Charge :"));
    placeTwips(chargeRight, 6120, 1635, 900, 255);
    txtNonMember = rateBox(fraCharge, "txtNonMember");
    placeTwips(txtNonMember, 1440, 1590, 1725, 330);
    txtMember = rateBox(fraCharge, "txtMember");
    placeTwips(txtMember, 7080, 1590, 1725, 330);
    cmdApplyCharge = DarkButton(fraCharge, "cmdApplyCharge", QStringLiteral("Apply"), false);
    placeTwips(cmdApplyCharge, 7140, 4590, 960, 375);
    cmdCancelCharge = DarkButton(fraCharge, "cmdCancelCharge", QStringLiteral("Cancel"), false);
    placeTwips(cmdCancelCharge, 8160, 4590, 960, 375);
    cmdAdvance = DarkButton(fraCharge, "cmdAdvance", kAdvanceCaption, true);
    placeTwips(cmdAdvance, 8400, 5280, 1035, 675);
    cmdAdvance->hide(); // the layout keeps the advanced panel behind

    lblCRUsed = label(fraCharge, "lblCRUsed", QStringLiteral("Advance Charge Rate  Scheme Used :"), 8.25, true);
    placeTwips(lblCRUsed, 480, 2880, 4000, 255);
    for (int i = 0; i <= 2; ++i) {
        imgUsed.Add(i, label(fraCharge, "imgUsed", QStringLiteral("\u25C6"), 14, false, TitleColor));
        imgUsed(i).setAlignment(Qt::AlignCenter);
        placeTwips(&imgUsed(i), 480 + i * 1680, 3180, 1560, 360);
        lblUsed.Add(i, label(fraCharge, "lblUsed", QString(), 8.25, false, DarkGreen));
        lblUsed(i).setAlignment(Qt::AlignCenter);
        placeTwips(&lblUsed(i), 480 + i * 1680, 3570, 1560, 255);
    }

    // The pay-method page, hidden until its tab is chosen.
    fraMethod = panel(this, "fraMethod", 9610, 6045);
    auto* methodTitle = label(fraMethod, "lblPayMethod", QStringLiteral("PAY METHOD"), 12, true, TitleColor);
    placeTwips(methodTitle, 480, 360, 3000, 330);
    const QString captions[] = {QStringLiteral("PLAY && PAY"), QStringLiteral("DEPOSIT"), QStringLiteral("PREPAID")};
    const QString texts[] = {
        QStringLiteral("PLAY & PAY Method is the most commonly used paying method, user will pay the total charges "
                       "after they finish using the PC, together with the item in P.O.S which they have purchased. "
                       "All charges are calculated according to the Charge Rate presetted."),
        QStringLiteral("DEPOSIT Method is exactly same with PLAY & PAY Method except that user will have to pay a "
                       "minimum amount as deposit before they start using the PC. All Charges are calculated "
                       "according to the Charge Rate presetted."),
        QStringLiteral("PREPAID Method is a totally different paying method which will need the user to pay the full "
                       "amount of hours they will use, BEFORE they start using the PC. The PC will automatically "
                       "locked after the hours they have paid. User will have to reload at the counter to continue "
                       "using the PC. All Charges are calculated according to the Charge Rate presetted as well.")};
    auto* methods = new QButtonGroup(this);
    for (int i = 0; i <= 2; ++i) {
        QString shown = captions[i];
        shown.replace(QStringLiteral("&&"), QStringLiteral("&&")); // a doubled ampersand shows as one
        auto* o = new QRadioButton(fraMethod);
        o->setText(shown);
        o->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
        optMethod.Add(i, o);
        methods->addButton(o);
        placeTwips(o, 480, 900 + i * 1440, 2400, 285);
        auto* d = label(fraMethod, "lblDescription", texts[i], 8.25, false, DarkGreen);
        d->setWordWrap(true);
        placeTwips(d, 2940, 900 + i * 1440, 6360, 1200);
    }
    auto* byDefault = label(fraMethod, "lblDefault", QStringLiteral("(Default)"), 8.25);
    placeTwips(byDefault, 720, 1200, 1200, 255);
    cmdApplyMethod = DarkButton(fraMethod, "cmdApplyMethod", QStringLiteral("Apply"), true);
    placeTwips(cmdApplyMethod, 7140, 5280, 960, 375);
    cmdCancelMethod = DarkButton(fraMethod, "cmdCancelMethod", QStringLiteral("Cancel"), true);
    placeTwips(cmdCancelMethod, 8160, 5280, 960, 375);
    fraMethod->hide();

    cmdNew = DarkButton(this, "cmdNew", QStringLiteral("New"), true);
    placeTwips(cmdNew, 120, 7350, 1200, 375);
    cmdLoad = DarkButton(this, "cmdLoad", QStringLiteral("Load"), false);
    placeTwips(cmdLoad, 1380, 7350, 1200, 375);

    // The new policy's name, on the simple panel.
    ctlNewScheme = new controls::ctlControlBox(fraCharge);
    ctlNewScheme->setObjectName(QStringLiteral("ctlNewScheme"));
    ctlNewScheme->setBackColor(TitleColor);
    ctlNewScheme->setCloseBox(true);
    placeTwips(ctlNewScheme, 120, 4920, 5400, 960);
    auto* newCaption =
        label(ctlNewScheme, "lblNewScheme", QStringLiteral(" What NAME do you want to give for the new Scheme :"), 8.25,
              true, RGB(255, 255, 255));
    placeTwips(newCaption, 60, 90, 4900, 255);
    txtNewScheme = new QLineEdit(ctlNewScheme);
    txtNewScheme->setObjectName(QStringLiteral("txtNewScheme"));
    txtNewScheme->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
    placeTwips(txtNewScheme, 120, 450, 5160, 330);
    ctlNewScheme->hide();

    // The policy list, at window level.
    ctlScheme = new controls::ctlControlBox(this);
    ctlScheme->setObjectName(QStringLiteral("ctlScheme"));
    ctlScheme->setBackColor(TitleColor);
    ctlScheme->setCloseBox(true);
    placeTwips(ctlScheme, 1380, 7350 - 4185, 3675, 4185);
    auto* listCaption =
        label(ctlScheme, "lblChargeRateList", QStringLiteral("Charge Rate List :"), 8.25, true, RGB(255, 255, 255));
    placeTwips(listCaption, 90, 90, 3000, 255);
    lstChargeRate = new QListWidget(ctlScheme);
    lstChargeRate->setObjectName(QStringLiteral("lstChargeRate"));
    lstChargeRate->setFont(StdFont(QStringLiteral("Arial"), 9).toQFont());
    placeTwips(lstChargeRate, 120, 420, 3435, 3120);
    cmdOpen = DarkButton(ctlScheme, "cmdOpen", QStringLiteral("Open"), true);
    placeTwips(cmdOpen, 2355, 3660, 1200, 375);
    // The button takes no focus, so the list keeps it and a click on Open reaches the handler before the list's
    // loss of focus hides the panel.
    cmdOpen->setFocusPolicy(Qt::NoFocus);
    ctlScheme->hide();

    // Every window already watches the program's events (Form), the focus changes of these boxes among them.

    connect(tbrPolicy, &controls::advTapStrip::Click, this, &frmSettingPolicy::tbrPolicy_Click);
    connect(lblCorner, &advCommandButton::Click, this, &frmSettingPolicy::lblCorner_Click);
    connect(cmdNew, &advCommandButton::Click, this, &frmSettingPolicy::cmdNew_Click);
    connect(cmdLoad, &advCommandButton::Click, this, &frmSettingPolicy::cmdLoad_Click);
    connect(cmdOpen, &advCommandButton::Click, this, &frmSettingPolicy::rtnSetScheme);
    connect(lstChargeRate, &QListWidget::itemDoubleClicked, this, [this] { rtnSetScheme(); });
    connect(ctlScheme, &controls::ctlControlBox::CloseBox, ctlScheme, &QWidget::hide);
    connect(ctlNewScheme, &controls::ctlControlBox::CloseBox, ctlNewScheme, &QWidget::hide);
    connect(KeyEvents::of(txtNewScheme), &KeyEvents::KeyPress, this, &frmSettingPolicy::txtNewScheme_KeyPress);
    connect(txtMember, &QLineEdit::textChanged, this, &frmSettingPolicy::txtMember_Change);
    connect(txtNonMember, &QLineEdit::textChanged, this, &frmSettingPolicy::txtNonMember_Change);
    connect(cmdApplyCharge, &advCommandButton::Click, this, &frmSettingPolicy::cmdApplyCharge_Click);
    connect(cmdCancelCharge, &advCommandButton::Click, this, &frmSettingPolicy::cmdCancelCharge_Click);
    for (int i = 0; i <= 2; ++i)
        // Selected by a click or from code, the option runs its handling once it is chosen.
        connect(&optMethod(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optMethod_Click(i);
        });
    connect(cmdApplyMethod, &advCommandButton::Click, this, &frmSettingPolicy::cmdApplyMethod_Click);
    connect(cmdCancelMethod, &advCommandButton::Click, this, &frmSettingPolicy::cmdCancelMethod_Click);
    connect(cmdAdvance, &advCommandButton::Click, this, &frmSettingPolicy::cmdAdvance_Click);
}

frmSettingPolicy::~frmSettingPolicy() = default;

bool frmSettingPolicy::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // The filter sees every object's events: only a widget can lend its focus.
        auto* widget = qobject_cast<QWidget*>(watched);
        // A message box borrowing the focus is no leaving of the box.
        if (!FocusLoan::isLoanMove(widget, focus)) {
            if (watched == txtMember)
                txtMember_LostFocus();
            else if (watched == txtNonMember)
                txtNonMember_LostFocus();
            else if (watched == txtNewScheme)
                ctlNewScheme->hide();
            else if (watched == lstChargeRate)
                ctlScheme->hide();
            // Another window taking the activation leaves the focus in the box: the edit goes on.
            else if (watched == txtGrid && focus->reason() != Qt::ActiveWindowFocusReason)
                txtGrid_LostFocus();
        }
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == this || watched == fraCharge || watched == fraChargeAdvance)) {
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

void frmSettingPolicy::Form_Activate()
{
    common::trap(QStringLiteral("frmSettingPolicy.Form_Activate"), [&] { rtnBindingSetting(); });
}

void frmSettingPolicy::loadRates()
{
    clsPolicy& policy = CurrentPolicy();
    txtMember->setText(policy.ChargeRate(1, scNormalRate, mbMember).toString());
    txtNonMember->setText(policy.ChargeRate(1, scNormalRate, mbNonMember).toString());
}

void frmSettingPolicy::rtnBindingSetting()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingSetting"), [&] {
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
        const QList<QListWidgetItem*> found = lstChargeRate->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            lstChargeRate->setCurrentItem(found.first());
        ctlScheme->hide();
        setUpdatesEnabled(true);
    });
    setUpdatesEnabled(true);
}

void frmSettingPolicy::tbrPolicy_Click(int Button)
{
    common::trap(QStringLiteral("frmSettingPolicy.tbrPolicy_Click(Button)"),
                 [&] {
                     if (Button == 0) {
                         fraMethod->hide();
                         fraChargeAdvance->show();
                         fraCharge->show();
                         loadRates();
                         cmdApplyCharge->setEnabled(false);
                         cmdCancelCharge->setEnabled(false);
                         PendingChange = false;
                         rtnSetUsedSchemeIcons();
                     } else if (Button == 1) {
                         fraMethod->show();
                         fraMethod->raise();
                         fraCharge->hide();
                         fraChargeAdvance->hide();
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
                     if (name.isEmpty())
                         return;
                     clsPolicy& policy = CurrentPolicy();
                     // The store's rules first: a name it would refuse changes nothing at all.
                     if (!policy.CheckNewName(name))
                         return;
                     if (!policy.setPolicyDefault(name))
                         return;
                     policy.AddPolicy(name); // a listed name gets the store's message and stays in force
                     playSound(common::SoundEnum::Choose);
                     // Closed and shown again by itself: the opening binds the new policy in force. It opens
                     // where it stood, above the same owner, so that it never lands over the main window's menus.
                     const QRect place = geometry();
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
        if (ctlScheme->isVisible()) {
            ctlScheme->hide();
            return;
        }
        playSound(common::SoundEnum::PopUp);
        rtnLoadScheme();
        ctlScheme->raise();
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
        ctlScheme->move(lblCorner->x() - twipsToPixels(40), lblCorner->y() + lblCorner->height() + twipsToPixels(30));
    });
}

void frmSettingPolicy::rtnLoadScheme()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnLoadScheme"), [&] {
        clsPolicy& policy = CurrentPolicy();
        lstChargeRate->clear();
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
        lstChargeRate->setFocus();
    });
}

void frmSettingPolicy::rtnSetScheme()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnSetScheme"), [&] {
        QListWidgetItem* item = lstChargeRate->currentItem();
        // Nothing chosen: the policy in force stays (the empty name would name a file without rates).
        if (!item || !item->isSelected())
            return;
        const QString name = item->text();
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
            const QString text = box->text();
            if (text.contains(u'|')) {
                MsgBox(QStringLiteral("Invalid symbol use of  '|'"), Msg::OKOnly | Msg::Critical,
                       QStringLiteral("Invalid Character"));
                box->setFocus();
                return;
            }
            if (!text.trimmed().isEmpty() && !Regional::current().parseCurrency(text)) {
                MsgBox(QStringLiteral("Invalid Value."), Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
                box->setFocus();
                box->selectAll();
                return;
            }
        }
        if (!CurrentPolicy().SaveNormalRates({currencyForm(txtMember->text()), currencyForm(txtNonMember->text())}))
            return;
        playSound(common::SoundEnum::Enter);
        cmdApplyCharge->setEnabled(false);
        cmdCancelCharge->setEnabled(false);
        PendingChange = false;
    });
}

void frmSettingPolicy::cmdCancelCharge_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCancelCharge_Click"), [&] {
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
                     PendingChange = true;
                     cmdApplyMethod->setEnabled(true);
                     cmdCancelMethod->setEnabled(true);
                 },
                 {Index});
}

void frmSettingPolicy::cmdApplyMethod_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdApplyMethod_Click"), [&] {
        for (int i = 0; i <= 2; ++i)
            if (optMethod(i).isChecked()) {
                CurrentPolicy().setPayMethod(i);
                break;
            }
        PendingChange = false;
        cmdApplyMethod->setEnabled(false);
        cmdCancelMethod->setEnabled(false);
    });
}

void frmSettingPolicy::cmdCancelMethod_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCancelMethod_Click"), [&] {
        const int method = CurrentPolicy().PayMethod();
        if (method >= 0 && method <= 2)
            optMethod(method).setChecked(true);
        PendingChange = false;
    });
}

// ---- the advanced panel ----

void frmSettingPolicy::cmdCustomise_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCustomise_Click"),
                 [&] { forms::Fresh<frmSettingPolicyCustomise>().Show(ShowStyle::Modal, this); });
}

void frmSettingPolicy::rtnSetUsedSchemeIcons()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnSetUsedSchemeIcons"), [&] {
        for (int i = 0; i <= 2; ++i) {
            imgUsed(i).hide();
            lblUsed(i).hide();
        }
        lblCRUsed->hide();
        clsPolicy& policy = CurrentPolicy();
        int slot = 0;
        const auto use = [&](bool used, const QString& caption) {
            if (!used)
                return;
            lblUsed(slot).setText(caption);
            imgUsed(slot).show();
            lblUsed(slot).show();
            lblCRUsed->show();
            ++slot;
        };
        use(policy.UseDailyScheme(), QStringLiteral("Daily Scheme"));
        use(policy.UseWeeklyScheme(), QStringLiteral("Weekly Scheme"));
        use(policy.UseTotalDiscount(), QStringLiteral("Total Discount"));
    });
}

} // namespace marlbeck
