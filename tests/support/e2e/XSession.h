#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

namespace e2e {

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
    // A click at a point of the window, in its pixels: button 1 left, 3 right. Clicks are far enough apart in
    // time that two of them never make a double click.
    void click(unsigned long window, QPoint at, unsigned int button = 1);
    // Two left clicks at one point, close enough in time to make a double click.
    void doubleClick(unsigned long window, QPoint at);
    // Types printable ASCII text (letters, digits, blanks and signs, shifted where the keyboard needs it) into
    // the window's focused control.
    void type(unsigned long window, const QString& text);
    // Presses and releases one key by its X name ("Return", "Escape", "space", "F2") on the window's focused
    // control.
    void key(unsigned long window, const QString& keyName);
    // The window's pixels; the root window (the whole screen) for 0.
    QImage capture(unsigned long window = 0);
    // The top-level window that holds the keyboard focus (0 when none): a window that the program has not yet
    // activated takes no typing, so a test waits for it before it types.
    unsigned long focusedWindow();
    bool waitForFocus(unsigned long window, int timeoutMs);

private:
    void flush();
    void button(unsigned long window, QPoint at, unsigned int button, bool press);
    void keyEvent(unsigned long window, unsigned int keycode, bool press, unsigned int state);
    // Presses and releases the key of a keysym, with Shift when the keysym is on its key's shifted level.
    void keysym(unsigned long window, unsigned long sym);

    void* m_display = nullptr;
    // The time stamp of the events sent, in milliseconds: it moves on with every event.
    unsigned long m_time = 1000;
};

} // namespace e2e
