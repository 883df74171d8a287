#pragma once

#include "platform/system/WindowServices.h"

#include <QList>
#include <QString>

namespace tallisk {

// Pushes every other application window out of the way of the lock screen: each visible, titled top-level
// window is collapsed into the top-left corner and taken out of the topmost band. Only windows whose titles
// hold the client's own title or the desktop shell's, the desktop's own windows (background, docks) and the
// client's own windows (the lock screen itself) are spared. Nothing restores the windows afterwards.
namespace basEnumWindows {

using WindowHandle = platform::system::TopWindows::Handle;

// The titles spared, tested in this order; the comparison is exact and case-sensitive.
inline constexpr const char* SparedTitles[] = {"Pemberlin", "Program Manager"};
// A title is read into a buffer of this many characters, its terminator included.
inline constexpr int TitleBuffer = 500;

// The only entry point: run each time the lock screen becomes the active window.
void DemoteOtherWindows();
// Fills the list with the windows to demote, top of the stacking order first.
void EnumTopWindows(QList<WindowHandle>& list);
// Walks the windows from the first handle of the stacking order on, each exactly once.
void CollectWindows(const QList<WindowHandle>& order, QList<WindowHandle>& list);
bool IsApplicationWindow(WindowHandle hwnd, bool IncludeUntitled, bool IncludeInvisible, bool IncludeOwned);
bool IsExcludedTitle(const QString& title);
QString GetWindowTitle(WindowHandle hwnd);

} // namespace basEnumWindows

} // namespace tallisk
