#include "server/membership/frmMembershipOptions.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/membership/MemberRules.h"
#include "server/shell/GlyphButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 7795, FormHeight = 5950;
constexpr OleColor Back = 0x00EFF7F7, Title = 0x00745B36;

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, 300);
    return l;
}

QLineEdit* numberBox(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* b = new QLineEdit(QStringLiteral("0"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(b, left, top, width, 300);
    return b;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setBackColor(0x00CEDBDE);
    b->setHighlightColor(0x00808080);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    b->setAlignment(2);
    b->setPlaySound(false);
    placeTwips(b, left, top, 1095, 315);
    return b;
}
} // namespace

frmMembershipOptions::frmMembershipOptions()
{
    setObjectName(QStringLiteral("frmMembershipOptions"));
    setCaption(QStringLiteral("Membership Options"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), Title, 0, 0, FormWidth, 345);
    cmdExit = closeBox(this, Title, FormWidth - 405);

    QLabel* watermark = label(this, "lblBack", QStringLiteral("OPTION"), 3600, 4800, 3900, true);
    watermark->setFont(StdFont(QStringLiteral("Arial"), 27.75, true).toQFont());
    watermark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(watermark, 3600, 4560, 3900, 720);
    watermark->setStyleSheet(QStringLiteral("color: #e2e2d8; background: transparent;"));

    label(this, "lblGroup", QStringLiteral("MEMBER FEES"), 600, 720, 3000, true);
    chkMembership = new QCheckBox(QStringLiteral("Enable Membership."), this);
    chkMembership->setObjectName(QStringLiteral("chkMembership"));
    chkMembership->setChecked(true);
    placeTwips(chkMembership, 840, 1140, 3000, 300);
    label(this, "lblNew", QStringLiteral("New Member Fee :"), 840, 1620, 1800)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtNew = numberBox(this, "txtNew", 2760, 1620, 1500);
    label(this, "lblRenewal", QStringLiteral("Renewal Fee :"), 840, 2040, 1800)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtRenewal = numberBox(this, "txtRenewal", 2760, 2040, 1500);
    label(this, "lblDuration", QStringLiteral("Duration :"), 840, 2460, 1800)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDuration = numberBox(this, "txtDuration", 2760, 2460, 900);
    cboDurationUnit = new QComboBox(this);
    cboDurationUnit->setObjectName(QStringLiteral("cboDurationUnit"));
    // Free text is allowed: a unit that matches none of the four keeps the stored one.
    cboDurationUnit->setEditable(true);
    cboDurationUnit->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboDurationUnit, 3720, 2460, 1440, 300);

    cmdApply = button(this, "cmdApply", QStringLiteral("OK"), 4920, 3480);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"), 6120, 3480);

    connect(cmdApply, &controls::advCommandButton::Click, this, &frmMembershipOptions::cmdApply_Click);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmMembershipOptions::cmdCancel_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmMembershipOptions::cmdExit_Click);
    for (QLineEdit* fee : {txtNew, txtRenewal}) {
        connect(KeyEvents::of(fee), &KeyEvents::KeyPress, this, [this, fee](int& KeyAscii) {
            common::trap(QStringLiteral("frmMembershipOptions.%1_KeyPress(KeyAscii)").arg(fee->objectName()),
                         [&] {
                             if (KeyAscii == 27)
                                 Unload();
                         },
                         {KeyAscii});
        });
        fee->installEventFilter(this);
    }
}

bool frmMembershipOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtNew || watched == txtRenewal))
        rtnFeeLostFocus(static_cast<QLineEdit*>(watched));
    return Form::eventFilter(watched, event);
}

void frmMembershipOptions::Form_Load()
{
    common::trap(QStringLiteral("frmMembershipOptions.Form_Load"), [&] {
        cboDurationUnit->clear();
        for (qint32 unit = 1; unit <= 4; ++unit)
            cboDurationUnit->addItem(DurationUnitText(unit));
        rtnBindingData();
    });
}

void frmMembershipOptions::rtnBindingData()
{
    common::trap(QStringLiteral("frmMembershipOptions.rtnBindingData"), [&] {
        clsOptions& options = AppOptions();
        const Regional& locale = Regional::current();
        txtNew->setText(locale.currencyText(options.MBSNewMemberFee()));
        txtRenewal->setText(locale.currencyText(options.MBSRenewalMemberFee()));
        txtDuration->setText(QString::number(options.MBSDuration()));
        const qint32 unit = options.MBSDurationUnit();
        cboDurationUnit->setCurrentIndex(unit >= 1 && unit <= 4 ? unit - 1 : -1);
        if (unit < 1 || unit > 4)
            cboDurationUnit->setEditText(QString());
        chkMembership->setChecked(options.MBSActivateMembership());
    });
}

void frmMembershipOptions::rtnFeeLostFocus(QLineEdit* box)
{
    common::trap(QStringLiteral("frmMembershipOptions.%1_LostFocus").arg(box->objectName()), [&] {
        const Regional& locale = Regional::current();
        if (const std::optional<Currency> fee = locale.parseCurrency(box->text().trimmed()))
            box->setText(locale.currencyText(*fee));
    });
}

bool frmMembershipOptions::rtnUpdateData()
{
    bool stored = false;
    common::trap(QStringLiteral("frmMembershipOptions.rtnUpdateData"), [&] {
        const std::optional<MembershipSettings> settings =
            ReadMembershipSettings(txtNew->text(), txtRenewal->text(), txtDuration->text(),
                                   cboDurationUnit->currentText(), chkMembership->isChecked());
        if (!settings) {
            MsgBox(QStringLiteral("Invalid Value."), Msg::Exclamation, QStringLiteral("Invalid"));
            return;
        }
        stored = AppOptions().writeMembershipOptions(settings->enabled, settings->newMemberFee, settings->renewalFee,
                                                     settings->duration, settings->durationUnit);
    });
    return stored;
}

void frmMembershipOptions::cmdApply_Click()
{
    common::trap(QStringLiteral("frmMembershipOptions.cmdApply_Click"), [&] {
        if (!rtnUpdateData())
            return;
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

void frmMembershipOptions::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmMembershipOptions.cmdCancel_Click"), [&] {
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
    });
}

void frmMembershipOptions::cmdExit_Click()
{
    common::trap(QStringLiteral("frmMembershipOptions.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
