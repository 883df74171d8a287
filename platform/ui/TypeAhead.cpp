#include "platform/ui/TypeAhead.h"

#include "platform/ui/PromptOwner.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstring>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

namespace {
// The keys the queue sends itself carry this in a spare byte of the event, so it knows them when they come back.
constexpr uint8_t HandedOnMark = 0xC5;
// How long keys wait for a window that was shown but never takes the keyboard (a window manager refused it): then
// they go to the window in front.
constexpr int GiveUpMs = 5000;
// How long the queue waits to see a key it let through reach a window, or a key it sent come back, before it hands
// on the next: a key the toolkit drops (for a window that a modal one blocks) is never seen arriving.
constexpr int UnseenKeyMs = 1000;

// How long the queue's hold of the keyboard outlasts the user-interface thread's last sign of life: a handler that
// waits (a database another program holds, a report being built) must not keep the desktop's keyboard meanwhile.
constexpr auto HeldWithoutLifeMs = std::chrono::milliseconds(1500);
// How often the user-interface thread shows that it runs while the queue holds the keyboard.
constexpr int LifeBeatMs = 100;
// How often the hold looks where the display's focus is while it lasts.
constexpr auto FocusLookMs = std::chrono::milliseconds(10);
// How long after the operator turned to another program a window manager that focuses a window of the program shown
// just before is taken to have acted on a stale order of things, not on a wish of his.
constexpr auto StaleFocusMs = std::chrono::milliseconds(1000);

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

// The window of another program that holds the display's focus now, or none: not the program's own (made by its
// connection), not the screen itself, and not the window manager's own window.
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

// The queue's hold of the display's keyboard, taken and released from the user-interface thread and released from a
// thread of its own when that thread stops beating, or as soon as the display's focus is another program's: the
// window manager gave it the keyboard, or the operator clicked it, also while a handler of the program waits (xcb's
// connection may be used from any thread).
class KeyboardHold {
public:
    explicit KeyboardHold(xcb_connection_t* connection) : m_connection(connection)
    {
        if (m_connection)
            m_watch = std::thread([this] { watch(); });
    }
    ~KeyboardHold()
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
    KeyboardHold(const KeyboardHold&) = delete;
    KeyboardHold& operator=(const KeyboardHold&) = delete;

    void take(xcb_window_t root, xcb_timestamp_t time)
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
    // `send` false: another hold of the program's (a menu's) has taken its place, and stays. True when the hold
    // was let go now: the display then tells the window that holds the keyboard that it has it back. Let go by
    // the watch already, it was told then.
    bool release(bool send = true)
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
    // The user-interface thread runs: the hold may go on.
    void beat()
    {
        const std::lock_guard lock(m_mutex);
        m_lastBeat = std::chrono::steady_clock::now();
    }
    // The window of another program that had been given the keyboard when the hold was let go for it, since the last
    // asking; none if it was not.
    xcb_window_t turnedAway() { return m_turnedTo.exchange(XCB_NONE); }

private:
    void watch()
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

