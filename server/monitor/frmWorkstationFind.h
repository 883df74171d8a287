#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace platform {
class Shape;
}

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The find dialog of the monitor: selects the first workstation, by PC number, whose caption begins with the
// typed text (letter case aside), and closes; tells when none does and stays open.
class frmWorkstationFind : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationFind();
    ~frmWorkstationFind() override;

    platform::Shape* shpBorder = nullptr;
    QLabel* imgTitle = nullptr;
    QLabel* lblWorkstationFind = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QFrame* fraFind = nullptr;
    QLabel* lblPCName = nullptr;
    QLineEdit* txtFind = nullptr;
    platform::ControlArray<QLabel> imgFind;
    QLabel* lblBack = nullptr;
    controls::advCommandButton* cmdFind = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    void cmdFind_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void txtFind_KeyPress(int& KeyAscii);

protected:
    void Form_Load() override;
};

} // namespace marlbeck
