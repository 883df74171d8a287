#pragma once

#include "platform/ui/KeyboardHold.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;
class QWindow;

namespace platform {

// A key or a click as the display sends it: the two share one layout.
using RawKey = xcb_key_press_event_t;
static_assert(sizeof(xcb_key_press_event_t) == sizeof(xcb_button_press_event_t));

inline bool isKey(const RawKey& input)
{
    const uint8_t type = input.response_type & 0x7F;
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

inline bool isPress(const RawKey& key)
{
    return (key.response_type & 0x7F) == XCB_KEY_PRESS;
}

// The program's key queue: one instance, the application's event filter (the key a window was seen to receive,
// the windows shown and hidden) and, under X, its native one (every key and change of focus as the display sends
// it).
class KeyQueue final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyQueue(xcb_connection_t* connection);

    // What TypeAhead's functions of the same names ask of it.
    void expect(QWidget* window);
    // The program was put away whole: the keys typed once the display gives it the keyboard again wait for `window`.
    void expectAtReturn(QWidget* window) { m_atReturn = window; }
    void handOn();
    bool waiting() const { return m_waiting; }

    // Whether the operator types into another program now: the window manager gave it the keyboard, or he clicked it
    // (also just after a key of the program's whose handler is still running). Not before a window of the program
    // has held the keyboard: he started it from the program that holds it (a terminal, a launcher) and waits for its
    // first window, which takes the keyboard from there.
    bool elsewhere();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keys the queue sends itself carry this in a spare byte of the event, so it knows them when they come back.
    static constexpr uint8_t HandedOnMark = 0xC5;
    // How long keys wait for a window that was shown but never takes the keyboard (a window manager refused it): then
    // they go to the window in front.
    static constexpr int GiveUpMs = 5000;
    // How long the queue waits to see a key it let through reach a window, or a key it sent come back, before it
    // hands on the next: a key the toolkit drops (for a window that a modal one blocks) is never seen arriving.
    static constexpr int UnseenKeyMs = 1000;
    // How often the user-interface thread shows that it runs while the queue holds the keyboard.
    static constexpr int LifeBeatMs = 100;
    // How long after the operator turned to another program a window manager that focuses a window of the program
    // shown just before is taken to have acted on a stale order of things, not on a wish of his.
    static constexpr auto StaleFocusMs = std::chrono::milliseconds(1000);

    // A window shown while the operator types into another program (he turned to it after the key or click that
    // opens it) comes up in sight without the keyboard, as one that a workstation raises: the toolkit tells the window
    // manager so as it maps it, which it does after this notice. Shown again once he is back, it takes the keyboard.
    void showWithoutKeyboardWhileElsewhere(QWidget* window);

    // Whether a question holds the keyboard that the operator has not yet had the time to read: the keys he typed
    // on since before it stood are not its answer.
    bool unread() const { return m_question && !m_waiting && m_question->isVisible(); }

    // A click of the operator's is made looking at the screen: a question standing has been seen.
    void clickedByTheOperator(xcb_timestamp_t time);

    // A key or click of the operator's reached the program: what the window manager does from now on may be his wish.
    void actedOnTheProgram();

    // The window manager focuses a window of the program right after the operator turned to another program: where it
    // is the window that the program had just shown to take the keyboard, the window manager put it in front of a
    // click of his that it had already read (it takes a window shown beside the one it still counts as focused for
    // one the operator is working in, and may do so again for the program's request to activate it); the keyboard
    // goes back to the program he turned to, each time.
    void focusedBehindTheOperatorsBack(xcb_window_t focused);

    // Whether a key read now waits its turn: keys wait for a window, or one is on its way.
    bool busy() const { return m_waiting || m_handling || m_sent || !m_queue.empty(); }

    // Once the key's or click's handlers have run (or a window they opened runs its own loop), the next one.
    void seen();

    // While the program holds the keyboard, it keeps it until a key typed has been handled: a window the key closes
    // would otherwise hand the keys typed after it to whatever the display focuses next, before the program could
    // ask for them. Not for a key with Alt, Control or the logo key, nor for those keys themselves: a window
    // manager's own keys are made of them, and it would not see them while the program holds the keyboard.
    void keepKeyboardWhileHandling(const QKeyEvent& key);

    // A click goes to the toolkit now: the toolkit hands it to its window after the display's events read with it,
    // keys typed after it among them; those keys wait until it has been handed on (and has opened what it opens).
    void passClick();

    // A click as a core event of the display: while keys typed before it wait, it waits behind them, so it does not
    // move the focus from under them. `reported` is its press's place among the clicks that their device reported
    // first. True keeps it from the toolkit.
    bool takeClick(RawKey& click, std::optional<quint64> reported);

    // A click on a window of the program has been reported by its device, and the pointer's own event is still to
    // come: the keys read meanwhile wait for it, as long as for a window that does not come (a window manager may keep
    // a click for itself, and one on a loaded machine is slow to hand a click on).
    void clickComing();
    // Whether keys read now wait for a click that the display has begun to report: reported by the device and not
    // yet by the pointer, or pressed and not yet released.
    bool clickComingNow() const { return m_clickLate.isActive() && (m_clicksComing > 0 || m_buttonDown); }

    // A key as the display sends it: true keeps it from the toolkit.
    bool take(RawKey& key);

    // The key or click goes to the toolkit now: the next waits until this one was seen reaching a window.
    void letThrough(const RawKey& input);

    void clicked();
    void handled();

    // Another program was given the keyboard while the queue held it, and the hold let go: the keys typed from then on
    // are that program's, and the keys waiting are dropped with those the hold took, never handed to a window of the
    // program that the operator no longer types into.
    void turnedAway(xcb_window_t to);

    // The display gives the keyboard back to a window of the program that was put away whole. The program brings
    // its windows back and hands the keyboard on to the one that had it when the toolkit has read this change and
    // those that come with it, after the keys read with them: those keys wait for that window from now on, not for a
    // window the toolkit has not yet been told is in front.
    void backFromAway(xcb_window_t focused);

    void endWait();

    // Hands the first key of the queue on, when nothing is waited for.
    void pump();

    void grab();

    // Whose the display's notice of the end of the queue's hold is: the queue's own, not the windows', unless a popup
    // is about to hold the keyboard and the toolkit reads every notice of focus from then on.
    enum class EndNotice { Queues, Toolkits };

    void ungrab(EndNotice endNotice = EndNotice::Queues);

    // Keys typed while the program held the keyboard are the program's (the hold may have ended since: they were
    // typed before): each waits its turn, then goes to the window that holds the keyboard. The toolkit would drop
    // them, as they name no window of its own.
    bool heldForTheProgram(const RawKey& key) const { return key.event == m_root; }

    xcb_window_t destination() const;

    static QWindow* windowOf(xcb_window_t id);

    void drop(const RawKey& key);

    // The keys waiting are dropped; a click waiting still goes to its window (the toolkit ignores it there if the
    // question blocks that window).
    void dropQueue();

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    uint8_t m_inputExtension = 0; // the display's input extension, by which the toolkit reads the pointer
    bool m_grabbed = false;
    bool m_awayFromTheProgram = false;              // another program had the keyboard when the hold let go
    xcb_timestamp_t m_inputTime = XCB_CURRENT_TIME; // the time of the last key or click read from the display
    bool m_ungrabEcho = false;                      // the display's notices of the end of the hold are still to come
    QPointer<QWidget> m_target;                     // the window last shown to take the keyboard
    xcb_window_t m_targetId = 0;
    bool m_waiting = false;                  // keys wait until the target holds the keyboard
    bool m_dropping = false;                 // the target is a message box: keys typed before it are dropped
    xcb_atom_t m_supportingCheck = XCB_NONE; // the name of the window manager's property that names its own window
    xcb_window_t m_displayFocus = 0;         // the window the display's last notice of focus gave the keyboard
    bool m_heldOnce = false;                 // a window of the program has held the keyboard since it started
    QPointer<QWidget> m_atReturn; // the window that takes the keyboard when the program put away has it again
    QPointer<QWidget> m_question; // a message box that holds the keyboard and has had no key of the operator's yet
    bool m_targetShown = false;   // the target was shown to take the keyboard, not handed it
    bool m_keyboardWindowHidden = false; // a window that held the keyboard went since the operator's last key or click
    QPointer<QWidget> m_shownBehind;     // shown to take the keyboard as the operator turned to another program
    xcb_window_t m_turnedTo = XCB_NONE;  // the window of the program he turned to
    std::chrono::steady_clock::time_point m_turnedAt;
    xcb_timestamp_t m_lastTyped = XCB_CURRENT_TIME; // the time of the last key or click typed
    // A key or click waiting its turn, with the count of clicks on the program's windows that their device had
    // reported when it was read.
    struct Queued {
        RawKey input;
        quint64 clicksReported = 0;
    };
    std::deque<Queued> m_queue;
    std::optional<RawKey> m_handling; // let through, not yet seen reaching a window
    bool m_seen = false;
    bool m_sent = false;          // a key of the queue is on its way back
    bool m_clicking = false;      // a click read from the display is still to reach its window
    int m_clicksComing = 0;       // clicks on the program's windows reported by their device, not yet by the pointer
    quint64 m_clicksReported = 0; // clicks on the program's windows reported by their device since the start
    quint64 m_clicksArrived = 0;  // of those, the clicks that came on as the pointer's, or were kept elsewhere
    std::optional<quint64> m_pressReported; // the place of the last press among those reported
    bool m_buttonDown = false;              // the pointer's button pressed and not yet released
    QTimer m_clickLate; // runs from a click's report by its device until it may have been kept elsewhere
    // Keys whose press waits in the queue or was dropped: their release follows it.
    QSet<uint8_t> m_queuedPresses;
    QSet<uint8_t> m_droppedPresses;
    QSet<uint8_t> m_heldButtons;             // buttons whose press waits in the queue: their release follows it
    std::unique_ptr<QKeyEvent> m_currentKey; // the last key press a window received
    QTimer m_giveUp;
    QTimer m_unseen;
    KeyboardHold m_hold;
    QTimer m_lifeBeat; // shows the hold that the user-interface thread runs
};

} // namespace platform
