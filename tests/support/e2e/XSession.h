#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace e2e {

// How long a test waits for what a program does, in ms: a cold start of a program on a loaded machine.
inline constexpr int Wait = 20000;

// A client of an X display that works the programs' windows as a person would: finds a window by its title,
// clicks and types into it and takes pictures of it. Kept free of the X headers, whose macros clash with Qt's.
class XSession {
public:
    explicit XSession(const QString& display);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool connected() const { return m_display != nullptr; }

    struct Window {
        unsigned long id = 0;
        QRect geometry; // on the screen, in pixels
    };
    // A shown top-level window with that title.
    std::optional<Window> findWindow(const QString& title);
    // Every shown top-level window with that title, bottom first.
    std::vector<Window> windowsTitled(const QString& title);
    // The same, once it has appeared.
    std::optional<Window> waitForWindow(const QString& title, int timeoutMs = Wait);
    // A shown window with that title whose pixel at `at` has the colour: drawn, not just mapped.
    std::optional<Window> waitForDrawn(const QString& title, QPoint at, const QColor& colour, int timeoutMs = Wait);
    bool waitForGone(const QString& title, int timeoutMs = Wait);
    // The topmost shown top-level window at a point of the screen, titled or not (a menu that has popped up).
    std::optional<Window> windowAt(QPoint at);
    // Whether the window stays the one in front at its centre while watched for that long. A look that falls between
    // two raises sent together does not count: covered means not back in front within half a second.
    bool staysInFront(const Window& w, int watchMs);
    // Why the window is not the one the operator has before him, empty when it is: it holds the keyboard focus, the
    // window manager stacks it over every client it shows (_NET_CLIENT_LIST_STACKING; bare, it is the topmost shown
    // window), and no shown window stands over any part of it on the screen.
    QString notInFront(const Window& w);
    // The titles of every client the window manager keeps in its list (_NET_CLIENT_LIST), shown or not: a window the
    // program closed has left it.
    QStringList managedTitles();
    // A window of that title that is the one before the operator (above) and still is once the screen has settled:
    // a window buried by a raise that follows its showing does not count. `why` tells what was wrong when none is.
    std::optional<Window> waitForFront(const QString& title, QString* why = nullptr, int timeoutMs = Wait);
    // A click at a point of the window, in its pixels: button 1 left, 3 right, once the window is shown. Two clicks
    // never make a double click: one near the last on the screen waits until the double-click time has passed.
    void click(unsigned long window, QPoint at, unsigned int button = 1);
    // Clicks the window until it holds the keyboard focus (a click on a window that is still coming up can be
    // lost).
    bool clickToFocus(unsigned long window, QPoint at, int timeoutMs = Wait);
    // Moves the pointer to a point of the window, as the hand does before a click whose menu opens at the pointer.
    void movePointer(unsigned long window, QPoint at);
    // Two left clicks at one point, close enough in time to make a double click.
    void doubleClick(unsigned long window, QPoint at);
    // Types printable ASCII text (letters, digits, blanks and signs, shifted where the keyboard needs it) into
    // the window's focused control.
    void type(unsigned long window, const QString& text);
    // Presses and releases one key by its X name ("Return", "Escape", "space", "F2") on the window's focused
    // control; with `control`, Ctrl is held.
    void key(unsigned long window, const QString& keyName, bool control = false);
    // The window's pixels; the root window (the whole screen) for 0.
    QImage capture(unsigned long window = 0);
    // What the screen shows over an area (a window's geometry, with whatever stands over it); black off the
    // screen.
    QImage captureArea(const QRect& area);
    // The colour at a point of a window, as the screen shows it.
    QColor colourAt(const Window& w, QPoint at);
    // Whether the screen shows text over an area: more than a few dozen dark pixels (a message box's text drawn).
    bool showsText(const QRect& area);
    // How many pixels of an area the screen shows darker than that grey level: text typed into a box shows as more.
    int darkPixels(const QRect& area, int darkerThan = 80);
    // The pointer's picture as the screen shows it now (null where the display cannot tell): the hourglass of a
    // program at work, say, in place of the arrow.
    QImage pointer();
    // The screen, or an area of it, once it has settled: two captures alike. `shown` holds the last capture even
    // when it never settled.
    bool captureSettled(QImage& shown, const QRect& area = QRect(), int timeoutMs = Wait);
    // Asks the program to paint a whole window of its own again, as when a window that covered it has gone (an
    // exposure of all of it): what it then shows is what it paints there now.
    void exposeAgain(unsigned long window);
    // The top-level window that holds the keyboard focus (0 when none): a window that the program has not yet
    // activated takes no typing, so a test waits for it before it types.
    unsigned long focusedWindow();
    bool waitForFocus(unsigned long window, int timeoutMs);
    // Waits until no program holds the whole keyboard (a grab): a key given meanwhile goes to the program that holds
    // it, not to the window manager, as when a person types while a program waits for its next window to come up.
    bool waitForKeyboardFree(int timeoutMs = Wait);
    // One key pressed once the window holds the keyboard focus, and then its effect awaited. Never pressed twice:
    // a second Space or Enter would close the window the first one opened and open another, leaving the test
    // typing into a window that is gone.
    bool press(unsigned long window, const QString& keyName, const std::function<bool()>& done, int timeoutMs = Wait);
    // Answers the message box of that title with its first button (Enter), once it is the window before the operator
    // (waitForFront), and waits for it to go.
    bool answer(const QString& title, int timeoutMs = Wait);
    // The path typed over the whole of a file dialog's name box, and Enter, once: a person presses it once.
    bool enterFileName(unsigned long dialog, const QString& path, const std::function<bool()>& done,
                       int timeoutMs = Wait);
    // Clicks until what the click does shows (four tries at the most): a click on a window that is still coming
    // up can be lost.
    bool clickUntil(unsigned long window, QPoint at, const std::function<bool()>& done, int timeoutMs = Wait);

