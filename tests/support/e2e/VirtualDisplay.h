#pragma once

#include <QLockFile>
#include <QProcess>
#include <QString>

#include <memory>

namespace e2e {

// A process started by a test ends with it, also when the test itself is killed (a timeout), so that no
// program or display outlives the run and holds on to its output.
void endWithTheTest(QProcess& process);
// A desktop program (a window manager, a panel) started on that display in a home of the tests' own, so that no
// user's configuration reaches it, silent and ended with the test; false when it did not start.
bool startOnDisplay(QProcess& process, const QString& program, const QStringList& arguments, const QString& display);
// Ends a program that a test started, by its terminate first.
void endStarted(QProcess& process);

// A virtual X display of its own, ended with the test. Tests (and several checkouts) running side by side never
// share or race for a display: in a network of the test program's own the display's number is reserved by a lock
// file, elsewhere Xvfb picks a free one itself and tells it.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x800x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", empty when no display could be started (Xvfb missing).
    const QString& name() const { return m_name; }

private:
    // A number no other virtual display of the machine's tests holds, kept as long as this display; -1 when none.
    int reserveDisplayNumber();

    std::unique_ptr<QLockFile> m_numberLock;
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
