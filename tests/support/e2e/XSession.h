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
    // A left click at a point of the window, in its pixels.
    void click(unsigned long window, QPoint at);
    // Types printable ASCII text (letters, digits, blanks and signs, shifted where the keyboard needs it) into
    // the window's focused control.
    void type(unsigned long window, const QString& text);
    // Presses and releases one key by its X name ("Return", "Tab", "Home").
    void key(unsigned long window, const QString& name);
    // The window's pixels; the root window (the whole screen) for 0.
    QImage capture(unsigned long window = 0);

private:
    void flush();
    void sendKey(unsigned long window, unsigned long keysym);

    void* m_display = nullptr;
};

} // namespace e2e
