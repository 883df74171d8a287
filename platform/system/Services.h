#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform::system {

// Starting other programs: the text editor for a file ($VISUAL, else a desktop text editor).
class Programs {
public:
    virtual ~Programs() = default;
    // Starts the editor on the file, or on a new text when the file is empty; false when it could not be started.
    virtual bool startEditor(const QString& file);
    // Starts a program detached; false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments = {});
};

// The program-wide service; tests install a recording double (not owned), nullptr restores the real one.
Programs& programs();
void installPrograms(Programs* service);

// The ways a login session ends.
enum class SessionEnd { LogOff, ShutDown, Restart, ForcedLogOff };

// Ending the login session through logind and systemd. With CI set or CAFE_DRY_RUN=1 in the environment it
// runs nothing and only reports what it would run, so that no test or CI run ends a session or powers off.
class Session {
public:
    virtual ~Session() = default;
    // Asks for the session end; true when the request was handed on (or, in a dry run, reported).
    virtual bool end(SessionEnd how);

    // True when the environment asks for a dry run: CI set, or CAFE_DRY_RUN set to anything but "0".
    virtual bool dryRun() const;
    // The command that ends the session that way: program first, then its arguments.
    virtual QStringList command(SessionEnd how) const;
    // What the last dry run would have done; empty before the first one.
    QString lastReport() const { return m_lastReport; }

protected:
    // Starts the command detached; false when it could not be started.
    virtual bool run(const QStringList& command);

private:
    QString m_lastReport;
};

Session& session();
void installSession(Session* service);

// Keeping a window above all others (the topmost layer), without moving or sizing it.
class WindowStack {
public:
    virtual ~WindowStack() = default;
    virtual void keepOnTop(QWidget* window);
};

WindowStack& windowStack();
void installWindowStack(WindowStack* service);

// Blocking the system's key combinations (Ctrl+Alt+Del, task switching, the start menu) while the
// workstation is locked. Where the desktop refuses the block it stays silently unblocked.
class Keyboard {
public:
    Keyboard();
    virtual ~Keyboard();
    virtual void blockSystemKeys(bool blocked);
    bool systemKeysBlocked() const { return m_blocked; }

protected:
    bool m_blocked = false;

private:
    struct Grabs;
    std::unique_ptr<Grabs> m_grabs;
};

Keyboard& keyboard();
void installKeyboard(Keyboard* service);

// This computer's name and IPv4 addresses.
class Host {
public:
    virtual ~Host() = default;
    // The host name; empty on failure, with the system's error number in *error.
    virtual QString hostName(int* error = nullptr);
    // The IPv4 addresses the resolver gives for a name, in its order; empty when the name has no entry.
    virtual QStringList addressesOf(const QString& name);
    // The IPv4 addresses of the interfaces that are up, in interface order.
    virtual QStringList localAddresses();
};

// The first address that is not a loopback one, looked for in the name's addresses and then in the
// interfaces' ones (a Debian host name resolves to 127.0.1.1, which no other machine can reach); the first
// of the name's addresses when every address is a loopback one; empty when there is none at all.
QString firstNonLoopbackIPv4(const QStringList& resolved, const QStringList& local);

Host& host();
void installHost(Host* service);

// The mouse pointer and the windows of this program under it or active.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The pointer's position in screen pixels.
    virtual QPoint cursorPos();
    // The widget of this program at a screen point (the innermost one), nullptr when none.
    virtual QWidget* windowAt(const QPoint& screenPos);
    // The active top-level window of this program, nullptr when another program has the focus.
    virtual QWidget* activeWindow();
};

Desktop& desktop();
void installDesktop(Desktop* service);

// Copying files.
class Files {
public:
    virtual ~Files() = default;
    // Copies the file; a target that is a folder receives it under its own name, an existing target file is
    // replaced. The target is written whole or not at all. False when the copy failed.
    virtual bool copy(const QString& from, const QString& to);
};

Files& files();
void installFiles(Files* service);

// One running instance of a program per user: a lock file, and a local socket on which a second start
// asks the running instance to come to the front.
class Instance {
public:
    Instance();
    virtual ~Instance();
    // Takes the program's lock under the key; false when another instance holds it.
    virtual bool claim(const QString& key);
    // Asks the instance that holds the key's lock to come to the front; false when it could not be reached.
    virtual bool activateRunning(const QString& key);
    // What this instance does when a second start asks it to come to the front.
    virtual void setActivationHandler(std::function<void()> handler);
    // Gives the lock back; a later start (or claim) can take it.
    virtual void release();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

Instance& instance();
void installInstance(Instance* service);

// The top-level windows of every program on the screen, top of the stacking order first, and what the
// workstation client does to them: collapse one into the top-left corner and take it out of the topmost band.
// On X11 the list is the window manager's stacking list, or the root window's children when no window manager
// keeps one; elsewhere (offscreen, Wayland) there are no windows to list. A handle whose window has gone
// answers as no window, and every request about it does nothing.
class TopWindows {
public:
    using Handle = quint64;

    // On the program's own display connection; with a display name (":91"), on a connection of its own.
    explicit TopWindows(const QString& display = QString());
    virtual ~TopWindows();
    TopWindows(const TopWindows&) = delete;
    TopWindows& operator=(const TopWindows&) = delete;

    virtual QList<Handle> list();
    virtual bool isWindow(Handle window);
    virtual bool isVisible(Handle window);
    virtual QString title(Handle window);
    // The window this one belongs to (a dialog's main window); 0 for none.
    virtual Handle owner(Handle window);
    // The desktop's own windows: the desktop background and docks (panels, task bars).
    virtual bool isDesktop(Handle window);
    // Moves the window to 0,0 at 1 x 1 pixel (X allows no smaller size) and out of the topmost band.
    virtual void collapse(Handle window);

private:
    // The X display the requests go to; nullptr off X.
    void* xDisplay() const;

    struct Connection;
    std::unique_ptr<Connection> m_x;
};

TopWindows& topWindows();
void installTopWindows(TopWindows* service);

} // namespace platform::system
