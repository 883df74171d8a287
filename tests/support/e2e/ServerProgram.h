#pragma once

#include "tests/support/e2e/InstalledProgram.h"
#include "tests/support/e2e/XSession.h"

#include <QLockFile>

#include <optional>

namespace e2e {

// The Marlbeck executable installed beside a fresh default data folder, and the operator's log-in at its LOG IN
// window. It always listens on the workstations' real port, so runs of the end-to-end tests take turns at it unless
// each has a network of its own.
class ServerProgram : public InstalledProgram {
public:
    static constexpr int Port = 3114;

    ServerProgram();

    // Waits for the turn at the port (false after 90 s), which lasts as long as this object; at once in a network of
    // the program's own.
    bool takeTurn();
    static bool portIsFree();
    // The connection string of the data folder's Corda.mdb, for a test's own rows and checks.
    QString databaseConnection() const;
    // A row of the workstation table: "PC<id>" on that machine, with the default policy.
    void addWorkstation(int id, const QString& machineName, const QString& machineIP, bool damaged = false) const;
    // One option in Corda.ini.
    bool setOption(const QString& section, const QString& key, const QString& value) const;
    // Recovery.log as the last run left it, and one of its keys (`fallback` where it has none).
    bool writeRecovery(const QByteArray& text) const;
    QString recovery(const QString& section, const QString& key, const QString& fallback) const;
    // The start time of a walk-in's session on a workstation (its status line "|3|start|..."), byte for byte as
    // Recovery.log holds it; empty when there is none.
    QString walkInStart(int pc) const;

    // The LOG IN window, shown and drawn (its title strip dark blue).
    static std::optional<XSession::Window> waitForLogInWindow(XSession& x);
    // The default operator typed into its user name and password boxes, once the window takes typing.
    static bool typeDefaultOperator(XSession& x, const XSession::Window& logIn);
    // Its Enter button.
    static void enter(XSession& x, const XSession::Window& logIn);
    // All three: the default operator logged in.
    static bool logIn(XSession& x);

private:
    QLockFile m_turn;
};

} // namespace e2e
