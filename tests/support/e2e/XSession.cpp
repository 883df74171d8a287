#include "tests/support/e2e/XSession.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

namespace e2e {

namespace {
Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

// The program's windows come and go while the test looks at them: a request about a window that has just
// gone fails that request (the call returns its failure) instead of ending the test process, as Xlib's own
// handler would.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

XSession::XSession(const QString& display)
{
    XSetErrorHandler(ignoreError);
    if (display.isEmpty())
        return; // never the display of the environment: a test works on its own display only
    // A display that has just taken many clients at once can turn one away for a moment: ask again briefly.
    (void)QTest::qWaitFor([&] { return (m_display = XOpenDisplay(display.toLatin1().constData())) != nullptr; }, 2000);
}

XSession::~XSession()
{
    if (!m_display)
        return;
    if (m_clock)
        XDestroyWindow(dpy(m_display), m_clock);
    XCloseDisplay(dpy(m_display));
}

std::vector<std::pair<XSession::Window, QString>> XSession::shownWindows()
{
    std::vector<std::pair<Window, QString>> shown;
    if (!m_display)
        return shown;
    Display* d = dpy(m_display);
    ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        QString title;
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            title = QString::fromUtf8(name);
            XFree(name);
        } else {
            // A window manager's frame: the title is its client's.
            ::Window r = 0, p = 0, *inner = nullptr;
            unsigned int innerCount = 0;
            if (XQueryTree(d, children[i], &r, &p, &inner, &innerCount)) {
                for (unsigned int j = 0; j < innerCount && title.isEmpty(); ++j)
                    if (XFetchName(d, inner[j], &name) && name) {
                        title = QString::fromUtf8(name);
                        XFree(name);
                    }
                if (inner)
                    XFree(inner);
            }
        }
        shown.emplace_back(Window{children[i], QRect(attributes.x, attributes.y, attributes.width, attributes.height)},
                           title);
    }
    if (children)
        XFree(children);
    return shown;
}

std::optional<XSession::Window> XSession::findWindow(const QString& title)
{
    for (const auto& [window, name] : shownWindows())
        if (name == title)
            return window;
    return std::nullopt;
}

QString XSession::describe()
{
    QStringList titles;
    for (const auto& [window, name] : shownWindows())
        titles << QStringLiteral("\"%1\"").arg(name);
    return QStringLiteral("shown, bottom first: %1; focus on %2")
        .arg(titles.join(QStringLiteral(", ")))
        .arg(focusedWindow());
}

std::vector<XSession::Window> XSession::windowsTitled(const QString& title)
{
    std::vector<Window> out;
    for (const auto& [window, name] : shownWindows())
        if (name == title)
            out.push_back(window);
    return out;
}

std::optional<XSession::Window> XSession::windowAt(QPoint at)
{
    const std::vector<std::pair<Window, QString>> shown = shownWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->first.geometry.contains(at))
            return it->first;
    return std::nullopt;
}

// The program's own window in a window manager's frame (the frame itself takes no input for the program): the
// first named window inside an unnamed top-level window, with the point moved into it.
static ::Window framed(Display* d, ::Window window, QPoint* at = nullptr)
{
    char* name = nullptr;
    if (XFetchName(d, window, &name) && name) {
        XFree(name);
        return window;
    }
    ::Window r = 0, p = 0, *inner = nullptr, client = window;
    unsigned int count = 0;
    if (XQueryTree(d, window, &r, &p, &inner, &count)) {
        for (unsigned int i = 0; i < count && client == window; ++i)
            if (XFetchName(d, inner[i], &name) && name) {
                XFree(name);
                client = inner[i];
            }
        if (inner)
            XFree(inner);
    }
    if (at && client != window) {
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(d, window, client, at->x(), at->y(), &x, &y, &child);
        *at = QPoint(x, y);
    }
    return client;
}

