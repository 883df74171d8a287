#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLabel;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace platform {
class ColumnHeader;
class ListItem;
class ListView;
class Shape;
class Timer;
} // namespace platform

namespace marlbeck {

struct ConfigurationState;

// The workstation configuration (menu 62): the configured workstations, their addition, change, rename in place and
// removal, and the detection of new ones. Any change asks once for the restart it needs and then locks the main
// window's menus for the run. Each row carries its PC number in its Tag, so that a sorted list still acts on the
// workstation it shows. What the window keeps for the run lives in ConfigState(), not in the window.
class frmSettingConfig : public platform::Form {
    Q_OBJECT
public:
    frmSettingConfig();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QCheckBox* chkAutoDetect = nullptr;
    controls::advCommandButton* cmdAutoDetect = nullptr;
    platform::ListView* lvConfig = nullptr;
    controls::advCommandButton* cmdAdd = nullptr;
    controls::advCommandButton* cmdEdit = nullptr;
    controls::advCommandButton* cmdDelete = nullptr;
    controls::advCommandButton* cmdRestart = nullptr;
    platform::Timer* tmrDetect = nullptr;
    // The detection's counters, kept in ConfigState(); the main window counts the connection requests here.
    qint32& bkPCBeforeAutoDetect;
    qint32& bkPCAfterAutoDetect;

    // Appends one row per workstation record.
    void BindingPCList();
    // Appends the row of a workstation with its PC number.
    platform::ListItem* AddRow(qint16 PCNumber, const QString& Caption, const QString& MachineName,
                               const QString& MachineIP, const QString& Status);
    // The PC number a row stands for.
    static qint16 PCNumberOf(const platform::ListItem* row);
    // True starts the detection poll and locks the window, False ends it.
    void setTickTimer(bool bol);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdAutoDetect_Click();
    void cmdRestart_Click();
    void chkAutoDetect_Click();
    void lvConfig_AfterLabelEdit(int& Cancel, const QString& NewString);
    void lvConfig_ColumnClick(platform::ColumnHeader* ColumnHeader);
    void lvConfig_DblClick();
    void lvConfig_KeyDown(int& KeyCode, int Shift);
    void lvConfig_KeyPress(int& KeyAscii);
    void tmrDetect_Timer();

protected:
    void Form_Load() override;

private:
    bool LockInterface();
    void rtnOpenEntry(bool adding);
    void rtnEndDetection();
};

} // namespace marlbeck
