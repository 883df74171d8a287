#pragma once

#include <QList>

class QWidget;

namespace platform {

// The window a message box or dialog belongs to: the one that asked. The dialog is centred over it and a window
// manager keeps it in front of it. A dialog that a handler opens just after another one closed finds no active
// window (the focus has not come back yet), so the windows the program activated are followed in turn, and the
// last one still on the screen stands in for the one that asked.
class PromptOwner {
public:
    // Starts following the program's activations (the programs' prompts do at start; asking starts it as well).
    static void follow();
    // The active window; else the modal window on top; else the window activated last that still shows; else a
    // shown window that owns no other shown one. Nothing when no window of the program shows.
    static QWidget* window();
    // The shown window of the program that stands in front of its others on the screen and can take the keyboard,
    // `except` aside; `fallback` where the platform tells no stacking (the headless platform of the tests). Where a
    // window or dialog that held the keyboard has gone, the keyboard goes there: to the window the operator sees.
    static QWidget* front(const QWidget* except = nullptr, QWidget* fallback = nullptr);
    // Whether a window of the program is one that takes the keyboard when shown: a top-level window, neither a menu or
    // tip nor one shown without the activation (a workstation raised it: it gets the keyboard only from the
    // operator's click).
    static bool takesKeyboard(const QWidget* window);
    // Whether a widget is a window that a window manager handles as one: a top-level window, not a menu, a tip, a
    // splash screen or the desktop.
    static bool isWindowKind(const QWidget* w);
    // The windows given, in the order the program last activated them (never activated first, as given).
    static QList<QWidget*> inActivationOrder(const QList<QWidget*>& windows);
    // Places `dialog` centred over `owner`'s frame, whole on the owner's screen. Qt's own placement shifts a dialog
    // by a guessed frame on a display without a window manager, where no window has a frame.
    static void centre(QWidget& dialog, const QWidget& owner);
};

} // namespace platform
