#pragma once

#include <QtGlobal>

namespace marlbeck {

// The operator's current menu selection: main menu, sub-menu and tab. The main menu follows the sub-menu;
// nothing sets it on its own.
class clsCore {
public:
    qint32 MainMenuSelected() const { return m_mainMenu; }
    qint32 SubMenuSelected() const { return m_subMenu; }
    // Stores the sub-menu, takes the main menu from its first digit and selects its first tab.
    void setSubMenuSelected(qint32 vData);
    qint32 ChildMenuSelected() const { return m_childMenu; }
    void setChildMenuSelected(qint32 vData);

private:
    qint32 m_mainMenu = 0;
    qint32 m_subMenu = 0;
    qint32 m_childMenu = 0;
};

// The program-wide selection, created at first use; ReleaseMenuState ends it (the main window's close) and a
// later use starts again from 0, 0, 0.
clsCore& MenuState();
void ReleaseMenuState();

} // namespace marlbeck
