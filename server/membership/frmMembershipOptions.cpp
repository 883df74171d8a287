/*
 * Edits the stored membership settings in a fixed-size, borderless window. The constructor makes
 * the controls from a table of rows and picks out by name those the handlers use. Loading fills
 * the unit list first and then copies the stored settings into the boxes, since the unit is picked
 * by its place in that list. OK takes the typed texts through reading, then the refusal check,
 * then the write, and closes the window once the write succeeds; Cancel and the close box leave
 * without writing.
 */
#include "server/membership/frmMembershipOptions.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/membership/MemberRules.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/DarkButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {
constexpr int FormWidth = 7795, FormHeight = 5950;
constexpr OleColor Back = 0x00EFF7F7, Title = 0x00745B36;

QFont feesArial(bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont();
}

// The makers and settings of the window's rows that their kinds do not say.
QWidget* feesStrip(QWidget* parent, const QString&)
{
    // The band is made without a name or a size; its row in the table carries the name shpBorder
    // and the 7795 by 345 strip.
    return Shape::band(parent, QString(), Title, 0, 0, 0, 0);
}
QWidget* feesCloseBox(QWidget* parent, const QString&)
{
    // 7795 - 405 gives 7390, the same left edge as in the cmdExit row, so a change of FormWidth
    // has to be carried into that row too.
    return closeBox(parent, Title, FormWidth - 405);
}
void feesCaption(QWidget* control)
{
    control->setFont(feesArial());
    control->setStyleSheet(QStringLiteral("background: transparent;"));
}
void feesFieldCaption(QWidget* control)
{
    feesCaption(control);
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
// feesCaption sets the plain font, so the bold one has to be set after it.
void feesTitle(QWidget* control)
{
    feesCaption(control);
    control->setFont(feesArial(true));
}
void feesWatermark(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 27.75, true).toQFont());
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setStyleSheet(QStringLiteral("color: #e2e2d8; background: transparent;"));
}
// This is a starting state: rtnBindingData replaces the tick with the stored setting at load.
void feesTicked(QWidget* control)
{
    static_cast<QCheckBox*>(control)->setChecked(true);
}
void feesNumber(QWidget* control)
{
    static_cast<QLineEdit*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setFont(feesArial());
}
// Free text is allowed: a unit that matches none of the four keeps the stored one.
void feesUnit(QWidget* control)
{
    auto* unit = static_cast<QComboBox*>(control);
    unit->setEditable(true);
    // Typed text stays out of the list, so the list keeps its four entries and index plus 1 still
    // gives the unit.
    unit->setInsertPolicy(QComboBox::NoInsert);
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

    // After the maker, the name and the text, a row gives left, top, width and height in twips;
    // the last entry, where there is one, is the setter for what the kind leaves open.
    const ControlTable table(
        this,
        {
            {feesStrip, "shpBorder", nullptr, 0, 0, 7795, 345},
            {feesCloseBox, "cmdExit", nullptr, 7390, 0, 375, 345},
            {kind<QLabel>, "lblBack", "OPTION", 3600, 4560, 3900, 720, nullptr, feesWatermark},
            {kind<QLabel>, "lblGroup", "MEMBER FEES", 600, 720, 3000, 300, nullptr, feesTitle},
            {kind<QCheckBox>, "chkMembership", "Enable Membership.", 840, 1140, 3000, 300, nullptr, feesTicked},
            {kind<QLabel>, "lblNew", "New Member Fee :", 840, 1620, 1800, 300, nullptr, feesFieldCaption},
            {kind<QLineEdit>, "txtNew", "0", 2760, 1620, 1500, 300, nullptr, feesNumber},
            {kind<QLabel>, "lblRenewal", "Renewal Fee :", 840, 2040, 1800, 300, nullptr, feesFieldCaption},
            {kind<QLineEdit>, "txtRenewal", "0", 2760, 2040, 1500, 300, nullptr, feesNumber},
            {kind<QLabel>, "lblDuration", "Duration :", 840, 2460, 1800, 300, nullptr, feesFieldCaption},
            {kind<QLineEdit>, "txtDuration", "0", 2760, 2460, 900, 300, nullptr, feesNumber},
            {kind<QComboBox>, "cboDurationUnit", nullptr, 3720, 2460, 1440, 300, nullptr, feesUnit},
            {kind<advCommandButton>, "cmdApply", "OK", 4920, 3480, 1095, 315, nullptr, QuietDataButtonSetting},
            {kind<advCommandButton>, "cmdCancel", "Cancel", 6120, 3480, 1095, 315, nullptr, QuietDataButtonSetting},
        });
    // The names must match the table rows above and the types what their makers return; the
    // handlers use these pointers without a null test.
    shpBorder = table.get<Shape>("shpBorder");
    cmdExit = table.get<advCommandButton>("cmdExit");
    chkMembership = table.get<QCheckBox>("chkMembership");
    txtNew = table.get<QLineEdit>("txtNew");
    txtRenewal = table.get<QLineEdit>("txtRenewal");
    txtDuration = table.get<QLineEdit>("txtDuration");
    cboDurationUnit = table.get<QComboBox>("cboDurationUnit");
    cmdApply = table.get<advCommandButton>("cmdApply");
    cmdCancel = table.get<advCommandButton>("cmdCancel");

    connect(cmdApply, &advCommandButton::Click, this, &frmMembershipOptions::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmMembershipOptions::cmdCancel_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmMembershipOptions::cmdExit_Click);
    // Escape, key code 27, closes the window from either fee box, and the event filter reformats
    // the box when it loses focus. The duration box gets neither here; it holds a plain number,
    // not an amount of money.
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

// The filter runs before the box handles its own focus loss, so the text is reformatted first; the
// event then goes on to the base class and is not swallowed here.
bool frmMembershipOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtNew || watched == txtRenewal))
        rtnFeeLostFocus(static_cast<QLineEdit*>(watched));
    return Form::eventFilter(watched, event);
}

