/*
 * Writes the client's settings into its installed folder before any start, gathers its output
 * across calls, and accepts a window as the lock screen only when it fills the given screen
 * exactly.
 */
#include "tests/support/e2e/ClientProgram.h"

#include <QFile>
#include <QTest>

namespace e2e {

ClientProgram::ClientProgram(const QByteArray& settings)
    : InstalledProgram(QStringLiteral("client/Tallisk"), QProcess::MergedChannels)
{
    QFile file(settingsPath());
    m_valid = m_valid && file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size();
}

QByteArray ClientProgram::settings() const
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString ClientProgram::said()
{
    // Each read drains what the process has buffered, so the bytes are kept and decoded together:
    // a character split between two reads comes out whole.
    m_output += process().readAll();
    return QString::fromLocal8Bit(m_output);
}

std::optional<XSession::Window> ClientProgram::lockScreen(XSession& x, QSize screen)
{
    std::optional<XSession::Window> lock = x.findWindow(QStringLiteral("Client"));
    if (lock && lock->geometry == QRect(QPoint(0, 0), screen))
        return lock;
    return std::nullopt;
}

std::optional<XSession::Window> ClientProgram::waitForLockScreen(XSession& x, QSize screen)
{
    std::optional<XSession::Window> lock;
    if (!QTest::qWaitFor([&] { return (lock = lockScreen(x, screen)).has_value(); }, Wait))
        return std::nullopt;
    return lock;
}

} // namespace e2e