void XSession::button(unsigned long frame, QPoint at, unsigned int button, bool press, unsigned long time)
{
    Display* d = dpy(m_display);
    const ::Window window = framed(d, frame, &at);
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), at.x(), at.y(), &rootX, &rootY, &child);
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.display = d;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(d);
    event.xbutton.subwindow = 0;
    event.xbutton.time = time ? time : stamp();
    event.xbutton.x = at.x();
    event.xbutton.y = at.y();
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.button = button;
    event.xbutton.state = press ? 0 : (button == Button3 ? Button3Mask : Button1Mask);
    event.xbutton.same_screen = True;
    // No event mask: the event goes to the program that made the window.
    XSendEvent(d, window, False, 0, &event);
}

unsigned long XSession::serverTime()
{
    Display* d = dpy(m_display);
    if (!m_clock) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_clock = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                CWEventMask, &attributes);
    }
    // An empty append changes nothing but still reports the change, stamped with the server's time.
    const Atom stampAtom = XInternAtom(d, "CAFE_TEST_TIME", False);
    XChangeProperty(d, m_clock, stampAtom, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    XWindowEvent(d, m_clock, PropertyChangeMask, &event);
    return event.xproperty.time;
}

unsigned long XSession::stamp()
{
    // The program takes its time from the events it gets and asks for the focus with it: a time older than the
    // server's last change of focus (a dialog that closed a moment ago on a loaded machine) or newer than the
    // server's own would be ignored, and the click would leave the window without the keyboard. Each event is a
    // millisecond after the last at least (a key released and pressed again at one time is taken for auto-repeat),
    // so a quick run of keys waits for the server's clock rather than stamp ahead of it.
    unsigned long now = serverTime();
    while (now <= m_time) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = serverTime();
    }
    m_time = now;
    return m_time;
}

QPoint XSession::onScreen(unsigned long window, QPoint at)
{
    Display* d = dpy(m_display);
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), at.x(), at.y(), &rootX, &rootY, &child);
    return QPoint(rootX, rootY);
}

void XSession::nextClickOfItsOwn(QPoint onScreen)
{
    // Qt makes a double click of a press that follows the last one within the double-click time and distance, told
    // by the events' own times and the points on the screen. The programs run this program's Qt on a display with
    // no settings of its own, so both are this program's. A press elsewhere on the screen is a click of its own at
    // once; one near the last waits for the server's clock to pass the double-click time.
    const int distance = 2 * QGuiApplication::styleHints()->mouseDoubleClickDistance();
    if (std::abs(onScreen.x() - m_pressedAt.x()) <= distance && std::abs(onScreen.y() - m_pressedAt.y()) <= distance)
        while (serverTime() < m_clickFree)
            QTest::qWait(20);
}

void XSession::clickedAt(QPoint onScreen)
{
    m_pressedAt = onScreen;
    m_clickFree =
        std::max(m_time, m_lastInput) + ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 100;
}

void XSession::click(unsigned long window, QPoint at, unsigned int buttonNumber)
{
    waitForViewable(window);
    const QPoint onScreen = this->onScreen(window, at);
    nextClickOfItsOwn(onScreen);
    button(window, at, buttonNumber, true);
    button(window, at, buttonNumber, false);
    clickedAt(onScreen);
    flush();
}

void XSession::waitForViewable(unsigned long window)
{
    Display* d = dpy(m_display);
    (void)QTest::qWaitFor(
        [&] {
            XWindowAttributes attributes;
            // A window that is gone takes no click either way: the click goes, and fails, at once.
            return !XGetWindowAttributes(d, window, &attributes) || attributes.map_state == IsViewable;
        },
        Wait);
}

bool XSession::clickToFocus(unsigned long window, QPoint at, int timeoutMs)
{
    return clickUntil(
        window, at, [&] { return focusedWindow() == window; }, timeoutMs);
}

void XSession::movePointer(unsigned long window, QPoint at)
{
    XWarpPointer(dpy(m_display), None, window, 0, 0, 0, 0, at.x(), at.y());
    flush();
}

