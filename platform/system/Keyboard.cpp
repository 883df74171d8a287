// The real key block: passive grabs of the system combinations on the X11 root window, so that the
// desktop never sees them. Off X11 (offscreen, Wayland) the block is only remembered.

#include "platform/system/WindowServices.h"

#include <QGuiApplication>

#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform::system {

struct Keyboard::Grabs {
    Display* display = nullptr;
    struct Grab {
        int keycode;
        unsigned modifiers;
    };
    std::vector<Grab> grabbed;
};

namespace {

Display* qtDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A refused grab (another program holds the combination) is not reported: that combination stays free.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

struct Combination {
    KeySym key;
    unsigned modifiers;
};

// Ctrl+Alt+Del, the X server's Ctrl+Alt+Backspace, task switching (Alt+Tab, Alt+Esc), the start menu
// (Ctrl+Esc, the Windows keys) and Ctrl+Shift+Esc.
const Combination kCombinations[] = {
    {XK_Delete, ControlMask | Mod1Mask},
    {XK_KP_Delete, ControlMask | Mod1Mask},
    {XK_BackSpace, ControlMask | Mod1Mask},
    {XK_Tab, Mod1Mask},
    {XK_Tab, Mod1Mask | ShiftMask},
    {XK_Escape, Mod1Mask},
    {XK_Escape, ControlMask},
    {XK_Escape, ControlMask | ShiftMask},
    {XK_Super_L, AnyModifier},
    {XK_Super_R, AnyModifier},
};

} // namespace

Keyboard::Keyboard() = default;
Keyboard::~Keyboard() = default; // the X server drops our grabs with our connection

void Keyboard::blockSystemKeys(bool blocked)
{
    m_blocked = blocked;
    if (!m_grabs)
        m_grabs = std::make_unique<Grabs>();
    Display* display = qtDisplay();

    // Release what we hold, on the connection that took it.
    if (m_grabs->display && m_grabs->display == display) {
        const Window root = DefaultRootWindow(display);
        for (const Grabs::Grab& g : m_grabs->grabbed)
            XUngrabKey(display, g.keycode, g.modifiers, root);
        XSync(display, False);
    }
    m_grabs->grabbed.clear();
    m_grabs->display = nullptr;
    if (!blocked || !display)
        return;

    const Window root = DefaultRootWindow(display);
    auto previous = XSetErrorHandler(ignoreXError);
    // The combinations hold whatever Caps Lock and Num Lock say.
    const unsigned lockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    for (const Combination& c : kCombinations) {
        const KeyCode code = XKeysymToKeycode(display, c.key);
        if (code == 0)
            continue;
        if (c.modifiers == AnyModifier) {
            XGrabKey(display, code, AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
            m_grabs->grabbed.push_back({code, AnyModifier});
            continue;
        }
        for (unsigned lock : lockVariants) {
            XGrabKey(display, code, c.modifiers | lock, root, False, GrabModeAsync, GrabModeAsync);
            m_grabs->grabbed.push_back({code, c.modifiers | lock});
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    m_grabs->display = display;
}

} // namespace platform::system
