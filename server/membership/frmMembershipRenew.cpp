/*
 * Extends one member's expiry date, working through the register window that is already loaded.
 * Loading copies the member shown there into read-only boxes and proposes a new date worked out
 * from the old expiry and the stored duration. OK checks the date, puts it into the register's
 * boxes and has RenewMember store it. After a success m_renewed turns the same button into a plain
 * close, so a second OK does not renew again.
 */
#include "server/membership/frmMembershipRenew.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"
#include "server/foundation/clsOptions.h"
#include "server/membership/MemberRules.h"
#include "server/membership/frmMembership.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/DarkButton.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 4260, FormHeight = 3630;
constexpr OleColor Back = 0x00EFF7F7, Title = 0x00745B36;

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}

// An editable box is bold and framed; a read-only one is flat and takes no focus, so Tab does not
// stop on it.
QLineEdit* field(QWidget* parent, const char* name, int top, bool editable)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25, editable).toQFont());
    if (!editable) {
        b->setReadOnly(true);
        b->setFrame(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("background: #f7f7ef;"));
    }
    placeTwips(b, 1560, top, 2520, 300);
    return b;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    StyleDataButton(b);
    placeTwips(b, left, 3180, 915, 285);
    return b;
}

// Null when the register is not loaded; both callers test for that before they touch its boxes.
frmMembership* registerWindow()
{
    return forms::Loaded<frmMembership>();
}
} // namespace

frmMembershipRenew::frmMembershipRenew()
{
    setObjectName(QStringLiteral("frmMembershipRenew"));
    setCaption(QStringLiteral("Renew"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setStartUpPosition(1); // centred on the register
    setStyleSheet(QStringLiteral("QWidget#frmMembershipRenew { border: 1px solid #404040; }"));

    Shape::band(this, QStringLiteral("shpBorder"), Title, 0, 0, FormWidth, 345);
    lblAction = label(this, QStringLiteral("lblAction"), QStringLiteral("Renew"), 120, 45, 2400, 255, true);
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    dragBy(lblAction);
    cmdExit = closeBox(this, Title, FormWidth - 405);

    lblBack = label(this, QStringLiteral("lblBack"), QStringLiteral("RENEW"), 1200, 2580, 2940, 540, true);
    lblBack->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 24, true).toQFont());
    lblBack->setStyleSheet(QStringLiteral("color: #e2e2d8; background: transparent;"));

    lblPrice = label(this, QStringLiteral("lblPrice"), QString(), 1200, 420, 2880, 480, true);
    lblPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPrice->setFont(StdFont(QStringLiteral("Times New Roman"), 20.25, true).toQFont());

    const char* captions[] = {"Member ID :", "Name :", "Expire Date :", "Extended to :"};
    for (int i = 0; i < 4; ++i) {
        // Captions fall at 1020, 1410, 1800 and 2190; the field tops below are written out as
        // numbers and have to stay in step with the 390 spacing.
        QLabel* l = label(this, QStringLiteral("lblCaption_%1").arg(i), QString::fromLatin1(captions[i]), 60,
                          1020 + i * 390, 1440, 300, i == 3);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    txtMemberID = field(this, "txtMemberID", 1020, false);
    txtName = field(this, "txtName", 1410, false);
    txtExpiredDate = field(this, "txtExpiredDate", 1800, false);
    // Takes the same place as txtExtendedTo and stays hidden until a renewal succeeds, when it
    // replaces the box so that the date can no longer be edited.
    lblExtendedTo = label(this, QStringLiteral("lblExtendedTo"), QString(), 1560, 2190, 2520, 300, true);
    lblExtendedTo->hide();
    txtExtendedTo = field(this, "txtExtendedTo", 2190, true);

    cmdSave = button(this, "cmdSave", QStringLiteral("&Ok"), 2160);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"), 3165);
    // The click handler plays the Cancel sound itself, so the button's own sound is turned off.
    cmdCancel->setPlaySound(false);
    setWindowManagerClose(cmdCancel);
    cmdSave->setDefault(true);

    connect(cmdSave, &controls::advCommandButton::Click, this, &frmMembershipRenew::cmdSave_Click);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmMembershipRenew::cmdCancel_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmMembershipRenew::cmdExit_Click);
    txtExtendedTo->installEventFilter(this);
}

