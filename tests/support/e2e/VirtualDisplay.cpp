#include "tests/support/e2e/VirtualDisplay.h"

#include "tests/support/e2e/OwnNetwork.h"
#include "tests/support/e2e/XSession.h"

#include <QDir>
#include <QLockFile>

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace e2e {

void endWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

bool startOnDisplay(QProcess& process, const QString& program, const QStringList& arguments, const QString& display)
{
    endWithTheTest(process);
    // Debian's configuration from /etc/xdg; a first run's copy of it lands in this home.
    static QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForStarted(5000);
}

void endStarted(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill(), process.waitForFinished(2000);
}

VirtualDisplay::VirtualDisplay(const QString& screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    endWithTheTest(m_server);
    // Its warnings go nowhere: read by nobody while the test waits in a blocking X call, they would fill the
    // pipe, stop the server in mid-write and hang the test's next connection to it.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    const QStringList screenOnly{"-screen", "0", screen, "-nolisten", "tcp"};
    QString name;
    if (hasOwnNetwork()) {
        // In the test program's network of its own the server listens on its abstract socket alone, which no other
        // program sees, without a lock file. Its number is still its own on the machine: the server names the file
        // of its compiled keymap by it.
        const int number = reserveDisplayNumber();
        if (number < 0)
            return;
        name = QStringLiteral(":%1").arg(number);
        m_server.start(xvfb, QStringList{name} + screenOnly + QStringList{"-nolisten", "unix", "-nolock"});
        if (!m_server.waitForStarted(5000))
            return;
    } else {
        // -displayfd 1: the server chooses a free number and writes it to its standard output once it listens.
        m_server.start(xvfb, QStringList{"-displayfd", "1"} + screenOnly);
        if (!m_server.waitForStarted(5000))
            return;
        QByteArray told;
        (void)QTest::qWaitFor(
            [&] {
                told += m_server.readAllStandardOutput();
                return told.contains('\n') || m_server.state() != QProcess::Running;
            },
            20000);
        bool ok = false;
        const int number = told.trimmed().toInt(&ok);
        if (!ok)
            return;
        name = QStringLiteral(":%1").arg(number);
    }
    if (QTest::qWaitFor([&] { return m_server.state() != QProcess::Running || XSession(name).connected(); }, 30000) &&
        m_server.state() == QProcess::Running)
        m_name = name;
}

int VirtualDisplay::reserveDisplayNumber()
{
    // Far above the numbers that servers choosing the lowest free one take on a machine.
    constexpr int First = 1000, Count = 1000;
    for (int number = First; number < First + Count; ++number) {
        auto lock =
            std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("cafe-e2e-display-%1.lock").arg(number)));
        if (lock->tryLock(0)) {
            m_numberLock = std::move(lock);
            return number;
        }
    }
    return -1;
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill(), m_server.waitForFinished(2000);
}

WindowManager::WindowManager(const QString& display)
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty() || display.isEmpty())
        return;
    if (!startOnDisplay(m_process, openbox, {QStringLiteral("--sm-disable")}, display))
        return;
    XSession x(display);
    m_running = QTest::qWaitFor([&] { return x.managed() || m_process.state() != QProcess::Running; }, Wait) &&
                m_process.state() == QProcess::Running;
}

WindowManager::~WindowManager()
{
    endStarted(m_process);
}

} // namespace e2e