void XSession::doubleClick(unsigned long window, QPoint at)
{
    waitForViewable(window);
    const QPoint onScreen = this->onScreen(window, at);
    nextClickOfItsOwn(onScreen);
    // The program tells a double click from two clicks by the events' times. Stamped one by one, a test paused
    // between them on a loaded machine would send two clicks; so the four take consecutive milliseconds of one
    // reading of the server's clock, sent once the clock has passed them all (a time ahead of the server's would
    // make the program's request for the focus be ignored).
    const unsigned long first = stamp();
    while (serverTime() <= first + 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (unsigned long i = 0; i < 4; ++i)
        button(window, at, Button1, i % 2 == 0, first + i);
    m_time = first + 3;
    clickedAt(onScreen);
    flush();
}

void XSession::keyEvent(unsigned long frame, unsigned int keycode, bool press, unsigned int state)
{
    Display* d = dpy(m_display);
    const ::Window window = framed(d, frame);
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = d;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(d);
    event.xkey.subwindow = 0;
    event.xkey.time = stamp();
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode;
    event.xkey.state = state;
    XSendEvent(d, window, False, 0, &event);
}

void XSession::type(unsigned long window, const QString& text)
{
    // The keysym of a printable ASCII character is its code.
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            keysym(window, c.unicode());
    flush();
}

void XSession::key(unsigned long window, const QString& keyName, bool control)
{
    if (!control) {
        keysym(window, XStringToKeysym(keyName.toLatin1().constData()));
    } else if (const KeyCode code = XKeysymToKeycode(dpy(m_display), XStringToKeysym(keyName.toLatin1().constData()))) {
        keyEvent(window, code, true, ControlMask);
        keyEvent(window, code, false, ControlMask);
    }
    flush();
}

void XSession::keysym(unsigned long window, unsigned long sym)
{
    Display* d = dpy(m_display);
    const KeyCode code = XKeysymToKeycode(d, KeySym(sym));
    if (code == 0)
        return;
    // A sign on the shifted level of its key ("!" over "1") is typed with Shift.
    const unsigned int state = XkbKeycodeToKeysym(d, code, 0, 0) == KeySym(sym) ? 0 : ShiftMask;
    keyEvent(window, code, true, state);
    keyEvent(window, code, false, state);
}

bool XSession::staysInFront(const Window& w, int watchMs)
{
    const QPoint centre = w.geometry.center();
    const auto inFront = [&] {
        const std::optional<Window> top = windowAt(centre);
        return top && top->id == w.id;
    };
    QElapsedTimer watched;
    watched.start();
    bool stayed = true;
    (void)QTest::qWaitFor(
        [&] {
            stayed = stayed && (inFront() || QTest::qWaitFor(inFront, 500));
            return !stayed || watched.elapsed() > watchMs;
        },
        watchMs + Wait);
    return stayed;
}

// The child of the root that holds a window: its frame under a window manager, itself on a bare display.
static ::Window topLevelOf(Display* d, ::Window w)
{
    const ::Window root = DefaultRootWindow(d);
    for (;;) {
        ::Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &rootOut, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

// A property of 32-bit items (windows, atoms) of a window; empty when the window or the property is missing.
static std::vector<unsigned long> longsOf(Display* d, ::Window w, const char* name, Atom type)
{
    std::vector<unsigned long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actualType, &format, &count,
                           &after, &data) != Success ||
        !data)
        return items;
    const auto* listed = reinterpret_cast<const unsigned long*>(data);
    items.assign(listed, listed + count);
    XFree(data);
    return items;
}

// The windows of a list that the window manager keeps on the root window (_NET_CLIENT_LIST...), in its order.
static std::vector<::Window> rootWindowList(Display* d, const char* name)
{
    const std::vector<unsigned long> listed = longsOf(d, DefaultRootWindow(d), name, XA_WINDOW);
    return {listed.begin(), listed.end()};
}

std::vector<unsigned long> XSession::managedStacking()
{
    std::vector<unsigned long> stacking;
    if (!m_display)
        return stacking;
    Display* d = dpy(m_display);
    const std::vector<unsigned long> dock{XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False)};
    for (const ::Window client : rootWindowList(d, "_NET_CLIENT_LIST_STACKING")) {
        // A desktop's panel (the tray's strip) stands in a layer of its own, beside the windows, not over them.
        if (longsOf(d, client, "_NET_WM_WINDOW_TYPE", XA_ATOM) == dock)
            continue;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, client, &attributes) && attributes.map_state == IsViewable)
            if (const ::Window top = topLevelOf(d, client))
                stacking.push_back(top);
    }
    return stacking;
}

