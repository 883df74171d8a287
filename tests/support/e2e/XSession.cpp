#include "tests/support/e2e/XSession.h"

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
    m_display = XOpenDisplay(display.toLatin1().constData());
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

void XSession::click(unsigned long window, QPoint at)
{
    Display* d = dpy(m_display);
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), at.x(), at.y(), &rootX, &rootY, &child);
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = d;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(d);
        event.xbutton.subwindow = 0;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = at.x();
        event.xbutton.y = at.y();
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        // No event mask: the event goes to the program that made the window.
        XSendEvent(d, window, False, 0, &event);
    }
    flush();
}

void XSession::type(unsigned long window, const QString& text)
{
    // The keysym of a printable ASCII character is its code.
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            sendKey(window, c.unicode());
    flush();
}

void XSession::key(unsigned long window, const QString& name)
{
    sendKey(window, XStringToKeysym(name.toLatin1().constData()));
    flush();
}

void XSession::sendKey(unsigned long window, unsigned long keysym)
{
    Display* d = dpy(m_display);
    const KeyCode code = XKeysymToKeycode(d, KeySym(keysym));
    if (code == 0)
        return;
    // A sign on the shifted level of its key ("!" over "1") is typed with Shift.
    const unsigned int state = XkbKeycodeToKeysym(d, code, 0, 0) == KeySym(keysym) ? 0 : ShiftMask;
    for (int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = d;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(d);
        event.xkey.subwindow = 0;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = code;
        event.xkey.state = state;
        XSendEvent(d, window, False, 0, &event);
    }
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
