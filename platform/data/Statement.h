#pragma once

#include "platform/data/Recordset.h"
#include "platform/data/RowStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One prepared statement, finalized on every way out.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const;
    sqlite3_stmt* get() const { return m_st; }
    // One step: SQLITE_ROW or SQLITE_DONE; raises the engine's failure for anything else.
    int step();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int m_rc;
};

// Statements prepared once and run again and again on one database, each under a key its user chooses (a kind of
// change and the columns it writes), so that a loop of saves parses no text. A statement handed out is reset and
// its parameters cleared when its use ends; between uses it holds no lock. Everything is finalized when the
// database changes, at clear() and at the end.
class StatementCache {
public:
    // One use of a kept statement.
    class Use {
    public:
        explicit Use(sqlite3* db, sqlite3_stmt* st) : m_db(db), m_st(st) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        sqlite3_stmt* get() const { return m_st; }
        // One step: SQLITE_ROW or SQLITE_DONE; raises the engine's failure for anything else.
        int step();

    private:
        sqlite3* m_db;
        sqlite3_stmt* m_st;
    };

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement kept under `key` for `db`, prepared from sql() the first time; raises the engine's failure when
    // the text does not prepare.
    sqlite3_stmt* get(sqlite3* db, const QByteArray& key, const std::function<QString()>& sql);
    void clear();

    // What the user of the statement under `key` learnt of its table, kept until the statements are cleared, with
    // the statement's count of preparations when it was learnt: a change of the schema prepares the statement anew.
    struct Note {
        int preparedAgain = -1;
        QByteArray facts;
    };
    Note& note(const QByteArray& key) { return m_notes[key]; }

private:
    sqlite3* m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
    QHash<QByteArray, Note> m_notes;
};

// Runs statements without rows; raises the engine's failure.
void execute(sqlite3* db, const char* sql);
// Whether a table (its name without brackets) has a column of that name.
bool hasColumn(sqlite3* db, const QString& table, const QString& column);

// Binds a parameter value in the form the engine stores for a column of the type.
void bindForType(sqlite3_stmt* st, int index, const Variant& v, DataTypeEnum type);
// The value bindForType binds, as a cell; a text's bytes are kept in `bytes`, which must outlive the cell.
StoredCell cellForType(const Variant& v, DataTypeEnum type, QByteArray& bytes);
// Binds a cell: its bytes copied, or taken as they stand until the statement is reset (`copy` false).
void bindCell(sqlite3_stmt* st, int index, const StoredCell& cell, bool copy);

// A name as the engine reads it: [name].
inline QString bracket(const QString& name)
{
    return u'[' + name + u']';
}

// Raises a recordset's error, with the standard description when none is given.
[[noreturn]] void raiseRecordsetError(long number, const QString& description = QString());
// Raises the error of an operation on a closed recordset or connection.
[[noreturn]] void raiseClosed();

} // namespace platform
