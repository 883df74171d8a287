#pragma once

#include "tests/server/shell/ShellFixture.h"

#include "platform/net/WinsockArray.h"
#include "server/monitor/clsPCs.h"
#include "tools/wsim/Workstation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace connection_tests {

// The server started and logged in on a fresh data folder with a port of its own for "3114", and simulated
// workstations that connect to it over loopback.
class ConnectionFixture : public shell_tests::ShellFixture {
protected:
    static constexpr int Wait = 20000; // ms: the longest a condition may take on a loaded machine

    // A row of the workstation table, before the server starts (the monitor reads the table as it opens).
    void addWorkstation(int id, const QString& caption, const QString& machineName, const QString& machineIP = {})
    {
        data.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                  "VALUES (?,?,?,?,'Default')",
                  {qint16(id), caption, machineName, machineIP});
    }

    marlbeck::frmContainer& start()
    {
        marlbeck::frmContainer& main = startAndLogIn();
        return main;
    }

    // The server ended and started again on the same data folder, as an operator restarts it.
    marlbeck::frmContainer& restart()
    {
        stations.clear();
        marlbeck::ReleaseProgram();
        // The old main window (and its listening socket on "3114") goes before the new one listens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return start();
    }

    // A simulated workstation, connecting at once.
    wsim::Workstation& connectStation(const QString& name, const QString& ip = QStringLiteral("10.0.0.1"))
    {
        stations.push_back(std::make_unique<wsim::Workstation>(name, ip));
        stations.back()->connectTo(QStringLiteral("127.0.0.1"), 3114);
        return *stations.back();
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, Wait); }

    marlbeck::frmContainer& main() const { return marlbeck::forms::frmContainer(); }
    platform::WinsockArray& array() const { return *main().Connections().tcpServer; }
    platform::WinsockPtr element(qint32 index) const { return array()(index); }
    std::shared_ptr<marlbeck::clsPC> record(int n) const { return marlbeck::PCs().Item(n); }

    // Waits until the workstation's connection has been accepted, asked for its identity and its identification
    // handled: the server's list of arrived addresses has grown to `identified`.
    bool identified(int identifications) const
    {
        return waitFor([&] { return main().cboComputer->count() >= identifications; });
    }

    // The sounds asked for by name ("Message", "Reminder"), in order.
    QStringList sounds() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            if (!r.path.isEmpty())
                names << QFileInfo(r.path).completeBaseName();
        return names;
    }

    QString errorLog() const { return QString::fromLatin1(data.read("Data/Error.log")); }

    std::vector<std::unique_ptr<wsim::Workstation>> stations;
};

// Measures how long the window thread goes without handling its events: a timer asks every 10 ms, and the
// longest gap between two of its ticks is what an operator would feel as a frozen window.
class Responsiveness {
public:
    Responsiveness()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_clock.isValid())
                m_longest = std::max(m_longest, m_clock.restart());
            else
                m_clock.start();
        });
        m_timer.start();
    }
    qint64 longestGapMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace connection_tests
