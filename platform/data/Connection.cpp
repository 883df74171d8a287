/*
 * Opens, guards and runs SQL on one SQLite file. The open parses the connection string into parts,
 * opens the file, proves it readable by looking up the password digest, and only then keeps the
 * handle the other methods work on. The transaction calls pair a counter of their own with the
 * engine's autocommit flag; where the two disagree, the engine has undone the transaction by
 * itself, and commits and writes are refused until the counter is cleared. Failures leave as
 * raised errors, the engine's own wording being read from the handle before another call on it can
 * replace it.
 */
#include "platform/data/Connection.h"

#include "platform/data/JetSql.h"
#include "platform/data/Statement.h"
#include "platform/runtime/ProgramWide.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sqlite3.h>

namespace platform {

namespace {

// What every new connection starts with; a program-wide object, so the tests' reset brings back the default.
struct ConnectionDefaults {
    int busyTimeout = 5000;
};
constinit ProgramObject<ConnectionDefaults> connectionDefaults{"ConnectionDefaults"};

// The table that keeps the database password's digest: the file is not encrypted, the password only guards the
// open, as the system expects of its database.
constexpr const char* kPasswordTable = "[(Database Password)]";

// The hex text of the SHA-256 of the password's UTF-8 bytes. Creating and opening a database both
// go through here, so a change of the form would lock out files that already exist.
QByteArray digest(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex();
}

[[noreturn]] void fail(const QString& description, long number = DataErr::GeneralFailure)
{
    Error::raise(number, QStringLiteral("Database engine"), description);
}

// A transaction the engine undid by itself after a write failed in it.
[[noreturn]] void failLostTransaction()
{
    fail(QStringLiteral("The transaction was undone by the database engine after a failed write; nothing of it "
                        "was saved."));
}

} // namespace

// Reads the last error of the handle, so it must run before another engine call on the same handle
// overwrites that error.
[[noreturn]] void raiseEngineError(sqlite3* db, const QString& what, long number)
{
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
    // Extended result codes keep the primary code in their low byte: 517 (a busy snapshot) & 0xff
    // gives 5, SQLITE_BUSY, so every variant of busy gets the same message.
    const int code = db ? (sqlite3_extended_errcode(db) & 0xff) : SQLITE_ERROR;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        message = QStringLiteral("The database is in use by another connection (%1).").arg(message);
    else if (code == SQLITE_READONLY)
        message = QStringLiteral("The database is read-only (%1).").arg(message);
    fail(what.isEmpty() ? message : what + QStringLiteral(": ") + message, number);
}

// Walks the text once, one key=value part per turn. A later part with the same key replaces the
// earlier one, a part with an empty key is dropped, and a rest without an equals sign ends the
// parse.
QMap<QString, QString> parseConnectionString(const QString& text)
{
    QMap<QString, QString> parts;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const int eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        int j = eq + 1;
        while (j < n && text[j] == u' ')
            ++j;
        QString value;
        if (j < n && (text[j] == u'\'' || text[j] == u'"')) {
            const QChar q = text[j];
            int k = j + 1;
            while (k < n) {
                if (text[k] == q) {
                    // A doubled quote inside a quoted value stands for one: 'it''s' gives it's. A
                    // single one ends the value, which may therefore hold semicolons.
                    if (k + 1 < n && text[k + 1] == q) {
                        value += q;
                        k += 2;
                        continue;
                    }
                    break;
                }
                value += text[k++];
            }
            // Whatever stands between the closing quote and the next semicolon is ignored. With no
            // closing quote the value runs to the end of the text and j passes n, which ends the
            // outer loop too.
            j = k + 1;
            while (j < n && text[j] != u';')
                ++j;
        } else {
            const int semi = text.indexOf(u';', j);
            const int stop = semi < 0 ? n : semi;
            value = text.mid(j, stop - j).trimmed();
            j = stop;
        }
        if (!key.isEmpty())
            parts.insert(key, value);
        i = j + 1;
    }
    return parts;
}

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

int Connection::defaultBusyTimeout()
{
    return connectionDefaults().busyTimeout;
}
void Connection::setDefaultBusyTimeout(int milliseconds)
{
    connectionDefaults().busyTimeout = milliseconds;
}

void Connection::setBusyTimeout(int milliseconds)
{
    // Negative values are raised to 0 (no wait at all), because a negative field means that no
    // wait has been chosen yet.
    m_busyTimeout = std::max(0, milliseconds);
    if (m_db)
        sqlite3_busy_timeout(m_db, m_busyTimeout);
}

