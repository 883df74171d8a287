#pragma once

#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace testing_support {

// Records every session end asked for and ends nothing; installs itself while alive.
class RecordingSession : public platform::system::Session {
public:
    RecordingSession();
    ~RecordingSession() override;
    bool end(platform::system::SessionEnd how) override;
    QList<platform::system::SessionEnd> ends;
};

// Records the windows put on top; installs itself while alive.
class RecordingWindowStack : public platform::system::WindowStack {
public:
    RecordingWindowStack();
    ~RecordingWindowStack() override;
    void keepOnTop(QWidget* window) override { onTop << window; }
    // Each window told whether it has a task of its own, with the answer.
    void showInTaskList(QWidget* window, bool shown) override { taskList << TaskListed{window, shown}; }
    QList<QPointer<QWidget>> onTop;
    struct TaskListed {
        QPointer<QWidget> window;
        bool shown = false;
    };
    QList<TaskListed> taskList;
};

// Records each block and release of the system keys and grabs nothing; installs itself while alive.
class RecordingKeyboard : public platform::system::Keyboard {
public:
    RecordingKeyboard();
    ~RecordingKeyboard() override;
    void blockSystemKeys(bool blocked) override;
    QList<bool> calls;
};

// Records each hold of the lock screen and its release and grabs nothing; keeps the handler of a return of the
// focus, for the test to run as the desktop would. Installs itself while alive.
class RecordingScreenLock : public platform::system::ScreenLock {
public:
    RecordingScreenLock();
    ~RecordingScreenLock() override;
    void hold(QWidget* window, std::function<void()> focusReturned = {}) override;
    void release() override;
    bool grabbed() const override { return m_holding; }
    QList<QPointer<QWidget>> held;
    int releases = 0;
    std::function<void()> focusReturned;
};

// A computer with a host name and addresses of the test's choosing; installs itself while alive.
class FakeHost : public platform::system::Host {
public:
    FakeHost();
    ~FakeHost() override;
    QString hostName(int* error = nullptr) override;
    QStringList addressesOf(const QString& name) override;
    QStringList localAddresses() override { return local; }

    QString name = QStringLiteral("TESTPC");
    int nameError = 0;                                       // with an empty name: the error the host name fails with
    QStringList resolved = {QStringLiteral("192.168.1.20")}; // what the name resolves to; empty: no entry
    QStringList local = {QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.20")};
    QStringList lookedUp; // the names asked for
};

// A pointer position, a window under it and an active window of the test's choosing; installs itself.
class FakeDesktop : public platform::system::Desktop {
public:
    FakeDesktop();
    ~FakeDesktop() override;
    QPoint cursorPos() override { return cursor; }
    QWidget* windowAt(const QPoint&) override { return under; }
    QWidget* activeWindow() override { return active; }

    QPoint cursor;
    QPointer<QWidget> under;
    QPointer<QWidget> active;
};

// Records the programs started and starts none; installs itself while alive.
class RecordingPrograms : public platform::system::Programs {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };
    RecordingPrograms();
    ~RecordingPrograms() override;
    bool startEditor(const QString& file) override;
    bool start(const QString& program, const QStringList& arguments = {}) override;

    QList<Started> started;
    QStringList edited;
    bool succeed = true;
};

// Records the copies asked for and copies nothing; installs itself while alive.
class RecordingFiles : public platform::system::Files {
public:
    RecordingFiles();
    ~RecordingFiles() override;
    bool copy(const QString& from, const QString& to) override;
    QList<QPair<QString, QString>> copies;
};

// A running-instance check whose answers the test sets; installs itself while alive.
class FakeInstance : public platform::system::Instance {
public:
    FakeInstance();
    ~FakeInstance() override;
    bool claim(const QString& key) override;
    bool activateRunning(const QString& key) override;
    void setActivationHandler(std::function<void()> handler) override { this->handler = std::move(handler); }
    void release() override { claimed = false; }

    bool otherRunning = false; // another instance holds the lock
    bool claimed = false;
    QStringList activations; // keys of the activation requests sent
    std::function<void()> handler;
};

// A screen of windows of the test's choosing, top of the stacking order first; records each collapse and
// collapses the model (and a real widget standing for a window, if one is given). Installs itself while alive.
class FakeTopWindows : public platform::system::TopWindows {
public:
    struct Window {
        Handle handle = 0;
        QString title;
        bool visible = true;
        Handle owner = 0;
        bool desktop = false;
        bool exists = true;
        bool topmost = false;
        QRect geometry = QRect(100, 100, 400, 300);
        QPointer<QWidget> widget; // a real window of this program that the entry stands for
    };

    FakeTopWindows();
    ~FakeTopWindows() override;

    QList<Handle> list() override;
    bool isWindow(Handle window) override;
    bool isVisible(Handle window) override;
    QString title(Handle window) override;
    Handle owner(Handle window) override;
    bool isDesktop(Handle window) override;
    // A window that stands for a real window of this program is the program's own.
    bool isOwn(Handle window) override;
    void collapse(Handle window) override;

    // Adds a window below those there; returns it for the test to shape.
    Window& add(Handle handle, const QString& title)
    {
        Window w;
        w.handle = handle;
        w.title = title;
        windows << w;
        return windows.last();
    }
    Window* find(Handle window);

    QList<Window> windows;
    QList<Handle> collapsed;
    // Runs when a title is read: lets a test close a window while the walk goes on.
    std::function<void(Handle)> onTitleRead;
};

} // namespace testing_support
