#pragma once

#include <QPlainTextEdit>

namespace tallisk {

// The chat panel's text box: it holds only what the chat text may hold (a thousand bytes on the wire, the wire's
// code page, no control characters but tab and line breaks). A character that does not fit is not typed, and a
// paste, a drop or a composed text that would not fit is refused whole, with the warning sound: nothing is ever
// half typed.
class ChatTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ChatTextBox(QWidget* parent = nullptr);

    // Whether replacing the selection with the text keeps what the box holds within the chat text's limits.
    bool Takes(const QString& inserted) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace tallisk
