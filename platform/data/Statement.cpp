/*
 * Runs SQLite statements and turns values into the form in which they are stored. A Statement
 * prepares its SQL for one use, while StatementCache keeps prepared statements by key for a single
 * database and each Use hands its statement back reset. For binding, a value first becomes a
 * StoredCell according to its field's type, and bindCell then passes that cell to SQLite. Failures
 * while stepping or preparing for the cache are raised as errors with the database they came from.
 */
#include "platform/data/Statement.h"

#include "platform/data/JetSql.h"

#include <sqlite3.h>

namespace platform {

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // A failure is only remembered here, not raised, so ok() has to be asked before stepping. SQL
    // with nothing to run prepares without error but gives no statement, which is why ok() tests
    // both.
    m_rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_st, nullptr);
}

Statement::~Statement()
{
    sqlite3_finalize(m_st);
}

bool Statement::ok() const
{
    return m_rc == SQLITE_OK && m_st;
}

int Statement::step()
{
    const int rc = sqlite3_step(m_st);
    // Only a row or the end of the rows counts as success, so a loop need only test for
    // SQLITE_ROW.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raiseEngineError(m_db, QString());
    return rc;
}

StatementCache::Use::~Use()
{
    // Resetting alone keeps the bound values. Clearing them as well means the next user starts
    // with nulls, and no pointer to bytes bound without a copy stays behind.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

int StatementCache::Use::step()
{
    const int rc = sqlite3_step(m_st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raiseEngineError(m_db, QString());
    return rc;
}

StatementCache::~StatementCache()
{
    clear();
}

void StatementCache::clear()
{
    // Finalizes every kept statement, so pointers handed out by get must not be used after this.
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_notes.clear();
    m_db = nullptr;
}

// The SQL is built only when the key is not yet kept. The key must therefore stand for the
// complete text: a second call with the same key gets the first statement, whatever its sql would
// return.
sqlite3_stmt* StatementCache::get(sqlite3* db, const QByteArray& key, const std::function<QString()>& sql)
{
    // A kept statement keeps its database open (a closed connection lingers until its statements are finalized),
    // so another database never comes at the same address while statements of the first are kept.
    if (db != m_db) {
        clear();
        m_db = db;
    }
    if (sqlite3_stmt* kept = m_statements.value(key))
        return kept;
    const QByteArray utf8 = sql().toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK ||
        !st) {
        // Nothing has been added to the cache at this point, so a failed statement leaves no entry
        // under its key.
        sqlite3_finalize(st);
        raiseEngineError(db, QString());
    }
    m_statements.insert(key, st);
    return st;
}

void execute(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseEngineError(db, QString());
}

bool hasColumn(sqlite3* db, const QString& table, const QString& column)
{
    Statement st(db, QStringLiteral("PRAGMA table_info(%1)").arg(bracket(table)));
    while (st.ok() && st.step() == SQLITE_ROW)
        if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))) == column)
            return true;
    return false;
}

namespace {

StoredCell textCell(const QString& s, QByteArray& bytes)
{
    // The cell points into the caller's byte array, which must stay alive and unchanged for as
    // long as the cell is used.
    bytes = s.toUtf8();
    StoredCell cell;
    cell.storage = SQLITE_TEXT;
    cell.data = bytes.constData();
    cell.size = int(bytes.size());
    return cell;
}

StoredCell integerCell(qint64 i)
{
    StoredCell cell;
    cell.storage = SQLITE_INTEGER;
    cell.i = i;
    return cell;
}

// A value of an expression without a declared type, in the form of its own kind.
StoredCell cellByKind(const Variant& v, QByteArray& bytes)
{
    switch (v.type()) {
    case Variant::Type::Boolean:
        return integerCell(v.toBool() ? 1 : 0);
    case Variant::Type::Integer:
    case Variant::Type::Long:
        return integerCell(v.toLong());
    case Variant::Type::Double: {
        StoredCell cell;
        cell.storage = SQLITE_FLOAT;
        cell.d = v.toDouble();
        return cell;
    }
    case Variant::Type::Currency:
        // Money is stored as a whole number of ten-thousandths: 12.50 becomes 125000.
        return integerCell(v.toCurrency().raw());
    case Variant::Type::Date:
        return textCell(jet::dateToStorage(v.toDate()), bytes);
    default:
        return textCell(v.toString(), bytes);
    }
}

} // namespace

StoredCell cellForType(const Variant& v, DataTypeEnum type, QByteArray& bytes)
{
    // A default cell has the null storage class, so null and empty values are stored as null
    // whatever the field's type.
    if (v.isNull() || v.isEmpty())
        return StoredCell();
    switch (type) {
    case adCurrency:
        return integerCell(v.toCurrency().raw());
    case adDate:
        return textCell(jet::dateToStorage(v.toDate()), bytes);
    case adBoolean:
        return integerCell(v.toBool() ? 1 : 0);
    case adSmallInt:
    case adInteger:
        return integerCell(v.toLong());
    case adDouble: {
        StoredCell cell;
        cell.storage = SQLITE_FLOAT;
        cell.d = v.toDouble();
        return cell;
    }
    case adVarWChar:
        return textCell(v.toString(), bytes);
    // A field without a declared type lets the value's own kind choose the form.
    case adEmpty:
        break;
    }
    return cellByKind(v, bytes);
}

// Without copy, SQLite keeps the pointer itself, so the bytes must outlive the binding. An empty
// cell read from the row store has no data pointer, and SQLite would bind a null pointer as null;
// hence the substitute.
void bindCell(sqlite3_stmt* st, int index, const StoredCell& cell, bool copy)
{
    // An empty text or blob is bound as one, never as null.
    const char* data = cell.data ? cell.data : "";
    switch (cell.storage) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, index, cell.i);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, index, cell.d);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, index, data, cell.size, copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, index, data, cell.size, copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(st, index);
        break;
    }
}

void bindForType(sqlite3_stmt* st, int index, const Variant& v, DataTypeEnum type)
{
    QByteArray bytes;
    // The bytes are local and gone when this returns, so SQLite has to take its own copy.
    bindCell(st, index, cellForType(v, type, bytes), true);
}

void raiseRecordsetError(long number, const QString& description)
{
    Error::raise(number, QStringLiteral("Recordset"),
                 description.isEmpty() ? Error::standardDescription(number) : description);
}

void raiseClosed()
{
    raiseRecordsetError(DataErr::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

} // namespace platform
