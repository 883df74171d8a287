#pragma once

#include "platform/ui/Form.h"

#include <QtGlobal>

class QAction;
class QMenu;

namespace platform {
class ColumnHeader;
class ImageList;
class ListItem;
class ListView;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class clsPC;

// The workstation monitor: one icon per configured workstation, whose picture tells its state. From it the
// operator selects workstations, opens a workstation's action panel, sends commands from the menu of a right
// click on an icon, changes the view from the menu of a right click beside the icons, renames a workstation in
// place and starts a counter sale. It stays loaded for the whole run; it keeps its view in the settings file and
// the icons' places in the workstation table.
//
// Each icon carries the PC number it stands for (the list may be sorted): whoever acts on "the icon of PC n"
// goes through PCIcon and SetPCPicture.
class frmWorkstation : public platform::Form {
    Q_OBJECT
public:
    frmWorkstation();
    ~frmWorkstation() override;

    platform::Shape* shpBorder = nullptr;
    controls::advCommandButton* cmdLegend = nullptr;
    controls::advCommandButton* cmdMax = nullptr;
    controls::advCommandButton* cmdMin = nullptr;
    platform::ListView* lvMain = nullptr;
    // The four status pictures by index: 1 available, 2 damaged, 3 in use by a member, 4 in use by a non-member.
    platform::ImageList* imgLarge = nullptr;
    platform::ImageList* imgSmall = nullptr;

    // The view menu of a right click beside the icons.
    QMenu* mnuListView = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewLargeIcon = nullptr;
    QAction* mnuViewSmallIcon = nullptr;
    QAction* mnuViewList = nullptr;
    QAction* mnuViewDetail = nullptr;
    QAction* mnuIconLock = nullptr;
    QAction* mnuIconUnlock = nullptr;
    QMenu* mnuArrange = nullptr;
    QAction* mnuArrTop = nullptr;
    QAction* mnuArrLeft = nullptr;

    // The command menu of a right click on an icon.
    QMenu* mnuWorkstation = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuLock = nullptr;
    QAction* mnuUnlock = nullptr;
    QAction* mnuLogOff = nullptr;
    QAction* mnuRestart = nullptr;
    QAction* mnuShutDown = nullptr;
    QAction* mnuForce = nullptr;
    QAction* mnuDown = nullptr;

    // True while the window is maximised by cmdMax.
    bool BigWindows = false;

    // The removal of workstation n: its icon goes and the icons of the later PCs take their new numbers.
    void RemovePCIcon(qint16 pcNumber);
    // The icon of PC n; nullptr when no icon stands for it.
    platform::ListItem* PCIcon(qint16 pcNumber) const;
    // The PC number an icon stands for.
    static qint16 PCNumberOf(const platform::ListItem* icon);
    // Gives PC n's icon a status picture, large and small (picture = status + 1, 2 for a damaged workstation);
    // nothing when PC n has no icon.
    void SetPCPicture(qint16 pcNumber, qint16 picture);
    // The picture PC n's icon shows; 0 when PC n has no icon.
    qint16 PCPicture(qint16 pcNumber) const;
    // The picture of a workstation record: 2 when it is marked as damaged, else its status + 1 (1 for a status
    // outside 0 to 3).
    static qint16 PictureOf(const clsPC& record);

    // Adds the icon of PCs(Index) at the end of the list, with its caption and picture.
    void AddWorkstation(qint16 Index);
    // Puts every icon at the place saved for its workstation, when both left and top are saved.
    void BindingIconPosition();
    // Saves every icon's place for its workstation, in the large-icon view only.
    void UpdateIconPosition();
    // Prepares the action panel for SelectedPC(1) and opens it beside its icon (frmWorkstationCommands.cpp).
    void rtnShowMenu();
    // The look that the stored options give the list, as at load; each step on its own (the view options put
    // it back when they close).
    void rtnAppearance();

    // The buttons of the title strip.
    void cmdMax_Click();
    void cmdMin_Click();
    void cmdLegend_Click();

    // The view menu (frmWorkstationViewMenu.cpp).
    void mnuViewLargeIcon_Click();
    void mnuViewSmallIcon_Click();
    void mnuViewList_Click();
    void mnuViewDetail_Click();
    void mnuIconLock_Click();
    void mnuIconUnlock_Click();
    void mnuArrTop_Click();
    void mnuArrLeft_Click();

    // The command menu (frmWorkstationCommands.cpp).
    void mnuFind_Click();
    void mnuLock_Click();
    void mnuUnlock_Click();
    void mnuLogOff_Click();
    void mnuRestart_Click();
    void mnuShutDown_Click();
    void mnuForce_Click();
    void mnuDown_Click();

    // The list's events (frmWorkstationList.cpp).
    void lvMain_MouseDown(int Button, int Shift, double x, double y);
    void lvmain_MouseUp(int Button, int Shift, double x, double y);
    void lvMain_Click();
    void lvmain_ItemClick(platform::ListItem* Item);
    void lvmain_DblClick();
    void lvMain_KeyDown(int& KeyCode, int Shift);
    void lvmain_KeyPress(int& KeyAscii);
    void lvmain_AfterLabelEdit(int& Cancel, const QString& NewString);
    void lvmain_ColumnClick(platform::ColumnHeader* ColumnHeader);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void rtnBuildViewMenu();
    void rtnBuildCommandMenu();
    void rtnConnectList();
    // The background picture's alignment by the option: centred, tiled, or left as it is.
    void rtnBackgroundAlignment();
    // Element 1 the focused icon's PC number, then every selected icon's, in list order.
    void rtnRecordSelection();
    // The view menu's entries: the view's check mark, the lock entries and the arrange submenu.
    void rtnCheckView(int view);
    void rtnShowLock(bool locked);
    void rtnLockIcons(bool locked);
    // Writes each icon's "Status" column from its workstation's record.
    void rtnWriteStatusColumn();
    // The type-ahead find: selects the next icon whose caption begins with the character.
    void rtnTypeAhead(int KeyAscii);
    // The six connection commands: the protocol object's call with the workstation's connection.
    void rtnConnectionCommand(const QString& procedure, int command);

    // The mouse button last pressed on the list (1 left, 2 right); 0 once a menu has shown for it.
    int m_button = 0;
};

} // namespace marlbeck
