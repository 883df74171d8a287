#pragma once

#include <deque>
#include <functional>

namespace platform {

// One handler that lets events run (DoEvents) taken one call at a time: a call that arrives while an earlier one is
// running, from inside the events that one lets run, waits its turn and runs once the earlier has returned. However
// many such calls a burst of events brings, the handler is never entered inside itself.
class Turns {
public:
    // Runs the call now when no call is running; otherwise queues it behind the others. A call that raises ends
    // its own turn only: the calls waiting behind it still run, and the error goes on to the caller of the first.
    void run(std::function<void()> call);
    bool running() const { return m_running; }
    // Calls waiting for their turn.
    int waiting() const { return int(m_waiting.size()); }

private:
    bool m_running = false;
    std::deque<std::function<void()>> m_waiting;
};

} // namespace platform
