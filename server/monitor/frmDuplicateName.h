#pragma once

#include "platform/ui/Form.h"
#include "server/connections/NamesUsedTwice.h"

class QLabel;

namespace controls {
inline namespace server_build {
class ctlControlBox;
}
} // namespace controls

namespace marlbeck {

// The operator's notice of the machine names that two PCs use: for each, where its workstation's commands go now, which
// PCs of the name are kept locked, and when the workstation last went over from one PC to another. Raised by a
// workstation, so it never takes the keyboard; one line a name, brought up to date at each change while it stands;
// closed by its close box.
class frmDuplicateName : public platform::Form {
    Q_OBJECT
public:
    frmDuplicateName();
    ~frmDuplicateName() override;

    controls::ctlControlBox* ctlControlBox1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblMessage = nullptr;

    // A second PC at MachineIP under MachineName, the name of the workstation Caption whose commands go to the PC at
    // HolderIP; shown over the owner without the keyboard.
    void TellSecondPC(const QString& Caption, const QString& MachineName, const QString& MachineIP,
                      const QString& HolderIP, QWidget* owner);
    // The workstation went over, now, from the PC at FromIP to the one at ToIP; shown as above.
    void TellHandOver(const QString& Caption, const QString& MachineName, const QString& FromIP, const QString& ToIP,
                      QWidget* owner);

    void ctlControlBox1_CloseBox();

private:
    void rtnShow(QWidget* owner);

    NamesUsedTwice m_names;
};

} // namespace marlbeck
