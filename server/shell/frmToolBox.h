#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QLabel;

namespace platform {
class Shape;
}

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The quick-function box: three on/off switches for the settings an operator changes often (the server's
// sounds, chat from the workstations, the automatic detection of new workstations). Each switch is a pair of
// buttons and a pair of labels at one place; the pair in front shows the state, and a click writes the option
// to the settings file at once. The box keeps nothing of its own.
class frmToolBox : public platform::Form {
    Q_OBJECT
public:
    frmToolBox();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    // Switch i: cmdTrue(i) and lblTrue(i) in front while it is on, cmdFalse(i) and lblFalse(i) while it is off.
    platform::ControlArray<controls::advCommandButton> cmdTrue;
    platform::ControlArray<controls::advCommandButton> cmdFalse;
    platform::ControlArray<QLabel> lblTrue;
    platform::ControlArray<QLabel> lblFalse;

    // Clicked while on: the switch goes off; while off: it goes on.
    void cmdTrue_Click(qint16 Index);
    void cmdFalse_Click(qint16 Index);
    void cmdExit_Click();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& keyAscii) override;

private:
    // Brings the button and label of the switch's state to the front.
    void rtnShowState(int Index, bool on);
    // Shows the new state and writes it; a write the settings file refused shows the state it still holds.
    void rtnSwitch(int Index, bool on);
    // Writes the option of switch Index (and, for the sounds, the sound player's switch); false when the
    // settings file refused it.
    bool rtnWriteOption(int Index, bool on);
};

} // namespace marlbeck
