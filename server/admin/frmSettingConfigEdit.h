#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace platform {
class ListItem;
class Shape;
} // namespace platform

namespace marlbeck {

class frmSettingConfig;

// The entry dialog of the workstation configuration: adds a workstation, or changes the nickname, client name and
// address of the one the configuration window names by its PC number.
class frmSettingConfigEdit : public platform::Form {
    Q_OBJECT
public:
    frmSettingConfigEdit();

    // True to add a workstation; false to edit workstation PCNumber.
    bool AddingMode = true;
    qint16 PCNumber = 0;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QLabel* lblBack = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLineEdit* txtNickName = nullptr;
    QLineEdit* txtClientName = nullptr;
    QLineEdit* txtClientIP = nullptr;
    controls::advCommandButton* cmdSave = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    // Fills the boxes from the workstation table.
    void BindingData();
    // Checks and saves; true when saved (the dialog then closes).
    bool UpdateData();
    // A new workstation in the table, the records and the configuration's list (`row`); false when it was refused
    // and nothing of it stays.
    bool rtnAddWorkstation(const QString& nick, const QString& name, const QString& address, frmSettingConfig* config,
                           platform::ListItem*& row);

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
};

} // namespace marlbeck
