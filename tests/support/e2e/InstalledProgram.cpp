#include "tests/support/e2e/InstalledProgram.h"

#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

// In the child of a fork, before anything else: a namespace of host names of its own (a user namespace with it where
// the process may not make one alone), under that name. Only calls that a forked child of a threaded program may make.
bool nameThisMachine(const QByteArray& name)
{
    if (::unshare(CLONE_NEWUTS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0)
        return false;
    return ::sethostname(name.constData(), size_t(name.size())) == 0;
}

} // namespace

bool InstalledProgram::canNameAMachine()
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        ::_exit(nameThisMachine("tallisk-probe") ? 0 : 1);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

InstalledProgram::InstalledProgram(const QString& built, QProcess::ProcessChannelMode channels)
    : m_name(QFileInfo(built).fileName()), m_channels(channels)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../" + built;
    const QDir folder(m_folder.path());
    m_valid =
        m_folder.isValid() && QFileInfo::exists(program) && QFile::copy(program, filePath(m_name)) &&
        folder.mkpath(QStringLiteral("Data")) && folder.mkpath(QStringLiteral("run")) &&
        QFile::setPermissions(filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

InstalledProgram::~InstalledProgram()
{
    stop();
}

bool ended(QProcess& process, int timeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

bool InstalledProgram::start(const QString& display)
{
    startIn(m_process, display);
    return m_process.waitForStarted(Wait);
}

void InstalledProgram::startIn(QProcess& process, const QString& display, const QProcessEnvironment& overrides) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display.isEmpty()) {
        env.remove("DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
    }
    env.insert("TMPDIR", m_folder.path()); // its running-instance lock, apart from any other copy's
    env.insert("XDG_RUNTIME_DIR", filePath(QStringLiteral("run")));
    env.insert("CAFE_DRY_RUN", "1");
    // No session bus of the person running the tests: on a desktop whose panel takes tray icons over the bus, the
    // program's icon would go to that panel instead of the test display's tray.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + filePath(QStringLiteral("run/no-bus")));
    env.insert(overrides);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(m_channels);
    if (m_hostName.isEmpty()) {
        endWithTheTest(process);
    } else {
        // The same end with the test, under a host name of its own.
        const QByteArray name = m_hostName.toLocal8Bit();
        process.setChildProcessModifier([name] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!nameThisMachine(name))
                ::_exit(NoOwnName);
        });
    }
    process.start(filePath(m_name), {});
}

void InstalledProgram::stop()
{
    endStarted(m_process);
}

bool InstalledProgram::kill()
{
    m_process.kill();
    return m_process.waitForFinished(Wait);
}

} // namespace e2e
