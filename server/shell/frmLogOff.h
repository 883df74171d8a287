#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The exit dialog: leaves the server, or leaves it and shuts the server's own machine down, and can lock every
// workstation on the way out.
class frmLogOff : public platform::Form {
    Q_OBJECT
public:
    frmLogOff();

    QWidget* picTitle = nullptr;
    QLabel* lblShutDown = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    // 0 "Exit Cordavel", 1 "Exit Window (ShutDown)", 2 "End Today's Business".
    platform::ControlArray<QRadioButton> optLogOff;
    QCheckBox* chkShowDownClient = nullptr;
    QCheckBox* Check1 = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;

    void cmdEnter_Click();
    void cmdExit_Click();
};

} // namespace marlbeck
