/*
 * Filters a control's key events and reports them as signals whose handlers can cancel or replace
 * the key. A press emits KeyDown first, then KeyPress if it yields a character and Alt is up; a
 * release emits KeyUp.
 */
#include "platform/ui/KeyEvents.h"

#include "platform/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

KeyEvents::KeyEvents(QWidget* control) : QObject(control), m_control(control)
{
    setObjectName(QStringLiteral("KeyEvents"));
    control->installEventFilter(this);
}

KeyEvents* KeyEvents::of(QWidget* control)
{
    if (auto* existing = control->findChild<KeyEvents*>(QStringLiteral("KeyEvents"), Qt::FindDirectChildrenOnly))
        return existing;
    return new KeyEvents(control);
}

bool KeyEvents::eventFilter(QObject* watched, QEvent* event)
{
    // The replacement character sent below passes through this filter again and must reach the
    // control without being reported a second time.
    if (watched != m_control || m_resending)
        return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int shift = shiftState(key->modifiers());
    const int originalCode = keyCode(key);
    int code = originalCode;
    // A handler may delete the control and this notifier with it, so self is checked after each
    // signal before members are touched.
    QPointer<QObject> self(this);
    // A key without a code of its own (a character of another keyboard) is swallowed only by KeyPress.
    if (event->type() == QEvent::KeyRelease) {
        Q_EMIT KeyUp(code, shift);
        return !self || (originalCode != 0 && code == 0);
    }
    // Only a code set to 0 matters; any other change a handler makes to it is ignored.
    Q_EMIT KeyDown(code, shift);
    if (!self || (originalCode != 0 && code == 0))
        return true;
    const int original = keyAscii(key);
    if (original == 0 || (shift & ShiftMask::Alt))
        return false;
    int ascii = original;
    Q_EMIT KeyPress(ascii);
    if (!self || ascii == 0)
        return true;
    // An unchanged character travels on in its own event; 97 changed to 65 makes the control
    // receive "A" instead.
    if (ascii == original)
        return false;
    // The handler changed the character: the control types the new one instead.
    QKeyEvent changed(QEvent::KeyPress, ascii == 13 ? Qt::Key_Return : 0, key->modifiers() & ~Qt::ControlModifier,
                      QString(QChar(ascii)));
    m_resending = true;
    QApplication::sendEvent(m_control, &changed);
    m_resending = false;
    return true;
}

} // namespace platform
