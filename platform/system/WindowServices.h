#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The services of the system that act on windows: the window layer's part of the system services, each with a
// recording double in the tests.
namespace platform::system {

// Keeping a window above all others (the topmost layer), without moving or sizing it.
class WindowStack {
public:
    virtual ~WindowStack() = default;
    virtual void keepOnTop(QWidget* window);
    // Keeps a shown window in front of the window that owns it under a window manager too: the owner is written
    // as the window's transient-for and the window raised. A window manager takes no owner that it does not
    // manage yet, so this is done again once the owner is shown.
    virtual void keepAboveOwner(QWidget* window);
    // Keeps a shown window in front of another shown window than its owner under a window manager, written as its
    // transient-for in the owner's place; the window is left where it stands until the other is raised.
    virtual void keepAbove(QWidget* window, QWidget* below);
    // Asks the window manager to mark a shown window as wanting the operator (its task in the task list), unless it
    // holds the keyboard already. Asked of the display itself: the program's own idea of its active window lags
    // behind the display's while its events wait, and would take a window whose owner was active a moment ago for
    // an active one.
    virtual void askForAttention(QWidget* window);
    // Takes such a request back: the window, and its task, no longer ask for the operator.
    virtual void withdrawAttention(QWidget* window);
    // Whether a window has a task of its own in the desktop's task list: a window manager and its panel leave a window
    // that skips the task bar out of it. Told before the window is mapped, where it is written on the window itself,
    // or of a mapped one, which the window manager is asked to change.
    virtual void showInTaskList(QWidget* window, bool shown);
};

WindowStack& windowStack();
void installWindowStack(WindowStack* service);

// Blocking the system's key combinations (Ctrl+Alt+Del, task switching, the start menu) while the
// workstation is locked. Where the desktop refuses the block it stays silently unblocked.
class Keyboard {
public:
    Keyboard();
    virtual ~Keyboard();
    virtual void blockSystemKeys(bool blocked);
    bool systemKeysBlocked() const { return m_blocked; }

protected:
    bool m_blocked = false;

private:
    struct Grabs;
    std::unique_ptr<Grabs> m_grabs;
};

Keyboard& keyboard();
void installKeyboard(Keyboard* service);

// Holding the lock screen on a desktop while the workstation is locked, as a screen locker holds a screen: an
// active grab of the keyboard and the pointer (retried until it is had), so that neither the window manager's
// bindings nor another program receive a key or a click; the window's state kept by the program (fullscreen on
// every desktop, above, never iconified); and a watch on the root window's stacking and on the window's state,
// so that a window mapped above it is put back under it and a change of its state is undone at once. The
// program's own windows (its message boxes and dialogs) may stand above it, and the focus stays with them or it.
// Off X11 (offscreen, Wayland) the hold is only remembered.
class ScreenLock {
public:
    ScreenLock();
    virtual ~ScreenLock();
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    // Holds the window, or renews the hold of it: whatever state a window manager left it in is undone.
    // `focusReturned` runs when the focus comes back to the window from another program.
    virtual void hold(QWidget* window, std::function<void()> focusReturned = {});
    // Ends the hold: the grabs are released and the window is left to the window manager.
    virtual void release();
    bool holding() const { return m_holding; }
    // Whether the keyboard and the pointer are grabbed now (false while a grab is still being retried).
    virtual bool grabbed() const;
    // Claims the display under the key for as long as the program runs: false when another program holds that
    // claim, whoever started it and from wherever (a running-instance lock is kept per user and temporary folder,
    // and two lock screens on one display would fight over it). On X11 the claim is a selection of the display,
    // which the X server frees when the program ends, however it ends; off X11 every claim is granted.
    virtual bool claimDisplay(const QString& key);
    // The name of the display the program shows on (":0"); empty off X11.
    virtual QString displayName() const;

protected:
    bool m_holding = false;

private:
    struct Hold;
    std::unique_ptr<Hold> m_hold;
    unsigned long m_displayClaim = 0; // the window that owns the display's selection
};

ScreenLock& screenLock();
void installScreenLock(ScreenLock* service);

// The mouse pointer and the windows of this program under it or active.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The pointer's position in screen pixels.
    virtual QPoint cursorPos();
    // The widget of this program at a screen point (the innermost one), nullptr when none.
    virtual QWidget* windowAt(const QPoint& screenPos);
    // The active top-level window of this program, nullptr when another program has the focus.
    virtual QWidget* activeWindow();
};

Desktop& desktop();
void installDesktop(Desktop* service);

// The top-level windows of every program on the screen, top of the stacking order first, and what the
// workstation client does to them: collapse one into the top-left corner and take it out of the topmost band.
// On X11 the list is the window manager's stacking list, or the root window's children when no window manager
// keeps one; elsewhere (offscreen, Wayland) there are no windows to list. A handle whose window has gone
// answers as no window, and every request about it does nothing.
class TopWindows {
public:
    using Handle = quint64;

    // On the program's own display connection; with a display name (":91"), on a connection of its own.
    explicit TopWindows(const QString& display = QString());
    virtual ~TopWindows();
    TopWindows(const TopWindows&) = delete;
    TopWindows& operator=(const TopWindows&) = delete;

    virtual QList<Handle> list();
    virtual bool isWindow(Handle window);
    virtual bool isVisible(Handle window);
    virtual QString title(Handle window);
    // The window this one belongs to (a dialog's main window); 0 for none.
    virtual Handle owner(Handle window);
    // The desktop's own windows: the desktop background and docks (panels, task bars).
    virtual bool isDesktop(Handle window);
    // Whether the window is one of this program's own.
    virtual bool isOwn(Handle window);
    // Moves the window to 0,0 at 1 x 1 pixel (X allows no smaller size) and out of the topmost band.
    virtual void collapse(Handle window);

private:
    // The X display the requests go to; nullptr off X.
    void* xDisplay() const;

    struct Connection;
    std::unique_ptr<Connection> m_x;
};

TopWindows& topWindows();
void installTopWindows(TopWindows* service);

} // namespace platform::system
