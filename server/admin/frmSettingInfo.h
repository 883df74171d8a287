#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QLabel;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace platform {
class BoundTextArea;
class BoundTextBox;
class Shape;
} // namespace platform

namespace marlbeck {

class clsDatabase;

// The company details: the single record of [SETTING Info] in bound boxes, and the logo, whose picture Apply
// also copies into the data folder for the report header.
class frmSettingInfo : public platform::Form {
    Q_OBJECT
public:
    frmSettingInfo();
    ~frmSettingInfo() override;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    // 1 and 2 the name, 3 to 7 phones, fax, e-mail and home page (BoundTextBox), 8 the address (BoundTextArea),
    // 9 the logo's path (hidden).
    platform::ControlArray<QWidget> txtInfo;
    QLabel* imgLogo = nullptr;
    controls::advCommandButton* cmdNew = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;

    // The window's own data source (its own connection), from loading to unloading.
    clsDatabase* CoreCLS = nullptr;

    void txtInfo_Change(int Index);
    void txtInfo_GotFocus(int Index);
    void txtInfo_KeyPress(int Index, int& KeyAscii);
    void cmdNew_Click();
    void imgLogo_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields();
    void connectHandlers();
    void rtnBindingData(bool refresh);
    void rtnShowDialog();
    void loadLogo();
    QString logoPath() const;
    void setButtons(bool enabled);
};

} // namespace marlbeck
