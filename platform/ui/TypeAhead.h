#pragma once

class QWidget;

namespace platform {

// Keys typed ahead of a window. A person presses the key that opens a window and goes on typing before the window
// is on the screen; the platform the system was first written for keeps such keys in the program's input queue
// until the window's control takes them. Under X each key goes to the window that holds the keyboard when it is
// typed: the one behind the new window, or none. Here the keys of the program wait in a queue of their own, handed
// on one at a time, each once the one before has been handled: from the moment a window of the program is shown to
// take the keyboard until it holds it, the queue waits, and then gives that window every key typed meanwhile, in
// order. The keys typed ahead belong to the window the operator's key or click opens, whatever the opener; a message
// box is never that window, whether it asks what he expected or comes in place of what he asked for (a settlement
// brought forward, a refusal). It takes none of the keys typed before the operator could read it: those typed before
// it stood, which wait for the window meant, are dropped, not handed to the next window that shows; and so are those
// he typed on at his pace after it stood, until his typing pauses for a moment of reading (ReadingPauseMs). His
// answer (a key, a button's letter, a click) is handled before the keys he types after it, which go where the answer
// leads. A window shown without taking the activation (one that a workstation raised) takes none. A click made while
// keys typed before it still wait waits behind them, so it cannot move the focus from under them, and the keys typed
// after a click wait until it has been handled, also where a window manager holds the click back a moment. A popup of
// the toolkit (a menu, a dropped list) holds the keyboard itself while it stands. The queue holds the display's
// keyboard only while the program is the one the operator types into: once another program has it (the window manager
// gave it, or the operator clicked it, also while a handler of the program waits), the hold lets go at once, and the
// keys it took meanwhile and those waiting are dropped, never played into the program. Off X11 (the headless platform
// of the tests) keys go straight to their window.
class TypeAhead {
public:
    // How long the operator's typing pauses before a key can answer a message box that stood while he typed: the keys
    // he typed on at his pace were meant for the window he had asked for.
    static constexpr int ReadingPauseMs = 500;

    // Starts the queue in this program (the program's start does it once its application exists).
    static void install();
    static bool installed();
    // The window that takes the keyboard next: keys typed from now until it holds it are given to it. Every window
    // shown with the activation is expected by itself; a hand-over of the keyboard to a window already shown (the
    // one left in front when another goes) names it.
    static void expect(QWidget* window);
    // Asks for the activation of a window already shown (the keyboard handed to it) and expects it.
    static void activate(QWidget* window);
    // The program was put away whole (its main window minimised with the windows it owns): once the display gives it
    // the keyboard again, the keys typed from then on wait for that window, which is brought back and takes it.
    static void expectAtReturn(QWidget* window);
    // The key being handled opened a window that takes it as its first: it is given to that window too, ahead of
    // every key typed after it (the original platform's window would have found it still in the queue). Called from
    // the key's own handler, after the window was shown.
    static void handOn();
    // Whether keys typed ahead wait for a window now (tests).
    static bool waiting();
};

} // namespace platform
