#pragma once

#include "platform/ui/Form.h"

#include <QPointer>

#include <array>
#include <memory>

#include "server/admin/SecurityRights.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace platform {
class BoundCombo;
class BoundTextArea;
class BoundTextBox;
class ControlTable;
class FlexGrid;
class ImageList;
class Node;
class Shape;
class TreeView;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
class advTapStrip;
class ctlControlBox;
} // namespace server_build
} // namespace controls

namespace marlbeck {

class clsDatabase;
class DataWindowGrid;

// The operators who may log in and the security levels that decide their menus, on two tabs ("User", "Security
// Level"), each a grid over the current record's fields, kept through New, Edit, Enter, Cancel and Delete. The
// rights tree ticks the menus of a level; no password is ever shown, and what is stored is its hash.
class frmSettingPassword : public platform::Form {
    Q_OBJECT
public:
    static constexpr int UserTab = 631, LevelTab = 632;

    frmSettingPassword();
    ~frmSettingPassword() override;

    void rtnBindingGrid();
    void rtnSetGridEffect();
    void rtnBindingControls();
    // Binds the level's boxes to `source` (nothing: unbinds them).
    void rtnBindLevel(clsDatabase* source);
    void rtnShowOnLabel();
    void rtnEditMode(bool bol);
    void rtnAddNode();
    void rtnSaveSecurityString();
    void rtnPostSecurityString();
    void rtnShrinkCustomTreeView(bool vData);

    void tbrPassword_Click(int Button);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();
    void mnuDelete_Click();
    void cmdShowAddress_Click();
    void cmdOK_Click();
    void tvAccess_NodeCheck(platform::Node* Node);
    void cboLevel_Change();
    void cboLevel_MouseDown();
    void fraPassword_Click();

    DataWindowGrid& grid() { return *m_grid; }
    const RightsTicks& ticks() const { return m_ticks; }
    // The name the delete question and the context menu go by: the highlighted record's.
    QString currentName() const;

    std::unique_ptr<clsDatabase> CoreCLS;
    std::unique_ptr<clsDatabase> LevelTypeCLS;

    platform::Shape* shpBorder = nullptr;
    platform::FlexGrid* grdPassword = nullptr;
    controls::advTapStrip* tbrPassword = nullptr;
    controls::advCommandButton* cmdNew = nullptr;
    controls::advCommandButton* cmdEdit = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    QFrame* fraPassword = nullptr;
    QFrame* fraSecurityLevel = nullptr;
    std::array<QLabel*, 6> lblData{};
    std::array<platform::BoundTextBox*, 10> txtPassword{};
    platform::BoundCombo* cboLevel = nullptr;
    controls::advCommandButton* cmdShowAddress = nullptr;
    controls::ctlControlBox* ctlAddress = nullptr;
    controls::advCommandButton* cmdOK = nullptr;
    std::array<QLabel*, 2> lblLevel{};
    // txtLevel(0) to (2): the level's name, its description (several lines) and its rights string (hidden).
    platform::BoundTextBox* txtLevelName = nullptr;
    platform::BoundTextArea* txtLevelDescription = nullptr;
    platform::BoundTextBox* txtLevelRights = nullptr;
    QLabel* lblCustom = nullptr; // "Custom :"
    controls::ctlControlBox* ctlLevel = nullptr;
    QLabel* lblTreeView = nullptr;
    controls::advCommandButton* cmdApply = nullptr;
    platform::TreeView* tvAccess = nullptr;
    platform::ImageList* imlPassword = nullptr;
    QMenu* mnuPassword = nullptr;
    QAction* mnuDelete = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid, the tab strip and its buttons, the operators' frame with its address panel, the levels' frame.
    void buildPanels();
    // The panel of the rights tree with its caption "Custom :", hidden until a tab opens it.
    void buildCustomRights();
    void findControls(const platform::ControlTable& table);
    void buildRightsPictures();
    void buildMenu();
    void connectHandlers();
    qint32 tab() const;
    // Shows a refusal of the operators' rule under the title of what it refuses ("Update" for a save, "Delete");
    // true when the change may go on.
    bool allowed(const QString& refusal, const QString& title);
    void selectRow(qint16 row);

    DataWindowGrid* m_grid = nullptr;
    RightsTicks m_ticks;
    bool m_syncing = false;
    // The tab shown: the menu state moves on when the operator opens another setting over this window.
    qint32 m_tab = UserTab;
};

} // namespace marlbeck
