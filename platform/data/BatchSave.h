#pragma once

#include "platform/data/RowTable.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;

namespace platform {

class Statement;
class StatementCache;

// Saves pending rows of a recordset to its one table in a single transaction (a savepoint inside a transaction
// already running): new rows are inserted, changed rows updated and deleted rows removed, a change or removal
// only where the stored row is still exactly as it was read; any other row is a conflict. Either every row is saved
// and then holds what the table holds (numbers and defaults the engine gave), or none is and the rows stay as they
// were, pending; every refusal raises the general failure with the engine's words.
class BatchSave {
public:
    // `baseColumns`: each field's column in the table, empty for an expression. `statements` keeps the statements
    // of the saves for the next save of the same rows (the same table and columns).
    BatchSave(sqlite3* db, const QString& table, const std::vector<QString>& baseColumns, RowTable& rows,
              StatementCache& statements);
    void run(const std::vector<int>& rowIndexes);

private:
    // What one saved row becomes once the transaction is committed.
    struct Outcome {
        int row = 0;
        qint64 rowid = 0;
        bool removed = false;
        bool reread = false;         // `stored` holds the row as the table now has it (read back or known)
        std::vector<char> stored;    // when reread: packed as the rows' store packs a row
        std::vector<Variant> values; // when not reread: the values saved
    };

    void begin(bool oneStatement);
    void finish();
    void rollback();
    Outcome insert(int row);
    Outcome update(int row);
    Outcome remove(int row);
    void reread(qint64 rowid, Outcome& out);
    void control(const char* key, const char* sql);
    QString unchangedSince() const;
    int bindUnchanged(sqlite3_stmt* st, int first, int row, const std::vector<StoredCell>& cells) const;
    const QByteArray& tableFacts(const QByteArray& key, sqlite3_stmt* update);
    static bool keptAsBound(char kind, const StoredCell& cell);
    void stepChanging(sqlite3_stmt* st);
    void apply(std::vector<Outcome>& outcomes);

    sqlite3* m_db;
    const QString& m_table;
    const std::vector<QString>& m_columns;
    RowTable& m_rows;
    StatementCache& m_statements;
    bool m_outer = true;  // the save runs its own transaction (else a savepoint in the caller's)
    bool m_marked = true; // a transaction or savepoint was begun (a lone change in the caller's needs none)
};

} // namespace platform
