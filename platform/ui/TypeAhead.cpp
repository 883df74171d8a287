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

#include <deque>
#include <memory>
#include <optional>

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

using RawKey = xcb_key_press_event_t;

bool isPress(const RawKey& key)
{
    return (key.response_type & 0x7F) == XCB_KEY_PRESS;
}

// Whether a shown top-level window is one that takes the keyboard: not a menu, tip or window shown without the
// activation.
bool takesKeyboard(const QWidget* window)
{
    if (!window->isWindow() || window->testAttribute(Qt::WA_ShowWithoutActivating) ||
        window->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return false;
    return !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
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
    explicit KeyQueue(xcb_connection_t* connection) : m_connection(connection)
    {
        m_giveUp.setSingleShot(true);
        m_unseen.setSingleShot(true);
        connect(&m_giveUp, &QTimer::timeout, this, &KeyQueue::endWait);
        connect(&m_unseen, &QTimer::timeout, this, &KeyQueue::handled);
        qApp->installEventFilter(this);
        if (m_connection) {
            qApp->installNativeEventFilter(this);
            if (const xcb_setup_t* setup = xcb_get_setup(m_connection))
                m_root = xcb_setup_roots_iterator(setup).data->root;
        }
    }

    void expect(QWidget* window)
    {
        if (!window || !window->isVisible() || !takesKeyboard(window))
            return;
        m_target = window;
        if (!m_connection)
            return; // the headless platform activates a window as it is shown
        const bool question = qobject_cast<QMessageBox*>(window) != nullptr;
        m_targetId = xcb_window_t(window->winId());
        if (!question && holdsKeyboard(window)) {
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
        m_queue.push_front(*m_handling);
        m_queuedPresses.insert(m_handling->detail);
    }

    bool waiting() const { return m_waiting; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            const bool in = (event->response_type & 0x7F) == XCB_FOCUS_IN;
            if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB) {
                // The queue's own hold of the keyboard is no change of focus for the windows.
                if (!m_grabbed && !m_ungrabEcho)
                    return false;
                if (focus->mode == XCB_NOTIFY_MODE_UNGRAB && in)
                    m_ungrabEcho = false;
                return focus->event != m_root;
            }
            if (in && m_waiting && focus->event == m_targetId && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                endWait();
            return false;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            return take(*reinterpret_cast<RawKey*>(event));
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            // The toolkit hands the click to its window after the display's events read with it, keys typed after
            // it among them: those keys wait until it has been handed on (and has opened what it opens).
            if (!m_clicking) {
                m_clicking = true;
                QMetaObject::invokeMethod(this, &KeyQueue::clicked, Qt::QueuedConnection);
            }
            return false;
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
            if (m_handling && !m_seen && key->nativeScanCode() == m_handling->detail &&
                key->timestamp() == m_handling->time) {
                // Once this key's handlers have run (or a window they opened runs its own loop), the next one.
                m_seen = true;
                m_unseen.stop();
                QMetaObject::invokeMethod(this, &KeyQueue::handled, Qt::QueuedConnection);
            }
            break;
        }
        case QEvent::Show:
            if (!event->spontaneous() && watched->isWidgetType())
                expect(static_cast<QWidget*>(watched));
            break;
        case QEvent::Hide:
            if (event->spontaneous() || !watched->isWidgetType())
                break;
            if (watched == m_target && m_waiting) {
                endWait(); // gone before it held the keyboard: the keys go to the window in front
            } else if (auto* window = static_cast<QWidget*>(watched);
                       window->isWindow() && takesKeyboard(window) && window->windowHandle() &&
                       QGuiApplication::focusWindow() == window->windowHandle()) {
                // The window that held the keyboard went: the keys wait for the one in front, or the one shown next.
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
    // A key as the display sends it: true keeps it from the toolkit.
    bool take(RawKey& key)
    {
        const bool press = isPress(key);
        if ((key.response_type & 0x80) && key.pad0 == HandedOnMark) {
            // A key of the queue, back: a window shown since it was sent waits for it, else it goes to its window.
            m_sent = false;
            if (m_waiting && m_dropping) {
                drop(key);
                return true;
            }
            if (m_waiting) {
                m_queue.push_front(key);
                return true;
            }
            letThrough(key);
            return false;
        }
        if (!press) {
            if (m_droppedPresses.remove(key.detail))
                return true;
            // A key whose press went straight to its window is let go there too.
            if (!m_queuedPresses.contains(key.detail))
                return false;
        }
        if (m_waiting && m_dropping) {
            drop(key);
            return true;
        }
        if (m_waiting || m_handling || m_sent || m_clicking || !m_queue.empty()) {
            m_queue.push_back(key);
            if (press)
                m_queuedPresses.insert(key.detail);
            else
                m_queuedPresses.remove(key.detail);
            return true;
        }
        if (!press)
            m_queuedPresses.remove(key.detail);
        letThrough(key);
        return false;
    }

    // The key goes to the toolkit now: the next waits until this one was seen reaching a window.
    void letThrough(const RawKey& key)
    {
        m_handling = key;
        m_seen = false;
        const QWindow* focus = QGuiApplication::focusWindow();
        if (blockedByModal(focus)) {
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

    void endWait()
    {
        ungrab();
        m_waiting = false;
        m_dropping = false;
        m_giveUp.stop();
        pump();
    }

    // Hands the first key of the queue on, when nothing is waited for.
    void pump()
    {
        if (m_waiting || m_handling || m_sent || m_clicking || m_queue.empty())
            return;
        RawKey key = m_queue.front();
        m_queue.pop_front();
        const xcb_window_t to = destination();
        if (!to) {
            drop(key);
            pump();
            return;
        }
        // The toolkit gives a key to the window that holds the keyboard; the event names a window of the program.
        key.response_type &= 0x7F;
        key.event = to;
        key.child = 0;
        key.pad0 = HandedOnMark;
        xcb_send_event(m_connection, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        xcb_flush(m_connection);
        m_sent = true;
        m_unseen.start(UnseenKeyMs);
    }

    void grab()
    {
        if (m_grabbed || !m_root)
            return;
        // Not waited for: it fails only where another program holds the keyboard, and then the keys are its own.
        xcb_discard_reply(m_connection, xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                                            .sequence);
        xcb_flush(m_connection);
        m_grabbed = true;
        m_ungrabEcho = false;
    }

    void ungrab()
    {
        if (!m_grabbed)
            return;
        m_grabbed = false;
        // A menu that popped up meanwhile holds the keyboard in the queue's place.
        if (QApplication::activePopupWidget())
            return;
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        m_ungrabEcho = true;
    }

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

    void drop(const RawKey& key)
    {
        if (isPress(key))
            m_droppedPresses.insert(key.detail);
        else
            m_droppedPresses.remove(key.detail);
        m_queuedPresses.remove(key.detail);
    }

    void dropQueue()
    {
        while (!m_queue.empty()) {
            const RawKey key = m_queue.front();
            m_queue.pop_front();
            drop(key);
        }
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    bool m_grabbed = false;
    bool m_ungrabEcho = false;  // the display's notices of the end of the hold are still to come
    QPointer<QWidget> m_target; // the window last shown to take the keyboard
    xcb_window_t m_targetId = 0;
    bool m_waiting = false;  // keys wait until the target holds the keyboard
    bool m_dropping = false; // the target is a message box: keys typed before it are dropped
    std::deque<RawKey> m_queue;
    std::optional<RawKey> m_handling; // let through, not yet seen reaching a window
    bool m_seen = false;
    bool m_sent = false;     // a key of the queue is on its way back
    bool m_clicking = false; // a click read from the display is still to reach its window
    // Keys whose press waits in the queue or was dropped: their release follows it.
    QSet<uint8_t> m_queuedPresses;
    QSet<uint8_t> m_droppedPresses;
    std::unique_ptr<QKeyEvent> m_currentKey; // the last key press a window received
    QTimer m_giveUp;
    QTimer m_unseen;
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

void TypeAhead::handOn()
{
    if (queue)
        queue->handOn();
}

bool TypeAhead::waiting()
{
    return queue && queue->waiting();
}

} // namespace platform
