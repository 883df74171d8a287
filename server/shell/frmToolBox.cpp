/*
 * Shows three settings as on/off switches and writes a change as soon as the operator clicks. Each
 * switch is a pair of buttons and a pair of labels in the same place, and its state is shown by
 * raising one half over the other. The form loads the state and the operator's rights for each
 * switch; a click then goes through rtnSwitch, which checks the right again, shows the new state,
 * stores it, and goes back if storing fails. The switch index 0 to 2 ties together the table, the
 * reading, the writing and the controls.
 */
#include "server/shell/frmToolBox.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsOptions.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/MenuRights.h"

#include <QLabel>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

// The width fits three columns of 705 twips starting at 45: the last label runs from 1455 to 2130,
// which leaves the same 45 at the right edge.
constexpr int FormWidth = 2175, FormHeight = 3555;
constexpr int SwitchSize = 405;
constexpr OleColor StripColor = RGB(0, 0, 0);
constexpr OleColor SwitchColor = RGB(64, 64, 64), GreyedColor = RGB(176, 176, 176);

// One switch: its glyphs (Webdings) and texts on and off, its tool tip, and the menu whose window keeps the same
// setting: an operator switches here only what that window would let him change.
struct Switch {
    const char* glyphOn;
    const char* glyphOff;
    const char* labelOn;
    const char* labelOff;
    const char* toolTip;
    qint32 menu;
};
// The position in this table is the switch index. optionOf and rtnWriteOption choose the setting
// by the same number, so a row moved here must be moved there too.
const Switch kSwitches[3] = {
    {"U", "V", "Sound Enabled", "Sound Disabled", "Multimedia sound effect on Cordavel Server System.", 23},
    {"", "#", "Message Allowed", "Message Blocked", "Block incoming message from client PCs.", 23},
    {"", "", "AutoDetect Enabled", "AutoDetect Disabled", "Auto Detect for new PC when Cordavel Server System launch.",
     62},
};

// The index is not checked here. Form_Load counts from 0 to 2, and rtnSwitch rejects anything else
// before it asks.
bool mayChange(int i)
{
    return MenuRights::MayOpen(kSwitches[i].menu);
}

// The stored value of switch i.
bool optionOf(int i)
{
    switch (i) {
    case 0:
        return AppOptions().WSTSoundEnabled();
    case 1:
        return AppOptions().WSTMessageAccess();
    default:
        return AppOptions().STGAutoDetect();
    }
}

// Both halves of a switch are made with the same tool tip and colours, so only the glyph tells on
// from off.
advCommandButton* switchButton(QWidget* parent, const char* glyph, const char* toolTip)
{
    auto* b = glyphButton(parent, "", QString::fromLatin1(glyph), 15.75, SwitchColor, RGB(255, 255, 0));
    b->setToolTipText(QString::fromLatin1(toolTip));
    return b;
}

QLabel* switchLabel(QWidget* parent, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    l->setFont(StdFont(QStringLiteral("Arial"), 6.75).toQFont());
    l->setAutoFillBackground(true); // the label in front hides the one behind it
    return l;
}

} // namespace

frmToolBox::frmToolBox()
    : cmdTrue(QStringLiteral("cmdTrue"), [this](int) { return new advCommandButton(this); }),
      cmdFalse(QStringLiteral("cmdFalse"), [this](int) { return new advCommandButton(this); }),
      lblTrue(QStringLiteral("lblTrue"), [this](int) { return new QLabel(this); }),
      lblFalse(QStringLiteral("lblFalse"), [this](int) { return new QLabel(this); })
{
    setObjectName(QStringLiteral("frmToolBox"));
    setCaption(QStringLiteral("Quick Function"));
    setBorderless(true);
    setBackColor(RGB(235, 241, 245));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // Fixes the size just set by resize, so the columns worked out below always fit.
    setFixedSize(size());

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, FormWidth, 345);

    lblAction = new QLabel(QStringLiteral("Quick Function"), this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 90, 45, FormWidth - 480, 255);
    dragBy(lblAction);

    cmdExit = closeBox(this, StripColor, FormWidth - 375);

    // The switches side by side, each button over its two labels.
    constexpr int column = 705, firstLeft = 45, buttonTop = 600, labelTop = 1095;
    for (int i = 0; i < 3; ++i) {
        const Switch& s = kSwitches[i];
        const int left = firstLeft + column * i;
        // Centres the button over its label, which is 705 - 30 = 675 wide: (675 - 405) / 2 = 135
        // from the column's left. The buttons therefore start at 180, 885 and 1590.
        const int buttonLeft = left + (column - 30 - SwitchSize) / 2;
        lblTrue.Add(i, switchLabel(this, s.labelOn));
        lblFalse.Add(i, switchLabel(this, s.labelOff));
        placeTwips(&lblTrue(i), left, labelTop, column - 30, 600);
        // Exactly the same place as the label for on. A different size or position would let the
        // covered label show at the edges.
        placeTwips(&lblFalse(i), left, labelTop, column - 30, 600);
        cmdTrue.Add(i, switchButton(this, s.glyphOn, s.toolTip));
        cmdFalse.Add(i, switchButton(this, s.glyphOff, s.toolTip));
        placeTwips(&cmdTrue(i), buttonLeft, buttonTop, SwitchSize, SwitchSize);
        placeTwips(&cmdFalse(i), buttonLeft, buttonTop, SwitchSize, SwitchSize);
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(&cmdTrue(i), &advCommandButton::Click, this, [this, i] { cmdTrue_Click(qint16(i)); });
        connect(&cmdFalse(i), &advCommandButton::Click, this, [this, i] { cmdFalse_Click(qint16(i)); });
    }
    connect(cmdExit, &advCommandButton::Click, this, &frmToolBox::cmdExit_Click);
}

