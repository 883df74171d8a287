#pragma once

#include "controls/Build.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/OleColor.h"

#include <QImage>
#include <QString>

namespace platform {
class Timer;
}

namespace controls {
inline namespace CAFE_BUILD_NS {

// The owner-drawn push button of both programs: face, border style, caption, hover colour, pressed look and
// focus box painted on its own surface (twips), with a 10 ms poll that tells when the pointer has left.
class advCommandButton : public platform::UserControl {
    Q_OBJECT
public:
    explicit advCommandButton(QWidget* parent = nullptr);

    int Alignment() const { return m_alignment; }
    void setAlignment(int value);
    platform::OleColor BackColor() const { return m_backColor; }
    void setBackColor(platform::OleColor value);
    platform::OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(platform::OleColor value);
    platform::OleColor HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(platform::OleColor value);
    const platform::StdFont& Font() const { return surface().Font(); }
    void setFont(const platform::StdFont& value);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& value);
    int AppearanceOnMouse() const { return m_appearanceOnMouse; }
    void setAppearanceOnMouse(int value);
    int Appearance() const { return m_appearance; }
    void setAppearance(int value);
    bool PlaySound() const { return m_playSound; }
    void setPlaySound(bool value);
    // Whether any character key on the focused button clicks it (the default); when not, only Enter and Space do,
    // and the other keys reach KeyPress alone, for a window that gives them a meaning of its own.
    bool CharacterKeysClick() const { return m_characterKeysClick; }
    void setCharacterKeysClick(bool value) { m_characterKeysClick = value; }
    bool SelectBox() const { return m_selectBox; }
    void setSelectBox(bool value);
    // The button's own enabled state (a disabled window around it does not change it).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool value);

Q_SIGNALS:
    void Click();
    void DblClick(); // declared for the windows; the button never raises it
    void KeyPress(int KeyAscii);
    void KeyDown(int KeyCode, int Shift);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseOut();

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& bag) override;
    void UserControl_WriteProperties(platform::PropertyBag& bag) override;
    void UserControl_Resize() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_Click() override;
    void UserControl_MouseDown(int button, int shift, double x, double y) override;
    void UserControl_MouseMove(int button, int shift, double x, double y) override;
    void UserControl_MouseUp(int button, int shift, double x, double y) override;
    void UserControl_KeyDown(int& keyCode, int shift) override;
    void UserControl_KeyPress(int& keyAscii) override;
    void UserControl_KeyUp(int& keyCode, int shift) override;
    void UserControl_AccessKeyPress(int keyAscii) override;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The whole face; shown at once.
    void Paint();
    void paintFace();
    platform::Surface& face();
    void DrawCaption(bool allowShift);
    void focusRoutine();
    void clickRoutine();
    void playClick();
    void tmrMouse_Timer();

    QString m_caption;
    platform::OleColor m_foreColor = 0;
    platform::OleColor m_backColor = 0;
    platform::OleColor m_highlightColor = 0;
    int m_appearance = 0;
    int m_appearanceOnMouse = 0;
    int m_alignment = 0;
    bool m_selectBox = false;
    bool m_playSound = false;
    bool m_characterKeysClick = true;
    bool m_mouseOver = false;
    bool m_pressed = false;
    bool m_hasFocus = false;
    // The surface no longer shows the face (resized, read from a stored set, enabled state changed): the
    // next paint notification draws it.
    bool m_invalid = true;
    bool m_settingEnabled = false;
    // The face as drawn before its caption: what lies beneath the caption when it is drawn again.
    QImage m_backdrop;
    platform::Timer* tmrMouse = nullptr;
};

} // namespace CAFE_BUILD_NS
} // namespace controls
