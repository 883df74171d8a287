#pragma once

#include "platform/ui/Form.h"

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

// The operator log-in: the server's first window. A good log-in opens the main window; closing it without one
// ends the server.
class frmLogIn : public platform::Form {
    Q_OBJECT
public:
    frmLogIn();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLabel* lblBack = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    QLabel* lblVersion = nullptr;

    void cmdEnter_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
};

} // namespace marlbeck