QStringList XSession::managedTitles()
{
    QStringList titles;
    if (!m_display)
        return titles;
    Display* d = dpy(m_display);
    for (const ::Window client : rootWindowList(d, "_NET_CLIENT_LIST")) {
        char* name = nullptr;
        if (XFetchName(d, client, &name) && name) {
            titles << QString::fromUtf8(name);
            XFree(name);
        }
    }
    return titles;
}

QString XSession::notInFront(const Window& w)
{
    if (const unsigned long focus = focusedWindow(); focus != w.id) {
        QString holder = focus ? QStringLiteral("window 0x%1").arg(focus, 0, 16) : QStringLiteral("no window");
        for (const auto& [shown, title] : shownWindows())
            if (shown.id == focus)
                holder = QStringLiteral("\"%1\"").arg(title);
        return QStringLiteral("it does not hold the keyboard (%1 does)").arg(holder);
    }
    if (managed()) {
        const std::vector<unsigned long> stacking = managedStacking();
        if (stacking.empty() || stacking.back() != w.id)
            return QStringLiteral("the window manager stacks window 0x%1 over it")
                .arg(stacking.empty() ? 0 : stacking.back(), 0, 16);
    }
    const std::vector<std::pair<Window, QString>> shown = shownWindows();
    const auto self = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first.id == w.id; });
    if (self == shown.end())
        return QStringLiteral("it is not shown");
    for (auto above = std::next(self); above != shown.end(); ++above)
        if (above->first.geometry.intersects(self->first.geometry))
            return QStringLiteral("\"%1\" stands over it").arg(above->second);
    return QString();
}

std::optional<XSession::Window> XSession::waitForFront(const QString& title, QString* why, int timeoutMs)
{
    std::optional<Window> found;
    QString reason;
    const auto inFront = [&] {
        // The topmost of that title: a dialog may bear its window's title.
        const std::vector<Window> titled = windowsTitled(title);
        found = titled.empty() ? std::nullopt : std::optional<Window>(titled.back());
        reason = found ? notInFront(*found) : QStringLiteral("no window \"%1\" is shown").arg(title);
        return reason.isEmpty();
    };
    // In front once, and again after the screen has settled: a raise of another window that follows the showing
    // (a late activation of the owner) would bury it a moment later.
    bool front = QTest::qWaitFor(inFront, timeoutMs);
    if (front) {
        QImage settled;
        (void)captureSettled(settled, QRect(), timeoutMs);
        front = inFront() || QTest::qWaitFor(inFront, 500);
    }
    if (why)
        *why = reason;
    return front ? found : std::nullopt;
}

unsigned long XSession::focusedWindow()
{
    if (!m_display)
        return 0;
    Display* d = dpy(m_display);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    const ::Window root = DefaultRootWindow(d);
    if (focus == None || focus == PointerRoot || focus == root)
        return 0;
    return topLevelOf(d, focus);
}

bool XSession::waitForFocus(unsigned long window, int timeoutMs)
{
    return QTest::qWaitFor([&] { return focusedWindow() == window; }, timeoutMs);
}

bool XSession::waitForKeyboardFree(int timeoutMs)
{
    Display* d = dpy(m_display);
    // The display grants a hold of the keyboard only while no other client holds it: the test's own is let go at once.
    return QTest::qWaitFor(
        [&] {
            const int grabbed =
                XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
            if (grabbed != GrabSuccess)
                return false;
            XUngrabKeyboard(d, CurrentTime);
            XSync(d, False);
            return true;
        },
        timeoutMs);
}

