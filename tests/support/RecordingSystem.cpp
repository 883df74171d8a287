/*
 * Stands in for the program's system services in tests. Each constructor installs its object as
 * the current service, so calls reach it until the destructor installs null. It doesn't put back
 * an earlier double, so tests keep one of a kind alive at a time. Calls are written to public
 * lists, and answers come from public fields that a test may change between calls. The window
 * queries go through one lookup, so a window marked as gone disappears from all of them at once.
 */
#include "tests/support/RecordingSystem.h"

namespace testing_support {

namespace sys = platform::system;

RecordingSession::RecordingSession()
{
    sys::installSession(this);
}
RecordingSession::~RecordingSession()
{
    sys::installSession(nullptr);
}
bool RecordingSession::end(sys::SessionEnd how)
{
    ends << how;
    return true;
}

RecordingWindowStack::RecordingWindowStack()
{
    sys::installWindowStack(this);
}
RecordingWindowStack::~RecordingWindowStack()
{
    sys::installWindowStack(nullptr);
}

RecordingScreenLock::RecordingScreenLock()
{
    sys::installScreenLock(this);
}
RecordingScreenLock::~RecordingScreenLock()
{
    sys::installScreenLock(nullptr);
}
void RecordingScreenLock::hold(QWidget* window, std::function<void()> returned)
{
    m_holding = true;
    // Held as a guarded pointer: if the window is destroyed later, its entry turns null but still
    // counts as a hold.
    held << window;
    // A hold without a handler replaces the earlier one with an empty function, so test it before
    // running it.
    focusReturned = std::move(returned);
}
void RecordingScreenLock::release()
{
    m_holding = false;
    ++releases;
}

RecordingKeyboard::RecordingKeyboard()
{
    sys::installKeyboard(this);
}
RecordingKeyboard::~RecordingKeyboard()
{
    sys::installKeyboard(nullptr);
}
void RecordingKeyboard::blockSystemKeys(bool blocked)
{
    calls << blocked;
    m_blocked = blocked;
}

FakeHost::FakeHost()
{
    sys::installHost(this);
}
FakeHost::~FakeHost()
{
    sys::installHost(nullptr);
}
QString FakeHost::hostName(int* error)
{
    // With an empty name and `nameError` 5 the caller gets 5; with "TESTPC" it gets 0, whatever
    // `nameError` holds.
    if (error)
        *error = name.isEmpty() ? nameError : 0;
    return name;
}
QStringList FakeHost::addressesOf(const QString& n)
{
    lookedUp << n;
    return resolved;
}

FakeDesktop::FakeDesktop()
{
    sys::installDesktop(this);
}
FakeDesktop::~FakeDesktop()
{
    sys::installDesktop(nullptr);
}

RecordingPrograms::RecordingPrograms()
{
    sys::installPrograms(this);
}
RecordingPrograms::~RecordingPrograms()
{
    sys::installPrograms(nullptr);
}
bool RecordingPrograms::startEditor(const QString& file)
{
    // Recorded before the answer, so a start made to fail is listed too.
    edited << file;
    return succeed;
}
bool RecordingPrograms::start(const QString& program, const QStringList& arguments)
{
    started << Started{program, arguments};
    return succeed;
}

RecordingFiles::RecordingFiles()
{
    sys::installFiles(this);
}
RecordingFiles::~RecordingFiles()
{
    sys::installFiles(nullptr);
}
bool RecordingFiles::copy(const QString& from, const QString& to)
{
    copies << qMakePair(from, to);
    return true;
}

FakeInstance::FakeInstance()
{
    sys::installInstance(this);
}
FakeInstance::~FakeInstance()
{
    sys::installInstance(nullptr);
}
bool FakeInstance::claim(const QString&)
{
    // The key plays no part. Each claim is decided anew, so one made after `otherRunning` is set
    // drops an earlier claim.
    claimed = !otherRunning;
    return claimed;
}
bool FakeInstance::activateRunning(const QString& key)
{
    activations << key;
    return otherRunning;
}

FakeTopWindows::FakeTopWindows()
{
    sys::installTopWindows(this);
}
FakeTopWindows::~FakeTopWindows()
{
    sys::installTopWindows(nullptr);
}

// The pointer leads into `windows`, so don't keep it across an `add`, which may move the entries.
FakeTopWindows::Window* FakeTopWindows::find(Handle window)
{
    for (Window& w : windows)
        if (w.handle == window && w.exists)
            return &w;
    return nullptr;
}

QList<FakeTopWindows::Handle> FakeTopWindows::list()
{
    QList<Handle> handles;
    for (const Window& w : windows)
        if (w.exists)
            handles << w.handle;
    return handles;
}

bool FakeTopWindows::isWindow(Handle window)
{
    return find(window) != nullptr;
}

bool FakeTopWindows::isVisible(Handle window)
{
    const Window* w = find(window);
    return w && w->visible;
}

QString FakeTopWindows::title(Handle window)
{
    // The hook runs before the lookup: a window it closes then reads as an empty title, and no
    // pointer is held while it changes the list.
    if (onTitleRead)
        onTitleRead(window);
    const Window* w = find(window);
    return w ? w->title : QString();
}

FakeTopWindows::Handle FakeTopWindows::owner(Handle window)
{
    const Window* w = find(window);
    return w ? w->owner : 0;
}

bool FakeTopWindows::isDesktop(Handle window)
{
    const Window* w = find(window);
    return w && w->desktop;
}

bool FakeTopWindows::isOwn(Handle window)
{
    const Window* w = find(window);
    return w && w->widget;
}

void FakeTopWindows::collapse(Handle window)
{
    // Noted even when the window is gone, so the list shows attempts, not successes.
    collapsed << window;
    Window* w = find(window);
    if (!w)
        return;
    w->geometry = QRect(0, 0, 1, 1);
    w->topmost = false;
    if (w->widget)
        w->widget->setGeometry(0, 0, 1, 1);
}

} // namespace testing_support
