// The real window list on X11: the window manager's stacking list (or the root's children), the titles, owners
// and types the windows carry, and the collapse of a window through plain X requests. Windows of other programs
// come and go at any time, so every request tolerates a window that has just gone.
#include "platform/system/WindowServices.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::system {

struct TopWindows::Connection {
    Display* own = nullptr; // a connection of our own to a named display; closed with us
};

namespace {

Display* qtDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A request about a window that has just gone fails; the failure is noted, not fatal.
bool g_failed = false;
int noteError(Display*, XErrorEvent*)
{
    g_failed = true;
    return 0;
}

// Runs X requests with failures noted instead of ending the process; true when none failed.
template <typename Requests> bool guarded(Display* d, Requests&& requests)
{
    XSync(d, False);
    auto previous = XSetErrorHandler(noteError);
    g_failed = false;
    requests();
    XSync(d, False);
    XSetErrorHandler(previous);
    return !g_failed;
}

Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

// Asks the window manager to add a state to a window it manages, or to take it away.
void askState(Display* d, ::Window w, bool add, Atom wanted)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = long(wanted);
    event.xclient.data.l[3] = 1; // asked for by an ordinary program
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// A property of 32-bit items (windows, atoms); empty when the window or the property is missing.
QList<unsigned long> longs(Display* d, ::Window w, Atom property, Atom type)
{
    QList<unsigned long> out;
    guarded(d, [&] {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, 0, 65536, False, type, &actualType, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (format == 32 && actualType == type) {
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                for (unsigned long i = 0; i < count; ++i)
                    out << items[i];
            }
            XFree(data);
        }
    });
    return out;
}

// A text property as UTF-8 (or Latin-1 for plain strings); nothing when it is missing.
std::optional<QString> text(Display* d, ::Window w, Atom property)
{
    std::optional<QString> out;
    guarded(d, [&] {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, 0, 65536, False, AnyPropertyType, &actualType, &format, &count, &after,
                               &data) == Success &&
            data) {
            if (format == 8) {
                const auto* bytes = reinterpret_cast<const char*>(data);
                out = actualType == atom(d, "UTF8_STRING") ? QString::fromUtf8(bytes, qsizetype(count))
                                                           : QString::fromLatin1(bytes, qsizetype(count));
            }
            XFree(data);
        }
    });
    return out;
}

} // namespace

TopWindows::TopWindows(const QString& display) : m_x(std::make_unique<Connection>())
{
    if (!display.isEmpty())
        m_x->own = XOpenDisplay(display.toLatin1().constData());
}

TopWindows::~TopWindows()
{
    if (m_x && m_x->own)
        XCloseDisplay(m_x->own);
}

// Its own connection, else the program's when the program runs on X.
void* TopWindows::xDisplay() const
{
    return m_x && m_x->own ? m_x->own : qtDisplay();
}

QList<TopWindows::Handle> TopWindows::list()
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d)
        return {};
    const ::Window root = DefaultRootWindow(d);
    // Both lists run from the bottom of the stacking order to its top.
    QList<unsigned long> bottomUp = longs(d, root, atom(d, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    if (bottomUp.isEmpty()) {
        guarded(d, [&] {
            ::Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(d, root, &rootReturn, &parent, &children, &count)) {
                for (unsigned int i = 0; i < count; ++i)
                    bottomUp << children[i];
                if (children)
                    XFree(children);
            }
        });
    }
    QList<Handle> topFirst;
    for (auto it = bottomUp.crbegin(); it != bottomUp.crend(); ++it)
        topFirst << Handle(*it);
    return topFirst;
}

bool TopWindows::isWindow(Handle window)
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d || !window)
        return false;
    XWindowAttributes attributes;
    bool got = false;
    const bool ok = guarded(d, [&] { got = XGetWindowAttributes(d, ::Window(window), &attributes) != 0; });
    return ok && got;
}

bool TopWindows::isVisible(Handle window)
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d || !window)
        return false;
    XWindowAttributes attributes;
    bool got = false;
    const bool ok = guarded(d, [&] { got = XGetWindowAttributes(d, ::Window(window), &attributes) != 0; });
    return ok && got && attributes.map_state == IsViewable;
}

QString TopWindows::title(Handle window)
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d || !window)
        return QString();
    if (const std::optional<QString> name = text(d, ::Window(window), atom(d, "_NET_WM_NAME")))
        return *name;
    return text(d, ::Window(window), XA_WM_NAME).value_or(QString());
}

TopWindows::Handle TopWindows::owner(Handle window)
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d || !window)
        return 0;
    ::Window transientFor = 0;
    bool got = false;
    const bool ok = guarded(d, [&] { got = XGetTransientForHint(d, ::Window(window), &transientFor) != 0; });
    return ok && got ? Handle(transientFor) : 0;
}

