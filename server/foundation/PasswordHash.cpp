#include "server/foundation/PasswordHash.h"

#include "platform/runtime/Error.h"

#include <sodium.h>

namespace marlbeck {

namespace {

void ensureLibrary()
{
    // Safe to call again; -1 only when the library cannot start at all.
    if (sodium_init() < 0)
        platform::Error::raise(platform::ErrNo::OutOfMemory, QStringLiteral("PasswordHash"),
                               QStringLiteral("The crypto library could not start."));
}

} // namespace

QString HashPassword(const QString& typed)
{
    ensureLibrary();
    const QByteArray bytes = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        platform::Error::raise(platform::ErrNo::OutOfMemory, QStringLiteral("PasswordHash"),
                               QStringLiteral("The password could not be hashed."));
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool PasswordMatches(const QString& stored, bool storedIsNull, const QString& typed)
{
    if (storedIsNull)
        return false;
    if (!IsPasswordHash(stored))
        return stored == typed;
    ensureLibrary();
    const QByteArray hash = stored.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

QString PasswordToStore(bool adding, const QString& typed, const QString& stored)
{
    if (!adding && typed.isEmpty())
        return stored;
    return HashPassword(typed);
}

} // namespace marlbeck
