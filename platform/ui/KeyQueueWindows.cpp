#include "platform/ui/KeyQueue.h"

#include "platform/ui/PromptOwner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace platform {

namespace {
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
} // namespace

void KeyQueue::expect(QWidget* window)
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

bool KeyQueue::eventFilter(QObject* watched, QEvent* event)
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

void KeyQueue::showWithoutKeyboardWhileElsewhere(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!m_connection || !handle || !window->isWindow() || window->testAttribute(Qt::WA_ShowWithoutActivating))
        return;
    handle->setProperty("_q_showWithoutActivating", elsewhere());
}

void KeyQueue::actedOnTheProgram()
{
    m_keyboardWindowHidden = false;
    m_shownBehind.clear();
}

void KeyQueue::focusedBehindTheOperatorsBack(xcb_window_t focused)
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

void KeyQueue::keepKeyboardWhileHandling(const QKeyEvent& key)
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

void KeyQueue::turnedAway(xcb_window_t to)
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

void KeyQueue::backFromAway(xcb_window_t focused)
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

void KeyQueue::endWait()
{
    // A question that holds the keyboard now is read before it is answered.
    if (m_waiting && m_dropping)
        m_question = m_target;
    m_waiting = false;
    m_dropping = false;
    m_giveUp.stop();
    pump();
}

bool KeyQueue::elsewhere()
{
    return m_connection && m_root && m_heldOnce &&
           anotherProgramsFocus(m_connection, m_root, m_supportingCheck) != XCB_NONE;
}

void KeyQueue::grab()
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

void KeyQueue::ungrab(EndNotice endNotice)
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

} // namespace platform
