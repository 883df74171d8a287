#pragma once

#include <QKeyEvent>

namespace platform {

// Key codes of the original platform (vbKeyReturn 13, vbKeyDelete 46, vbKeyF12 123, ...).
namespace Key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20,
              Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46, F1 = 112, F12 = 123;
} // namespace Key
// Shift states: 1 Shift, 2 Ctrl, 4 Alt.
namespace ShiftMask {
constexpr int Shift = 1, Ctrl = 2, Alt = 4;
} // namespace ShiftMask
// Mouse buttons: 1 left, 2 right, 4 middle.
namespace Button {
constexpr int Left = 1, Right = 2, Middle = 4;
} // namespace Button

// The key code of a key event (0 when the key has none).
int keyCode(const QKeyEvent* event);
// The shift state of modifiers.
int shiftState(Qt::KeyboardModifiers modifiers);
// The character code that a key press types (13 for Enter, 27 for Escape, 8 for Backspace), 0 when none.
int keyAscii(const QKeyEvent* event);
// The mouse buttons as the original platform numbers them.
int mouseButtons(Qt::MouseButtons buttons);

} // namespace platform
