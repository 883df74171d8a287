/*
 * Turns Qt key and mouse events into the plain numbers declared in Keys.h. A key event can be read
 * in two ways: keyCode names the key that went down, by ranges first and then by two tables, while
 * keyAscii names the character it types. The shift state and the mouse buttons become sums of
 * bits, so several can be held at once. Nothing is kept between calls except one constant table,
 * and a key that is not known gives 0.
 */
#include "platform/ui/Keys.h"

#include <QHash>

namespace platform {

namespace {
// Qt's key -> the key code, for the keys whose code is the same on the keypad and off it.
const QHash<int, int>& plainKeyCodes()
{
    // Built on the first call and then shared. Qt reports Shift+Tab as Key_Backtab; it gives the
    // same code as Tab, so only the shift state tells the two apart.
    static const QHash<int, int> codes = {
        {Qt::Key_Backspace, Key::Back},
        {Qt::Key_Tab, Key::Tab},
        {Qt::Key_Backtab, Key::Tab},
        {Qt::Key_Return, Key::Return},
        {Qt::Key_Enter, Key::Return},
        {Qt::Key_Shift, Key::Shift},
        {Qt::Key_Control, Key::Control},
        {Qt::Key_Alt, Key::Menu},
        {Qt::Key_Pause, Key::Pause},
        {Qt::Key_CapsLock, Key::Capital},
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_Space, Key::Space},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_End, Key::End},
        {Qt::Key_Home, Key::Home},
        {Qt::Key_Left, Key::Left},
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Right, Key::Right},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_Insert, Key::Insert},
        {Qt::Key_Delete, Key::Delete},
        {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145},
        {Qt::Key_Semicolon, 186},
        {Qt::Key_Equal, 187},
        {Qt::Key_Comma, 188},
        {Qt::Key_QuoteLeft, 192},
        {Qt::Key_BracketLeft, 219},
        {Qt::Key_Backslash, 220},
        {Qt::Key_BracketRight, 221},
        {Qt::Key_Apostrophe, 222},
    };
    return codes;
}

// The signs that have a key of their own on the keypad: {key, keypad code, main keyboard code}.
struct SignKey {
    int key, keypad, main;
};
// Off the keypad a sign takes the code of the key it shares: the asterisk has 56, the code of the
// digit 8 (48 + 8), and the plus has 187, as Key_Equal has above.
constexpr SignKey kSignKeys[] = {{Qt::Key_Asterisk, 106, 56},
                                 {Qt::Key_Plus, 107, 187},
                                 {Qt::Key_Minus, 109, 189},
                                 {Qt::Key_Period, 110, 190},
                                 {Qt::Key_Slash, 111, 191}};
} // namespace

int keyCode(const QKeyEvent* event)
{
    const int k = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Has to come before the plain digits, whose range holds the same Qt keys: a 5 on the keypad
    // gives 96 + 5 = 101, on the main keyboard 48 + 5 = 53.
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return 96 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return 48 + (k - Qt::Key_0);
    // F1 to F24 give 112 to 135, so F12 is 112 + 11 = 123.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    for (const SignKey& sign : kSignKeys)
        if (sign.key == k)
            return keypad ? sign.keypad : sign.main;
    return plainKeyCodes().value(k, 0);
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    // Shift and Alt together give 1 + 4 = 5; other modifiers, such as the keypad's, are left out.
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ShiftMask::Shift;
    if (modifiers & Qt::ControlModifier)
        s |= ShiftMask::Ctrl;
    if (modifiers & Qt::AltModifier)
        s |= ShiftMask::Alt;
    return s;
}

int keyAscii(const QKeyEvent* event)
{
    // These keys are answered by the key itself, so the result does not depend on the text the
    // event carries.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Delete:
        return 0; // X gives it the character 127, but it types nothing: it is a key, as the arrows are
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const char16_t c = text.at(0).unicode();
    // Worked out from the key, not from the text: Ctrl+C gives 1 + 2 = 3. An event without text
    // has already returned 0 above.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return 1 + (event->key() - Qt::Key_A); // Ctrl+A .. Ctrl+Z type the control characters 1 .. 26
    return c;
}

int mouseButtons(Qt::MouseButtons buttons)
{
    // Left and right held together give 1 + 2 = 3; further buttons add nothing.
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= Button::Left;
    if (buttons & Qt::RightButton)
        b |= Button::Right;
    if (buttons & Qt::MiddleButton)
        b |= Button::Middle;
    return b;
}

} // namespace platform