bool frmMembershipRenew::eventFilter(QObject* watched, QEvent* event)
{
    // The selection is queued because the filter runs before the box handles the focus event, and
    // a mouse click that gave the focus would then place the caret and clear a selection made now.
    // With this as the context object, the call is dropped if the form is destroyed first.
    if (watched == txtExtendedTo && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(
            this, [this] { basEnhanceControl::SelectAllText(txtExtendedTo); }, Qt::QueuedConnection);
    return Form::eventFilter(watched, event);
}

void frmMembershipRenew::Form_Load()
{
    common::trap(QStringLiteral("frmMembershipRenew.Form_Load"), [&] {
        m_renewed = false;
        // Without a register the boxes are not filled; OK then finds no member to renew and closes
        // the dialog.
        frmMembership* w = registerWindow();
        if (!w)
            return;
        txtMemberID->setText(w->txtMemberID->text());
        txtName->setText(w->txtName->text());
        txtExpiredDate->setText(w->txtExpiredDate->text());
        lblPrice->setText(Regional::current().currencyText(AppOptions().MBSRenewalMemberFee()));
        const qint32 unit = AppOptions().MBSDurationUnit();
        // A member without an expiry date gets no proposal; the operator has to type the new date.
        if (txtExpiredDate->text().isEmpty())
            return;
        const std::optional<Date> old = TypedDate(txtExpiredDate->text());
        if (!old)
            Error::raise(ErrNo::TypeMismatch);
        // The proposal is worked out from the old expiry, and today's date is not passed in. An
        // old date that cannot be read, or settings that give no new date, raise an error before
        // the new date's box is filled.
        const std::optional<Date> proposal = RenewedExpiry(*old, AppOptions().MBSDuration(), unit);
        if (!proposal)
            Error::raise(ErrNo::InvalidProcedureCall);
        txtExtendedTo->setText(Regional::current().shortDate(*proposal));
    });
    // The keyboard is in the new date's box, its text selected whole, when the dialog shows: a date typed at once
    // replaces the proposal, and no key presses a button the operator has not looked at.
    txtExtendedTo->setFocus();
}

void frmMembershipRenew::cmdSave_Click()
{
    common::trap(QStringLiteral("frmMembershipRenew.cmdSave_Click"), [&] {
        // The next OK after a success lands here and closes, which keeps the extension and its fee
        // from being stored twice.
        if (m_renewed) {
            Unload();
            return;
        }
        frmMembership* w = registerWindow();
        // With no member shown there is nothing to renew.
        if (!w || !w->CoreCLS || txtMemberID->text().isEmpty()) {
            Unload();
            return;
        }
        // A date that cannot be read stops here, before the register has been touched, and the
        // dialog stays open for another try.
        const std::optional<Date> extended = TypedDate(txtExtendedTo->text());
        if (!extended) {
            MsgBox(QStringLiteral("Invalid date format."), Msg::Exclamation, QStringLiteral("Invalid"));
            return;
        }
        const QString text = Regional::current().shortDate(*extended);
        // RenewMember is not given the new date as an argument, so the register's boxes have to
        // hold it before the call.
        w->txtMemberID->setText(txtMemberID->text());
        w->txtName->setText(txtName->text());
        w->txtExpiredDate->setText(text);
        // The new expiry and its fee are one change.
        const qint16 row = qint16(w->grdMember->Row());
        const int topRow = w->grdMember->TopRow();
        if (const qint32 failure = RenewMember(*w->CoreCLS, txtMemberID->text(), Clock::current().today(),
                                               [w, row, topRow] { w->rtnRestoreGridLook(row, topRow); });
            failure != 0) {
            // A result of 0 is success. GeneralFailure ends without a message from here, while
            // other codes get one; either way m_renewed stays false and OK can be tried again.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        txtExtendedTo->hide();
        lblExtendedTo->setText(text);
        lblExtendedTo->show();
        MsgBox(QStringLiteral("Membership extended successfully !"), Msg::Information, QStringLiteral("Member"));
        m_renewed = true;
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

// Pressed after a successful renewal, this just closes the dialog; the stored extension is not
// undone.
void frmMembershipRenew::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmMembershipRenew.cmdCancel_Click"), [&] {
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
    });
}

void frmMembershipRenew::cmdExit_Click()
{
    common::trap(QStringLiteral("frmMembershipRenew.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
