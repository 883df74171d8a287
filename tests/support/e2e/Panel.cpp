#include "tests/support/e2e/Panel.h"

#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include <QStandardPaths>
#include <QTest>

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {
Display* panelDisplay(void* d)
{
    return static_cast<Display*>(d);
}

// A window may go while it is looked at: that request fails alone.
int panelIgnoresError(Display*, XErrorEvent*)
{
    return 0;
}

// Every window under a window, itself first.
std::vector<::Window> windowsUnder(Display* d, ::Window top)
{
    std::vector<::Window> found, todo{top};
    while (!todo.empty()) {
        const ::Window w = todo.back();
        todo.pop_back();
        found.push_back(w);
        ::Window r = 0, p = 0, *inner = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, w, &r, &p, &inner, &count)) {
            todo.insert(todo.end(), inner, inner + count);
            if (inner)
                XFree(inner);
        }
    }
    return found;
}

// The mapped top-level window (a window manager's frame, or the window itself) that holds a window named so; 0 when
// none does.
::Window mappedTopLevel(Display* d, const char* title)
{
    ::Window r = 0, p = 0, *inner = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &r, &p, &inner, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, inner[i], &a) || a.map_state != IsViewable)
            continue;
        for (const ::Window w : windowsUnder(d, inner[i])) {
            char* name = nullptr;
            if (XFetchName(d, w, &name) && name) {
                if (qstrcmp(name, title) == 0)
                    found = inner[i];
                XFree(name);
            }
            if (found)
                break;
        }
    }
    if (inner)
        XFree(inner);
    return found;
}
} // namespace

Panel::Panel(const QString& display)
{
    const QString tint2 = QStandardPaths::findExecutable(QStringLiteral("tint2"));
    if (tint2.isEmpty() || display.isEmpty())
        return;
    XSetErrorHandler(panelIgnoresError);
    if (!(m_display = XOpenDisplay(display.toLatin1().constData())))
        return;
    if (!startOnDisplay(m_process, tint2, {QStringLiteral("-c"), QStringLiteral(CAFE_PANEL_CONFIG)}, display))
        return;
    Display* d = panelDisplay(m_display);
    const Atom tray = XInternAtom(d, QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(d))), False);
    // Up once its window stands and it owns the display's tray.
    const bool up = QTest::qWaitFor(
        [&] {
            m_window = XGetSelectionOwner(d, tray) != None ? mappedTopLevel(d, "tint2") : 0;
            return m_window != 0 || m_process.state() != QProcess::Running;
        },
        Wait);
    if (!up || !m_window)
        return;
    XWindowAttributes a{};
    XGetWindowAttributes(d, m_window, &a);
    m_geometry = QRect(a.x, a.y, a.width, a.height);
}

Panel::~Panel()
{
    if (m_probe)
        XDestroyWindow(panelDisplay(m_display), m_probe);
    endStarted(m_process);
    if (m_display)
        XCloseDisplay(panelDisplay(m_display));
}

std::vector<QRect> Panel::trayIcons()
{
    std::vector<QRect> icons;
    if (!m_window)
        return icons;
    Display* d = panelDisplay(m_display);
    // The task list and the clock are drawn on the panel itself: the small windows in it are the tray's icons (each
    // program's own window, in a frame of the tray's).
    for (const ::Window w : windowsUnder(d, m_window)) {
        XWindowAttributes a{};
        // The panel's own window in the window manager's frame is no icon: an icon fits in the panel's height.
        if (w == m_window || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable ||
            a.width > m_geometry.height() || a.height > m_geometry.height())
            continue;
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        const QRect place(x, y, a.width, a.height);
        if (std::none_of(icons.begin(), icons.end(), [&](const QRect& r) { return r.intersects(place); }))
            icons.push_back(place);
    }
    std::sort(icons.begin(), icons.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
    return icons;
}

QRect Panel::task(unsigned long window)
{
    if (!m_display)
        return {};
    Display* d = panelDisplay(m_display);
    const Atom geometry = XInternAtom(d, "_NET_WM_ICON_GEOMETRY", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, geometry, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return {};
    QRect place;
    if (format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        place = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }
    XFree(data);
    return place;
}

bool Panel::wantsAttention(unsigned long window)
{
    if (!m_display)
        return false;
    Display* d = panelDisplay(m_display);
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom attention = XInternAtom(d, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
    for (const ::Window w : windowsUnder(d, window)) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) != Success ||
            !data)
            continue;
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        const bool wants = std::find(atoms, atoms + count, attention) != atoms + count;
        XFree(data);
        if (wants)
            return true;
    }
    return false;
}

QStringList Panel::taskTitles()
{
    QStringList titles;
    if (!m_window)
        return titles;
    Display* d = panelDisplay(m_display);
    const ::Window root = DefaultRootWindow(d);
    if (!m_probe) {
        // A speck at the screen's top right that takes no keyboard, neither when it is mapped nor later.
        XSetWindowAttributes attributes{};
        attributes.override_redirect = False;
        m_probe = XCreateWindow(d, root, m_geometry.right() - 1, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect, &attributes);
        XStoreName(d, m_probe, "task list probe");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = False;
        XSetWMHints(d, m_probe, &hints);
        const long never = 0;
        XChangeProperty(d, m_probe, XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&never), 1);
    }
    // What the panel wrote at the speck's last showing goes first.
    XDeleteProperty(d, m_probe, XInternAtom(d, "_NET_WM_ICON_GEOMETRY", False));
    XMapWindow(d, m_probe);
    XSync(d, False);
    // The panel reads the window manager's list of clients as a whole: once the speck has its task, every window
    // listed before it has been taken in or left out.
    const bool caughtUp = QTest::qWaitFor([&] { return !task(m_probe).isEmpty(); }, Wait);
    std::vector<std::pair<int, QString>> listed;
    if (caughtUp) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 65536, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            const auto* clients = reinterpret_cast<const ::Window*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                const QRect place = clients[i] == m_probe ? QRect() : task(clients[i]);
                char* name = nullptr;
                if (place.isEmpty() || !XFetchName(d, clients[i], &name) || !name)
                    continue;
                listed.emplace_back(place.x(), QString::fromUtf8(name));
                XFree(name);
            }
            XFree(data);
        }
    }
    XUnmapWindow(d, m_probe);
    XSync(d, False);
    std::sort(listed.begin(), listed.end());
    for (const auto& [left, title] : listed)
        titles << title;
    if (!caughtUp)
        titles << QStringLiteral("(the panel never listed a window of the test's own)");
    return titles;
}

} // namespace e2e
