/*
 * Shows one member's details on a small borderless card that can be read but not edited. The
 * constructor lays out six caption and value pairs; either fill overload then puts the member's
 * texts into the value labels, the register one by way of the list one. The card stores nothing:
 * OK, the close box and loss of activation just unload it.
 */
#include "server/membership/frmMembershipProfile.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"
#include "server/foundation/AddressBlock.h"
#include "server/membership/frmMembership.h"
#include "server/shell/GlyphButton.h"

#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 4740, FormHeight = 4260;
constexpr OleColor Back = 0x00EFF7F7, Title = 0x00745B36;

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              bool bold, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setAlignment(align);
    // A member's text that happens to look like markup is shown as typed instead of being rendered
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}
} // namespace

frmMembershipProfile::frmMembershipProfile()
{
    setObjectName(QStringLiteral("frmMembershipProfile"));
    setCaption(QStringLiteral("Profile"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // The selector uses the object name set above, so the border goes to the form and not to its
    // child widgets.
    setStyleSheet(QStringLiteral("QWidget#frmMembershipProfile { border: 1px solid #404040; }"));

    Shape::band(this, QStringLiteral("shpBorder"), Title, 0, 0, FormWidth, 345);
    // The title runs from 120 to 4260 twips and the close box starts at 4335, so the two do not
    // overlap.
    lblAction = label(this, QStringLiteral("lblAction"), QStringLiteral("Profile"), 120, 45, FormWidth - 600, 255, true,
                      Qt::AlignLeft | Qt::AlignVCenter);
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    dragBy(lblAction);
    cmdExit = closeBox(this, Title, FormWidth - 405);

    lblBack = label(this, QStringLiteral("lblBack"), QStringLiteral("PROFILE"), 1500, 3360, 3100, 600, true,
                    Qt::AlignRight | Qt::AlignVCenter);
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 24, true).toQFont());
    lblBack->setStyleSheet(QStringLiteral("color: #e2e2d8; background: transparent;"));

    lblPrice = label(this, QStringLiteral("lblPrice"), QString(), 1500, 420, 3060, 480, true,
                     Qt::AlignRight | Qt::AlignVCenter);
    lblPrice->setFont(StdFont(QStringLiteral("Times New Roman"), 20.25, true).toQFont());
    // Hidden and empty to begin with: a caller that wants a fee shown must set the text and show
    // the label.
    lblPrice->hide();

    const char* captions[] = {
        "Member ID :", "Name :", "NRIC :", "Registered Date :", "Expired Date :", "Address : (Optional)  "};
    // Rows are 330 twips apart, from 1020 to 2670. The address comes last, is 1000 high and ends
    // at 3670, clear of the button at 3780.
    int top = 1020;
    for (int i = 0; i < 6; ++i) {
        label(this, QStringLiteral("lblCaption_%1").arg(i), QString::fromLatin1(captions[i]), 30, top, 1830, 285,
              i == 5, Qt::AlignRight | Qt::AlignTop);
        lblData[i] = label(this, QStringLiteral("lblData_%1").arg(i), QString(), 1920, top, 2760, i == 5 ? 1000 : 285,
                           true, Qt::AlignLeft | Qt::AlignTop);
        top += 330;
    }
    lblData[5]->setWordWrap(true);

    cmdSave = new controls::advCommandButton(this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setCaption(QStringLiteral("&Ok"));
    cmdSave->setBackColor(0x00CEDBDE);
    cmdSave->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    cmdSave->setAlignment(2);
    placeTwips(cmdSave, 120, 3780, 915, 285);

    connect(cmdSave, &controls::advCommandButton::Click, this, &frmMembershipProfile::cmdSave_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmMembershipProfile::cmdExit_Click);
}

void frmMembershipProfile::Form_Load()
{
    common::trap(QStringLiteral("frmMembershipProfile.Form_Load"), [&] { Move(6645, 1950); });
}

void frmMembershipProfile::fill(const frmMembership& w)
{
    fill(w.rtnMemberTexts());
}

void frmMembershipProfile::fill(const QStringList& member)
{
    common::trap(QStringLiteral("frmMembershipProfile.fill"), [&] {
        // A list shorter than 11 entries leaves the card as it was. Entries 0 to 4 go to their own
        // labels, and 5 to 10 are joined into the one address label.
        if (member.size() < 11)
            return;
        for (int i = 0; i < 5; ++i)
            lblData[i]->setText(member[i]);
        lblData[5]->setText(AddressBlock({member[5], member[6], member[7], member[8], member[9], member[10]}));
    });
}

// Nothing is saved here; OK just closes the card.
void frmMembershipProfile::cmdSave_Click()
{
    Unload();
}

void frmMembershipProfile::cmdExit_Click()
{
    common::trap(QStringLiteral("frmMembershipProfile.cmdExit_Click"), [&] { Unload(); });
}

// Opening another window over the card, even a message box, takes activation from it and so closes
// it.
void frmMembershipProfile::Form_Deactivate()
{
    common::trap(QStringLiteral("frmMembershipProfile.Form_Deactivate"), [&] { Unload(); });
}

} // namespace marlbeck
