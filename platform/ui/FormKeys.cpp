// A window's keys: Enter and Escape for its default and cancel buttons, its key preview, and its access keys.
#include "platform/ui/Form.h"

#include "platform/ui/ControlHost.h"
#include "platform/ui/Keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace platform {

namespace {
// The property of a control that takes Enter as its own key.
constexpr const char* kTakesEnter = "takesEnter";
} // namespace

QWidget* Form::findButton(const char* role) const
{
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->window() != this || !w->isVisible() || !w->isEnabled())
            continue;
        if (w->property(role).toBool())
            return w;
        if (qstrcmp(role, "Default") == 0)
            if (auto* b = qobject_cast<QPushButton*>(w); b && b->isDefault())
                return w;
    }
    return nullptr;
}

void Form::pressButton(QWidget* button, int keyAscii)
{
    if (auto* uc = qobject_cast<UserControl*>(button))
        uc->pressAccessKey(keyAscii);
    else if (auto* b = qobject_cast<QAbstractButton*>(button))
        b->click();
}

void Form::setTakesEnter(QWidget* control, bool on)
{
    control->setProperty(kTakesEnter, on);
}

bool Form::handleKey(QObject* receiver, QKeyEvent* event)
{
    const int shift = shiftState(event->modifiers());
    const bool preview = m_keyPreview || receiver == this;
    if (event->type() == QEvent::KeyRelease) {
        if (!preview)
            return false;
        int code = keyCode(event);
        Form_KeyUp(code, shift);
        return code == 0;
    }

    // Alt and a character: an access key, never a typed character.
    if (const QChar typed = accessKeyOf(event); !typed.isNull()) {
        pressAccessKey(typed);
        return true;
    }

    if (preview) {
        int code = keyCode(event);
        Form_KeyDown(code, shift);
        if (code == 0)
            return true;
        const int original = keyAscii(event);
        int ascii = original;
        if (ascii != 0) {
            Form_KeyPress(ascii);
            if (ascii == 0)
                return true;
            if (ascii != original && receiver != this) {
                // The form changed the character: the control gets the new one.
                QKeyEvent changed(QEvent::KeyPress, ascii == 13 ? Qt::Key_Return : 0, event->modifiers(),
                                  QString(QChar(ascii)));
                m_resending = true;
                QApplication::sendEvent(receiver, &changed);
                m_resending = false;
                return true;
            }
        }
    }

    const int code = keyCode(event);
    if ((code == Key::Return || code == Key::Escape) && !(shift & (ShiftMask::Ctrl | ShiftMask::Alt))) {
        // The focused control that is the default button takes Enter as its press, not as a typed key.
        if (auto* focused = qobject_cast<UserControl*>(receiver);
            focused && code == Key::Return && focused->isDefault() && focused->isEnabled()) {
            focused->pressAccessKey(13);
            return true;
        }
        if (qobject_cast<QAbstractButton*>(receiver) || qobject_cast<UserControl*>(receiver) ||
            qobject_cast<QTextEdit*>(receiver) || qobject_cast<QPlainTextEdit*>(receiver) ||
            (code == Key::Return && receiver->property(kTakesEnter).toBool()))
            return false; // a focused button takes Enter itself, a multi-line box a new line, a grid its Edit
        QWidget* button = findButton(code == Key::Return ? "Default" : "Cancel");
        if (!button)
            return false;
        pressButton(button, code == Key::Return ? 13 : 27);
        return true;
    }
    return false;
}

QChar Form::accessKeyOf(const QKeyEvent* event)
{
    const int shift = shiftState(event->modifiers());
    if (!(shift & ShiftMask::Alt) || (shift & ShiftMask::Ctrl))
        return QChar();
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return QChar('a' + (event->key() - Qt::Key_A));
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
        return QChar('0' + (event->key() - Qt::Key_0));
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        return event->text().at(0).toLower();
    return QChar();
}

void Form::pressAccessKey(QChar key)
{
    // The window's controls that answer to the key, shown and enabled, in the order Tab visits them from the control
    // that has the focus: an owner-drawn control by its access keys, a button by the letter its caption marks, a
    // label by its letter for the box it names.
    const auto answers = [&](QWidget* w) {
        if (w->window() != this || !w->isVisible() || !w->isEnabled())
            return false;
        if (const auto* c = qobject_cast<UserControl*>(w))
            return c->AccessKeys().toLower().contains(key);
        QString caption;
        if (const auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (const auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled())
            caption = l->text();
        const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
        return !mnemonic.isEmpty() && QChar(char16_t(mnemonic[0].key() & 0xFFFF)).toLower() == key;
    };
    QList<QWidget*> found;
    QWidget* const from = focusWidget() ? focusWidget() : this;
    for (QWidget* w = from->nextInFocusChain(); w; w = w->nextInFocusChain()) {
        if (answers(w) && !found.contains(w))
            found << w;
        if (w == from)
            break;
    }
    // Controls that never take the focus are not in the chain: they come after those that do.
    for (QWidget* w : findChildren<QWidget*>())
        if (answers(w) && !found.contains(w))
            found << w;
    if (found.isEmpty())
        return; // a disabled control's key, or nobody's: nothing happens, and nothing is typed
    QWidget* const target = found.first();
    if (found.size() > 1) {
        // Several controls share the key: each press goes on to the next of them, and Enter or Space presses it.
        target->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (auto* c = qobject_cast<UserControl*>(target))
        c->pressAccessKey(key.unicode());
    else if (auto* b = qobject_cast<QAbstractButton*>(target))
        b->click(); // at once, as the key's own effect: the keys typed after it go to what it opens
    else if (auto* l = qobject_cast<QLabel*>(target))
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
}

} // namespace platform