std::optional<XSession::Window> XSession::waitForWindow(const QString& title, int timeoutMs)
{
    std::optional<Window> found;
    if (!QTest::qWaitFor([&] { return (found = findWindow(title)).has_value(); }, timeoutMs))
        return std::nullopt;
    return found;
}

std::optional<XSession::Window> XSession::waitForDrawn(const QString& title, QPoint at, const QColor& colour,
                                                       int timeoutMs)
{
    std::optional<Window> found;
    const bool drawn = QTest::qWaitFor(
        [&] {
            found = findWindow(title);
            return found && colourAt(*found, at) == colour;
        },
        timeoutMs);
    return drawn ? found : std::nullopt;
}

bool XSession::waitForGone(const QString& title, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !findWindow(title).has_value(); }, timeoutMs);
}

bool XSession::press(unsigned long window, const QString& keyName, const std::function<bool()>& done, int timeoutMs)
{
    if (!waitForFocus(window, timeoutMs))
        return false;
    key(window, keyName);
    return QTest::qWaitFor(done, timeoutMs);
}

bool XSession::answer(const QString& title, int timeoutMs)
{
    // A box that is not before the operator is not answered: its question would stand hidden, or the Enter land
    // elsewhere; nor before he has read it.
    const std::optional<Window> box = waitForFront(title, nullptr, timeoutMs);
    if (box)
        readingPause();
    return box && press(
                      box->id, QStringLiteral("Return"), [&] { return !findWindow(title).has_value(); }, timeoutMs);
}

bool XSession::enterFileName(unsigned long dialog, const QString& path, const std::function<bool()>& done,
                             int timeoutMs)
{
    if (!waitForFocus(dialog, timeoutMs))
        return false;
    key(dialog, QStringLiteral("a"), true);
    type(dialog, path);
    key(dialog, QStringLiteral("Return"));
    return QTest::qWaitFor(done, timeoutMs);
}

bool XSession::clickUntil(unsigned long window, QPoint at, const std::function<bool()>& done, int timeoutMs)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        click(window, at);
        if (QTest::qWaitFor(done, timeoutMs / 4))
            return true;
    }
    return false;
}

void XSession::exposeAgain(unsigned long window)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    XClearArea(d, framed(d, window), 0, 0, 0, 0, True);
    flush();
}

void XSession::flush()
{
    XSync(dpy(m_display), False);
}

bool XSession::managed()
{
    if (!m_display)
        return false;
    Display* d = dpy(m_display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && count == 1;
    if (data)
        XFree(data);
    return found;
}

void XSession::askWindowManager(unsigned long window, const char* message, long l0, long l1, long l2)
{
    if (!m_display)
        return;
    Display* d = dpy(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = 2;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    flush();
}

long XSession::atom(const char* name)
{
    return m_display ? long(XInternAtom(dpy(m_display), name, False)) : 0;
}

QSize XSession::clientSize(unsigned long topLevel)
{
    if (!m_display)
        return {};
    Display* d = dpy(m_display);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, framed(d, topLevel), &root, &x, &y, &width, &height, &border, &depth))
        return {};
    return QSize(int(width), int(height));
}

unsigned long XSession::clientOf(unsigned long topLevel, const QString& title)
{
    if (!m_display)
        return 0;
    Display* d = dpy(m_display);
    std::vector<::Window> todo{topLevel};
    while (!todo.empty()) {
        const ::Window w = todo.back();
        todo.pop_back();
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            const bool same = QString::fromUtf8(name) == title;
            XFree(name);
            if (same)
                return w;
        }
        ::Window r = 0, p = 0, *inner = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, w, &r, &p, &inner, &count)) {
            todo.insert(todo.end(), inner, inner + count);
            if (inner)
                XFree(inner);
        }
    }
    return 0;
}

} // namespace e2e
