#pragma once

#include "platform/runtime/Date.h"

namespace platform {

// The time as the programs see it: now, the seconds-since-midnight timer, sleeping and letting
// pending events run. Tests install a fake that they move by hand.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Date now() const;
    virtual double timer() const;
    virtual void sleep(int milliseconds);
    // Lets pending events run (DoEvents), marked as events running inside a handler (EventNesting).
    void doEvents();

    Date today() const { return now().datePart(); }

    static Clock& current();
    // Installs a clock for the whole program; nullptr returns to the system clock. Not owned.
    static void install(Clock* clock);

protected:
    // What DoEvents runs: the window thread's pending events.
    virtual void processPendingEvents();
};

} // namespace platform
