#pragma once

#include "platform/ui/Form.h"

#include <QtGlobal>

class QLabel;

namespace platform {
class ListView;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class clsPC;
class clsRecovery;

// The change of workstation: moves the running session of the workstation selected in the monitor (its member,
// times, credit, total and bill lines) to a free workstation picked from the list, in the records, the recovery
// file (one write) and the two icons; each workstation keeps its own connection. Opened modeless from the action
// panel's Change PC; the list shows the states of its loading, the move checks them live.
class frmWorkstationChangePC : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationChangePC();
    ~frmWorkstationChangePC() override;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblWorkstationChangePC = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    platform::Shape* Shape1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* imgPC = nullptr;
    QLabel* lblPC = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    platform::ListView* lvChangePC = nullptr;
    QLabel* Label2 = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void lvChangePC_DblClick();
    void lvChangePC_KeyPress(int& KeyAscii);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void LoadList();
    void ChangePC();
    // The session's keys of the recovery file moved from PC s to PC t in one write: false when the file refuses it.

    std::unique_ptr<clsRecovery> m_recovery;
};

} // namespace marlbeck
