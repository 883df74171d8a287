/*
 * Runs a query through SQLite and keeps all its rows in memory, with the field objects that read
 * and change the current record. Open and Requery both go through load: the source is translated,
 * prepared, its columns described, its parameters bound, and only then are the rows stepped into
 * the row table. Whether changes can be saved is settled on the way, by m_baseTable, which later
 * steps test. The row table is shared with readers of visibleRows, so it is replaced, not emptied,
 * while somebody else holds it. Each operation ends by raising its events, after the state is
 * complete.
 */
#include "platform/data/Recordset.h"

#include "platform/data/Criteria.h"
#include "platform/data/JetSql.h"
#include "platform/data/RowTable.h"
#include "platform/data/Statement.h"

#include <sqlite3.h>

#include <map>

namespace platform {

namespace {

// The query with the table's row number as an extra first column, so that its rows can be saved back.
QString withRowid(const QString& sql)
{
    // Gives an empty string when no row number can be added, which prepareRows takes as "not
    // savable". "SELECT a FROM t" becomes "SELECT _ROWID_ AS [__rowid__], a FROM t".
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    // White space must follow the keyword: "SELECT*" is refused here and its rows are then read
    // without row numbers.
    if (sql.mid(i, 6).compare(QStringLiteral("SELECT"), Qt::CaseInsensitive) != 0 ||
        (i + 6 < sql.size() && !sql[i + 6].isSpace()))
        return QString();
    int j = i + 6;
    while (j < sql.size() && sql[j].isSpace())
        ++j;
    // With the row number as a column no two rows would be equal, so DISTINCT would no longer drop
    // duplicates.
    if (sql.mid(j, 8).compare(QStringLiteral("DISTINCT"), Qt::CaseInsensitive) == 0)
        return QString();
    return sql.left(i + 6) + QStringLiteral(" _ROWID_ AS [__rowid__],") + sql.mid(i + 6);
}

// The one table every column that comes from a table comes from; empty when there is none or more than one.
QString singleTable(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    QString table;
    for (int c = 0; c < n; ++c) {
        // Null for a column that is an expression; such columns do not count against the single
        // table. For an aliased table this is the real table name, not the alias.
        const char* t = sqlite3_column_table_name(st, c);
        if (!t)
            continue;
        const QString name = QString::fromUtf8(t);
        if (table.isEmpty())
            table = name;
        else if (name != table)
            return QString();
    }
    return table;
}

} // namespace

// ---- Field ---------------------------------------------------------------------------------------------------

QString Field::Name() const
{
    // m_rs is a QPointer and turns null when the recordset is destroyed, so a field that outlives
    // its recordset raises here instead of reaching a dead object. The other accessors begin with
    // the same test.
    if (isNothing())
        raiseRecordsetError(ErrNo::ObjectVariableNotSet);
    return m_rs->m_fields[size_t(m_index)].name;
}

DataTypeEnum Field::Type() const
{
    if (isNothing())
        raiseRecordsetError(ErrNo::ObjectVariableNotSet);
    return m_rs->m_fields[size_t(m_index)].type;
}

Variant Field::Value() const
{
    if (isNothing())
        raiseRecordsetError(ErrNo::ObjectVariableNotSet);
    return m_rs->fieldValue(m_index);
}

void Field::setValue(const Variant& value)
{
    if (isNothing())
        raiseRecordsetError(ErrNo::ObjectVariableNotSet);
    m_rs->setFieldValue(m_index, value);
}

Variant Field::OriginalValue() const
{
    if (isNothing())
        raiseRecordsetError(ErrNo::ObjectVariableNotSet);
    return m_rs->originalValue(m_index);
}

int FieldCollection::Count() const
{
    // A collection whose recordset is gone counts 0 fields, while Item raises.
    return m_rs ? m_rs->fieldCount() : 0;
}

Field FieldCollection::Item(const Variant& index) const
{
    if (!m_rs)
        raiseRecordsetError(ErrNo::ObjectVariableNotSet);
    return Field(m_rs.data(), m_rs->resolveField(index));
}

// ---- Recordset: opening ------------------------------------------------------------------------------------

Recordset::Recordset(QObject* parent) : QObject(parent), m_saveStatements(std::make_unique<StatementCache>())
{
    // Makes the first row table, so that m_rows is never null afterwards.
    unshareRows();
}

void Recordset::unshareRows()
{
    m_rows = std::make_shared<RowTable>();
    // The callback is stored in the table itself, so it captures a plain pointer: a shared one
    // would keep the table alive for good and would raise the use count tested below. After a
    // replacement the pointer no longer equals m_rows, and the old table announces nothing.
    RowTable* table = m_rows.get();
    table->setBeforeChange([this, table](int row) {
        // Only a table a grid still reads is worth announcing.
        if (m_rows.get() == table && m_rows.use_count() > 1)
            Q_EMIT rowAboutToChange(quintptr(table), row);
    });
}

std::shared_ptr<const RowTable> Recordset::visibleRows(std::vector<int>& rows) const
{
    requireOpen();
    // The view is copied, so a later filter, sort or move leaves the caller's list as it was. The
    // table is shared, and the caller's pointer is what raises its use count above 1.
    rows = m_view;
    return m_rows;
}

// Defaulted here because the header only declares StatementCache, and unique_ptr needs the
// complete type to delete it.
Recordset::~Recordset() = default;

void Recordset::setActiveConnection(const ConnectionPtr& connection)
{
    if (m_open)
        raiseRecordsetError(DataErr::ObjectOpen);
    m_connection = connection;
}

void Recordset::setCursorType(CursorTypeEnum type)
{
    if (m_open)
        raiseRecordsetError(DataErr::ObjectOpen);
    m_cursorType = type;
}

void Recordset::setLockType(LockTypeEnum type)
{
    // The lock type decides in prepareRows whether row numbers are read with the rows, so it can't
    // change while rows are held.
    if (m_open)
        raiseRecordsetError(DataErr::ObjectOpen);
    m_lockType = type;
}

void Recordset::Open(const QString& source, const ConnectionPtr& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, const QList<Variant>& parameters)
{
    if (m_open)
        raiseRecordsetError(DataErr::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    // Arguments left out keep the settings made earlier; those given replace them and stay for the
    // next Open.
    if (connection)
        m_connection = connection;
    if (!m_connection || m_connection->State() != adStateOpen)
        raiseClosed();
    if (cursorType != adOpenUnspecified)
        m_cursorType = cursorType;
    if (lockType != adLockUnspecified)
        m_lockType = lockType;
    m_source = source;
    m_parameters = parameters;
    // Filter and sort are dropped before the reading, unlike in Requery, which keeps them.
    m_filterText.clear();
    m_filter.reset();
    m_sortText.clear();
    m_sortKeys.clear();
    load();
    // Set only after load has succeeded: a query that raises leaves the recordset closed, and Open
    // can be called again.
    m_open = true;
    rebuildView(false);
    emitRecordsetChange(adRsnRequery);
}

// Runs the query and reads every row as the engine stores it; the values are converted when they are asked for.
void Recordset::load()
{
    sqlite3* db = database();
    m_saveStatements->clear(); // the table and its columns are read anew
    // A query that doesn't prepare raises here, before describeFields touches anything, so a
    // failed Requery still has its earlier rows and fields. prepareRows also sets m_baseTable,
    // which the next line reads.
    const std::unique_ptr<Statement> st = prepareRows(db, translatedSource(db));
    const bool keyed = !m_baseTable.isEmpty();
    // Field c is column c + offset of the statement; the row number in column 0 is never a field.
    const int offset = keyed ? 1 : 0;
    describeFields(*st, offset, keyed);
    bindParameters(*st);
    // The old view holds indexes into rows that are now gone. With an empty view, position 0
    // equals its size and so means EOF until rebuildView runs.
    m_view.clear();
    m_pos = 0;
    m_deletedCurrent = -1;
    m_beforeAddNew = -1;
    readRows(*st, offset, keyed);
}

sqlite3* Recordset::database() const
{
    sqlite3* db = m_connection ? m_connection->handle() : nullptr;
    if (!db)
        raiseClosed();
    return db;
}

// The source in the engine's dialect; a Format of a plain column is told the column's declared type.
QString Recordset::translatedSource(sqlite3* db) const
{
    // Filled as tables are asked for, so each table's columns are read once per translation. Both
    // sides are lower-cased, as column names ignore letter case.
    std::map<QString, std::map<QString, QString>> declared; // table -> column (lower case) -> declared type
    auto lookup = [&](const QStringList& tables, const QString& column) -> QString {
        // The tables are searched in the given order and the first that has the column wins.
        for (const QString& table : tables) {
            auto it = declared.find(table);
            if (it == declared.end()) {
                std::map<QString, QString> columns;
                // A file held by another program fails here, never later with columns of unknown type: the query
                // would then run with the wrong formats once the file is free.
                Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(bracket(table)));
                if (!info.ok())
                    raiseEngineError(db, QString());
                while (info.step() == SQLITE_ROW)
                    columns[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)))
                                .toLower()] =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
                // A table the engine doesn't know yields no rows and is kept as an empty map, so
                // its columns count as unknown.
                it = declared.emplace(table, std::move(columns)).first;
            }
            const auto c = it->second.find(column.toLower());
            if (c != it->second.end())
                return c->second;
        }
        return QString();
    };
    return jet::translate(m_source, lookup);
}

