#include "tests/support/e2e/SystemTray.h"

#include <QSocketNotifier>

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {
Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

// An icon's window may go while the tray still speaks of it: that request fails alone.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

constexpr int IconSize = 24, Gap = 4, Height = 32, Width = 160;
constexpr long RequestDock = 0;
constexpr long EmbeddedNotify = 0;

void sendMessage(Display* d, ::Window to, long mask, Atom type, long l0, long l1, long l2, long l3 = 0, long l4 = 0)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(d, to, False, mask, &event);
}
} // namespace

SystemTray::SystemTray(const QString& display)
{
    XSetErrorHandler(ignoreError);
    if (display.isEmpty() || !(m_display = XOpenDisplay(display.toLatin1().constData())))
        return;
    Display* d = dpy(m_display);
    const int screen = DefaultScreen(d);
    const ::Window root = RootWindow(d, screen);
    const Atom selection = XInternAtom(d, QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(screen)), False);
    if (XGetSelectionOwner(d, selection) != None)
        return; // the display has a tray already

    m_geometry = QRect(DisplayWidth(d, screen) - Width, DisplayHeight(d, screen) - Height, Width, Height);
    const ::Window strip = XCreateSimpleWindow(d, root, m_geometry.x(), m_geometry.y(), Width, Height, 0, 0, 0x505050);
    XStoreName(d, strip, "Tray");
    // A panel: a window manager keeps it where it is, undecorated and above the programs' windows.
    const Atom dockType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, strip, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dockType), 1);
    const long horizontal = 0;
    XChangeProperty(d, strip, XInternAtom(d, "_NET_SYSTEM_TRAY_ORIENTATION", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&horizontal), 1);
    // Where it asks to be: a window manager places a window itself unless told the place is wanted.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = m_geometry.x();
    hints.y = m_geometry.y();
    XSetWMNormalHints(d, strip, &hints);
    XMapRaised(d, strip);

    XSetSelectionOwner(d, selection, strip, CurrentTime);
    if (XGetSelectionOwner(d, selection) != strip) {
        XDestroyWindow(d, strip);
        XSync(d, False);
        return;
    }
    m_window = strip;
    // Programs already running learn of the new tray from the manager's notice on the root window.
    sendMessage(d, root, StructureNotifyMask, XInternAtom(d, "MANAGER", False), CurrentTime, long(selection),
                long(strip));
    XSync(d, False);

    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { handleEvents(); });
    handleEvents();
}

SystemTray::~SystemTray()
{
    m_notifier.reset();
    if (m_display)
        XCloseDisplay(dpy(m_display)); // the selection and the strip go with the connection
}

std::vector<QRect> SystemTray::icons()
{
    handleEvents();
    std::vector<QRect> places;
    if (!m_display)
        return places;
    Display* d = dpy(m_display);
    for (const unsigned long icon : m_icons) {
        XWindowAttributes a;
        ::Window child = 0;
        int x = 0, y = 0;
        if (XGetWindowAttributes(d, icon, &a) && a.map_state == IsViewable &&
            XTranslateCoordinates(d, icon, DefaultRootWindow(d), 0, 0, &x, &y, &child))
            places.emplace_back(x, y, a.width, a.height);
    }
    return places;
}

void SystemTray::handleEvents()
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    const Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == ClientMessage && event.xclient.message_type == opcode &&
            event.xclient.data.l[1] == RequestDock)
            dock(static_cast<unsigned long>(event.xclient.data.l[2]));
        // An icon that is destroyed, or taken out of the strip, is no longer shown in it.
        else if (event.type == DestroyNotify)
            std::erase(m_icons, event.xdestroywindow.window);
        else if (event.type == ReparentNotify && event.xreparent.parent != m_window)
            std::erase(m_icons, event.xreparent.window);
    }
}

void SystemTray::dock(unsigned long icon)
{
    Display* d = dpy(m_display);
    if (!icon || std::find(m_icons.begin(), m_icons.end(), icon) != m_icons.end())
        return;
    XSelectInput(d, icon, StructureNotifyMask);
    const int slot = int(m_icons.size());
    XReparentWindow(d, icon, m_window, Gap + slot * (IconSize + Gap), (Height - IconSize) / 2);
    XResizeWindow(d, icon, IconSize, IconSize);
    // The embedding's notice tells the icon who holds it (protocol version 0).
    sendMessage(d, icon, NoEventMask, XInternAtom(d, "_XEMBED", False), CurrentTime, EmbeddedNotify, 0, long(m_window),
                0);
    XMapRaised(d, icon);
    XSync(d, False);
    m_icons.push_back(icon);
}

} // namespace e2e