    void letGo()
    {
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        m_held = false;
    }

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

// A key or a click as the display sends it: the two share one layout.
using RawKey = xcb_key_press_event_t;
static_assert(sizeof(xcb_key_press_event_t) == sizeof(xcb_button_press_event_t));

bool isKey(const RawKey& input)
{
    const uint8_t type = input.response_type & 0x7F;
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

bool isPress(const RawKey& key)
{
    return (key.response_type & 0x7F) == XCB_KEY_PRESS;
}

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

// Whether a window holds the keyboard, as far as the display's notices of focus have come (a menu that popped up
// over it holds it for it). What the display says now would be ahead of the keys still to be read, which were typed
// before.
bool holdsKeyboard(const QWidget* window)
{
    const QWindow* focus = QGuiApplication::focusWindow();
    while (focus && focus->type() == Qt::Popup)
        focus = focus->transientParent();
    return focus && focus == window->windowHandle();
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

// The program's key queue: one instance, the application's event filter (the key a window was seen to receive,
// the windows shown and hidden) and, under X, its native one (every key and change of focus as the display sends
// it).
class KeyQueue final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyQueue(xcb_connection_t* connection) : m_connection(connection), m_hold(connection)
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

    void expect(QWidget* window)
    {
        if (!window || !window->isVisible() || !PromptOwner::takesKeyboard(window))
            return;
        m_targetShown = m_targetShown && window == m_target; // asked again for the window just shown
        m_target = window;
        if (!m_connection)
            return; // the headless platform activates a window as it is shown
        const bool question = qobject_cast<QMessageBox*>(window) != nullptr;
        m_targetId = xcb_window_t(window->winId());
        if (!question && (holdsKeyboard(window) || m_displayFocus == m_targetId)) {
            // It holds the keyboard already: no change of focus is coming, the keys waiting are its own.
            endWait();
            return;
        }
        // While the program holds the keyboard, it keeps it until the window does: between a window that goes and
        // the one that comes the display would give the keys to whatever it focuses meanwhile (a window manager's
        // own window, the desktop), and they would be lost.
        if (QGuiApplication::focusWindow())
            grab();
        m_waiting = true;
        m_dropping = question;
        if (question)
            dropQueue();
        m_giveUp.start(GiveUpMs);
    }

    // The program was put away whole: the keys typed once the display gives it the keyboard again wait for `window`.
    void expectAtReturn(QWidget* window) { m_atReturn = window; }

    void handOn()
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

    bool waiting() const { return m_waiting; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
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
                (click->event_type != DeviceButtonPress && click->event_type != DeviceButtonRelease) ||
                click->detail < 1 || click->detail > 3)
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (event->type() == QEvent::KeyPress && event->spontaneous() &&
                (!m_currentKey || m_currentKey->timestamp() != key->timestamp() ||
                 m_currentKey->nativeScanCode() != key->nativeScanCode()))
                m_currentKey.reset(key->clone());
            if (m_handling && !m_seen && isKey(*m_handling) && key->nativeScanCode() == m_handling->detail &&
                key->timestamp() == m_handling->time) {
                keepKeyboardWhileHandling(*key);
                seen();
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (m_handling && !m_seen && !isKey(*m_handling) && event->spontaneous() &&
                static_cast<const QMouseEvent*>(event)->timestamp() == m_handling->time)
                seen();
            break;
        case QEvent::Show:
            if (event->spontaneous() || !watched->isWidgetType())
                break;
            // A popup of the toolkit (a menu, a list that drops down, the completions of a file name) takes the
            // keyboard for itself once it is shown and lets it go as it goes, and the toolkit follows the focus by
            // the notices of both. The queue's hold ends first, its end told to the toolkit as well: were the popup's
            // hold taken over the queue's, its notices would be taken for the queue's, and the toolkit would lose the
            // window that holds the keyboard (its keys would then reach the window's box without the box knowing).
            if (static_cast<QWidget*>(watched)->windowType() == Qt::Popup) {
                ungrab(EndNotice::Toolkits);
                break;
            }
            showWithoutKeyboardWhileElsewhere(static_cast<QWidget*>(watched));
            expect(static_cast<QWidget*>(watched));
            if (m_waiting && m_target == watched)
                m_targetShown = true;
            break;
        case QEvent::Hide:
            if (event->spontaneous() || !watched->isWidgetType())
                break;
            if (watched == m_target && m_waiting) {
                // Gone before it held the keyboard: the keys go to the window in front, once it holds it (the
                // program keeps the keyboard meanwhile, as for the one gone).
                if (QWidget* front = PromptOwner::front(static_cast<QWidget*>(watched)))
                    expect(front);
                else
                    endWait();
            } else if (auto* window = static_cast<QWidget*>(watched);
                       PromptOwner::takesKeyboard(window) && window->windowHandle() &&
                       QGuiApplication::focusWindow() == window->windowHandle()) {
                // The window that held the keyboard went: the keys wait for the one in front, or the one shown next.
                // The window manager may meanwhile give the keyboard to another program.
                m_keyboardWindowHidden = true;
                if (QWidget* front = PromptOwner::front(window))
                    expect(front);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window shown while the operator types into another program (he turned to it after the key or click that
    // opens it) comes up in sight without the keyboard, as one that a workstation raises: the toolkit tells the window
    // manager so as it maps it, which it does after this notice. Shown again once he is back, it takes the keyboard.
    void showWithoutKeyboardWhileElsewhere(QWidget* window)
    {
        QWindow* handle = window->windowHandle();
        if (!m_connection || !handle || !window->isWindow() || window->testAttribute(Qt::WA_ShowWithoutActivating))
            return;
        handle->setProperty("_q_showWithoutActivating", elsewhere());
    }

    // Whether a question holds the keyboard that the operator has not yet had the time to read: the keys he typed
    // on since before it stood are not its answer.
    bool unread() const { return m_question && !m_waiting && m_question->isVisible(); }

    // A click of the operator's is made looking at the screen: a question standing has been seen.
    void clickedByTheOperator(xcb_timestamp_t time)
    {
        m_lastTyped = time;
        if (!m_waiting)
            m_question.clear();
        actedOnTheProgram();
    }

    // A key or click of the operator's reached the program: what the window manager does from now on may be his wish.
    void actedOnTheProgram()
    {
        m_keyboardWindowHidden = false;
        m_shownBehind.clear();
    }

    // The window manager focuses a window of the program right after the operator turned to another program: where it
    // is the window that the program had just shown to take the keyboard, the window manager put it in front of a
    // click of his that it had already read (it takes a window shown beside the one it still counts as focused for
    // one the operator is working in, and may do so again for the program's request to activate it); the keyboard
    // goes back to the program he turned to, each time.
    void focusedBehindTheOperatorsBack(xcb_window_t focused)
    {
        if (std::chrono::steady_clock::now() - m_turnedAt > StaleFocusMs) {
            m_shownBehind.clear();
            return;
        }
        if (focused != xcb_window_t(m_shownBehind->winId()))
            return;
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_turnedTo, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // Whether a key read now waits its turn: keys wait for a window, or one is on its way.
    bool busy() const { return m_waiting || m_handling || m_sent || !m_queue.empty(); }

    // Once the key's or click's handlers have run (or a window they opened runs its own loop), the next one.
    void seen()
    {
        m_seen = true;
        m_unseen.stop();
        QMetaObject::invokeMethod(this, &KeyQueue::handled, Qt::QueuedConnection);
    }

    // While the program holds the keyboard, it keeps it until a key typed has been handled: a window the key closes
    // would otherwise hand the keys typed after it to whatever the display focuses next, before the program could
    // ask for them. Not for a key with Alt, Control or the logo key, nor for those keys themselves: a window
    // manager's own keys are made of them, and it would not see them while the program holds the keyboard.
    void keepKeyboardWhileHandling(const QKeyEvent& key)
    {
        if (key.type() == QEvent::KeyRelease || !QGuiApplication::focusWindow() ||
            (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
            return;
        switch (key.key()) {
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Shift:
            return;
        default:
            grab();
        }
    }

    // A click goes to the toolkit now: the toolkit hands it to its window after the display's events read with it,
    // keys typed after it among them; those keys wait until it has been handed on (and has opened what it opens).
    void passClick()
    {
        if (!m_clicking) {
            m_clicking = true;
            QMetaObject::invokeMethod(this, &KeyQueue::clicked, Qt::QueuedConnection);
        }
    }

    // A click as a core event of the display: while keys typed before it wait, it waits behind them, so it does not
    // move the focus from under them. `reported` is its press's place among the clicks that their device reported
    // first. True keeps it from the toolkit.
    bool takeClick(RawKey& click, std::optional<quint64> reported)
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

    // A click on a window of the program has been reported by its device, and the pointer's own event is still to
    // come: the keys read meanwhile wait for it, as long as for a window that does not come (a window manager may keep
    // a click for itself, and one on a loaded machine is slow to hand a click on).
    void clickComing()
    {
        actedOnTheProgram();
        ++m_clicksComing;
        ++m_clicksReported;
        m_clickLate.start(GiveUpMs);
    }
    // Whether keys read now wait for a click that the display has begun to report: reported by the device and not
    // yet by the pointer, or pressed and not yet released.
    bool clickComingNow() const { return m_clickLate.isActive() && (m_clicksComing > 0 || m_buttonDown); }

    // A key as the display sends it: true keeps it from the toolkit.
    bool take(RawKey& key)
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

    // The key or click goes to the toolkit now: the next waits until this one was seen reaching a window.
    void letThrough(const RawKey& input)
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

    void clicked()
    {
        m_clicking = false;
        pump();
    }

    void handled()
    {
        m_handling.reset();
        m_seen = false;
        m_unseen.stop();
        pump();
    }

    // Another program was given the keyboard while the queue held it, and the hold let go: the keys typed from then on
    // are that program's, and the keys waiting are dropped with those the hold took, never handed to a window of the
    // program that the operator no longer types into.
    void turnedAway(xcb_window_t to)
    {
        // A window just shown to take the keyboard, which had not yet taken it: the operator turned away from the
        // program before it came up, unless the window that held the keyboard had gone (the window manager then gives
        // the keyboard where it likes).
        if (m_waiting && m_targetShown && m_target && !m_keyboardWindowHidden) {
            m_shownBehind = m_target;
            m_turnedTo = to;
            m_turnedAt = std::chrono::steady_clock::now();
        }
        m_grabbed = false;
        m_lifeBeat.stop();
        m_awayFromTheProgram = true;
        m_waiting = false;
        m_dropping = false;
        m_giveUp.stop();
        m_question.clear();
        dropQueue();
        pump();
    }

    // The display gives the keyboard back to a window of the program that was put away whole. The program brings
    // its windows back and hands the keyboard on to the one that had it when the toolkit has read this change and
    // those that come with it, after the keys read with them: those keys wait for that window from now on, not for a
    // window the toolkit has not yet been told is in front.
    void backFromAway(xcb_window_t focused)
    {
        QWidget* window = m_atReturn;
        m_atReturn.clear();
        if (focused == xcb_window_t(window->winId()))
            return;
        m_target = window;
        m_targetId = xcb_window_t(window->winId());
        m_waiting = true;
        m_dropping = false;
        m_giveUp.start(GiveUpMs);
    }

    void endWait()
    {
        // A question that holds the keyboard now is read before it is answered.
        if (m_waiting && m_dropping)
            m_question = m_target;
        m_waiting = false;
        m_dropping = false;
        m_giveUp.stop();
        pump();
    }

    // Hands the first key of the queue on, when nothing is waited for.
    void pump()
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

public:
    // Whether the operator types into another program now: the window manager gave it the keyboard, or he clicked it
    // (also just after a key of the program's whose handler is still running). Not before a window of the program
    // has held the keyboard: he started it from the program that holds it (a terminal, a launcher) and waits for its
    // first window, which takes the keyboard from there.
    bool elsewhere()
    {
        return m_connection && m_root && m_heldOnce &&
               anotherProgramsFocus(m_connection, m_root, m_supportingCheck) != XCB_NONE;
    }

private:
    void grab()
    {
        // A menu that popped up holds the keyboard for the program already; the keyboard of another program that the
        // operator types into is never taken.
        if (m_grabbed || !m_root || QApplication::activePopupWidget() || elsewhere())
            return;
        m_awayFromTheProgram = false;
        // Not waited for: it fails only where another program holds the keyboard, and then the keys are its own.
        // It is dated by the key or click being handled, not by the display's clock: the toolkit dates its own holds
        // (a menu's) by the events it handles, and the display refuses a hold dated before the last one taken.
        const xcb_timestamp_t time = m_handling ? m_handling->time : m_inputTime;
        m_hold.take(m_root, time);
        m_lifeBeat.start();
        m_grabbed = true;
        m_ungrabEcho = false;
    }

    // Whose the display's notice of the end of the queue's hold is: the queue's own, not the windows', unless a popup
    // is about to hold the keyboard and the toolkit reads every notice of focus from then on.
    enum class EndNotice { Queues, Toolkits };

    void ungrab(EndNotice endNotice = EndNotice::Queues)
    {
        if (!m_grabbed)
            return;
        m_grabbed = false;
        m_lifeBeat.stop();
        // A menu that popped up meanwhile holds the keyboard in the queue's place.
        if (QApplication::activePopupWidget()) {
            m_hold.release(false);
            return;
        }
        if (m_hold.release() && endNotice == EndNotice::Queues)
            m_ungrabEcho = true;
    }

    // Keys typed while the program held the keyboard are the program's (the hold may have ended since: they were
    // typed before): each waits its turn, then goes to the window that holds the keyboard. The toolkit would drop
    // them, as they name no window of its own.
    bool heldForTheProgram(const RawKey& key) const { return key.event == m_root; }

    xcb_window_t destination() const
    {
        if (m_target && m_target->isVisible())
            return xcb_window_t(m_target->winId());
        if (const QWindow* focus = QGuiApplication::focusWindow())
            return xcb_window_t(focus->winId());
        if (QWidget* front = PromptOwner::front())
            return xcb_window_t(front->winId());
        return 0;
    }

    static QWindow* windowOf(xcb_window_t id)
    {
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->handle() && xcb_window_t(window->winId()) == id)
                return window;
        return nullptr;
    }

    void drop(const RawKey& key)
    {
        if (!isKey(key))
            return; // a click on a window that has gone
        if (isPress(key))
            m_droppedPresses.insert(key.detail);
        else
            m_droppedPresses.remove(key.detail);
        m_queuedPresses.remove(key.detail);
    }

    // The keys waiting are dropped; a click waiting still goes to its window (the toolkit ignores it there if the
    // question blocks that window).
    void dropQueue()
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

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    uint8_t m_inputExtension = 0; // the display's input extension, by which the toolkit reads the pointer
    bool m_grabbed = false;
    bool m_awayFromTheProgram = false;              // another program had the keyboard when the hold let go
    xcb_timestamp_t m_inputTime = XCB_CURRENT_TIME; // the time of the last key or click read from the display
    bool m_ungrabEcho = false;                      // the display's notices of the end of the hold are still to come
    QPointer<QWidget> m_target;                     // the window last shown to take the keyboard
    xcb_window_t m_targetId = 0;
    bool m_waiting = false;                  // keys wait until the target holds the keyboard
    bool m_dropping = false;                 // the target is a message box: keys typed before it are dropped
    xcb_atom_t m_supportingCheck = XCB_NONE; // the name of the window manager's property that names its own window
    xcb_window_t m_displayFocus = 0;         // the window the display's last notice of focus gave the keyboard
    bool m_heldOnce = false;                 // a window of the program has held the keyboard since it started
    QPointer<QWidget> m_atReturn; // the window that takes the keyboard when the program put away has it again
    QPointer<QWidget> m_question; // a message box that holds the keyboard and has had no key of the operator's yet
    bool m_targetShown = false;   // the target was shown to take the keyboard, not handed it
    bool m_keyboardWindowHidden = false; // a window that held the keyboard went since the operator's last key or click
    QPointer<QWidget> m_shownBehind;     // shown to take the keyboard as the operator turned to another program
    xcb_window_t m_turnedTo = XCB_NONE;  // the window of the program he turned to
    std::chrono::steady_clock::time_point m_turnedAt;
    xcb_timestamp_t m_lastTyped = XCB_CURRENT_TIME; // the time of the last key or click typed
    // A key or click waiting its turn, with the count of clicks on the program's windows that their device had
    // reported when it was read.
    struct Queued {
        RawKey input;
        quint64 clicksReported = 0;
    };
    std::deque<Queued> m_queue;
    std::optional<RawKey> m_handling; // let through, not yet seen reaching a window
    bool m_seen = false;
    bool m_sent = false;          // a key of the queue is on its way back
    bool m_clicking = false;      // a click read from the display is still to reach its window
    int m_clicksComing = 0;       // clicks on the program's windows reported by their device, not yet by the pointer
    quint64 m_clicksReported = 0; // clicks on the program's windows reported by their device since the start
    quint64 m_clicksArrived = 0;  // of those, the clicks that came on as the pointer's, or were kept elsewhere
    std::optional<quint64> m_pressReported; // the place of the last press among those reported
    bool m_buttonDown = false;              // the pointer's button pressed and not yet released
    QTimer m_clickLate; // runs from a click's report by its device until it may have been kept elsewhere
    // Keys whose press waits in the queue or was dropped: their release follows it.
    QSet<uint8_t> m_queuedPresses;
    QSet<uint8_t> m_droppedPresses;
    QSet<uint8_t> m_heldButtons;             // buttons whose press waits in the queue: their release follows it
    std::unique_ptr<QKeyEvent> m_currentKey; // the last key press a window received
    QTimer m_giveUp;
    QTimer m_unseen;
    KeyboardHold m_hold;
    QTimer m_lifeBeat; // shows the hold that the user-interface thread runs
};

KeyQueue* queue = nullptr;
} // namespace

void TypeAhead::install()
{
    if (queue || !qApp)
        return;
    xcb_connection_t* connection = nullptr;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        connection = x11->connection();
    queue = new KeyQueue(connection);
    QObject::connect(qApp, &QObject::destroyed, [] { queue = nullptr; });
    queue->setParent(qApp);
}

bool TypeAhead::installed()
{
    return queue != nullptr;
}

void TypeAhead::expect(QWidget* window)
{
    if (queue)
        queue->expect(window);
}

void TypeAhead::activate(QWidget* window)
{
    // Where the operator has turned to another program, the window stays in sight without the keyboard.
    if (queue && queue->elsewhere())
        return;
    window->activateWindow();
    expect(window);
}

void TypeAhead::handOn()
{
    if (queue)
        queue->handOn();
}

void TypeAhead::expectAtReturn(QWidget* window)
{
    if (queue)
        queue->expectAtReturn(window);
}

bool TypeAhead::waiting()
{
    return queue && queue->waiting();
}

} // namespace platform
