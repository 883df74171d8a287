#include "platform/data/BatchSave.h"

#include "platform/data/Statement.h"

#include <QStringList>

#include <sqlite3.h>

namespace platform {

namespace {

// Whether two values are the same value of the same kind (what makes a field changed).
bool sameValue(const Variant& a, const Variant& b)
{
    if (a.type() != b.type())
        return (a.isNull() || a.isEmpty()) && (b.isNull() || b.isEmpty());
    if (a.isNull() || a.isEmpty())
        return true;
    if (a.isString())
        return a.toString() == b.toString();
    return a == b;
}

// The bytes stay in the rows' store, untouched, until the statement is reset.
void bindStored(sqlite3_stmt* st, int index, const StoredCell& cell)
{
    // An empty text or blob is bound as one, never as null.
    const char* bytes = cell.data ? cell.data : "";
    switch (cell.storage) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, index, cell.i);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, index, cell.d);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, index, bytes, cell.size, SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, index, bytes, cell.size, SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(st, index);
        break;
    }
}

// The key a kept statement goes by: its kind and the fields it names.
QByteArray statementKey(char kind, const std::vector<int>& fields)
{
    QByteArray key(1, kind);
    key.reserve(1 + 2 * qsizetype(fields.size()));
    for (int f : fields)
        key.append(char(f & 0xff)).append(char((f >> 8) & 0xff));
    return key;
}

[[noreturn]] void conflict()
{
    Error::raise(DataErr::GeneralFailure, QStringLiteral("Database engine"),
                 QStringLiteral("Row cannot be located for updating. Some values may have been changed since it "
                                "was last read."));
}

} // namespace

BatchSave::BatchSave(sqlite3* db, const QString& table, const std::vector<QString>& baseColumns, RowTable& rows,
                     StatementCache& statements)
    : m_db(db), m_table(bracket(table)), m_columns(baseColumns), m_rows(rows), m_statements(statements)
{
}

void BatchSave::run(const std::vector<int>& rowIndexes)
{
    // One change or removal of one row inside the caller's transaction is one statement, which the engine keeps
    // whole or undoes by itself; what follows it only reads.
    begin(rowIndexes.size() == 1 && m_rows.status(rowIndexes.front()) != adRecNew);
    std::vector<Outcome> outcomes;
    try {
        for (int row : rowIndexes) {
            switch (m_rows.status(row)) {
            case adRecNew:
                outcomes.push_back(insert(row));
                break;
            case adRecModified:
                outcomes.push_back(update(row));
                break;
            case adRecDeleted:
                outcomes.push_back(remove(row));
                break;
            default:
                break;
            }
        }
        finish();
    } catch (const Error& e) {
        rollback();
        // Every refusal of a save is the general failure; the engine's words tell which.
        Error::raise(DataErr::GeneralFailure, e.source(), e.description());
    }
    apply(outcomes);
}

void BatchSave::begin(bool oneStatement)
{
    m_outer = sqlite3_get_autocommit(m_db) != 0;
    m_marked = m_outer || !oneStatement;
    if (!m_marked)
        return;
    try {
        if (m_outer)
            control("B", "BEGIN IMMEDIATE");
        else
            control("S", "SAVEPOINT recordset_batch");
    } catch (const Error& e) {
        Error::raise(DataErr::GeneralFailure, e.source(), e.description());
    }
}

void BatchSave::finish()
{
    if (!m_marked)
        return;
    if (m_outer)
        control("C", "COMMIT");
    else
        control("R", "RELEASE recordset_batch");
}

// A statement that starts or ends the save, kept as the saves' own statements are.
void BatchSave::control(const char* key, const char* sql)
{
    StatementCache::Use st(m_db, m_statements.get(m_db, QByteArray(key), [sql] { return QString::fromLatin1(sql); }));
    st.step();
}

void BatchSave::rollback()
{
    if (!m_marked)
        return;
    sqlite3_exec(m_db, m_outer ? "ROLLBACK" : "ROLLBACK TO recordset_batch; RELEASE recordset_batch", nullptr, nullptr,
                 nullptr);
}

