#pragma once

#include <functional>

namespace platform {

// The handlers that let other events run before they return: a message box or another dialog, a modal window,
// the one-second wait, DoEvents. While one of them is on the stack, any event may run inside it, quitting the
// program from the tray included; what must not go while a handler is still on the stack (the window whose
// handler it is) is released once the outermost of them has returned.
class EventNesting {
public:
    // Marks the stretch in which events run inside a handler (a box's own event loop, DoEvents).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Whether events are running inside a handler now.
    static bool active();
    // Runs the release at once when no handler lets events run; otherwise when the outermost one has returned,
    // in the order asked.
    static void whenSettled(std::function<void()> release);
};

} // namespace platform
