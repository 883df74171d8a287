/*
 * Turns each edit into a whole new text that follows the mask, then stores it through apply or
 * refuses it and leaves the box alone. Keys, input methods and the menu work on a copy of the
 * text, made by withoutSelection and filled by typed, while assigned texts go through Fitted. The
 * text and the mask have the same length, so one index serves both. apply records the accepted
 * text in m_last, which textEditedByBox puts back when an edit made by QLineEdit itself does not
 * fit.
 */
#include "platform/ui/MaskEdBox.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace platform {

namespace {
constexpr QChar OpenPosition = QLatin1Char('9');

// Only the ASCII digits pass, unlike QChar::isDigit, which also takes those of other scripts.
bool isDigitOrBlank(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ');
}
} // namespace

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    // The box's own text routines would let a text through that the mask rejects: dropping is off, and an
    // edit that still slips past the keys below is taken back.
    setAcceptDrops(false);
    // textEdited comes only from edits by the user, so the setText in apply does not lead back
    // here; textChanged comes from both.
    connect(this, &QLineEdit::textEdited, this, &MaskEdBox::textEditedByBox);
    connect(this, &QLineEdit::textChanged, this, [this] { Q_EMIT Change(); });
}

void MaskEdBox::setMask(const QString& mask)
{
    m_mask = mask;
    apply(EmptyText(), 0);
}

void MaskEdBox::setPromptChar(QChar prompt)
{
    // The old prompt character must still be in m_prompt while the open positions are searched for
    // it: "1_/__" becomes "1#/##" for a new prompt "#".
    QString text = Text();
    for (int i = 0; i < text.size() && i < m_mask.size(); ++i)
        if (isOpen(i) && text[i] == m_prompt)
            text[i] = prompt;
    m_prompt = prompt;
    apply(text, cursorPosition());
}

QString MaskEdBox::EmptyText() const
{
    QString text = m_mask;
    for (int i = 0; i < text.size(); ++i)
        if (isOpen(i))
            text[i] = m_prompt;
    return text;
}

bool MaskEdBox::isOpen(int position) const
{
    // The range check lets callers scan without their own: a run of open positions ends at the end
    // of the mask.
    return position >= 0 && position < m_mask.size() && m_mask[position] == OpenPosition;
}

int MaskEdBox::clickedPosition(int position) const
{
    const QString text = Text();
    int p = qMin(position, int(text.size()));
    // In mask "99/99" with text "1_/__", a click at 4 walks back over 3, 2 and 1 and stops at 1,
    // after the digit. An untouched box gives 0.
    while (p > 0 && (!isOpen(p - 1) || text[p - 1] == m_prompt))
        --p;
    return p;
}

std::optional<QString> MaskEdBox::Fitted(const QString& value) const
{
    // Stretch by stretch: each run of open positions takes the value's characters up to the literal that follows
    // the run in the mask, at most as many as the run has places, from its left; each literal must stand next.
    QString out;
    int at = 0;
    for (int m = 0; m < m_mask.size();) {
        if (!isOpen(m)) {
            // An empty value therefore fits only a mask without literals.
            if (at >= value.size() || value[at] != m_mask[m])
                return std::nullopt;
            out += m_mask[m];
            ++at, ++m;
            continue;
        }
        int end = m;
        while (isOpen(end))
            ++end;
        // A null character marks a run that ends the mask; it takes all that is left of the value.
        const QChar next = end < m_mask.size() ? m_mask[end] : QChar();
        QString piece;
        while (at < value.size() && (next.isNull() || value[at] != next))
            piece += value[at++];
        // Too long a stretch is refused, not cut: "1000" does not fit "999".
        if (piece.size() > end - m)
            return std::nullopt;
        for (QChar c : piece) {
            if (!isDigitOrBlank(c) && c != m_prompt)
                return std::nullopt;
        }
        piece.replace(QLatin1Char(' '), m_prompt);
        out += piece.leftJustified(end - m, m_prompt);
        m = end;
    }
    // Characters left over, after a closing literal or with an empty mask, refuse the value.
    if (at != value.size())
        return std::nullopt;
    return out;
}

void MaskEdBox::setText(const QString& text)
{
    const std::optional<QString> fitted = Fitted(text);
    // Error::raise has to leave the method, since fitted is dereferenced next.
    if (!fitted)
        Error::raise(ErrNo::InvalidPropertyValue);
    apply(*fitted, 0);
}

void MaskEdBox::apply(const QString& text, int cursor)
{
    // Set before the box changes, because setText emits Change at once and a handler may look at
    // the box again.
    m_last = text;
    if (QLineEdit::text() != text)
        QLineEdit::setText(text);
    setCursorPosition(cursor);
}

