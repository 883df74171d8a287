#pragma once

#include <QString>

namespace platform {
class Form;
}

namespace marlbeck {

class frmContainer;

// The title of the server: it titles the start-up messages and names the running instance.
inline constexpr const char* ApplicationTitle = "Cordavel Server System";
// The caption of menu 64, the company details page (menu table, sub-menu button, rights tree).
inline constexpr const char* CompanyMenuCaption = "Company Info";

// The program-wide instance of a window, reached when it is needed: storing one opens nothing.
using FormAccessor = platform::Form& (*)();

// One entry of the menu table: the caption, the menu number and the window the menu opens (none for the main
// menus and the "Main Menu" sub-menus).
struct MenuEntry {
    QString Caption;
    qint16 MenuNumber = 0;
    FormAccessor Window = nullptr;
};

// The menu table: 30 slots numbered from 1; entries 1 to 23 are filled at start, the rest stay empty.
class MenuTableArray {
public:
    static constexpr int Slots = 30;
    // The entry of a slot; error 9 outside 1 to 30.
    const MenuEntry& operator()(int index) const;
    void set(int index, const MenuEntry& entry);
    int LBound() const { return 1; }
    int UBound() const { return Slots; }

private:
    MenuEntry m_entries[Slots];
};

// Filled by InitMenuTable; empty before.
const MenuTableArray& MenuTable();

// Whether the logged-in operator may open a window: one of the menu table only with his right for its menu, any
// other always. Every door to a menu's window asks this (or, by number, MenuRights) before it opens anything;
// `tell`: the operator is told when the window is not his.
bool MayOpenWindow(FormAccessor window, bool tell = false);

// Where the data windows stand, in twips: set when the main window loads (InitFormGeometry), 0 before.
qint16 ChildFormWidth();
qint16 ChildFormHeight();
float ChildFormLeft();
float ChildFormTop();
qint16 OptionFormLeft();
qint16 OptionFormTop();
qint16 OptionFormWidth();
qint16 OptionFormHeight();

// The main window's Close asks its quit question while this is on; start-up switches it on.
bool ConfirmQuit();
void setConfirmQuit(bool on);

// The start routine: refuses to start without the data files, sets the program-wide paths and the trace mode,
// and shows the log-in window. False when the program ends here (a second start, a missing data file).
bool Main();

// The steps of the start routine, open for the program's own tests.
void InitMenuTable();
// True when both Corda.mdb and Corda.ini are in the data folder; a message for each missing one.
bool CheckDataFiles();
void InitPaths();
// Fixes where the data windows of the command map stand, from the main window's place and its menu column.
void InitFormGeometry(const frmContainer& main);

} // namespace marlbeck
