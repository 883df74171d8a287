#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace controls {
inline namespace server_build {
class ctlControlBox;
}
} // namespace controls

namespace marlbeck {

// The operator's notice that a second machine has connected under the machine name of a workstation whose machine is
// still connected: the workstation stays with the first, the second gets none of its commands. Raised by a
// workstation, so it never takes the keyboard; one line a machine while it stands; closed by its close box.
class frmDuplicateName : public platform::Form {
    Q_OBJECT
public:
    frmDuplicateName();
    ~frmDuplicateName() override;

    controls::ctlControlBox* ctlControlBox1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblMessage = nullptr;

    // The line for a second machine at MachineIP under MachineName, the name of the workstation Caption; shown over
    // the owner without the keyboard.
    void Tell(const QString& Caption, const QString& MachineName, const QString& MachineIP, QWidget* owner);
    // What the notice says for it.
    static QString Text(const QString& Caption, const QString& MachineName, const QString& MachineIP);

    void ctlControlBox1_CloseBox();
};

} // namespace marlbeck
