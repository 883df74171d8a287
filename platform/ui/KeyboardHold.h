#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// The window of another program that holds the display's focus now, or none: not the program's own (made by its
// connection), not the screen itself, and not the window manager's own window (`cache` keeps the name of the property
// that names it).
xcb_window_t anotherProgramsFocus(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t& cache);

// The key queue's hold of the display's keyboard, taken and released from the user-interface thread and released from
// a thread of its own when that thread stops beating, or as soon as the display's focus is another program's: the
// window manager gave it the keyboard, or the operator clicked it, also while a handler of the program waits (xcb's
// connection may be used from any thread).
class KeyboardHold {
public:
    explicit KeyboardHold(xcb_connection_t* connection);
    ~KeyboardHold();
    KeyboardHold(const KeyboardHold&) = delete;
    KeyboardHold& operator=(const KeyboardHold&) = delete;

    void take(xcb_window_t root, xcb_timestamp_t time);
    // `send` false: another hold of the program's (a menu's) has taken its place, and stays. True when the hold
    // was let go now: the display then tells the window that holds the keyboard that it has it back. Let go by
    // the watch already, it was told then.
    bool release(bool send = true);
    // The user-interface thread runs: the hold may go on.
    void beat();
    // The window of another program that had been given the keyboard when the hold was let go for it, since the last
    // asking; none if it was not.
    xcb_window_t turnedAway() { return m_turnedTo.exchange(XCB_NONE); }

private:
    void watch();
    void letGo();

    xcb_connection_t* m_connection;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_ending = false;
    unsigned m_taken = 0; // holds taken so far
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_supportingCheck = XCB_NONE; // the watch thread's own
    std::atomic<xcb_window_t> m_turnedTo{XCB_NONE};
    std::chrono::steady_clock::time_point m_lastBeat;
    std::thread m_watch;
};

} // namespace platform
