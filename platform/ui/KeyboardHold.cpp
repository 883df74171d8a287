#include "platform/ui/KeyboardHold.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
// How long the hold outlasts the user-interface thread's last sign of life: a handler that waits (a database another
// program holds, a report being built) must not keep the desktop's keyboard meanwhile.
constexpr auto HeldWithoutLifeMs = std::chrono::milliseconds(1500);
// How often the hold looks where the display's focus is while it lasts.
constexpr auto FocusLookMs = std::chrono::milliseconds(10);

// The window manager's own window, which it focuses between two windows (`cache` keeps the name of its property).
xcb_window_t windowManagersOwn(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t& cache)
{
    if (!cache) {
        static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        cache = atom ? atom->atom : XCB_NONE;
        free(atom);
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, cache, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t own = XCB_NONE;
    if (property && xcb_get_property_value_length(property) >= int(sizeof(xcb_window_t)))
        own = *static_cast<const xcb_window_t*>(xcb_get_property_value(property));
    free(property);
    return own;
}
} // namespace

xcb_window_t anotherProgramsFocus(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t& cache)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    free(reply);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root || !setup ||
        (focus & ~setup->resource_id_mask) == setup->resource_id_base)
        return XCB_NONE;
    return focus != windowManagersOwn(connection, root, cache) ? focus : XCB_NONE;
}

KeyboardHold::KeyboardHold(xcb_connection_t* connection) : m_connection(connection)
{
    if (m_connection)
        m_watch = std::thread([this] { watch(); });
}

KeyboardHold::~KeyboardHold()
{
    if (!m_watch.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_watch.join();
}

void KeyboardHold::take(xcb_window_t root, xcb_timestamp_t time)
{
    const std::lock_guard lock(m_mutex);
    m_root = root;
    ++m_taken;
    xcb_discard_reply(
        m_connection,
        xcb_grab_keyboard(m_connection, 0, root, time, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC).sequence);
    xcb_flush(m_connection);
    m_held = true;
    m_lastBeat = std::chrono::steady_clock::now();
    m_changed.notify_all();
}

bool KeyboardHold::release(bool send)
{
    const std::lock_guard lock(m_mutex);
    const bool held = m_held;
    m_held = false;
    if (!send)
        return false;
    xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    return held;
}

void KeyboardHold::beat()
{
    const std::lock_guard lock(m_mutex);
    m_lastBeat = std::chrono::steady_clock::now();
}

void KeyboardHold::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (!m_held) {
            m_changed.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto due = m_lastBeat + HeldWithoutLifeMs;
        if (now >= due) {
            // The keys typed from now on go where the operator types them; those typed during the hold still
            // wait for the program.
            letGo();
            continue;
        }
        const unsigned taken = m_taken;
        const xcb_window_t root = m_root;
        lock.unlock();
        const xcb_window_t away = anotherProgramsFocus(m_connection, root, m_supportingCheck);
        lock.lock();
        if (away && m_held && taken == m_taken) {
            // The keys typed from now on are that program's; those the hold took meanwhile are not the
            // program's either (the program drops them).
            letGo();
            m_turnedTo = away;
            continue;
        }
        m_changed.wait_until(lock, std::min(due, now + FocusLookMs));
    }
}

void KeyboardHold::letGo()
{
    xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    m_held = false;
}

} // namespace platform
