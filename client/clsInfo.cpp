/*
 * Maps each client setting to one key of the settings file, in section "Server" or "MultiMedia",
 * and converts between the file's text and the caller's type. The getters and setters all pass
 * through read and write, which hand the stored path to a fresh settings-file object, so
 * setINFPath must come before them. Session status, times and member code share the single key
 * "CurrentInfo": their setters read the whole record, replace one field and write it all back.
 * Numbers and dates are converted by platform::Variant, while flags and the session status are
 * compared as text.
 */
#include "client/clsInfo.h"

#include "common/clsINI.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Variant.h"

#include <QStringList>

namespace tallisk {

namespace {

// constinit has the holder initialised at compile time, so it does not depend on the order in
// which source files run their static initialisers.
constinit platform::ProgramObject<clsInfo> infoObject{"Info"};

const QString Server = QStringLiteral("Server");
const QString MultiMedia = QStringLiteral("MultiMedia");

// The spelling has to stay the one isTrue compares with; "TRUE" or "1" written here would read
// back as false.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Only the exact text "True" is true.
bool isTrue(const QString& text)
{
    return text == QLatin1String("True");
}

} // namespace

QString clsInfo::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    return SettingsFile().ReadINI(m_infPath, section, key, defaultValue);
}

void clsInfo::write(const QString& section, const QString& key, const QString& value) const
{
    SettingsFile().WriteINI(m_infPath, section, key, value);
}

QString clsInfo::Version() const
{
    return read(Server, QStringLiteral("Version"), QString());
}
void clsInfo::setVersion(const QString& value)
{
    write(Server, QStringLiteral("Version"), value);
}

qint32 clsInfo::ConnectionType() const
{
    const QString text = read(Server, QStringLiteral("ConnectionType"), QStringLiteral("0"));
    // An empty text counts as 0 before the conversion, which would otherwise be given a text
    // without a number in it.
    return text.isEmpty() ? 0 : qint32(platform::Variant(text).toInt());
}
void clsInfo::setConnectionType(qint32 value)
{
    write(Server, QStringLiteral("ConnectionType"), QString::number(value));
}

QString clsInfo::ServerName() const
{
    return read(Server, QStringLiteral("ServerName"), QString());
}
void clsInfo::setServerName(const QString& value)
{
    write(Server, QStringLiteral("ServerName"), value);
}

// The address passes the number pattern "###.###.###.###" on its way in and out; every address text the
// client's boxes make (dotted groups, blanks for unfilled positions) comes through it unchanged, and so does
// every other text here.
QString clsInfo::ServerIP() const
{
    return read(Server, QStringLiteral("ServerIP"), QString());
}
void clsInfo::setServerIP(const QString& value)
{
    write(Server, QStringLiteral("ServerIP"), value);
}

qint32 clsInfo::Port() const
{
    // The client never writes the port; a file without it stands for the server's port rather than port 0.
    return platform::Variant(read(Server, QStringLiteral("Port"), QString::number(ServerPort))).toLong();
}
void clsInfo::setPort(qint32 value)
{
    write(Server, QStringLiteral("Port"), QString::number(value));
}

QString clsInfo::ConnectionRetry() const
{
    return read(Server, QStringLiteral("ConnectionRetry"), QString());
}
void clsInfo::setConnectionRetry(const QString& value)
{
    write(Server, QStringLiteral("ConnectionRetry"), value);
}

QString clsInfo::BackgroundPicture() const
{
    return read(MultiMedia, QStringLiteral("Picture"), QString());
}
void clsInfo::setBackgroundPicture(const QString& value)
{
    write(MultiMedia, QStringLiteral("Picture"), value);
}

qint32 clsInfo::BackgroundColor() const
{
    const QString text = read(MultiMedia, QStringLiteral("Color"), QString());
    // The default is empty too, so a file without a colour gives 0, which is black.
    return text.isEmpty() ? 0 : platform::Variant(text).toLong();
}
void clsInfo::setBackgroundColor(qint32 value)
{
    write(MultiMedia, QStringLiteral("Color"), QString::number(value));
}

bool clsInfo::ShowSideBanner() const
{
    // The default counts for a missing key: the banner shows until the file says something other
    // than "True".
    return isTrue(read(MultiMedia, QStringLiteral("ShowSideBar"), QStringLiteral("True")));
}
void clsInfo::setShowSideBanner(bool value)
{
    write(MultiMedia, QStringLiteral("ShowSideBar"), boolText(value));
}

bool clsInfo::SoundEnabled() const
{
    return isTrue(read(MultiMedia, QStringLiteral("SoundEnabled"), QStringLiteral("True")));
}
void clsInfo::setSoundEnabled(bool value)
{
    write(MultiMedia, QStringLiteral("SoundEnabled"), boolText(value));
}