void frmMembershipOptions::Form_Load()
{
    common::trap(QStringLiteral("frmMembershipOptions.Form_Load"), [&] {
        // Emptied first, so that a second load does not list the units twice. Units 1 to 4 go in
        // ascending order, which puts unit n at index n - 1.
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
        // Unit 3 selects index 2. A stored unit outside 1 to 4, such as 0 or 5, selects nothing
        // and blanks the text, so the box does not show a unit the settings do not hold.
        cboDurationUnit->setCurrentIndex(unit >= 1 && unit <= 4 ? unit - 1 : -1);
        if (unit < 1 || unit > 4)
            cboDurationUnit->setEditText(QString());
        chkMembership->setChecked(options.MBSActivateMembership());
    });
}

// A fee that parses is rewritten in the regional currency format; one that does not stays as
// typed, without a message, and is judged when OK reads the boxes.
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
    // Starts false because the returns below leave the lambda, not the method: a refused value
    // then reports failure to cmdApply_Click.
    bool stored = false;
    common::trap(QStringLiteral("frmMembershipOptions.rtnUpdateData"), [&] {
        const std::optional<MembershipSettings> settings =
            ReadMembershipSettings(txtNew->text(), txtRenewal->text(), txtDuration->text(),
                                   cboDurationUnit->currentText(), chkMembership->isChecked());
        if (!settings) {
            MsgBox(QStringLiteral("Invalid Value."), Msg::Exclamation, QStringLiteral("Invalid"));
            return;
        }
        // Values that could be read can still be refused; the returned text is the reason shown to
        // the operator, and an empty one means accepted.
        if (const QString refused = RefusedMembershipSettings(*settings); !refused.isEmpty()) {
            MsgBox(refused, Msg::Exclamation, QStringLiteral("Invalid"));
            return;
        }
        stored = AppOptions().writeMembershipOptions(settings->enabled, settings->newMemberFee, settings->renewalFee,
                                                     settings->duration, settings->durationUnit);
        // Every refusal is told: the window stays open with what was typed, for the same OK once the file takes it.
        if (!stored)
            MsgBox(QStringLiteral("The settings file Corda.ini cannot be written, so the change was not kept."),
                   Msg::Exclamation, QStringLiteral("Update"));
    });
    return stored;
}

void frmMembershipOptions::cmdApply_Click()
{
    common::trap(QStringLiteral("frmMembershipOptions.cmdApply_Click"), [&] {
        // Closing waits for a successful store, so a refused value can be corrected in place.
        if (!rtnUpdateData())
            return;
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

// Typed changes are dropped without a question, as nothing is written before OK.
void frmMembershipOptions::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmMembershipOptions.cmdCancel_Click"), [&] {
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
    });
}

// Drops the changes as Cancel does, but plays no sound from here.
void frmMembershipOptions::cmdExit_Click()
{
    common::trap(QStringLiteral("frmMembershipOptions.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