// The statement that reads the rows. The rows can be saved when every column that comes from a table comes from the
// same one and the lock allows changes: then the statement also reads each row's number in the table, as its first
// column, and m_baseTable names the table.
std::unique_ptr<Statement> Recordset::prepareRows(sqlite3* db, const QString& sql)
{
    // Prepared first without the row number: it shows whether the query is valid at all, and it is
    // the fallback whenever the second form can't be used. Each early return of it leaves
    // m_baseTable empty, which makes the recordset read-only.
    auto plain = std::make_unique<Statement>(db, sql);
    if (!plain->ok())
        raiseEngineError(db, QString(), DataErr::CommandError);
    m_baseTable.clear();
    const int n = sqlite3_column_count(plain->get());
    const QString table = n > 0 ? singleTable(plain->get()) : QString();
    if (table.isEmpty() || m_lockType == adLockReadOnly)
        return plain;
    const QString rowidSql = withRowid(sql);
    if (rowidSql.isEmpty())
        return plain;
    auto keyed = std::make_unique<Statement>(db, rowidSql);
    // The second form counts only if it prepares, has exactly one more column (3 fields give 4)
    // and its first column really is the row number of that table. A join or a table without row
    // numbers fails here, and the plain statement is used without an error.
    if (!keyed->ok() || sqlite3_column_count(keyed->get()) != n + 1 || !sqlite3_column_table_name(keyed->get(), 0) ||
        QString::fromUtf8(sqlite3_column_table_name(keyed->get(), 0)) != table)
        return plain;
    m_baseTable = table;
    return keyed;
}