bool TopWindows::isDesktop(Handle window)
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d || !window)
        return false;
    const QList<unsigned long> types = longs(d, ::Window(window), atom(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM);
    const Atom desktop = atom(d, "_NET_WM_WINDOW_TYPE_DESKTOP"), dock = atom(d, "_NET_WM_WINDOW_TYPE_DOCK");
    return std::any_of(types.begin(), types.end(), [&](unsigned long t) { return t == desktop || t == dock; });
}

bool TopWindows::isOwn(Handle window)
{
    const QList<QWindow*> own = QGuiApplication::allWindows();
    // Only windows that have their platform window already: asking another for its id would create one.
    return window &&
           std::any_of(own.begin(), own.end(), [&](QWindow* w) { return w->handle() && Handle(w->winId()) == window; });
}

void TopWindows::collapse(Handle window)
{
    auto* d = static_cast<Display*>(xDisplay());
    if (!d || !window)
        return;
    const ::Window w = ::Window(window), root = DefaultRootWindow(d);
    const Atom state = atom(d, "_NET_WM_STATE"), above = atom(d, "_NET_WM_STATE_ABOVE");
    QList<unsigned long> states = longs(d, w, state, XA_ATOM);
    const bool wasAbove = states.removeAll(above) > 0;
    const bool managed = !longs(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).isEmpty();
    guarded(d, [&] {
        XMoveResizeWindow(d, w, 0, 0, 1, 1);
        if (!wasAbove)
            return;
        if (managed) {
            // The window manager keeps the state of the windows it manages: ask it to drop the band.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = state;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 0; // remove
            event.xclient.data.l[1] = long(above);
            event.xclient.data.l[3] = 1; // asked for by an ordinary program
            XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            // Without a window manager the property is all there is of the band.
            std::vector<unsigned long> rest(states.begin(), states.end());
            XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(rest.data()), int(rest.size()));
        }
    });
}

void WindowStack::keepAboveOwner(QWidget* window)
{
    Display* d = qtDisplay();
    if (!d || !window || !window->isVisible() || !window->parentWidget())
        return;
    QWidget* owner = window->parentWidget()->window();
    if (!owner->isVisible())
        return;
    const auto w = ::Window(window->winId());
    const auto o = ::Window(owner->winId());
    guarded(d, [&] {
        XSetTransientForHint(d, w, o);
        XRaiseWindow(d, w);
    });
}

void WindowStack::keepAbove(QWidget* window, QWidget* below)
{
    Display* d = qtDisplay();
    if (!d || !window || !window->isVisible() || !below || !below->isVisible())
        return;
    const auto w = ::Window(window->winId());
    const auto o = ::Window(below->window()->winId());
    // Left where it stands (under a modal window, say): the window manager raises it with the other from now on.
    guarded(d, [&] { XSetTransientForHint(d, w, o); });
}

void WindowStack::askForAttention(QWidget* window)
{
    Display* d = qtDisplay();
    if (!d || !window || !window->isVisible())
        return;
    const auto w = ::Window(window->winId());
    guarded(d, [&] {
        ::Window focus = 0;
        int revertTo = 0;
        XGetInputFocus(d, &focus, &revertTo);
        if (focus == w)
            return;
        askState(d, w, true, atom(d, "_NET_WM_STATE_DEMANDS_ATTENTION"));
    });
}

void WindowStack::withdrawAttention(QWidget* window)
{
    Display* d = qtDisplay();
    if (!d || !window || !window->isVisible())
        return;
    const auto w = ::Window(window->winId());
    guarded(d, [&] { askState(d, w, false, atom(d, "_NET_WM_STATE_DEMANDS_ATTENTION")); });
}

void WindowStack::showInTaskList(QWidget* window, bool shown)
{
    Display* d = qtDisplay();
    if (!d || !window)
        return;
    const auto w = ::Window(window->winId());
    const Atom state = atom(d, "_NET_WM_STATE"), skip = atom(d, "_NET_WM_STATE_SKIP_TASKBAR");
    // A window manager writes WM_STATE on each window it manages, until the window is withdrawn: such a window's
    // state is the window manager's to change.
    if (!longs(d, w, atom(d, "WM_STATE"), atom(d, "WM_STATE")).isEmpty() &&
        !longs(d, DefaultRootWindow(d), atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).isEmpty()) {
        guarded(d, [&] { askState(d, w, !shown, skip); });
        return;
    }
    QList<unsigned long> states = longs(d, w, state, XA_ATOM);
    if (states.contains(skip) == !shown)
        return;
    if (shown)
        states.removeAll(skip);
    else
        states << skip;
    const std::vector<unsigned long> written(states.begin(), states.end());
    guarded(d, [&] {
        XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(written.data()), int(written.size()));
    });
}

} // namespace platform::system
