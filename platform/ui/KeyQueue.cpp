#include "platform/ui/KeyQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
// A click of the pointer's first three buttons, as the input extension sends it to the toolkit (which asks for the
// pointer's events that way where the display has it): the start of the extension's device event, with the four
// bytes of the full sequence number that xcb puts after the first 32.
struct DeviceButtonEvent {
    uint8_t response_type;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t event_type;
    uint16_t deviceid;
    uint32_t time;
    uint32_t detail;
    uint32_t root;
    uint32_t event;
    uint32_t child;
    uint32_t full_sequence;
    int32_t root_x; // 16.16 fixed point
    int32_t root_y;
    int32_t event_x;
    int32_t event_y;
    uint16_t buttons_len; // in 4-byte units, the button mask follows the fixed part
    uint16_t valuators_len;
    uint16_t sourceid;
    uint16_t pad;
    uint32_t flags;
    uint32_t base_mods;
    uint32_t latched_mods;
    uint32_t locked_mods;
    uint32_t effective_mods;
    uint8_t group[4];
};
constexpr uint16_t DeviceButtonPress = 4;
constexpr uint16_t DeviceButtonRelease = 5;

// The same click as the display's core event, which the toolkit takes as well.
RawKey coreClick(const DeviceButtonEvent& click)
{
    RawKey core{};
    core.response_type = click.event_type == DeviceButtonPress ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    core.detail = uint8_t(click.detail);
    core.time = click.time;
    core.root = click.root;
    core.event = click.event;
    core.child = click.child;
    core.root_x = int16_t(click.root_x >> 16);
    core.root_y = int16_t(click.root_y >> 16);
    core.event_x = int16_t(click.event_x >> 16);
    core.event_y = int16_t(click.event_y >> 16);
    uint16_t state = uint16_t(click.effective_mods & 0xFF);
    if (click.buttons_len > 0) {
        uint32_t buttons = 0; // bit n: button n is down
        std::memcpy(&buttons, reinterpret_cast<const char*>(&click) + sizeof(DeviceButtonEvent), sizeof buttons);
        state |= uint16_t(((buttons >> 1) & 0x1F) << 8);
    }
    core.state = state;
    core.same_screen = 1;
    return core;
}

// Whether the toolkit would drop a key for that window: a modal window other than it (and than a window it owns)
// blocks it.
bool blockedByModal(const QWindow* window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !window)
        return false;
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == modal)
            return false;
    return true;
}
} // namespace

KeyQueue::KeyQueue(xcb_connection_t* connection) : m_connection(connection), m_hold(connection)
{
    m_giveUp.setSingleShot(true);
    m_unseen.setSingleShot(true);
    m_lifeBeat.setInterval(LifeBeatMs);
    connect(&m_giveUp, &QTimer::timeout, this, &KeyQueue::endWait);
    connect(&m_unseen, &QTimer::timeout, this, &KeyQueue::handled);
    m_clickLate.setSingleShot(true);
    connect(&m_clickLate, &QTimer::timeout, this, [this] {
        // The clicks still to come were kept elsewhere.
        m_clicksComing = 0;
        m_clicksArrived = m_clicksReported;
        pump();
    });
    connect(&m_lifeBeat, &QTimer::timeout, this, [this] { m_hold.beat(); });
    qApp->installEventFilter(this);
    if (m_connection) {
        qApp->installNativeEventFilter(this);
        if (const xcb_setup_t* setup = xcb_get_setup(m_connection))
            m_root = xcb_setup_roots_iterator(setup).data->root;
        static constexpr char extension[] = "XInputExtension";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            m_connection, xcb_query_extension(m_connection, sizeof extension - 1, extension), nullptr);
        if (reply && reply->present)
            m_inputExtension = reply->major_opcode;
        free(reply);
    }
}

void KeyQueue::handOn()
{
    if (!m_connection) {
        // Headless: the window was activated as it was shown; the key follows as the next event.
        if (m_target && m_currentKey) {
            QWidget* to = m_target->focusWidget() ? m_target->focusWidget() : m_target.data();
            QCoreApplication::postEvent(to, m_currentKey->clone());
        }
        return;
    }
    if (!m_handling || !isPress(*m_handling) || !m_waiting || m_dropping || !m_currentKey ||
        m_currentKey->nativeScanCode() != m_handling->detail || m_currentKey->timestamp() != m_handling->time)
        return;
    m_queue.push_front({*m_handling});
    m_queuedPresses.insert(m_handling->detail);
}

