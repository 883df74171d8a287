// The real hold of the lock screen on X11. The grabs are taken on the program's own display connection, so that
// the keys and clicks they catch reach its windows; the watch runs on a connection of its own, whose events a
// socket notifier hands over, so that the program's toolkit never sees the root window's events.
//
// The lock screen stays a window the window manager manages (fullscreen, above, on every desktop): the program's
// message boxes and dialogs over it are managed too, and only a window manager stacks those above their owner and
// gives them the focus. The grabs keep the window manager's menus and bindings out of reach; what a window manager
// or another program still does to the window is watched for and undone here.
#include "platform/system/WindowServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::system {

namespace {

Display* qtDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Another program's window may go between two requests about it: such a failure is expected, never fatal.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

template <typename Requests> void guarded(Display* d, Requests&& requests)
{
    XSync(d, False);
    auto previous = XSetErrorHandler(ignoreXError);
    requests();
    XSync(d, False);
    XSetErrorHandler(previous);
}

Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

std::vector<unsigned long> longs(Display* d, ::Window w, Atom property, Atom type)
{
    std::vector<unsigned long> out;
    guarded(d, [&] {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (format == 32 && actualType == type) {
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                out.assign(items, items + count);
            }
            XFree(data);
        }
    });
    return out;
}

std::vector<::Window> children(Display* d, ::Window w, ::Window* parentOut = nullptr)
{
    std::vector<::Window> out;
    guarded(d, [&] {
        ::Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, w, &root, &parent, &list, &count)) {
            out.assign(list, list + count);
            if (parentOut)
                *parentOut = parent;
            if (list)
                XFree(list);
        }
    });
    return out;
}

bool attributes(Display* d, ::Window w, XWindowAttributes& a)
{
    bool got = false;
    guarded(d, [&] { got = XGetWindowAttributes(d, w, &a) != 0; });
    return got;
}

// A client message to the window manager about a window (a change of its state or desktop).
void askWindowManager(Display* d, ::Window w, Atom type, long l0, long l1 = 0, long l2 = 0)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = 2; // asked for on the user's behalf: a window manager refuses nothing of it
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

constexpr long StateRemove = 0, StateAdd = 1;
constexpr unsigned long AllDesktops = 0xFFFFFFFF;
constexpr int GrabRetryMs = 100;

} // namespace

struct ScreenLock::Hold {
    QPointer<QWidget> window;
    std::function<void()> focusReturned;
    Display* watch = nullptr; // the watch's own connection
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer retry;    // the grabs while they are not had, and their renewal
    QObject context; // ends the connections to the program's signals with the hold
    bool keyboard = false, pointer = false;
    bool focusAway = false; // the program lost the focus to another one
    bool enforcing = false;
    bool pending = false;
    bool followsFocus = false;
    ::Window watched = 0; // the native window whose state the watch follows

    ::Window lockWindow() const
    {
        // The native window as it is now: the toolkit makes a new one when some of the window's flags change.
        QWindow* native = window ? window->windowHandle() : nullptr;
        return native && native->handle() ? ::Window(native->winId()) : 0;
    }

    // The window of ours (the lock screen, its dialogs, its pop-ups) that a top-level window of the root is or
    // frames, judged by its id and its children's.
    static bool isOwn(Display* d, ::Window topLevel)
    {
        const QList<QWindow*> own = QGuiApplication::allWindows();
        auto ours = [&](::Window w) {
            return std::any_of(own.begin(), own.end(),
                               [&](QWindow* q) { return q->handle() && ::Window(q->winId()) == w; });
        };
        if (ours(topLevel))
            return true;
        const std::vector<::Window> inner = children(d, topLevel);
        return std::any_of(inner.begin(), inner.end(), ours);
    }

    // The root's child that holds the window: the window itself, or the frame a window manager put around it.
    static ::Window topLevelOf(Display* d, ::Window w)
    {
        const ::Window root = DefaultRootWindow(d);
        for (int depth = 0; w && depth < 8; ++depth) {
            ::Window parent = 0;
            children(d, w, &parent);
            if (parent == root || parent == 0)
                return w;
            w = parent;
        }
        return w;
    }