void Recordset::describeFields(Statement& st, int offset, bool keyed)
{
    m_fields.clear();
    m_baseColumns.clear();
    std::vector<DataTypeEnum> types;
    const int n = sqlite3_column_count(st.get()) - offset;
    for (int c = 0; c < n; ++c) {
        sqlite3_stmt* s = st.get();
        FieldInfo f;
        // For "SELECT Price AS P" the name is P and baseColumn is Price: reading goes by the
        // alias, saving by the table's column.
        f.name = QString::fromUtf8(sqlite3_column_name(s, c + offset));
        const char* decl = sqlite3_column_decltype(s, c + offset);
        // An expression has no declared type and becomes adEmpty.
        f.type = decl ? jet::typeFromDeclared(QString::fromUtf8(decl)) : adEmpty;
        const char* origin = sqlite3_column_origin_name(s, c + offset);
        if (keyed && origin)
            f.baseColumn = QString::fromUtf8(origin);
        m_fields.push_back(f);
        m_baseColumns.push_back(f.baseColumn);
        types.push_back(f.type);
    }
    // Resetting a table that a grid still reads would empty it under the grid; the grid keeps the
    // old one instead.
    if (m_rows.use_count() > 1)
        unshareRows();
    m_rows->reset(std::move(types), keyed);
}

