#pragma once

#include <QObject>

class QWidget;

namespace platform {

// The key notifications of a standard control (a text box, a list), with the original platform's values: KeyDown
// with the key code and shift state, KeyPress with the character typed, KeyUp. A handler that sets the value to 0
// keeps the key from the control; one that changes the character makes the control receive the new one.
class KeyEvents : public QObject {
    Q_OBJECT
public:
    // The notifier of a control, made at the first call and living as long as the control.
    static KeyEvents* of(QWidget* control);

Q_SIGNALS:
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyEvents(QWidget* control);

    QWidget* m_control;
    bool m_resending = false;
};

} // namespace platform
