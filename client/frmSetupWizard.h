#pragma once

#include "platform/ui/Form.h"

class QLabel;

namespace tallisk {

// Stands in for the first-run setup wizard until it is built: a window that says so. Closing it ends the
// client, as no other window of it is open.
class frmSetupWizard : public platform::Form {
    Q_OBJECT
public:
    frmSetupWizard();

    QLabel* lblAwaiting = nullptr;
};

} // namespace tallisk
