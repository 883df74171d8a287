#include "client/clsPassword.h"

#include "client/clsInfo.h"
#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Text.h"

namespace tallisk {

namespace {

constinit platform::ProgramObject<clsPassword> passwordObject{"Passwords"};

const QString Section = QStringLiteral("Setting");

QString keyOf(qint32 Index)
{
    return QStringLiteral("Setting%1").arg(Index + 1);
}

bool printable(int code)
{
    return code >= 32 && code <= 126;
}

} // namespace

int clsPassword::shiftFor(quint32 generatorState)
{
    // The generator's value is its 24-bit state over 2^24; a single-precision product with 96 would round up
    // for a few states (the first is 6116693) and give another shift than the stored passwords were made with.
    return int((quint64(generatorState & 0xFFFFFF) * 96) >> 24);
}

qint32 clsPassword::KeySeed(const QString& Key)
{
    quint32 seed = 0;
    int a = 0, b = 0;
    for (const char c : platform::toAnsi(Key)) {
        const quint32 code = quint8(c);
        seed ^= (code << a) ^ (code << b); // at most 255 x 2^22: exact in 32 bits
        a = (a + 7) % 19;
        b = (b + 13) % 23;
    }
    return qint32(seed);
}

void clsPassword::shiftText(const QString& Key, const QString& Text, QString& Result, int direction)
{
    // Each call restarts the generator and seeds it from the key, so the scrambled form depends on the key
    // and the text alone.
    platform::Random generator;
    generator.rnd(-1);
    generator.randomize(double(KeySeed(Key)));
    const QByteArray text = platform::toAnsi(Text.left(32767));
    for (const char c : text) {
        const int code = quint8(c);
        if (!printable(code))
            continue; // left out, and no value drawn
        generator.rnd();
        int p = ((code - 32) + direction * shiftFor(generator.seed())) % 95;
        if (p < 0)
            p += 95;
        Result += QChar(p + 32);
    }
}

void clsPassword::EncryptText(const QString& Key, const QString& Text, QString& Result)
{
    shiftText(Key, Text, Result, 1);
}

void clsPassword::DecryptText(const QString& Key, const QString& Text, QString& Result)
{
    shiftText(Key, Text, Result, -1);
}

QString clsPassword::Password(qint32 Index) const
{
    const QString stored = SettingsFile().ReadINI(Info().INFPath(), Section, keyOf(Index), QString());
    QString plain;
    DecryptText(QString::fromLatin1(PasswordKey), stored, plain);
    return plain;
}

void clsPassword::setPassword(qint32 Index, const QString& value)
{
    QString scrambled;
    EncryptText(QString::fromLatin1(PasswordKey), value, scrambled);
    // A scrambled text may begin or end with a blank or a quotation mark, which the settings file would trim or
    // drop: it is stored enclosed in double quotes, which reading takes off again. Values stored without them
    // read as they always did.
    const QString stored = scrambled.isEmpty() ? QString() : '"' + scrambled + '"';
    SettingsFile().WriteINI(Info().INFPath(), Section, keyOf(Index), stored);
}

bool clsPassword::Matches(qint32 Index, const QString& Typed) const
{
    const QString stored = Password(Index);
    return !stored.isEmpty() && Typed == stored;
}

bool clsPassword::Storable(const QString& password)
{
    if (password.size() > MaxLength)
        return false;
    for (const QChar c : password)
        if (!printable(c.unicode()))
            return false;
    return true;
}

clsPassword& Passwords()
{
    return passwordObject();
}

void ReleasePasswords()
{
    passwordObject.release();
}

} // namespace tallisk
