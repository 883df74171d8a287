#include "client/basEnumWindows.h"

namespace tallisk::basEnumWindows {

namespace {
platform::system::TopWindows& windows()
{
    return platform::system::topWindows();
}
} // namespace

void DemoteOtherWindows()
{
    QList<WindowHandle> list;
    EnumTopWindows(list);
    // A window may close between the walk and here: only what is still a window is collapsed.
    for (WindowHandle hwnd : list)
        if (windows().isWindow(hwnd))
            windows().collapse(hwnd);
}

void EnumTopWindows(QList<WindowHandle>& list)
{
    CollectWindows(windows().list(), list);
}

void CollectWindows(const QList<WindowHandle>& order, QList<WindowHandle>& list)
{
    for (WindowHandle hwnd : order) {
        if (!IsApplicationWindow(hwnd, false, false, true))
            continue;
        // The client's own windows stay: on X a collapse of the lock screen itself takes effect after its activation
        // and can outlast the resize meant to undo it, leaving a locked workstation with a one-pixel lock screen.
        if (!IsExcludedTitle(GetWindowTitle(hwnd)) && !windows().isDesktop(hwnd) && !windows().isOwn(hwnd))
            list.append(hwnd);
    }
}

bool IsApplicationWindow(WindowHandle hwnd, bool IncludeUntitled, bool IncludeInvisible, bool IncludeOwned)
{
    if (!IncludeUntitled && GetWindowTitle(hwnd).isEmpty())
        return false;
    if (!IncludeInvisible && !windows().isVisible(hwnd))
        return false;
    if (!IncludeOwned && windows().owner(hwnd) != 0)
        return false;
    return true;
}

bool IsExcludedTitle(const QString& title)
{
    for (const char* spared : SparedTitles)
        if (title.contains(QLatin1String(spared), Qt::CaseSensitive))
            return true;
    return false;
}

QString GetWindowTitle(WindowHandle hwnd)
{
    return windows().title(hwnd).left(TitleBuffer - 1);
}

} // namespace tallisk::basEnumWindows