QString clsInfo::sndLock() const
{
    return read(MultiMedia, QStringLiteral("sndLock"), QString());
}
void clsInfo::setsndLock(const QString& value)
{
    write(MultiMedia, QStringLiteral("sndLock"), value);
}
QString clsInfo::sndUnlock() const
{
    return read(MultiMedia, QStringLiteral("sndUnlock"), QString());
}
void clsInfo::setsndUnlock(const QString& value)
{
    write(MultiMedia, QStringLiteral("sndUnlock"), value);
}
QString clsInfo::sndConnected() const
{
    return read(MultiMedia, QStringLiteral("sndConnected"), QString());
}
void clsInfo::setsndConnected(const QString& value)
{
    write(MultiMedia, QStringLiteral("sndConnected"), value);
}
QString clsInfo::sndTyping() const
{
    return read(MultiMedia, QStringLiteral("sndTyping"), QString());
}
void clsInfo::setsndTyping(const QString& value)
{
    write(MultiMedia, QStringLiteral("sndTyping"), value);
}
QString clsInfo::sndAutoShutdown() const
{
    return read(MultiMedia, QStringLiteral("sndAutoShutdown"), QString());
}
void clsInfo::setsndAutoShutdown(const QString& value)
{
    write(MultiMedia, QStringLiteral("sndAutoShutdown"), value);
}

bool clsInfo::FirstRun() const
{
    // A file without the key counts as a first run, so a new installation needs no entry for it.
    return isTrue(read(Server, QStringLiteral("FirstRun"), QStringLiteral("True")));
}
void clsInfo::setFirstRun(bool value)
{
    write(Server, QStringLiteral("FirstRun"), boolText(value));
}

// The session record: "|" status "|" start "|" end "|" member code "|", six fields from 0.
QString clsInfo::ReadCurrentInfoField(qint16 Index) const
{
    const QString record = read(Server, QStringLiteral("CurrentInfo"), QString()).trimmed();
    // Without this test, split would return a text that has no bar whole, as field 0.
    if (!record.contains(u'|'))
        return QString();
    // The leading bar makes field 0 empty, so "|1|||7|" splits into "", "1", "", "", "7", "":
    // status is field 1 and member code field 4.
    const QStringList fields = record.split(u'|');
    // A record cut short gives an empty text for its missing fields: "|2|" has only fields 0 to 2,
    // so asking for 4 returns "".
    return Index >= 0 && Index < fields.size() ? fields[Index] : QString();
}

void clsInfo::WriteCurrentInfoField(const QString& Value, qint16 Index) const
{
    QString record = read(Server, QStringLiteral("CurrentInfo"), QString()).trimmed();
    // Five bars split into six empty fields, so a missing record, or one without a bar, can take
    // each of the indexes 1 to 4 that the setters use.
    if (!record.contains(u'|'))
        record = QStringLiteral("|||||");
    QStringList fields = record.split(u'|');
    if (Index < 0 || Index >= fields.size())
        return; // a record without that field stays as it is
    // Only this field changes: with Index 1 and Value "2", "|1|||7|" becomes "|2|||7|". The value
    // is joined in as it stands and must hold no "|", which the next split would count as a
    // separator.
    fields[Index] = Value;
    write(Server, QStringLiteral("CurrentInfo"), fields.join(u'|'));
}

qint32 clsInfo::CurrentStatus() const
{
    // The field is compared with the texts "0" to "3" instead of being converted, so an empty,
    // unknown or unreadable status such as "x", "7" or "01" gives 0 and raises no error.
    const QString status = ReadCurrentInfoField(1);
    for (qint32 s = 0; s <= 3; ++s)
        if (status == QString::number(s))
            return s;
    return 0;
}
void clsInfo::setCurrentStatus(qint32 value)
{
    // A value outside 0 to 3 empties the field, which CurrentStatus then reads as 0.
    WriteCurrentInfoField(value >= 0 && value <= 3 ? QString::number(value) : QString(), 1);
}

QString clsInfo::CurrentMemberCode() const
{
    return ReadCurrentInfoField(4);
}
void clsInfo::setCurrentMemberCode(const QString& value)
{
    WriteCurrentInfoField(value, 4);
}

platform::Date clsInfo::StartTime() const
{
    const QString text = ReadCurrentInfoField(2);
    // An empty field gives a default Date without a conversion; only a text that is there but does
    // not read as a date raises an error.
    return text.isEmpty() ? platform::Date() : platform::Variant(text).toDate();
}
void clsInfo::setStartTime(platform::Date value)
{
    // The date is stored in the text form Variant gives it, and StartTime hands that text back to
    // Variant.
    WriteCurrentInfoField(platform::Variant(value).toString(), 2);
}

platform::Date clsInfo::EndTime() const
{
    const QString text = ReadCurrentInfoField(3);
    return text.isEmpty() ? platform::Date() : platform::Variant(text).toDate();
}
void clsInfo::setEndTime(platform::Date value)
{
    WriteCurrentInfoField(platform::Variant(value).toString(), 3);
}

common::clsINI SettingsFile()
{
    return common::clsINI(common::LogOnly);
}

clsInfo& Info()
{
    return infoObject();
}

void ReleaseInfo()
{
    // The path of the settings file is kept in this object and goes with it, so settings are to be
    // read before this call; the lock screen's unload makes it after closing its socket.
    infoObject.release();
}

} // namespace tallisk