bool KeyQueue::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if (const xcb_window_t to = m_hold.turnedAway())
        turnedAway(to);
    switch (event->response_type & 0x7F) {
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        const bool in = (event->response_type & 0x7F) == XCB_FOCUS_IN;
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB) {
            // The queue's own hold of the keyboard is no change of focus for the windows: the window that holds
            // the keyboard is told it goes when the hold begins and comes back when it ends. A hold that a popup
            // of the program takes is the toolkit's own, and its notices go on to it.
            if (!m_grabbed && !m_ungrabEcho)
                return false;
            const bool ours = focus->event != m_root && (focus->mode == XCB_NOTIFY_MODE_GRAB ? !in : in);
            if (focus->mode == XCB_NOTIFY_MODE_UNGRAB && in)
                m_ungrabEcho = false;
            return ours;
        }
        // Where the display's focus is, as far as its notices have been read (the toolkit hears of it later).
        if (in && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
            m_displayFocus = focus->event;
            if (windowOf(focus->event))
                m_heldOnce = true;
        } else if (!in && focus->event == m_displayFocus && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
            m_displayFocus = 0;
        if (in && m_atReturn && focus->detail != XCB_NOTIFY_DETAIL_POINTER && windowOf(focus->event))
            backFromAway(focus->event);
        if (in && m_shownBehind && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
            focusedBehindTheOperatorsBack(focus->event);
        if (in && m_waiting && focus->event == m_targetId && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
            endWait();
        return false;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        m_inputTime = std::max(m_inputTime, reinterpret_cast<RawKey*>(event)->time);
        return take(*reinterpret_cast<RawKey*>(event));
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        m_inputTime = std::max(m_inputTime, reinterpret_cast<RawKey*>(event)->time);
        return takeClick(*reinterpret_cast<RawKey*>(event), std::nullopt);
    case XCB_GE_GENERIC: {
        const auto* click = reinterpret_cast<const DeviceButtonEvent*>(event);
        if (!m_inputExtension || click->extension != m_inputExtension ||
            (click->event_type != DeviceButtonPress && click->event_type != DeviceButtonRelease) || click->detail < 1 ||
            click->detail > 3)
            return false;
        // The same click comes first as its device reports it, then as the pointer that the device moves, which
        // alone the toolkit takes. A window manager may hold the pointer's back (it looks at a click on a window it
        // frames first) while the keys typed after the click come on: from the device's report, they wait for it.
        if (click->deviceid == click->sourceid) {
            if (click->event_type == DeviceButtonPress && windowOf(click->event))
                clickComing();
            return false;
        }
        if (click->event_type == DeviceButtonPress) {
            if (m_clicksComing > 0) {
                --m_clicksComing;
                m_pressReported = ++m_clicksArrived;
            } else {
                m_pressReported.reset();
            }
            m_buttonDown = true;
        } else {
            m_buttonDown = false;
        }
        m_inputTime = std::max(m_inputTime, click->time);
        RawKey core = coreClick(*click);
        return takeClick(core, m_pressReported);
    }
    default:
        return false;
    }
}

void KeyQueue::clickedByTheOperator(xcb_timestamp_t time)
{
    m_lastTyped = time;
    if (!m_waiting)
        m_question.clear();
    actedOnTheProgram();
}

void KeyQueue::seen()
{
    m_seen = true;
    m_unseen.stop();
    QMetaObject::invokeMethod(this, &KeyQueue::handled, Qt::QueuedConnection);
}

void KeyQueue::passClick()
{
    if (!m_clicking) {
        m_clicking = true;
        QMetaObject::invokeMethod(this, &KeyQueue::clicked, Qt::QueuedConnection);
    }
}

bool KeyQueue::takeClick(RawKey& click, std::optional<quint64> reported)
{
    const bool press = (click.response_type & 0x7F) == XCB_BUTTON_PRESS;
    if ((click.response_type & 0x80) && click.pad0 == HandedOnMark) {
        m_sent = false;
        letThrough(click);
        return false;
    }
    clickedByTheOperator(click.time);
    // It goes behind the keys typed before it and ahead of those typed after it that wait for it: those of a later
    // time, and those read after its device reported it, whatever their time (a loaded display stamps a double
    // click and the keys typed after it with one time, and a window manager that holds the second click back lets
    // those keys come first).
    const auto after = std::find_if(m_queue.begin(), m_queue.end(), [&](const Queued& waiting) {
        return int32_t(waiting.input.time - click.time) > 0 || (reported && waiting.clicksReported >= *reported);
    });
    if (!m_handling && !m_sent && after == m_queue.begin() && !m_heldButtons.contains(click.detail)) {
        passClick();
        return false;
    }
    if (press)
        m_heldButtons.insert(click.detail);
    else
        m_heldButtons.remove(click.detail);
    m_queue.insert(after, {click});
    pump();
    return true;
}

void KeyQueue::clickComing()
{
    actedOnTheProgram();
    ++m_clicksComing;
    ++m_clicksReported;
    m_clickLate.start(GiveUpMs);
}

bool KeyQueue::take(RawKey& key)
{
    const bool press = isPress(key);
    if ((key.response_type & 0x80) && key.pad0 == HandedOnMark) {
        // A key of the queue, back: a window shown since it was sent waits for it, else it goes to its window.
        m_sent = false;
        if ((m_waiting && m_dropping) || unread()) {
            drop(key);
            return true;
        }
        if (m_waiting) {
            m_queue.push_front({key});
            return true;
        }
        letThrough(key);
        return false;
    }
    const xcb_timestamp_t typedBefore = m_lastTyped;
    m_lastTyped = key.time;
    if (m_awayFromTheProgram && heldForTheProgram(key)) {
        // Taken by the hold after another program had the keyboard: the display cannot give it back there.
        drop(key);
        return true;
    }
    actedOnTheProgram();
    if (!press) {
        if (m_droppedPresses.remove(key.detail))
            return true;
        // A key whose press went straight to its window is let go there too.
        if (!m_queuedPresses.contains(key.detail) && !heldForTheProgram(key))
            return false;
    }
    if (m_waiting && m_dropping) {
        drop(key);
        return true;
    }
    if (unread()) {
        // A key typed on from before the question stood, with no pause to read it, is not its answer.
        if (int32_t(key.time - typedBefore) < TypeAhead::ReadingPauseMs) {
            drop(key);
            return true;
        }
        m_question.clear();
    }
    if (busy() || m_clicking || clickComingNow() || heldForTheProgram(key)) {
        m_queue.push_back({key, m_clicksReported});
        if (press)
            m_queuedPresses.insert(key.detail);
        else
            m_queuedPresses.remove(key.detail);
        pump();
        return true;
    }
    if (!press)
        m_queuedPresses.remove(key.detail);
    letThrough(key);
    return false;
}

void KeyQueue::letThrough(const RawKey& input)
{
    m_handling = input;
    m_seen = false;
    const QWindow* to = isKey(input) ? QGuiApplication::focusWindow() : windowOf(input.event);
    if (blockedByModal(to)) {
        // Dropped by the toolkit: nothing will be seen of it.
        QMetaObject::invokeMethod(this, &KeyQueue::handled, Qt::QueuedConnection);
        return;
    }
    m_unseen.start(UnseenKeyMs);
}

void KeyQueue::clicked()
{
    m_clicking = false;
    pump();
}

void KeyQueue::handled()
{
    m_handling.reset();
    m_seen = false;
    m_unseen.stop();
    pump();
}

void KeyQueue::pump()
{
    if (m_waiting || m_handling || m_sent || m_clicking || clickComingNow())
        return;
    if (m_queue.empty()) {
        ungrab(); // nothing waits: the keyboard goes back to the window that holds it
        return;
    }
    RawKey key = m_queue.front().input;
    m_queue.pop_front();
    // A click goes to the window it was made on, as it stands now; a key to the window that holds the keyboard
    // (the toolkit gives it there; the event names a window of the program).
    const xcb_window_t to = isKey(key) ? destination() : (windowOf(key.event) ? key.event : 0);
    if (!to) {
        drop(key);
        pump();
        return;
    }
    key.response_type &= 0x7F;
    if (isKey(key)) {
        key.event = to;
        key.child = 0;
    }
    key.pad0 = HandedOnMark;
    xcb_send_event(m_connection, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    xcb_flush(m_connection);
    m_sent = true;
    m_unseen.start(UnseenKeyMs);
}

xcb_window_t KeyQueue::destination() const
{
    if (m_target && m_target->isVisible())
        return xcb_window_t(m_target->winId());
    if (const QWindow* focus = QGuiApplication::focusWindow())
        return xcb_window_t(focus->winId());
    if (QWidget* front = PromptOwner::front())
        return xcb_window_t(front->winId());
    return 0;
}

QWindow* KeyQueue::windowOf(xcb_window_t id)
{
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && xcb_window_t(window->winId()) == id)
            return window;
    return nullptr;
}

void KeyQueue::drop(const RawKey& key)
{
    if (!isKey(key))
        return; // a click on a window that has gone
    if (isPress(key))
        m_droppedPresses.insert(key.detail);
    else
        m_droppedPresses.remove(key.detail);
    m_queuedPresses.remove(key.detail);
}

void KeyQueue::dropQueue()
{
    std::deque<Queued> clicks;
    for (const Queued& waiting : m_queue) {
        if (isKey(waiting.input))
            drop(waiting.input);
        else
            clicks.push_back(waiting);
    }
    m_queue.swap(clicks);
}

} // namespace platform
