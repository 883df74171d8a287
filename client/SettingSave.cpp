/*
 * Checks, writes and verifies a set of settings. Check looks at the values alone and returns the
 * first refusal it meets; Write does not call it, so a caller has to run Check first. Write takes
 * a snapshot of the file, sends the values through the shared Info() and Passwords() objects,
 * reads them back through the same objects, and puts the snapshot back when a value differs or a
 * platform::Error is raised.
 */
#include "client/SettingSave.h"

#include "client/clsInfo.h"
#include "client/clsPassword.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QFile>
#include <QSaveFile>

namespace tallisk {

namespace {

constexpr int LongestText = 254; // the settings file gives back no longer value

// In the order of SettingValues::Passwords and of the first three Field values, because Check uses
// one index for all three.
const char* const PasswordNames[3] = {"Admin Password", "Restart Password", "Exit Password"};
// In the order of Look::Sounds, so that index 2 is refused under the name "Connected Sound".
const char* const SoundNames[5] = {"Lock Sound", "Unlock Sound", "Connected Sound", "Typing Sound",
                                   "Auto Shutdown Sound"};

SettingSave::Refusal invalidText(const QString& name, SettingSave::Field field, int index = 0)
{
    // The 254 in this text repeats LongestText and has to change with it.
    return {name + QStringLiteral(" cannot be saved: it is longer than 254 characters or holds a character that "
                                  "the setting file cannot keep !"),
            QStringLiteral("Invalid"), platform::Msg::Exclamation, field, index};
}

// The file as it was before a save, to put back when the save did not hold.
struct Snapshot {
    explicit Snapshot(const QString& path) : path(platform::nativePath(path))
    {
        QFile file(this->path);
        existed = file.exists();
        if (existed && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    void restore() const
    {
        // No file before the save means that any file there now came from the save, so it is
        // removed rather than emptied.
        if (!existed) {
            QFile::remove(path);
            return;
        }
        // QSaveFile writes to a temporary file and replaces the target only at commit, so a short
        // write leaves the target untouched.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    }

    QString path;
    bool existed = false;
    QByteArray bytes;
};

} // namespace

QString SettingSave::AsRead(const QString& text)
{
    // Trimming comes first so that quotes with blanks outside them still count as enclosing;
    // blanks inside the quotes stay.
    QString value = text.trimmed();
    // The length test keeps a lone quote from counting as both ends of a pair. Two quotes alone
    // give an empty text, and of two nested pairs only the outer one goes.
    if (value.size() >= 2 &&
        ((value.startsWith('"') && value.endsWith('"')) || (value.startsWith('\'') && value.endsWith('\''))))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool SettingSave::Keeps(const QString& text)
{
    // 254 characters pass, 255 do not.
    if (text.size() > LongestText)
        return false;
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    // A character that the code page lacks does not survive the round trip, so the comparison
    // fails.
    return platform::fromAnsi(platform::toAnsi(text)) == text;
}

std::optional<SettingSave::Refusal> SettingSave::Check(const SettingValues& values)
{
    // An empty administrator password opens nothing: the settings could never be changed again.
    if (values.Passwords[0].isEmpty())
        return Refusal{QStringLiteral("Admin Password cannot be blank !"), QStringLiteral("Blank"),
                       platform::Msg::Information, Field::AdminPassword, 0};
    // A character the scrambling leaves out would make the stored password one that can never be typed.
    for (int i = 0; i < 3; ++i)
        if (!clsPassword::Storable(values.Passwords[i]))
            return Refusal{QString::fromLatin1(PasswordNames[i]) +
                               QStringLiteral(" can only be made of unaccented letters, digits, blanks and keyboard "
                                              "signs, up to 254 characters !"),
                           QStringLiteral("Invalid"), platform::Msg::Exclamation, Field(int(Field::AdminPassword) + i),
                           i};
    if (!Keeps(values.ServerName))
        return invalidText(QStringLiteral("Server Name"), Field::ServerName);
    // Values without a look skip these checks, just as WriteValues and ReadBack skip its fields.
    if (values.look) {
        if (!Keeps(values.look->BackgroundPicture))
            return invalidText(QStringLiteral("Background Picture"), Field::BackgroundPicture);
        for (int i = 0; i < 5; ++i)
            if (!Keeps(values.look->Sounds[i]))
                return invalidText(QString::fromLatin1(SoundNames[i]), Field::Sound, i);
    }
    return std::nullopt;
}

void SettingSave::WriteValues(const SettingValues& values)
{
    clsInfo& info = Info();
    info.setConnectionType(values.ConnectionType);
    info.setServerIP(values.ServerIP);
    info.setServerName(values.ServerName);
    for (int i = 0; i < 3; ++i)
        Passwords().setPassword(i, values.Passwords[i]);
    if (const auto& look = values.look) {
        info.setBackgroundPicture(look->BackgroundPicture);
        info.setBackgroundColor(look->BackgroundColor);
        // An unset SoundEnabled leaves the stored value alone; ReadBack then does not compare it
        // either.
        if (look->SoundEnabled)
            info.setSoundEnabled(*look->SoundEnabled);
        info.setShowSideBanner(look->ShowSideBanner);
        info.setsndLock(look->Sounds[0]);
        info.setsndUnlock(look->Sounds[1]);
        info.setsndConnected(look->Sounds[2]);
        info.setsndTyping(look->Sounds[3]);
        info.setsndAutoShutdown(look->Sounds[4]);
    }
    // The flag is only ever cleared here; a save without EndFirstRun leaves it as it stands.
    if (values.EndFirstRun)
        info.setFirstRun(false);
}

// Texts are compared with AsRead of what was written, not with the raw text: a name typed with a
// trailing blank comes back trimmed and would otherwise count as lost.
bool SettingSave::ReadBack(const SettingValues& values)
{
    try {
        const clsInfo& info = Info();
        bool kept = info.ConnectionType() == values.ConnectionType && info.ServerIP() == AsRead(values.ServerIP) &&
                    info.ServerName() == AsRead(values.ServerName);
        // Passwords are compared without AsRead: each must come back character for character.
        for (int i = 0; i < 3; ++i)
            kept = kept && Passwords().Password(i) == values.Passwords[i];
        if (const auto& look = values.look) {
            const QString sounds[5] = {info.sndLock(), info.sndUnlock(), info.sndConnected(), info.sndTyping(),
                                       info.sndAutoShutdown()};
            kept = kept && info.BackgroundPicture() == AsRead(look->BackgroundPicture) &&
                   info.BackgroundColor() == look->BackgroundColor && info.ShowSideBanner() == look->ShowSideBanner &&
                   (!look->SoundEnabled || info.SoundEnabled() == *look->SoundEnabled);
            for (int i = 0; i < 5; ++i)
                kept = kept && sounds[i] == AsRead(look->Sounds[i]);
        }
        return kept && (!values.EndFirstRun || !info.FirstRun());
    } catch (const platform::Error&) {
        return false; // a value that does not even read back
    }
}

bool SettingSave::Write(const SettingValues& values)
{
    // Has to be taken before WriteValues, whose first setter may already change the file.
    const Snapshot before(Info().INFPath());
    try {
        WriteValues(values);
        if (ReadBack(values))
            return true;
    } catch (const platform::Error&) {
        // A write the file refused, passed on by the tracer's mode: the save fails whole all the same.
    }
    // Reached both after a failed comparison and after a caught error, when some values may
    // already be written.
    before.restore();
    return false;
}

QString SettingSave::WriteFailure()
{
    return QStringLiteral("The setting cannot be saved: the file ") + platform::nativePath(Info().INFPath()) +
           QStringLiteral(" cannot be written.\r\nNothing has been changed.");
}

} // namespace tallisk