std::optional<QString> MaskEdBox::typed(QString text, int& cursor, const QString& characters) const
{
    for (QChar c : characters) {
        // Tested before the literals, so a digit or blank that is a literal in the mask cannot be
        // jumped to by typing it.
        if (isDigitOrBlank(c) || c == m_prompt) {
            int q = cursor;
            // With "12/__" and the cursor at 2, typing 3 skips the slash and gives "12/3_", cursor
            // 4. Characters are overwritten, never pushed along.
            while (q < m_mask.size() && !isOpen(q))
                ++q;
            if (q >= m_mask.size())
                return std::nullopt;
            text[q] = c == QLatin1Char(' ') ? m_prompt : c;
            cursor = q + 1;
            continue;
        }
        // A literal character moves past the next literal of its kind.
        int q = cursor;
        // The text stays as it is and only the cursor moves: "/" typed at 1 in "1_/__" leads to 3.
        while (q < m_mask.size() && (isOpen(q) || m_mask[q] != c))
            ++q;
        if (q >= m_mask.size())
            return std::nullopt;
        cursor = q + 1;
    }
    return text;
}

QString MaskEdBox::withoutSelection(int& cursor) const
{
    QString text = Text();
    cursor = cursorPosition();
    if (!hasSelectedText())
        return text;
    // Literals inside the selection stay: "12/34" with "2/3" selected gives "1_/_4", cursor 1.
    const int start = selectionStart(), end = start + int(selectedText().size());
    for (int i = start; i < end; ++i)
        if (isOpen(i))
            text[i] = m_prompt;
    cursor = start;
    return text;
}

void MaskEdBox::typeText(const QString& characters)
{
    int cursor = 0;
    const QString base = withoutSelection(cursor);
    // Clearing the selection touched only the copy, so a refusal leaves both text and selection
    // standing.
    if (const std::optional<QString> text = typed(base, cursor, characters))
        apply(*text, cursor);
    else
        refuse();
}

void MaskEdBox::backspace()
{
    int cursor = 0;
    QString text = withoutSelection(cursor);
    // The box still has its selection here, as withoutSelection changed a copy; with one, clearing
    // it is the whole job.
    if (!hasSelectedText()) {
        int q = cursor - 1;
        // Steps back over literals: from 3 in "12/__" it opens position 1 and leaves the cursor
        // there.
        while (q >= 0 && !isOpen(q))
            --q;
        if (q < 0)
            return;
        text[q] = m_prompt;
        cursor = q;
    }
    apply(text, cursor);
}

void MaskEdBox::deleteForward()
{
    int cursor = 0;
    QString text = withoutSelection(cursor);
    if (!hasSelectedText()) {
        int q = cursor;
        while (q < m_mask.size() && !isOpen(q))
            ++q;
        if (q >= m_mask.size())
            return;
        // Unlike in backspace, the cursor stays where it was, even in front of a skipped literal.
        text[q] = m_prompt;
    }
    apply(text, cursor);
}

void MaskEdBox::cut()
{
    if (!hasSelectedText())
        return;
    // The clipboard is filled first, because deleteForward drops the selection.
    QApplication::clipboard()->setText(selectedText());
    deleteForward();
}

void MaskEdBox::pasteText()
{
    // Pasting counts as typing from the cursor: "5/6" at the start of an empty "99/99" gives
    // "5_/6_".
    typeText(QApplication::clipboard()->text());
}

void MaskEdBox::refuse()
{
    Prompts::current().beep();
}

void MaskEdBox::textEditedByBox(const QString& text)
{
    if (text == m_last)
        return;
    // The sizes must agree because Fitted fills up short texts: "12/3" would come back as "12/3_",
    // so a shortened text is undone instead.
    if (const std::optional<QString> fitted = Fitted(text); fitted && fitted->size() == text.size())
        apply(*fitted, cursorPosition());
    else
        apply(m_last, qMin(cursorPosition(), int(m_last.size())));
}

void MaskEdBox::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteText();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        // Nothing to take back: every change is a whole text of the mask.
    } else if (event->key() == Qt::Key_Backspace) {
        backspace();
    } else if (event->key() == Qt::Key_Delete) {
        deleteForward();
    } else if (!event->text().isEmpty() && event->text()[0].isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        typeText(event->text());
    } else {
        QLineEdit::keyPressEvent(event); // moving, selecting, copying, Enter and Escape
        return;
    }
    // A refused key is accepted too, so it does not travel on to the parent widget.
    event->accept();
}

void MaskEdBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // QLineEdit has placed the caret by now; a selection, as from a Shift click, is left alone
    // because setting the cursor would drop it.
    if (event->button() == Qt::LeftButton && !hasSelectedText())
        setCursorPosition(clickedPosition(cursorPosition()));
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is typed; text still being composed never enters the box.
    if (!event->commitString().isEmpty() && !isReadOnly())
        typeText(event->commitString());
    event->accept();
}

void MaskEdBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The box's own menu, so that cutting, pasting and deleting follow the mask too.
    QMenu menu(this);
    const bool editable = !isReadOnly();
    menu.addAction(tr("Cu&t"), this, &MaskEdBox::cut)->setEnabled(editable && hasSelectedText());
    menu.addAction(tr("&Copy"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu.addAction(tr("&Paste"), this, &MaskEdBox::pasteText)
        ->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    // Delete needs a selection here, since deleteForward without one would clear the next open
    // position.
    menu.addAction(tr("Delete"), this, &MaskEdBox::deleteForward)->setEnabled(editable && hasSelectedText());
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

} // namespace platform
