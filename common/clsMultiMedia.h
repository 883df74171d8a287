#pragma once

#include <QString>

namespace common {

// The numbers of the sound effects; each stands for the wave file of its name in the program's sound folder.
enum class SoundEnum : qint32 {
    AutoShutDown = 1,
    Bill = 2,
    Cancel = 3,
    Cashier = 4,
    CashReg = 5,
    Chimes = 6,
    Choose = 7,
    Click = 8,
    Combo = 9,
    Delete = 10,
    Enter = 11,
    ExitSystem = 12,
    Maximize = 13,
    Message = 14,
    Minimize = 15,
    StartUp = 16,
    ComputerReady = 17,
    PopUp = 18,
    Recovery = 19,
    Reminder = 20,
    Sent = 21,
    ShutDown = 22,
    SubMenu = 23,
    Tabbing = 24,
    Typing = 25,
    Update = 26,
};

// The sound player of both programs: plays a numbered sound effect from the program's "Others/Sound" folder
// or any wave file by its path, asynchronously, while its switch is on.
class clsMultiMedia {
public:
    // Plays DirectPath when it is not empty, else the wave file of the sound number; nothing while the switch
    // is off. A number without a sound, or a missing file, is silence and no error.
    void PlaySound(qint32 sFileName, const QString& DirectPath = QString());
    void PlaySound(SoundEnum sound, const QString& DirectPath = QString()) { PlaySound(qint32(sound), DirectPath); }

    bool SoundEnabled() const;
    void setSoundEnabled(bool vData);

    // The file name of a sound number ("Message" for 14); empty for a number without a sound.
    static QString SoundName(qint32 sound);

private:
    bool m_soundEnabled = true; // a new player starts with sounds on
};

// The program-wide player, created at first use with sounds on; ReleaseSoundPlayer ends it (the client does
// when its lock screen unloads) and a later use creates a new one.
clsMultiMedia& SoundPlayer();
void ReleaseSoundPlayer();

} // namespace common