    void grab()
    {
        Display* d = qtDisplay();
        const ::Window w = lockWindow();
        if (!d || !w || !window->isVisible())
            return;
        // A pop-up of the program holds grabs of its own: renewing ours would take its clicks away.
        if (QApplication::activePopupWidget())
            return;
        XWindowAttributes a;
        if (!attributes(d, w, a) || a.map_state != IsViewable) {
            keyboard = pointer = false;
            return;
        }
        guarded(d, [&] {
            keyboard = XGrabKeyboard(d, w, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
            const unsigned mask =
                ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
            pointer = XGrabPointer(d, w, True, mask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
        });
        retry.setInterval(keyboard && pointer ? 500 : GrabRetryMs);
    }

    void ungrab()
    {
        Display* d = qtDisplay();
        if (d && (keyboard || pointer))
            guarded(d, [&] {
                XUngrabKeyboard(d, CurrentTime);
                XUngrabPointer(d, CurrentTime);
            });
        keyboard = pointer = false;
    }

    void openWatch()
    {
        Display* program = qtDisplay();
        if (!program || watch)
            return;
        watch = XOpenDisplay(DisplayString(program));
        if (!watch)
            return;
        const ::Window root = DefaultRootWindow(watch);
        guarded(watch, [&] { XSelectInput(watch, root, SubstructureNotifyMask | PropertyChangeMask); });
        notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(watch), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &context, [this] { drain(); });
    }

    void closeWatch()
    {
        notifier.reset();
        watched = 0;
        if (watch)
            XCloseDisplay(watch);
        watch = nullptr;
    }

    void watchWindow()
    {
        const ::Window w = lockWindow();
        if (watch && w)
            guarded(watch, [&] { XSelectInput(watch, w, StructureNotifyMask | PropertyChangeMask); });
        watched = w;
    }

    // Every event says that something may have changed: the state is checked once they are all read.
    void drain()
    {
        if (!watch)
            return;
        while (XPending(watch)) {
            XEvent event;
            XNextEvent(watch, &event);
            if (event.type == UnmapNotify && event.xunmap.window == lockWindow())
                keyboard = pointer = false; // an unviewable window loses its grabs
        }
        schedule();
    }

    void schedule()
    {
        if (pending)
            return;
        pending = true;
        QTimer::singleShot(0, &context, [this] {
            pending = false;
            enforce();
        });
    }

    // Puts the window back as it must be while locked: mapped, fullscreen and above on every desktop, on top of
    // every other program's window, with the focus and the grabs.
    void enforce()
    {
        if (enforcing || !watch || !window || !window->isVisible())
            return;
        const ::Window w = lockWindow();
        if (!w)
            return;
        enforcing = true;
        if (w != watched) {
            // A new native window: the grabs and the watch went with the old one.
            watchWindow();
            keyboard = pointer = false;
        }
        Display* d = watch;
        const ::Window root = DefaultRootWindow(d);
        const bool managed = !longs(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).empty();

        XWindowAttributes a;
        const bool viewable = attributes(d, w, a) && a.map_state == IsViewable;
        // Iconified (or unmapped by another program): a map request brings it back to the normal state.
        if (!viewable)
            guarded(d, [&] { XMapRaised(d, w); });

        if (managed) {
            const Atom state = atom(d, "_NET_WM_STATE");
            const std::vector<unsigned long> states = longs(d, w, state, XA_ATOM);
            auto has = [&](const char* name) {
                return std::find(states.begin(), states.end(), atom(d, name)) != states.end();
            };
            guarded(d, [&] {
                for (const char* wanted : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY",
                                           "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
                    if (!has(wanted))
                        askWindowManager(d, w, state, StateAdd, long(atom(d, wanted)));
                for (const char* unwanted : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SHADED"})
                    if (has(unwanted))
                        askWindowManager(d, w, state, StateRemove, long(atom(d, unwanted)));
                const Atom desktop = atom(d, "_NET_WM_DESKTOP");
                const std::vector<unsigned long> on = longs(d, w, desktop, XA_CARDINAL);
                if (!on.empty() && on.front() != AllDesktops)
                    askWindowManager(d, w, desktop, long(AllDesktops));
                // The desktop shown (the window manager's "show desktop"): it hides every window, ours too, and
                // ignores a map of it while the mode lasts, so the mode itself is ended.
                const Atom showing = atom(d, "_NET_SHOWING_DESKTOP");
                const std::vector<unsigned long> shown = longs(d, root, showing, XA_CARDINAL);
                if (!shown.empty() && shown.front() != 0)
                    askWindowManager(d, root, showing, 0);
            });
        }

        // Moved or resized (a window manager's Move or Resize): back over the whole screen.
        XWindowAttributes rootAttributes, topAttributes;
        const ::Window top = topLevelOf(d, w);
        if (attributes(d, root, rootAttributes) && attributes(d, top, topAttributes) &&
            (topAttributes.x != 0 || topAttributes.y != 0 || topAttributes.width != rootAttributes.width ||
             topAttributes.height != rootAttributes.height))
            guarded(d, [&] { XMoveResizeWindow(d, w, 0, 0, rootAttributes.width, rootAttributes.height); });

        restack(d, w, managed);
        takeFocus(d, w);
        if (!keyboard || !pointer)
            grab();
        XFlush(d);
        enforcing = false;
    }

    // Every other program's window above ours goes back under it; our own dialogs may stay above.
    void restack(Display* d, ::Window w, bool managed)
    {
        const ::Window top = topLevelOf(d, w);
        const std::vector<::Window> bottomUp = children(d, DefaultRootWindow(d));
        const auto at = std::find(bottomUp.begin(), bottomUp.end(), top);
        if (at == bottomUp.end())
            return;
        std::vector<::Window> foreignAbove;
        for (auto it = at + 1; it != bottomUp.end(); ++it) {
            XWindowAttributes a;
            if (attributes(d, *it, a) && a.map_state == IsViewable && !isOwn(d, *it))
                foreignAbove.push_back(*it);
        }
        if (foreignAbove.empty())
            return;
        guarded(d, [&] {
            if (!managed) {
                // No window manager: the window goes straight above the highest of them, under our own dialogs.
                XWindowChanges changes{};
                changes.sibling = foreignAbove.back();
                changes.stack_mode = Above;
                XConfigureWindow(d, top, CWSibling | CWStackMode, &changes);
                return;
            }
            bool raise = false;
            for (::Window other : foreignAbove) {
                XWindowAttributes a;
                if (attributes(d, other, a) && a.override_redirect) {
                    // A window that bypasses the window manager (a notification) is put under ours directly.
                    XWindowChanges changes{};
                    changes.sibling = top;
                    changes.stack_mode = Below;
                    XConfigureWindow(d, other, CWSibling | CWStackMode, &changes);
                } else {
                    raise = true;
                }
            }
            // A managed window is stacked by the window manager: it is asked to raise ours.
            if (raise)
                XRaiseWindow(d, w);
        });
    }

    // The focus belongs to the program while locked: to its modal dialog if one is open, else to the window.
    void takeFocus(Display* d, ::Window w)
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        ::Window modalWindow = 0;
        if (QWidget* modal = QApplication::activeModalWidget())
            if (modal->windowHandle() && modal->windowHandle()->handle() && modal->isVisible())
                modalWindow = ::Window(modal->windowHandle()->winId());
        // The root is nobody's window, though ours is among its children: the focus falls back to it when a dialog
        // of ours closes on a display without a window manager, and must come back to the lock screen then. A
        // window of ours that a modal dialog blocks (the lock screen under a box, given the focus by a window
        // manager for a click on it) takes no keys: the dialog takes the focus back.
        if (focus > PointerRoot && focus != DefaultRootWindow(d)) {
            const ::Window top = topLevelOf(d, focus);
            if (isOwn(d, top) &&
                (!modalWindow || top == topLevelOf(d, modalWindow) || QApplication::activePopupWidget()))
                return;
        }
        const ::Window target = modalWindow ? modalWindow : w;
        guarded(d, [&] {
            XWindowAttributes a;
            if (attributes(d, target, a) && a.map_state == IsViewable)
                XSetInputFocus(d, target, RevertToParent, CurrentTime);
        });
    }
};

ScreenLock::ScreenLock() = default;
ScreenLock::~ScreenLock()
{
    if (m_hold)
        m_hold->closeWatch(); // the X server drops the grabs with the program's connection
}

void ScreenLock::hold(QWidget* window, std::function<void()> focusReturned)
{
    m_holding = true;
    if (!window)
        return;
    if (!m_hold) {
        m_hold = std::make_unique<Hold>();
        Hold* h = m_hold.get();
        QObject::connect(&h->retry, &QTimer::timeout, &h->context, [h] {
            h->grab();
            h->schedule();
        });
    }
    Hold* h = m_hold.get();
    QWidget* top = window->window();
    if (h->window != top) {
        h->window = top;
        h->focusAway = false;
    }
    h->focusReturned = std::move(focusReturned);
    if (!qtDisplay())
        return;
    if (qApp && !h->followsFocus) {
        h->followsFocus = true;
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &h->context, [h](QWindow* focused) {
            if (!focused) {
                h->focusAway = true; // another program took it
                h->schedule();
                return;
            }
            if (!h->focusAway)
                return;
            h->focusAway = false;
            if (h->window && focused == h->window->windowHandle() && h->focusReturned)
                h->focusReturned();
        });
    }
    h->openWatch();
    h->watchWindow();
    h->grab();
    h->retry.start(h->keyboard && h->pointer ? 500 : GrabRetryMs);
    h->schedule();
}

void ScreenLock::release()
{
    m_holding = false;
    if (!m_hold)
        return;
    m_hold->retry.stop();
    m_hold->ungrab();
    m_hold->closeWatch();
    QObject::disconnect(qApp, nullptr, &m_hold->context, nullptr);
    m_hold->followsFocus = false;
    m_hold->focusAway = false;
}

bool ScreenLock::grabbed() const
{
    return m_hold && m_holding && m_hold->keyboard && m_hold->pointer;
}

bool ScreenLock::claimDisplay(const QString& key)
{
    Display* d = qtDisplay();
    if (!d || m_displayClaim)
        return true;
    QByteArray name = "_CAFE_" + key.toLatin1().toUpper() + "_S" + QByteArray::number(DefaultScreen(d));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    const Atom selection = atom(d, name.constData());
    const ::Window owner = XCreateSimpleWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, 0, 0);
    // Looked at and taken under a grab of the server: two programs that start at once cannot both find it free.
    XGrabServer(d);
    const bool free = XGetSelectionOwner(d, selection) == None;
    if (free)
        XSetSelectionOwner(d, selection, owner, CurrentTime);
    XUngrabServer(d);
    if (free && XGetSelectionOwner(d, selection) == owner) {
        m_displayClaim = owner;
        return true;
    }
    XDestroyWindow(d, owner);
    XFlush(d);
    return false;
}

QString ScreenLock::displayName() const
{
    Display* d = qtDisplay();
    return d ? QString::fromLocal8Bit(DisplayString(d)) : QString();
}

} // namespace platform::system
