/*
 * Lets a ClientConnection run without a user interface: its calls on the lock screen end in a
 * flag, counters and a list that the caller inspects. Construction writes a settings file,
 * installs the clock, session and program doubles, and only then creates the connection. The
 * doubles are members installed by address and uninstalled on destruction, so two instances must
 * not overlap. Counters and chats add up until the caller resets them.
 */
#pragma once

#include "client/ClientConnection.h"
#include "client/LockScreen.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "platform/runtime/Clock.h"
#include "platform/system/Services.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

namespace fuzzing {

// A lock screen without windows for the client's reading: it counts what the connection asks of it, and a session
// end or a program start is recorded by the doubles it installs, never carried out.
class StandInLockScreen : public tallisk::LockScreen {
public:
    // Time stands still and a wait returns at once: a reconnect request of hours costs nothing.
    struct StillClock : platform::Clock {
        // Fixed, so the difference between two readings is zero; a loop that waits for this clock
        // to advance would not end.
        platform::Date now() const override { return platform::Date(46000.5); }
        double timer() const override { return 43200; }
        void sleep(int) override {}
        void processPendingEvents() override {}
    };
    struct NoSession : platform::system::Session {
        bool end(platform::system::SessionEnd) override
        {
            ++ends;
            return true;
        }
        int ends = 0;
    };
    struct NoPrograms : platform::system::Programs {
        bool startEditor(const QString&) override
        {
            ++editors;
            return true;
        }
        bool start(const QString&, const QStringList&) override { return true; }
        int editors = 0;
    };

    // The settings file lives in the folder given, which must exist.
    explicit StandInLockScreen(const QString& folder)
    {
        const QString path = folder + QStringLiteral("/Client.inf");
        QFile file(path);
        // WriteOnly truncates, so settings left in the folder by an earlier run are not carried
        // over.
        if (file.open(QIODevice::WriteOnly))
            file.write("[Server]\r\nVersion=1.0.0\r\nFirstRun=False\r\nConnectionType=0\r\nServerIP=\r\nPort=3114\r\n"
                       "[MultiMedia]\r\nSoundEnabled=False\r\n");
        m_settings.setINFPath(path);
        platform::Clock::install(&clock);
        platform::system::installSession(&session);
        platform::system::installPrograms(&programs);
        m_protocol.setLockScreen(this);
        // Comes last because the connection receives this object, whose settings, protocol and
        // doubles have to be ready by then.
        connection = std::make_unique<tallisk::ClientConnection>(*this);
    }
    ~StandInLockScreen() override
    {
        // Has to go first: the doubles are still installed, and m_settings and m_protocol,
        // declared after connection, would otherwise be destroyed before it.
        connection.reset();
        platform::system::installSession(nullptr);
        platform::system::installPrograms(nullptr);
        platform::Clock::install(nullptr);
    }

    tallisk::clsInfo& Settings() override { return m_settings; }
    QString MachineName() override { return QStringLiteral("STANDIN"); }
    QString MachineIP() override { return QStringLiteral("127.0.0.1"); }
    tallisk::clsClientProtocol& Protocol() override { return m_protocol; }
    // Not callable until the constructor has finished, since connection is still null while the
    // ClientConnection is being built.
    platform::WinsockPtr Socket() override { return connection->tcpClient; }
    bool Locked() const override { return m_locked; }
    void ShowLock() override
    {
        m_locked = true;
        ++shows;
    }
    void HideLock() override
    {
        m_locked = false;
        ++hides;
    }
    void ShowLockScreen(qint32) override {}
    void HideLockScreen(qint32) override {}
    void ShowReceivedMessage(const QString& message) override { chats << message; }
    void PrintLine(const QString&) override {}
    void ClearPrinted() override {}
    void ShowReconnectPanel(bool, int) override {}
    void SetReconnectProgress(int) override {}

    StillClock clock;
    NoSession session;
    NoPrograms programs;
    std::unique_ptr<tallisk::ClientConnection> connection;
    QStringList chats;
    int shows = 0;
    int hides = 0;

private:
    tallisk::clsInfo m_settings;
    tallisk::clsClientProtocol m_protocol;
    bool m_locked = true;
};

} // namespace fuzzing
