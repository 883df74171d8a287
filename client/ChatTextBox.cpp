#include "client/ChatTextBox.h"

#include "client/ChatText.h"
#include "platform/runtime/Prompts.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QTextCursor>

namespace tallisk {

namespace {

// The text a key types into the box, if any: a printable character, or a line break for Enter.
QString typedText(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return QString();
    return text;
}

} // namespace

ChatTextBox::ChatTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // A message from the counter shows in the read-only box: it reads as dark as typed text, on a paler ground.
    QPalette received = palette();
    received.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0));
    received.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    setPalette(received);
}

bool ChatTextBox::Takes(const QString& inserted) const
{
    // A megabyte offered is refused by its size before any text is put together.
    if (inserted.size() > ChatText::MaxWireBytes)
        return false;
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const qsizetype start = std::clamp<qsizetype>(cursor.selectionStart(), 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(cursor.selectionEnd(), start, text.size());
    return ChatText::Admissible(text.first(start) + inserted + text.sliced(end));
}

void ChatTextBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = typedText(event);
    if (!typed.isEmpty() && !Takes(typed)) {
        platform::Prompts::current().beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ChatTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    if (!Takes(source->text())) {
        platform::Prompts::current().beep();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void ChatTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !Takes(event->commitString())) {
        platform::Prompts::current().beep();
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace tallisk