void Recordset::bindParameters(Statement& st) const
{
    const int count = sqlite3_bind_parameter_count(st.get());
    // Parameters count from 1, the list from 0. With three "?" and two values the third is bound
    // to null; surplus values are ignored.
    for (int p = 1; p <= count; ++p)
        bindForType(st.get(), p, p - 1 < m_parameters.size() ? m_parameters[p - 1] : Variant::null(), adEmpty);
}

void Recordset::readRows(Statement& st, int offset, bool keyed)
{
    // Row i's bookmark is m_firstId + i; bookmarks of earlier readings never come back.
    m_firstId = m_nextId;
    // Without row numbers each row is stored with 0 in its place.
    RowStore& store = m_rows->store();
    try {
        while (st.step() == SQLITE_ROW)
            store.appendFrom(st.get(), offset, keyed ? sqlite3_column_int64(st.get(), 0) : 0);
    } catch (const Error&) {
        // The rows read before the error have used up their bookmarks too. If rows 1 to 3 were
        // read, the next reading starts at 4, so an old bookmark can't point to a new row.
        m_nextId = m_firstId + m_rows->rowCount();
        throw;
    }
    m_nextId = m_firstId + m_rows->rowCount();
}

void Recordset::Close()
{
    if (!m_open)
        raiseClosed();
    // The source, the connection and the bookmark counters are left alone: bookmarks from before a
    // Close don't return after the next Open.
    m_open = false;
    m_saveStatements->clear();
    if (m_rows.use_count() > 1)
        unshareRows();
    m_rows->reset({}, false);
    m_view.clear();
    m_fields.clear();
    m_baseColumns.clear();
    m_pos = 0;
    m_deletedCurrent = -1;
    m_filter.reset();
    m_filterText.clear();
    m_sortKeys.clear();
    m_sortText.clear();
    emitRecordsetChange(adRsnClose);
}

void Recordset::Requery()
{
    requireOpen();
    load();
    // The new rows have new indexes and bookmarks, so the former current record isn't looked for.
    rebuildView(false);
    emitRecordsetChange(adRsnRequery);
    emitMove(adRsnRequery);
}

void Recordset::requireOpen() const
{
    if (!m_open)
        raiseClosed();
}

void Recordset::ensureUpdatable() const
{
    requireOpen();
    // m_baseTable is empty when the columns come from several tables or from none, or when no row
    // number could be read: then no row could be found again to save it.
    if (m_lockType == adLockReadOnly || m_baseTable.isEmpty())
        raiseRecordsetError(DataErr::NotSupported,
                            QStringLiteral("Current Recordset does not support updating. This may be a "
                                           "limitation of the provider, or of the selected locktype."));
}

// ---- events ------------------------------------------------------------------------------------------------

void Recordset::emitMove(qint32 reason)
{
    // The signal needs a status to point to, but what a handler writes into it is dropped after
    // the emit; the same holds for the other two events.
    qint32 status = adStatusOK;
    Q_EMIT MoveComplete(reason, nullptr, &status, this);
}

void Recordset::emitRecordChange(qint32 reason, qint32 count, const Error* error)
{
    // The status follows from the error alone. The error belongs to the caller and is passed on as
    // a bare pointer, so a handler must not keep it.
    qint32 status = error ? adStatusErrorsOccurred : adStatusOK;
    Q_EMIT RecordChangeComplete(reason, count, error, &status, this);
}

void Recordset::emitRecordsetChange(qint32 reason)
{
    qint32 status = adStatusOK;
    Q_EMIT RecordsetChangeComplete(reason, nullptr, &status, this);
}

} // namespace platform
