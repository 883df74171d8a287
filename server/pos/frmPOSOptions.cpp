/*
 * Shows the stock control options, at present a single check box for the reminder alert, and
 * stores the choice. Loading the form copies the stored setting into the box through BindingData.
 * OK copies it back through UpdateData before closing, while Cancel and the close box leave the
 * stored setting alone.
 */
#include "server/pos/frmPOSOptions.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/DarkButton.h"

#include <QCheckBox>
#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 7795, FormHeight = 5950;
constexpr OleColor Band = 0x00435567;

// Makes a button of the bottom row; top and size are fixed, so the two buttons line up and differ
// only in their left edge.
controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    StyleDataButton(b);
    // The OK and Cancel handlers play their own sounds, so the button's own is switched off.
    b->setPlaySound(false);
    placeTwips(b, left, 5400, 1095, 315);
    return b;
}
} // namespace

frmPOSOptions::frmPOSOptions()
{
    setObjectName(QStringLiteral("frmPOSOptions"));
    setCaption(QStringLiteral("P.O.S Options"));
    setBorderless(true);
    setBackColor(0x00EFF7F7);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), Band, 0, 0, FormWidth, 345);
    cmdExit = closeBox(this, Band, FormWidth - 375);
    auto* frame = new Shape(this);
    frame->setObjectName(QStringLiteral("shpFrame"));
    frame->setBorderColor(Band);
    // The width leaves the same margin of 120 on both sides: 7795 less 240 is 7555, which ends at
    // 7675.
    placeTwips(frame, 120, 480, FormWidth - 240, 4740);
    lblTitle = new QLabel(QStringLiteral("STOCK  CONTROL"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle_0"));
    lblTitle->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
    placeTwips(lblTitle, 360, 660, 3000, 255);
    chkReminderAlert = new QCheckBox(
        QStringLiteral("Show Reminder Alert (when REMINDER value of a product is less then the STOCK quantity)"), this);
    chkReminderAlert->setObjectName(QStringLiteral("chkReminderAlert"));
    chkReminderAlert->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(chkReminderAlert, 300, 1020, FormWidth - 480, 285);
    auto* faint = new QLabel(QStringLiteral("OPTION"), this);
    faint->setObjectName(QStringLiteral("lblOption"));
    faint->setFont(StdFont(QStringLiteral("Arial"), 24, true).toQFont());
    faint->setStyleSheet(QStringLiteral("color: #c6beb5;"));
    placeTwips(faint, 360, 4440, 3000, 600);
    // Counted from the right edge: OK runs from 5335 to 6430 and Cancel from 6535 to 7630, which
    // leaves a gap of 105 between them.
    cmdApply = button(this, "cmdApply", QStringLiteral("O&K"), FormWidth - 2460);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"), FormWidth - 1260);

    using controls::advCommandButton;
    connect(cmdApply, &advCommandButton::Click, this, &frmPOSOptions::cmdApply_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmPOSOptions::cmdCancel_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmPOSOptions::cmdExit_Click);
}

void frmPOSOptions::Form_Load()
{
    common::trap(QStringLiteral("frmPOSOptions.Form_Load"), [&] { BindingData(); });
}

// The counterpart of UpdateData. A further option needs a line in both, or it would be shown
// without being stored, or stored without being shown.
void frmPOSOptions::BindingData()
{
    common::trap(QStringLiteral("frmPOSOptions.BindingData"),
                 [&] { chkReminderAlert->setChecked(AppOptions().POSReminderAlert()); });
}

void frmPOSOptions::UpdateData()
{
    common::trap(QStringLiteral("frmPOSOptions.UpdateData"),
                 [&] { AppOptions().setPOSReminderAlert(chkReminderAlert->isChecked()); });
}

void frmPOSOptions::cmdApply_Click()
{
    common::trap(QStringLiteral("frmPOSOptions.cmdApply_Click"), [&] {
        // The box has to be read before Unload closes the form that holds it.
        UpdateData();
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

// Nothing has to be undone: ticking the box changes only the control, and the next load reads the
// stored setting again.
void frmPOSOptions::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmPOSOptions.cmdCancel_Click"), [&] {
        Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
    });
}

// Closes like Cancel, without storing the box, but this handler plays no sound.
void frmPOSOptions::cmdExit_Click()
{
    common::trap(QStringLiteral("frmPOSOptions.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
