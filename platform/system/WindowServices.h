#pragma once

#include <QPoint>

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

} // namespace platform::system
