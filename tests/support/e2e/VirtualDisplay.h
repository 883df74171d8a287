#pragma once

#include <QProcess>
#include <QString>

namespace e2e {

// A process started by a test ends with it, also when the test itself is killed (a timeout), so that no
// program or display outlives the run and holds on to its output.
void endWithTheTest(QProcess& process);

// A virtual X display of its own, ended with the test. Xvfb picks a free display number itself and tells it,
// so that tests (and several checkouts) running side by side never share or race for a display.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x800x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", empty when no display could be started (Xvfb missing).
    const QString& name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// A stock window manager (openbox, as Debian configures it) on a virtual display, ended with the test: the
// desktop a workstation has, with its menus, key bindings and several desktops.
class WindowManager {
public:
    explicit WindowManager(const QString& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it manages the display (false where openbox is not installed).
    bool running() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};

} // namespace e2e
