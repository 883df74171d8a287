#pragma once

#include <QString>
#include <QtGlobal>

namespace marlbeck {

// Who may open which menu's window: the logged-in operator's rights, read here and nowhere else. Every door to a
// menu's window (the tool bar, the sub-menu buttons, the keys, a window that opens another) asks before it opens
// anything.
namespace MenuRights {

// Whether the window of a sub-menu may be opened: only with the operator's right for that sub-menu. 0 stands for a
// window that no menu opens (a dialog of a window, the quick-function box): that one is no right's.
bool MayOpen(qint32 menu);

// Whether a main menu (1 to 6) is the operator's: its tool bar button is enabled.
bool MayChoose(qint32 mainMenu);

// The first of a main menu's sub-menus (its buttons main x 10 + 1 onwards, `buttons` of them) the operator may
// open; 0 when there is none, or when the main menu itself is not his.
qint32 FirstOpenable(qint32 mainMenu, int buttons);

// What a door tells the operator when it opens nothing for him, naming the menu by its caption.
QString RefusalText(const QString& caption);

} // namespace MenuRights

} // namespace marlbeck
