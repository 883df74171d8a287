#pragma once

#include "tests/support/e2e/InstalledProgram.h"
#include "tests/support/e2e/XSession.h"

#include <QByteArray>
#include <QSize>

#include <optional>

namespace e2e {

// The Tallisk executable installed with its settings file, Data/Client.inf, as the test writes it; and its lock
// screen, which covers the whole display (1280 x 800 unless a test changes it) while the workstation is locked.
class ClientProgram : public InstalledProgram {
public:
    explicit ClientProgram(const QByteArray& settings);

    QString settingsPath() const { return filePath(QStringLiteral("Data/Client.inf")); }
    QByteArray settings() const;
    // What the program wrote so far (its dry runs report there).
    QString said();

    // The lock screen, shown over the whole screen; nullopt while it is hidden or not yet in place.
    static std::optional<XSession::Window> lockScreen(XSession& x, QSize screen = QSize(1280, 800));
    static std::optional<XSession::Window> waitForLockScreen(XSession& x, QSize screen = QSize(1280, 800));

private:
    QByteArray m_output;
};

} // namespace e2e
