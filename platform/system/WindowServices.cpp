#include "platform/system/WindowServices.h"

namespace platform::system {

namespace {
// One program-wide service: the real one unless a test has installed its own.
template <typename Service> struct Slot {
    Service* installed = nullptr;
    Service& get()
    {
        static Service real;
        return installed ? *installed : real;
    }
};

Slot<WindowStack> g_windowStack;
Slot<Keyboard> g_keyboard;
Slot<Desktop> g_desktop;
Slot<TopWindows> g_topWindows;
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
    g_topWindows.installed = service;
}

} // namespace platform::system