BusyWaitScope::BusyWaitScope(Connection& connection, int milliseconds)
    : m_connection(connection), m_own(connection.BusyTimeout())
{
    // The scope can only shorten the wait: 200 on a connection with 5000 gives 200, while 8000
    // leaves it at 5000.
    m_connection.setBusyTimeout(std::min(milliseconds, m_own));
}

BusyWaitScope::~BusyWaitScope()
{
    // This also fixes the wait of a connection that had none set: it keeps the default read when
    // the scope began, and later changes of the default no longer reach it.
    m_connection.setBusyTimeout(m_own);
}

// The handle stays in a local until every check has passed, and each refusal closes it first, so a
// failed open leaves the connection closed and ready for another try. The user and password
// arguments are not used; the password comes from the connection string.
void Connection::Open(const QString& connectionString, const QString&, const QString&)
{
    if (m_db)
        fail(QStringLiteral("Operation is not allowed when the object is open."), DataErr::ObjectOpen);
    if (!connectionString.isEmpty())
        m_connectionString = connectionString;
    const auto parts = parseConnectionString(m_connectionString);
    const QString file = parts.value(QStringLiteral("data source"));
    // The longer key wins whenever it is present, even with an empty value.
    const QString password = parts.contains(QStringLiteral("jet oledb:database password"))
                                 ? parts.value(QStringLiteral("jet oledb:database password"))
                                 : parts.value(QStringLiteral("database password"));
    if (file.isEmpty())
        fail(QStringLiteral("No database file is named in the connection string."));
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        fail(QStringLiteral("Could not find file '%1'.").arg(file));

    const bool readOnly =
        parts.value(QStringLiteral("mode")).trimmed().compare(QStringLiteral("Read"), Qt::CaseInsensitive) == 0;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        // The engine usually hands out a handle even when the open fails; it must be closed, but
        // only after its message has been copied.
        sqlite3_close(db);
        fail(QStringLiteral("Could not open file '%1' (%2).").arg(file, message));
    }
    sqlite3_extended_result_codes(db, 1);
    // A wait set before the open (a busy wait scope around it) is the open's own; else the default of this moment.
    if (m_busyTimeout < 0)
        m_busyTimeout = defaultBusyTimeout();
    sqlite3_busy_timeout(db, m_busyTimeout);

    // Reading the password proves the file is a database that nobody holds locked, and checks the password.
    sqlite3_stmt* st = nullptr;
    // The engine opens files lazily, so a foreign format or a lock shows up only at this first
    // read of the schema, not at the open above.
    int prc = sqlite3_prepare_v2(db, "SELECT Digest FROM [(Database Password)]", -1, &st, nullptr);
    QByteArray stored;
    bool hasPassword = false;
    if (prc == SQLITE_OK) {
        int src = sqlite3_step(st);
        if (src == SQLITE_ROW) {
            // Copied at once, because the engine's text is gone when the statement is finalized.
            stored = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            hasPassword = true;
        } else if (src != SQLITE_DONE) {
            // A failure while stepping joins the failures of the prepare, so both are sorted out
            // below.
            prc = src;
        }
        sqlite3_finalize(st);
    }
    if (prc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db) & 0xff;
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        // The engine has no code of its own for a missing table, only the general error, so the
        // message text decides. A file without the table, like one with an empty table, opens
        // without a password check.
        const bool noTable = code == SQLITE_ERROR && message.contains(QStringLiteral("no such table"));
        if (!noTable) {
            sqlite3_close(db);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                fail(QStringLiteral("Could not use '%1'; file already in use.").arg(file));
            if (code == SQLITE_NOTADB)
                fail(QStringLiteral("Unrecognized database format '%1'.").arg(file));
            fail(QStringLiteral("Could not open file '%1' (%2).").arg(file, message));
        }
    }
    if (hasPassword && stored != digest(password)) {
        sqlite3_close(db);
        fail(QStringLiteral("Not a valid password."));
    }
    jet::registerFunctions(db);
    m_db = db;
    m_file = file;
    m_transactions = 0;
}

void Connection::Close()
{
    if (!m_db)
        return;
    // If statements are still alive, the engine keeps the handle until the last of them is
    // finalized. The connection string stays, so an open without arguments can use it again.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_transactions = 0;
}

