/*
 * Turns typed passwords into libsodium hash strings and checks typed ones against what the
 * operator table holds. IsPasswordHash separates the two stored forms by their prefix, and both
 * the log-in check and the conversion at start rely on it. HashClearPasswords works in three
 * steps: it collects the rows still stored as typed, hashes them all, then writes them in one
 * transaction.
 */
#include "server/foundation/PasswordHash.h"

#include "common/Trap.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"
#include "server/foundation/clsDatabase.h"

#include <QList>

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
    // The string written to `out` carries its own salt and cost settings, so verifying needs
    // nothing stored beside it, and hashing the same password twice gives two different strings.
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
    // crypto_pwhash_STRBYTES counts the terminating zero, so a genuine hash string is always
    // shorter; a stored value that reaches this size matches nothing.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

QString PasswordToStore(bool adding, const QString& typed, const QString& stored)
{
    // An empty box means "unchanged" only for an existing operator; for a new one the empty text
    // goes on to be hashed.
    if (!adding && typed.isEmpty())
        return stored;
    return HashPassword(typed);
}

int HashClearPasswords()
{
    int hashed = 0;
    common::trap(QStringLiteral("HashClearPasswords"), [&] {
        using namespace platform;
        auto connection = std::make_shared<Connection>();
        connection->Open(DatabaseConnectionString());
        struct Clear {
            Variant id;
            QString typed;
        };
        // The typed text is kept along with the ID because the update compares it again. The inner
        // block ends the recordset before the writing starts.
        QList<Clear> clear;
        {
            Recordset rows;
            rows.Open(QStringLiteral("Select ID, Password from [SETTING Password]"), connection, adOpenForwardOnly,
                      adLockReadOnly);
            for (; !rows.isEOF(); rows.MoveNext()) {
                const Variant stored = rows.Fields(Variant(QStringLiteral("Password"))).Value();
                if (!stored.isNull() && !IsPasswordHash(displayText(stored)))
                    clear.append({rows.Fields(Variant(QStringLiteral("ID"))).Value(), displayText(stored)});
            }
        }
        if (clear.isEmpty())
            return;
        // The slow hashing first, so that the transaction holds the file only for the writes.
        QStringList hashes;
        for (const Clear& c : clear)
            hashes << HashPassword(c.typed);
        // The space a replaced value leaves is zeroed, so the typed text cannot be read from the file.
        connection->Execute(QStringLiteral("PRAGMA secure_delete = ON"));
        connection->BeginTrans();
        try {
            // The condition on the old password leaves alone a row whose password was changed
            // after it was read, so a newer one is not overwritten.
            for (qsizetype i = 0; i < clear.size(); ++i)
                connection->Execute(
                    QStringLiteral("Update [SETTING Password] Set Password = ? Where ID = ? And Password = ?"),
                    {Variant(hashes[i]), clear[i].id, Variant(clear[i].typed)});
            connection->CommitTrans();
        } catch (...) {
            // The failure may come from the commit itself or from a statement before it, so the
            // rollback runs only if a transaction is still open.
            if (connection->InTransaction())
                connection->RollbackTrans();
            throw;
        }
        // Set only after the commit, so a trapped failure returns 0.
        hashed = int(clear.size());
    });
    return hashed;
}

} // namespace marlbeck
