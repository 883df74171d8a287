/*
 * Hands out the program-wide window, keyboard, screen lock and desktop services, one slot for
 * each. An accessor picks between the real and the installed object on every call. The first call
 * builds the real object even while a double is installed.
 */
#include "platform/system/WindowServices.h"
#include "platform/system/ServiceSlot.h"

namespace platform::system {

namespace {

ServiceSlot<WindowStack> g_windowStack;
ServiceSlot<Keyboard> g_keyboard;
ServiceSlot<ScreenLock> g_screenLock;
ServiceSlot<Desktop> g_desktop;
ServiceSlot<TopWindows> g_topWindows;
} // namespace

WindowStack& windowStack()
{
    return g_windowStack.get();
}
void installWindowStack(WindowStack* service)
{
    g_windowStack.installed = service;
}

Keyboard& keyboard()
{
    return g_keyboard.get();
}
void installKeyboard(Keyboard* service)
{
    g_keyboard.installed = service;
}

ScreenLock& screenLock()
{
    return g_screenLock.get();
}
void installScreenLock(ScreenLock* service)
{
    g_screenLock.installed = service;
}

Desktop& desktop()
{
    return g_desktop.get();
}
void installDesktop(Desktop* service)
{
    g_desktop.installed = service;
}

TopWindows& topWindows()
{
    return g_topWindows.get();
}
void installTopWindows(TopWindows* service)
{
    // After nullptr the same real object returns, its state kept.
    g_topWindows.installed = service;
}

} // namespace platform::system
