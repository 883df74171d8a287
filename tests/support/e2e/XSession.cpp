#include "tests/support/e2e/XSession.h"

#include <QTest>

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
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

std::optional<XSession::Window> XSession::findWindow(const QString& title)
{
    if (!m_display)
        return std::nullopt;
    Display* d = dpy(m_display);
    ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (!XQueryTree(d, root, &root, &parent, &children, &count))
        return std::nullopt;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (QString::fromUtf8(name) == title)
                found = Window{children[i], QRect(attributes.x, attributes.y, attributes.width, attributes.height)};
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

void XSession::button(unsigned long window, QPoint at, unsigned int button, bool press)
{
    Display* d = dpy(m_display);
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), at.x(), at.y(), &rootX, &rootY, &child);
    XEvent event{};
    event.xbutton.type = press ? ButtonPress : ButtonRelease;
    event.xbutton.display = d;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(d);
    event.xbutton.subwindow = 0;
    event.xbutton.time = m_time;
    event.xbutton.x = at.x();
    event.xbutton.y = at.y();
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.button = button;
    event.xbutton.state = press ? 0 : (button == Button3 ? Button3Mask : Button1Mask);
    event.xbutton.same_screen = True;
    // No event mask: the event goes to the program that made the window.
    XSendEvent(d, window, False, 0, &event);
    m_time += 20;
}

void XSession::click(unsigned long window, QPoint at, unsigned int buttonNumber)
{
    button(window, at, buttonNumber, true);
    button(window, at, buttonNumber, false);
    m_time += 2000; // the next click is a click of its own
    flush();
}

void XSession::doubleClick(unsigned long window, QPoint at)
{
    for (int i = 0; i < 2; ++i) {
        button(window, at, Button1, true);
        button(window, at, Button1, false);
    }
    m_time += 2000;
    flush();
}

void XSession::keyEvent(unsigned long window, unsigned int keycode, bool press, unsigned int state)
{
    Display* d = dpy(m_display);
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = d;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(d);
    event.xkey.subwindow = 0;
    event.xkey.time = m_time;
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode;
    event.xkey.state = state;
    XSendEvent(d, window, False, 0, &event);
    m_time += 20;
}

void XSession::type(unsigned long window, const QString& text)
{
    // The keysym of a printable ASCII character is its code.
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            keysym(window, c.unicode());
    flush();
}

void XSession::key(unsigned long window, const QString& keyName)
{
    keysym(window, XStringToKeysym(keyName.toLatin1().constData()));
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
    // Up to the child of the root: the program's top-level window.
    for (;;) {
        ::Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, focus, &rootOut, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return focus;
        focus = parent;
    }
}

bool XSession::waitForFocus(unsigned long window, int timeoutMs)
{
    return QTest::qWaitFor([&] { return focusedWindow() == window; }, timeoutMs);
}

QImage XSession::capture(unsigned long window)
{
    Display* d = dpy(m_display);
    const ::Window target = window ? window : DefaultRootWindow(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, target, &attributes))
        return {};
    XImage* image =
        XGetImage(d, target, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            out.setPixel(x, y, qRgb(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)));
        }
    XDestroyImage(image);
    return out;
}

void XSession::flush()
{
    XSync(dpy(m_display), False);
}

} // namespace e2e
