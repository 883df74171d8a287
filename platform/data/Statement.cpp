#include "platform/data/Statement.h"

#include "platform/data/JetSql.h"

#include <sqlite3.h>

namespace platform {

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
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
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raiseEngineError(m_db, QString());
    return rc;
}

StatementCache::Use::~Use()
{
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
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_db = nullptr;
}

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

namespace {

void bindText(sqlite3_stmt* st, int index, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A value of an expression without a declared type, in the form of its own kind.
void bindByKind(sqlite3_stmt* st, int index, const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Boolean:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        break;
    case Variant::Type::Integer:
    case Variant::Type::Long:
        sqlite3_bind_int64(st, index, v.toLong());
        break;
    case Variant::Type::Double:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case Variant::Type::Currency:
        sqlite3_bind_int64(st, index, v.toCurrency().raw());
        break;
    case Variant::Type::Date:
        bindText(st, index, jet::dateToStorage(v.toDate()));
        break;
    default:
        bindText(st, index, v.toString());
        break;
    }
}

} // namespace

void bindForType(sqlite3_stmt* st, int index, const Variant& v, DataTypeEnum type)
{
    if (v.isNull() || v.isEmpty()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (type) {
    case adCurrency:
        sqlite3_bind_int64(st, index, v.toCurrency().raw());
        return;
    case adDate:
        bindText(st, index, jet::dateToStorage(v.toDate()));
        return;
    case adBoolean:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case adSmallInt:
    case adInteger:
        sqlite3_bind_int64(st, index, v.toLong());
        return;
    case adDouble:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case adVarWChar:
        bindText(st, index, v.toString());
        return;
    case adEmpty:
        break;
    }
    bindByKind(st, index, v);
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
