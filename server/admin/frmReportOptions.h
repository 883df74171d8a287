#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace platform {
class Shape;
}

namespace marlbeck {

// The report options: the business-session fields of the reports. Nothing here is stored or read; every
// opening shows them empty, and only the close box acts.
class frmReportOptions : public platform::Form {
    Q_OBJECT
public:
    frmReportOptions();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QCheckBox* chkBackground = nullptr;
    platform::ControlArray<QLineEdit> txtStart;
    platform::ControlArray<QLineEdit> txtEnd;
    controls::advCommandButton* cmdOK = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    controls::advCommandButton* cmdExit = nullptr;

    void cmdExit_Click();
};

} // namespace marlbeck
