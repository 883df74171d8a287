#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QLabel;

namespace controls {
inline namespace server_build {
class ctlControlBox;
}
} // namespace controls

namespace marlbeck {

// The status legend: what each picture of the monitor's icons means, one entry per workstation state, with the
// monitor's own picture for it. Opened by the monitor's Legend button; closed by its close box.
class frmWorkstationLegend : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationLegend();
    ~frmWorkstationLegend() override;

    controls::ctlControlBox* ctlControlBox1 = nullptr;
    QLabel* lblAction = nullptr;
    // Entry i stands for the workstation status i.
    platform::ControlArray<QLabel> imgLegend;
    platform::ControlArray<QLabel> lblLegend;
    platform::ControlArray<QLabel> lblBrief;

    void ctlControlBox1_CloseBox();

protected:
    void Form_Load() override;
};

} // namespace marlbeck