// Reads the settings and rights when the form loads. Until then the halves for off lie on top,
// simply because they were created last.
void frmToolBox::Form_Load()
{
    common::trap(QStringLiteral("frmToolBox.Form_Load"), [&] {
        for (int i = 0; i < 3; ++i) {
            rtnShowState(i, optionOf(i));
            // A setting that is not the operator's shows its state greyed.
            const bool mine = mayChange(i);
            // Both halves are set alike, so the look is right whichever of them is raised.
            for (advCommandButton* b : {&cmdTrue(i), &cmdFalse(i)}) {
                b->setEnabled(mine);
                b->setBackColor(mine ? SwitchColor : GreyedColor);
            }
            lblTrue(i).setEnabled(mine);
            lblFalse(i).setEnabled(mine);
        }
    });
}

// Nothing is hidden: the other half stays visible beneath and is covered. The button and its label
// have to be raised together, or they would tell different states.
void frmToolBox::rtnShowState(int Index, bool on)
{
    if (on) {
        cmdTrue(Index).raise();
        lblTrue(Index).raise();
    } else {
        cmdFalse(Index).raise();
        lblFalse(Index).raise();
    }
}

// Returns whether the setting was stored; false makes rtnSwitch take the shown state back.
bool frmToolBox::rtnWriteOption(int Index, bool on)
{
    switch (Index) {
    case 0:
        // The sound player is told only after the setting is stored, so a refused change leaves
        // the running sound as it was.
        if (!AppOptions().setWSTSoundEnabled(on))
            return false;
        common::SoundPlayer().setSoundEnabled(on);
        return true;
    case 1:
        return AppOptions().setWSTMessageAccess(on);
    case 2:
        return AppOptions().setSTGAutoDetect(on);
    default:
        return true;
    }
}

// The common path of both click handlers. It relies on the click having come from the visible
// half, so that the opposite of on is the state to go back to.
void frmToolBox::rtnSwitch(int Index, bool on)
{
    // The range is tested first because mayChange uses the index on the table directly.
    if (Index < 0 || Index > 2 || !mayChange(Index))
        return;
    rtnShowState(Index, on);
    bool written = false;
    try {
        written = rtnWriteOption(Index, on);
    } catch (...) {
        // The old state is put back before the error goes on to the trap in the click handler.
        rtnShowState(Index, !on);
        throw;
    }
    // The box shows what the settings file holds, not a change it refused.
    if (!written)
        rtnShowState(Index, !on);
}

// The half for on is what the operator sees while a setting is on, so clicking it means switching
// off: cmdTrue(0) turns the sound off.
void frmToolBox::cmdTrue_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmToolBox.cmdTrue_Click(Index)"), [&] { rtnSwitch(Index, false); }, {Index});
}

void frmToolBox::cmdFalse_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmToolBox.cmdFalse_Click(Index)"), [&] { rtnSwitch(Index, true); }, {Index});
}

// There is nothing to save or discard on closing, as each click has already stored its change.
void frmToolBox::cmdExit_Click()
{
    common::trap(QStringLiteral("frmToolBox.cmdExit_Click"), [&] { Unload(); });
}

// The key's value makes no difference to the result: it is only passed to the trap, and the box
// closes.
void frmToolBox::Form_KeyPress(int& keyAscii)
{
    common::trap(QStringLiteral("frmToolBox.Form_KeyPress(KeyAscii)"), [&] { Unload(); }, {keyAscii});
}

} // namespace marlbeck
