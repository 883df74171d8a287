#pragma once

#include <QString>

namespace tallisk {

// The fixed key of the password scrambling: the same six digits that protect the server's database.
inline constexpr const char* PasswordKey = "358146";

// The workstation's three local passwords: the administrator's (opens the settings dialog), the restart and
// the exit password. They live scrambled in Client.inf, section "Setting"; every read unscrambles and every write
// scrambles, and nothing is kept in memory. The scrambling, a character shift drawn from the runtime's generator
// seeded from the key, keeps the passwords from a casual reader of the file; it is no cipher.
class clsPassword {
public:
    // Which password: the administrator's, the restart or the exit password.
    enum Kind : qint32 { Admin = 0, Restart = 1, Exit = 2 };

    QString AdminPassword() const { return Password(Admin); }
    void setAdminPassword(const QString& value) { setPassword(Admin, value); }
    QString RestartPassword() const { return Password(Restart); }
    void setRestartPassword(const QString& value) { setPassword(Restart, value); }
    QString ExitPassword() const { return Password(Exit); }
    void setExitPassword(const QString& value) { setPassword(Exit, value); }

    QString Password(qint32 Index) const;
    void setPassword(qint32 Index, const QString& value);

    // Whether a typed text opens what the password of Index guards: exactly the stored password, letter case
    // included. An empty stored password opens nothing, or anyone at the workstation could end the client.
    bool Matches(qint32 Index, const QString& Typed) const;

    // Whether a password can be stored whole and typed again: only characters of codes 32 to 126, at most
    // MaxLength of them (the settings file gives back no longer value).
    static bool Storable(const QString& password);
    static constexpr int MaxLength = 254;

    // The 32-bit seed that a key gives.
    static qint32 KeySeed(const QString& Key);
    // Appends the scrambled form of Text under Key to Result; characters outside codes 32 to 126 are left out.
    static void EncryptText(const QString& Key, const QString& Text, QString& Result);
    // Appends the plain form of the scrambled Text under Key to Result.
    static void DecryptText(const QString& Key, const QString& Text, QString& Result);

    // The shift that a state of the generator gives: its value times 96, whole part, taken without rounding.
    static int shiftFor(quint32 generatorState);

private:
    static void shiftText(const QString& Key, const QString& Text, QString& Result, int direction);
};

// The program-wide passwords object, created at first use.
clsPassword& Passwords();
void ReleasePasswords();

} // namespace tallisk
