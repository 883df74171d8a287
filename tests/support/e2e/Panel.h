#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace e2e {

// The panel of an operator's desktop on a display, ended with the test: Debian's tint2 with the configuration that
// scripts/window-manager starts it with (scripts/panel/tint2rc), a task list along the screen's bottom with the
// system tray at its right. Started beside the window manager. Kept free of the X headers.
class Panel {
public:
    explicit Panel(const QString& display);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Whether it stands on the display with its tray (false where tint2 is not installed).
    bool running() const { return m_window != 0; }
    // The panel on the screen.
    QRect geometry() const { return m_geometry; }
    // The icons docked in its tray, each as its place on the screen, left first.
    std::vector<QRect> trayIcons();
    // The place of a window's task in the task list, as the panel itself records it on the window (where a
    // window manager would draw a minimise towards); empty while the window has no task.
    QRect task(unsigned long window);
    // Whether a top-level window (a client or the window manager's frame around one) asks for the operator's
    // attention, as a task list shows it.
    bool wantsAttention(unsigned long window);
    // The titles of the windows that have a task in the task list, as the panel itself records them (the place of a
    // task on each window it lists), left to right. Read once the panel has taken in every window mapped before the
    // call: a window of the panel's own is mapped last and waited for.
    QStringList taskTitles();

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
    QRect m_geometry;
    QProcess m_process;
    unsigned long m_probe = 0; // the window whose task tells that the panel has caught up
};

} // namespace e2e
