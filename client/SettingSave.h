#pragma once

#include "platform/runtime/Prompts.h"

#include <QString>

#include <array>
#include <optional>

namespace tallisk {

// What the settings dialog and the setup wizard save: the contents of their boxes.
struct SettingValues {
    qint32 ConnectionType = 0;
    QString ServerIP;
    QString ServerName;
    std::array<QString, 3> Passwords; // Admin, Restart, Exit
    // The look and sounds of the lock screen, which only the settings dialog saves.
    struct Look {
        QString BackgroundPicture;
        qint32 BackgroundColor = 0;
        std::optional<bool> SoundEnabled; // a greyed box writes nothing
        bool ShowSideBanner = true;
        std::array<QString, 5> Sounds; // sndLock, sndUnlock, sndConnected, sndTyping, sndAutoShutdown
    };
    std::optional<Look> look;
    // The wizard's save ends the first run.
    bool EndFirstRun = false;
};

// The save of the settings dialog and of the setup wizard: the values are checked whole before anything is
// written, written in the client's order, and read back. A save that the settings file did not keep (a
// read-only file, a missing folder) is taken back, so that the file is as it was and nothing is half-saved.
class SettingSave {
public:
    // The box that a refusal points at.
    enum class Field { AdminPassword, RestartPassword, ExitPassword, ServerName, BackgroundPicture, Sound };
    struct Refusal {
        QString prompt;
        QString title;
        int style = platform::Msg::OKOnly;
        Field field = Field::AdminPassword;
        int index = 0; // the password's index, or the sound row
    };

    // Why the values cannot be saved, or nothing when they can: a blank administrator password, a password that
    // could not be typed again once stored, a text the settings file cannot keep whole.
    static std::optional<Refusal> Check(const SettingValues& values);
    // Writes the values; false, with the file as before, when the settings file did not keep them.
    static bool Write(const SettingValues& values);
    // The message for a save that the settings file did not keep.
    static QString WriteFailure();

    // What the settings file gives back of a text written to it: trimmed, without one pair of enclosing quotes.
    static QString AsRead(const QString& text);
    // Whether the settings file keeps a text whole: at most 254 characters of its code page, no control codes.
    static bool Keeps(const QString& text);

private:
    static void WriteValues(const SettingValues& values);
    static bool ReadBack(const SettingValues& values);
};

} // namespace tallisk
