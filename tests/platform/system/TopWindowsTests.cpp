// The window list on a real X server: a private Xvfb display with windows the test makes itself, never the
// developer's display.
#include "platform/system/WindowServices.h"

#include "tests/support/e2e/VirtualDisplay.h"

#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Handle = platform::system::TopWindows::Handle;

// The test's own connection to the display, making and inspecting windows.
class XWindows {
public:
    // A loaded machine can be slow to take a new client of a display that already answered: try for a while.
    explicit XWindows(const QString& display)
    {
        // Kept in a variable because the lambda passes its pointer to XOpenDisplay on each
        // attempt.
        const QByteArray name = display.toLatin1();
        (void)QTest::qWaitFor([&] { return (d = XOpenDisplay(name.constData())) != nullptr; }, 10000);
    }
    ~XWindows()
    {
        if (d)
            XCloseDisplay(d);
    }

    // Makes a child of the root window. A null title leaves the window without a name, and an
    // unmapped window exists on the server but is not shown.
    Window make(const char* title, bool mapped = true)
    {
        const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 50, 60, 300, 200, 0, 0, 0);
        if (title)
            XStoreName(d, w, title);
        if (mapped)
            XMapWindow(d, w);
        // Xlib buffers requests. Without the round trip, a second connection could look before the
        // window exists.
        XSync(d, False);
        return w;
    }
    Atom atom(const char* name) const { return XInternAtom(d, name, False); }
    void setAtoms(Window w, const char* property, std::initializer_list<const char*> names)
    {
        // For format 32 Xlib expects an array of C longs, even where a long has 64 bits. Atom is
        // an unsigned long, so the vector has the right layout; 32-bit integers would not.
        std::vector<Atom> atoms;
        for (const char* n : names)
            atoms.push_back(atom(n));
        XChangeProperty(d, w, atom(property), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
        XSync(d, False);
    }
    // The position is relative to the parent, which for windows from make() is the root. The
    // window must still exist, as Xlib's default error handler ends the process.
    QRect geometry(Window w) const
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth);
        return QRect(x, y, int(width), int(height));
    }
    bool hasAtom(Window w, const char* property, const char* name) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        // A missing property also returns Success, but with no data, and so counts as not found.
        // The read covers at most 64 atoms, and what Xlib returns must be released with XFree.
        if (XGetWindowProperty(d, w, atom(property), 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                found = found || atoms[i] == atom(name);
            XFree(data);
        }
        return found;
    }

    // Stays null when no connection could be made; SetUp() checks this before a test body uses it.
    Display* d = nullptr;
};

class TopWindowsOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the skip and the failed assertion below keep the test body from running.
        if (display.name().isEmpty())
            GTEST_SKIP() << "no virtual display (is Xvfb installed?)";
        x = std::make_unique<XWindows>(display.name());
        ASSERT_NE(x->d, nullptr);
    }

    // Declared before x so that it is destroyed after it: the connection closes while the display
    // is still there.
    e2e::VirtualDisplay display{QStringLiteral("640x480x24")};
    std::unique_ptr<XWindows> x;
};

TEST_F(TopWindowsOnX, ListsTheRootsChildrenTopFirstWithTitleVisibilityOwnerAndType)
{
    const Window alpha = x->make("Alpha");
    const Window dialog = x->make("Save As");
    // The transient hint is what owner() reports; a window without one has owner 0.
    XSetTransientForHint(x->d, dialog, alpha);
    const Window untitled = x->make(nullptr);
    const Window hidden = x->make("Hidden", false);
    const Window dock = x->make("Panel");
    x->setAtoms(dock, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});

    platform::system::TopWindows windows(display.name());
    // X puts a new window on top of its siblings, so the list runs backwards through the order of
    // creation. The unmapped window is listed too, so callers have to ask isVisible() themselves.
    EXPECT_EQ(windows.list(), (QList<Handle>{dock, hidden, untitled, dialog, alpha}));
    EXPECT_EQ(windows.title(alpha), QStringLiteral("Alpha"));
    EXPECT_EQ(windows.title(untitled), QString());
    EXPECT_TRUE(windows.isVisible(alpha));
    EXPECT_FALSE(windows.isVisible(hidden));
    EXPECT_EQ(windows.owner(dialog), Handle(alpha));
    EXPECT_EQ(windows.owner(alpha), Handle(0));
    EXPECT_TRUE(windows.isDesktop(dock));
    EXPECT_FALSE(windows.isDesktop(alpha));

    // A window manager's stacking list, when there is one, is the list.
    XChangeProperty(x->d, DefaultRootWindow(x->d), x->atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(std::vector<Window>{alpha, dialog}.data()), 2);
    // The property runs from bottom to top and list() turns it round: alpha, dialog becomes
    // dialog, alpha. Windows that are not in the property drop out.
    XSync(x->d, False);
    EXPECT_EQ(windows.list(), (QList<Handle>{dialog, alpha}));
}

TEST_F(TopWindowsOnX, CollapsesToOnePixelInTheCornerOutOfTheTopmostBandAndSkipsWhatVanishes)
{
    const Window alpha = x->make("Alpha");
    const Window above = x->make("Always On Top");
    // Two states are set so that the test can tell removing one entry from clearing the whole
    // property.
    x->setAtoms(above, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY"});
    const Window doomed = x->make("Closing");

    platform::system::TopWindows windows(display.name());
    // A walk in which a window closes as soon as the first one has been looked at.
    int collapsed = 0;
    bool first = true;
    // The list is a snapshot: doomed, above, alpha, with the window made last in front. The first
    // handle is therefore doomed, which is destroyed before isWindow() is asked. It is skipped and
    // the other two are collapsed, which gives the count of 2.
    for (Handle h : windows.list()) {
        if (first) {
            XDestroyWindow(x->d, doomed);
            // The server must have destroyed the window before the other connection asks about it.
            XSync(x->d, False);
            first = false;
        }
        if (!windows.isWindow(h) || windows.title(h).isEmpty())
            continue;
        windows.collapse(h);
        ++collapsed;
    }
    EXPECT_EQ(collapsed, 2);
    windows.collapse(doomed); // asked about a window that has gone: nothing happens
    EXPECT_FALSE(windows.isVisible(doomed));
    EXPECT_EQ(windows.title(doomed), QString());

    EXPECT_EQ(x->geometry(alpha), QRect(0, 0, 1, 1));
    EXPECT_EQ(x->geometry(above), QRect(0, 0, 1, 1));
    EXPECT_FALSE(x->hasAtom(above, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
    // Leaving the topmost band takes out only the one state and keeps the rest.
    EXPECT_TRUE(x->hasAtom(above, "_NET_WM_STATE", "_NET_WM_STATE_STICKY"));
}

} // namespace