BatchSave::Outcome BatchSave::insert(int row)
{
    const std::vector<Variant> values = m_rows.values(row);
    std::vector<int> set;
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (!m_columns[size_t(c)].isEmpty() && !values[size_t(c)].isNull())
            set.push_back(c);
    StatementCache::Use st(m_db, m_statements.get(m_db, statementKey('I', set), [&] {
        if (set.empty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
        QStringList cols, marks;
        for (int c : set) {
            cols << bracket(m_columns[size_t(c)]);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, cols.join(u','), marks.join(u','));
    }));
    for (int k = 0; k < int(set.size()); ++k)
        bindForType(st.get(), k + 1, values[size_t(set[size_t(k)])], m_rows.type(set[size_t(k)]));
    st.step();
    Outcome out;
    out.row = row;
    out.rowid = sqlite3_last_insert_rowid(m_db);
    out.values = values;
    reread(out.rowid, out);
    return out;
}

BatchSave::Outcome BatchSave::update(int row)
{
    const std::vector<Variant> values = m_rows.values(row);
    const std::vector<Variant> saved = m_rows.savedValues(row);
    std::vector<int> changed;
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (!m_columns[size_t(c)].isEmpty() && !sameValue(values[size_t(c)], saved[size_t(c)]))
            changed.push_back(c);
    Outcome out;
    out.row = row;
    out.rowid = m_rows.rowid(row);
    out.values = values;
    if (changed.empty())
        return out; // nothing to write: the values shown are the values saved
    StatementCache::Use st(m_db, m_statements.get(m_db, statementKey('U', changed), [&] {
        QStringList sets;
        for (int c : changed)
            sets << bracket(m_columns[size_t(c)]) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, sets.join(u','), unchangedSince());
    }));
    int p = 1;
    for (int c : changed)
        bindForType(st.get(), p++, values[size_t(c)], m_rows.type(c));
    bindUnchanged(st.get(), p, row);
    stepChanging(st.get());
    reread(out.rowid, out);
    return out;
}

BatchSave::Outcome BatchSave::remove(int row)
{
    StatementCache::Use st(m_db, m_statements.get(m_db, QByteArrayLiteral("D"), [&] {
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, unchangedSince());
    }));
    bindUnchanged(st.get(), 1, row);
    stepChanging(st.get());
    Outcome out;
    out.row = row;
    out.removed = true;
    return out;
}

void BatchSave::stepChanging(sqlite3_stmt* st)
{
    if (const int rc = sqlite3_step(st); rc != SQLITE_DONE && rc != SQLITE_ROW)
        raiseEngineError(m_db, QString());
    if (sqlite3_changes(m_db) == 0)
        conflict();
}

// "_ROWID_ = ? AND col IS ? ..." for every column read from the table: the row must be as it was read.
QString BatchSave::unchangedSince() const
{
    QString where = QStringLiteral("_ROWID_ = ?");
    for (const QString& column : m_columns)
        if (!column.isEmpty())
            where += QStringLiteral(" AND %1 IS ? COLLATE BINARY").arg(bracket(column));
    return where;
}

int BatchSave::bindUnchanged(sqlite3_stmt* st, int first, int row) const
{
    int p = first;
    sqlite3_bind_int64(st, p++, m_rows.rowid(row));
    const std::vector<StoredCell> cells = m_rows.store().cells(row);
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (!m_columns[size_t(c)].isEmpty())
            bindStored(st, p++, cells[size_t(c)]);
    return p;
}

// The stored row again, as the engine holds it after the save (numbers it gave, defaults); the values saved stay
// when the row cannot be read back.
void BatchSave::reread(qint64 rowid, Outcome& out)
{
    StatementCache::Use st(m_db, m_statements.get(m_db, QByteArrayLiteral("Q"), [&] {
        QStringList cols;
        for (const QString& column : m_columns)
            cols << (column.isEmpty() ? QStringLiteral("NULL") : bracket(column));
        return QStringLiteral("SELECT %1 FROM %2 WHERE _ROWID_ = ?").arg(cols.join(u','), m_table);
    }));
    sqlite3_bind_int64(st.get(), 1, rowid);
    // Without a savepoint of its own the change cannot be undone any more: a row that cannot be read back keeps
    // the values saved (its next save then finds it changed and is refused).
    const int rc = m_marked ? st.step() : sqlite3_step(st.get());
    if (rc != SQLITE_ROW)
        return;
    out.reread = true;
    out.stored.reserve(256);
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (m_columns[size_t(c)].isEmpty()) {
            // An expression keeps what was read with the row.
            RowStore::pack(out.stored, m_rows.cell(out.row, c));
            continue;
        }
        StoredCell cell;
        cell.storage = sqlite3_column_type(st.get(), c);
        if (cell.storage == SQLITE_INTEGER) {
            cell.i = sqlite3_column_int64(st.get(), c);
        } else if (cell.storage == SQLITE_FLOAT) {
            cell.d = sqlite3_column_double(st.get(), c);
        } else if (cell.storage == SQLITE_TEXT || cell.storage == SQLITE_BLOB) {
            cell.data = static_cast<const char*>(sqlite3_column_blob(st.get(), c));
            cell.size = sqlite3_column_bytes(st.get(), c);
        }
        RowStore::pack(out.stored, cell);
    }
}

void BatchSave::apply(std::vector<Outcome>& outcomes)
{
    for (Outcome& out : outcomes) {
        RowTable::State& state = m_rows.touch(out.row);
        if (out.removed) {
            state.hidden = true;
            continue;
        }
        if (out.reread) {
            m_rows.store().replace(out.row, out.rowid, out.stored);
            state.saved.clear();
        } else {
            m_rows.store().setRowid(out.row, out.rowid);
            state.saved = std::move(out.values);
        }
        state.values.clear();
        state.status = adRecUnmodified;
        state.editing = state.adding = false;
        m_rows.settle(out.row);
    }
}

} // namespace platform