    // Input as the hardware gives it, through the X server's test extension: it meets the grabs of every program
    // (a window manager's key bindings, a locker's active grab) as a person's keys and clicks do. Keys are X names
    // joined by "+", with "ctrl", "alt", "shift" and "super" for the left modifiers ("alt+space", "ctrl+alt+Right").
    void hardwareKeys(const QString& combination);
    // One key pressed (`down`) or let go, as hardwareKeys names it: a modifier held while the window manager takes the
    // keys that follow (Alt held through Alt+Tab's turns, which end as it is let go).
    void hardwareHold(const QString& key, bool down);
    // Letters, digits, blanks, "/", ".", "-" and "\n" (Return), typed blind into whatever receives the keys.
    void hardwareType(const QString& text);
    // A click at a point of the screen: the pointer moves there first.
    void hardwareClick(QPoint at, unsigned int button = 1);
    // The same at a point of a window, in its pixels as click() takes them, once it is shown; the hand's double
    // clicks by hardwareDoubleClick, which is not waited for: the keys typed right after it reach the display with it
    // and are stamped with its time, as on a loaded machine. A click near the last waits as click()'s does, so two
    // never make a double click.
    void hardwareClick(unsigned long window, QPoint at, unsigned int button = 1);
    void hardwareDoubleClick(unsigned long window, QPoint at);
    // Keys typed ahead, as a fast operator types them right after the key or click that opens a window: the whole of
    // `keys` sent at once through the test extension, waiting for no window. Braces hold a key or a combination as
    // hardwareKeys takes it ("{Return}", "{Tab}", "{alt+r}"); any other printable character is typed as it stands,
    // shifted where the keyboard needs it ("20", "M0001", "12/31/2029", "1 Main St"). With a pace, the keys come that
    // many milliseconds apart, as a hand types them (the server spaces them: nothing here waits for a window).
    void typeAhead(const QString& keys, int paceMs = 0);
    // The operator stops typing to read what stands before him: the server's clock passes the key queue's reading
    // pause after the last key or click sent. A message box takes as its answer no key typed on without such a pause.
    void readingPause();
    // Whether a window manager runs on the display.
    bool managed();
    // A request to the window manager about a window, as its own menu would make it (_NET_WM_STATE, ...).
    void askWindowManager(unsigned long window, const char* message, long l0, long l1 = 0, long l2 = 0);
    long atom(const char* name);
    // What the display shows, for a failure's message: the shown top-level windows' titles, bottom first, and the
    // window with the focus.
    QString describe();
    // The window of that title in a top-level window (itself, or the client in a window manager's frame).
    unsigned long clientOf(unsigned long topLevel, const QString& title);
    // The size of a window, without the frame a window manager puts round it.
    QSize clientSize(unsigned long topLevel);

private:
    // The shown top-level windows with their titles, bottom first.
    std::vector<std::pair<Window, QString>> shownWindows();
    // The clients of the window manager that are shown, bottom of its stacking first, each as its top-level window
    // (its frame), a desktop's panel left out; empty without a window manager.
    std::vector<unsigned long> managedStacking();
    void flush();
    // The keys of a combination to the test extension, the first press held back `delayMs` by the server.
    void fakeKeys(const QString& combination, unsigned long delayMs);
    // Notes the server's time after input sent through the test extension.
    void noteInput();
    // `time` 0 stamps the event with the server's time now.
    void button(unsigned long window, QPoint at, unsigned int button, bool press, unsigned long time = 0);
    void keyEvent(unsigned long window, unsigned int keycode, bool press, unsigned int state);
    // Presses and releases the key of a keysym, with Shift when the keysym is on its key's shifted level.
    void keysym(unsigned long window, unsigned long sym);
    QImage grab(unsigned long target, const QRect& area);
    // The X server's time now, in milliseconds, read from a change of a property of a window of our own.
    unsigned long serverTime();
    // The time stamp of an event sent: the server's time, never earlier than the last one sent.
    unsigned long stamp();
    // A point of a window on the screen.
    QPoint onScreen(unsigned long window, QPoint at);
    // Waits until a press at that point of the screen would not make a double click with the last click.
    void nextClickOfItsOwn(QPoint onScreen);
    // Notes a click just sent at that point of the screen.
    void clickedAt(QPoint onScreen);
    // Waits until the window is mapped (gives up at once on a window that is gone).
    void waitForViewable(unsigned long window);

    void* m_display = nullptr;
    unsigned long m_clock = 0;        // the window whose property changes tell the server's time
    unsigned long m_time = 0;         // the time stamp of the last event sent
    unsigned long m_lastInput = 0;    // the server's time after the last input sent through the test extension
    unsigned long m_clickFree = 0;    // the first time at which a press near the last one makes a click of its own
    QPoint m_pressedAt{-1000, -1000}; // where on the screen the last click was
};

} // namespace e2e
