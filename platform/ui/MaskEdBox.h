#pragma once

#include <QLineEdit>
#include <QString>

#include <optional>

namespace platform {

// The masked edit box: a text box whose text always follows its mask. In the mask "9" is a position for one
// digit that may be left open (shown as the prompt character); every other character is a literal that stands
// in the text as it is. Typing a digit (or a blank) fills the next open position, stepping over the literals;
// typing a literal character moves to the position after the next such literal; Backspace and Delete open
// positions again. A typed, pasted or assigned text that the mask rejects is refused whole. A click that lands
// past what was typed puts the caret just after it, as a click past the end of a text box's text does: the open
// positions all look alike, and typing goes on from where the text stops, not from a place the eye cannot tell.
class MaskEdBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);

    QString Mask() const { return m_mask; }
    // A new mask empties the box.
    void setMask(const QString& mask);
    using QLineEdit::setMask; // the window shape of a widget stays reachable
    QChar PromptChar() const { return m_prompt; }
    void setPromptChar(QChar prompt);

    // The whole text, literals and prompt characters included.
    QString Text() const { return QLineEdit::text(); }
    // Sets the text: one that fits the mask, or one whose stretches between the mask's literals are shorter than
    // their places (a plain dotted address "10.0.0.1" fills each group from its left); any other text raises
    // error 380 and leaves the box as it was.
    void setText(const QString& text);
    // The text of an untouched box: the literals, and the prompt character in every open position.
    QString EmptyText() const;

    // The text that a value gives in this mask, or nothing when the mask rejects it (the rules of setText).
    std::optional<QString> Fitted(const QString& value) const;

Q_SIGNALS:
    // The text changed, by typing or from code.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool isOpen(int position) const;
    // Where a click at that position puts the caret: back over the open positions left open, and the literals among
    // them, to just after the last filled position before it.
    int clickedPosition(int position) const;
    // Types the characters at the cursor into a copy of the text; nothing when one of them is refused.
    std::optional<QString> typed(QString text, int& cursor, const QString& characters) const;
    // The text with the selected open positions cleared, the cursor at the selection's start.
    QString withoutSelection(int& cursor) const;
    void apply(const QString& text, int cursor);
    void typeText(const QString& characters);
    void backspace();
    void deleteForward();
    void cut();
    void pasteText();
    void refuse();
    void textEditedByBox(const QString& text);

    QString m_mask;
    QChar m_prompt = QLatin1Char('_');
    QString m_last; // the last text that followed the mask
};

} // namespace platform
