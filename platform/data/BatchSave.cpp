#include "platform/data/BatchSave.h"

#include "platform/data/Statement.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <map>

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
    : m_db(db), m_table(table), m_columns(baseColumns), m_rows(rows), m_statements(statements)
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
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(m_table));
        QStringList cols, marks;
        for (int c : set) {
            cols << bracket(m_columns[size_t(c)]);
            marks << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(bracket(m_table), cols.join(u','), marks.join(u','));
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
    // The row's values as shown and as saved, read from the store only where its state does not hold them.
    const RowTable::State* state = m_rows.state(row);
    std::vector<Variant> valuesRead, savedRead;
    const std::vector<Variant>& values =
        state && !state->values.empty() ? state->values : (valuesRead = m_rows.values(row));
    const std::vector<Variant>& saved =
        state && !state->saved.empty() ? state->saved : (savedRead = m_rows.savedValues(row));
    std::vector<int> changed;
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (!m_columns[size_t(c)].isEmpty() && !sameValue(values[size_t(c)], saved[size_t(c)]))
            changed.push_back(c);
    Outcome out;
    out.row = row;
    out.rowid = m_rows.rowid(row);
    if (changed.empty()) {
        out.values = values;
        return out; // nothing to write: the values shown are the values saved
    }
    const QByteArray key = statementKey('U', changed);
    StatementCache::Use st(m_db, m_statements.get(m_db, key, [&] {
        QStringList sets;
        for (int c : changed)
            sets << bracket(m_columns[size_t(c)]) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(bracket(m_table), sets.join(u','), unchangedSince());
    }));
    // The row as read, for the check that it is unchanged, and the row as it will be stored.
    const std::vector<StoredCell> read = m_rows.store().cells(row);
    std::vector<StoredCell> written = read;
    std::vector<QByteArray> texts(changed.size());
    int p = 1;
    for (size_t k = 0; k < changed.size(); ++k) {
        const int c = changed[k];
        written[size_t(c)] = cellForType(values[size_t(c)], m_rows.type(c), texts[k]);
        bindCell(st.get(), p++, written[size_t(c)], false);
    }
    bindUnchanged(st.get(), p, row, read);
    stepChanging(st.get());
    // The table keeps a value as it was bound unless the column's kind converts it (a number written as text, say)
    // or the table changes the row by itself: only then is the row read back.
    const QByteArray& facts = tableFacts(key, st.get());
    bool asBound = !facts.isEmpty();
    for (size_t k = 0; asBound && k < changed.size(); ++k)
        asBound = keptAsBound(facts[changed[k]], written[size_t(changed[k])]);
    if (!asBound) {
        out.values = values;
        reread(out.rowid, out);
        return out;
    }
    out.reread = true;
    out.stored.reserve(256);
    for (const StoredCell& cell : written)
        RowStore::pack(out.stored, cell);
    return out;
}

// How the table keeps a value bound for each column, in the order of the fields: the column's kind ('I' integer,
// 'T' text, 'B' none, 'R' real, 'N' numeric) or '-' where the engine may store another value (a key, whose change
// moves the row). Empty when any value may change on its way in: the table has triggers, generated columns or
// foreign keys, or its file keeps texts in another encoding. Learnt once and again after a change of the schema.
const QByteArray& BatchSave::tableFacts(const QByteArray& key, sqlite3_stmt* update)
{
    StatementCache::Note& note = m_statements.note(key);
    const int prepared = sqlite3_stmt_status(update, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (note.preparedAgain == prepared)
        return note.facts;
    note.preparedAgain = prepared;
    note.facts.clear();
    auto rows = [&](const QString& sql) {
        Statement query(m_db, sql);
        if (!query.ok())
            return -1;
        int count = 0;
        while (sqlite3_step(query.get()) == SQLITE_ROW)
            ++count;
        return count;
    };
    QString quoted = m_table;
    quoted.replace(u'\'', QStringLiteral("''"));
    if (rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '%1' COLLATE NOCASE "
                            "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = '%1' "
                            "COLLATE NOCASE UNION ALL SELECT 1 FROM pragma_foreign_key_list('%1') "
                            "UNION ALL SELECT 1 FROM pragma_encoding WHERE encoding <> 'UTF-8'")
                 .arg(quoted)) != 0)
        return note.facts;
    Statement columns(m_db, QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo('%1')").arg(quoted));
    if (!columns.ok())
        return note.facts;
    std::map<QString, char> kinds; // column (lower case) -> its kind
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
        if (sqlite3_column_int(columns.get(), 3) != 0 && sqlite3_column_int(columns.get(), 3) != 1)
            return note.facts; // a generated column
        const QString column =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0))).toLower();
        const QByteArray type =
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1))).toUpper();
        char kind = 'N';
        if (sqlite3_column_int(columns.get(), 2) != 0)
            kind = '-';
        else if (type.contains("INT"))
            kind = 'I';
        else if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
            kind = 'T';
        else if (type.contains("BLOB") || type.isEmpty())
            kind = 'B';
        else if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
            kind = 'R';
        kinds[column] = kind;
    }
    QByteArray facts(qsizetype(m_columns.size()), '-');
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (const auto it = kinds.find(m_columns[c].toLower()); it != kinds.end())
            facts[qsizetype(c)] = it->second;
    note.facts = facts;
    return note.facts;
}

// Whether a column of the kind keeps the bound value as it is: a number of its own kind, a text that cannot be read
// as a number, a blob or null.
bool BatchSave::keptAsBound(char kind, const StoredCell& cell)
{
    switch (cell.storage) {
    case SQLITE_INTEGER:
        return kind == 'I' || kind == 'N' || kind == 'B';
    case SQLITE_FLOAT:
        return (kind == 'R' || kind == 'B') && !std::isnan(cell.d); // not a number is stored as null
    case SQLITE_TEXT: {
        if (kind == 'T' || kind == 'B')
            return true;
        if (kind == '-')
            return false;
        // A number's text holds digits and nothing but signs, points, exponents and spaces besides.
        bool digit = false;
        for (int i = 0; i < cell.size; ++i) {
            const char ch = cell.data[i];
            if (ch == 0)
                return false; // the engine may read up to it
            if (ch >= '0' && ch <= '9')
                digit = true;
            else if (!std::strchr("+-.eE \t\n\r\f\v", ch))
                return true;
        }
        return !digit;
    }
    case SQLITE_BLOB:
        return kind != '-';
    default:
        return kind != '-';
    }
}

BatchSave::Outcome BatchSave::remove(int row)
{
    StatementCache::Use st(m_db, m_statements.get(m_db, QByteArrayLiteral("D"), [&] {
        return QStringLiteral("DELETE FROM %1 WHERE %2").arg(bracket(m_table), unchangedSince());
    }));
    bindUnchanged(st.get(), 1, row, m_rows.store().cells(row));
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

int BatchSave::bindUnchanged(sqlite3_stmt* st, int first, int row, const std::vector<StoredCell>& cells) const
{
    int p = first;
    sqlite3_bind_int64(st, p++, m_rows.rowid(row));
    for (int c = 0; c < int(m_columns.size()); ++c)
        if (!m_columns[size_t(c)].isEmpty())
            bindCell(st, p++, cells[size_t(c)], false);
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
        return QStringLiteral("SELECT %1 FROM %2 WHERE _ROWID_ = ?").arg(cols.join(u','), bracket(m_table));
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