bool Connection::isReadOnly() const
{
    // Asks the engine instead of the open mode, since a write-protected file opened for writing
    // can also end up read-only.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Connection::BeginTrans()
{
    if (!m_db)
        fail(QStringLiteral("Operation is not allowed when the object is closed."), DataErr::ObjectClosed);
    if (InTransaction())
        fail(QStringLiteral("A transaction is already running on this connection."));
    // Takes the write lock right away, so a busy file is reported here, after the busy wait, and
    // not at the first write in the middle of the transaction.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseEngineError(m_db, QString());
    m_transactions = 1;
}

void Connection::CommitTrans()
{
    if (!m_db || m_transactions == 0)
        fail(QStringLiteral("No transaction is active."));
    // Must come before the COMMIT, which would fail with the engine's complaint about a missing
    // transaction instead of saying that the work was lost. Clearing the counter makes the
    // connection usable again.
    if (transactionLost()) {
        m_transactions = 0;
        failLostTransaction();
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A commit that cannot finish leaves nothing behind; the error keeps the engine's words for the commit, which
        // the rollback would replace.
        try {
            raiseEngineError(m_db, QString());
        } catch (const Error&) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_transactions = 0;
            throw;
        }
    }
    m_transactions = 0;
}

void Connection::RollbackTrans()
{
    if (!InTransaction())
        fail(QStringLiteral("No transaction is active."));
    m_transactions = 0;
    // The engine may have undone it already, after a write that failed (a full disk, an I/O error).
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // The flag, not the result of the ROLLBACK, decides: still being inside a transaction is the
    // failure that matters.
    if (!sqlite3_get_autocommit(m_db))
        raiseEngineError(m_db, QString());
}

bool Connection::InTransaction() const
{
    // The engine's autocommit flag is zero while a transaction is open, so one begun through plain
    // SQL counts as well; the counter keeps a lost one counted until it is ended.
    return m_db && (m_transactions > 0 || !sqlite3_get_autocommit(m_db));
}

bool Connection::transactionLost() const
{
    return m_db && m_transactions > 0 && sqlite3_get_autocommit(m_db);
}

void Connection::requireWritable() const
{
    if (!m_db)
        fail(QStringLiteral("Operation is not allowed when the object is closed."), DataErr::ObjectClosed);
    // What follows would be saved on its own, outside the transaction it belongs to.
    if (transactionLost())
        failLostTransaction();
}

// Runs the statements of the text one after the other. Outside a transaction each is saved on its
// own, so those ahead of a refused one stay saved.
qint64 Connection::Execute(const QString& commandText, const QList<Variant>& parameters)
{
    requireWritable();
    const QByteArray sql = jet::translate(commandText).toUtf8();
    const char* tail = sql.constData();
    const char* end = sql.constData() + sql.size();
    qint64 changed = 0;
    int nextParameter = 0;
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        // Compiles just the first statement of the rest and moves tail behind it, which is what
        // carries the loop forward.
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail) != SQLITE_OK)
            raiseEngineError(m_db, QString(), DataErr::CommandError);
        if (!st)
            continue; // blanks or a comment
        // Parameters are used up across the statements: with two marks in each of two statements,
        // the first takes values 0 and 1, the second 2 and 3. Marks beyond the list are bound as
        // null.
        const int count = sqlite3_bind_parameter_count(st);
        for (int p = 1; p <= count; ++p)
            // A parameter keeps the kind of its own value, as for an expression without a declared type.
            bindForType(st, p, nextParameter < parameters.size() ? parameters[nextParameter++] : Variant::null(),
                        adEmpty);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            // Finalized before raising, since the raise leaves the function; the handle still
            // holds the error of the failed step.
            sqlite3_finalize(st);
            raiseEngineError(m_db, QString());
        }
        changed += sqlite3_changes(m_db);
        sqlite3_finalize(st);
    }
    return changed;
}

void Connection::CreateDatabase(const QString& file, const QString& password)
{
    // Checked first, because the create flag would simply open a file that is already there.
    if (QFileInfo::exists(file))
        fail(QStringLiteral("Database '%1' already exists.").arg(file), ErrNo::FileAlreadyExists);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        fail(QStringLiteral("Could not create file '%1' (%2).").arg(file, message));
    }
    // An empty password writes no row, which the open reads as no password. The digest is plain
    // hex, so it needs no quoting inside the SQL text.
    const QByteArray sql =
        QByteArray("CREATE TABLE ") + kPasswordTable + " (Digest TEXT NOT NULL);" +
        (password.isEmpty() ? QByteArray()
                            : QByteArray("INSERT INTO ") + kPasswordTable + " VALUES ('" + digest(password) + "');");
    char* err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err);
        sqlite3_free(err);
        sqlite3_close(db);
        // Removes the half-made file after the handle is closed; left behind, it would make the
        // next try fail as already existing.
        QFile::remove(file);
        fail(QStringLiteral("Could not create file '%1' (%2).").arg(file, message));
    }
    sqlite3_close(db);
}

} // namespace platform
