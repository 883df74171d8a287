#pragma once

#include "common/clsINI.h"
#include "platform/runtime/Date.h"

#include <QString>

namespace tallisk {

// The client's settings, every one read from and written to Client.inf at the moment it is used: nothing but
// the file's path is kept in memory, so a value the settings dialog writes is what the next read anywhere sees.
// Conversion failures (a number or date that does not read) go to the caller as run-time errors.
class clsInfo {
public:
    // The settings file's full path, set by the start routine before any other property is used.
    QString INFPath() const { return m_infPath; }
    void setINFPath(const QString& value) { m_infPath = value; }

    QString Version() const;
    void setVersion(const QString& value);
    // 0 connects by address, 1 by computer name; any other value connects to nothing.
    qint32 ConnectionType() const;
    void setConnectionType(qint32 value);
    QString ServerName() const;
    void setServerName(const QString& value);
    // The address text as stored (trimmed at both ends).
    QString ServerIP() const;
    void setServerIP(const QString& value);
    // The server's port: the installed file carries it, and a file without it reads the server's own port.
    qint32 Port() const;
    void setPort(qint32 value);
    QString ConnectionRetry() const;
    void setConnectionRetry(const QString& value);

    QString BackgroundPicture() const;
    void setBackgroundPicture(const QString& value);
    qint32 BackgroundColor() const;
    void setBackgroundColor(qint32 value);
    bool ShowSideBanner() const;
    void setShowSideBanner(bool value);
    bool SoundEnabled() const;
    void setSoundEnabled(bool value);
    QString sndLock() const;
    void setsndLock(const QString& value);
    QString sndUnlock() const;
    void setsndUnlock(const QString& value);
    QString sndConnected() const;
    void setsndConnected(const QString& value);
    QString sndTyping() const;
    void setsndTyping(const QString& value);
    QString sndAutoShutdown() const;
    void setsndAutoShutdown(const QString& value);

    // The session record the server sends: status, start and end time, member code.
    qint32 CurrentStatus() const;
    void setCurrentStatus(qint32 value);
    QString CurrentMemberCode() const;
    void setCurrentMemberCode(const QString& value);
    platform::Date StartTime() const;
    void setStartTime(platform::Date value);
    platform::Date EndTime() const;
    void setEndTime(platform::Date value);

    // True until the setup wizard has been completed.
    bool FirstRun() const;
    void setFirstRun(bool value);

    // The server's port, which a file without "Port" stands for.
    static constexpr qint32 ServerPort = 3114;

private:
    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    void write(const QString& section, const QString& key, const QString& value) const;
    QString ReadCurrentInfoField(qint16 Index) const;
    void WriteCurrentInfoField(const QString& Value, qint16 Index) const;

    QString m_infPath;
};

// The door to the settings file for every setting of the client: a write the file refuses (a read-only file, a
// missing folder) is traced to the error log and lost, with no box, so that what the client writes on its own (a
// session status from the counter) never puts one before the customer; a save of the settings dialog or the setup
// wizard reads its values back and tells the administrator once when they did not hold.
common::clsINI SettingsFile();

// The program-wide settings object, created at first use.
clsInfo& Info();
void ReleaseInfo();

} // namespace tallisk
