#pragma once

#include <QtGlobal>

#include <cstring>
#include <vector>

struct sqlite3_stmt;

namespace platform {

// One value exactly as the engine stored it, seen in place: the storage class (1 integer, 2 float, 3 text, 4 blob,
// 5 null) and its number or bytes. The bytes belong to the store and stay valid until a row is replaced or added.
struct StoredCell {
    int storage = 5;
    qint64 i = 0;
    double d = 0;
    const char* data = nullptr;
    int size = 0;
};

// The rows of a recordset as the engine gave them, packed one after the other: a tag byte per value, then its
// integer in as few bytes as it needs, its float, or its length and bytes. No value is converted while the rows are
// read; a cell is read back on demand. Rows are kept in blocks, so that reading many rows never moves the ones
// already read, and each row may carry the table's row number.
class RowStore {
public:
    // Forgets every row; the rows to come have `columns` values each.
    void reset(int columns, bool withRowids);
    int rowCount() const { return int(m_offsets.size()); }
    int columnCount() const { return m_columns; }

    // Appends the statement's current row: its columns first .. first + columnCount() - 1.
    void appendFrom(sqlite3_stmt* st, int first, qint64 rowid);
    // Appends a row of nulls (a new row not saved yet).
    void appendNulls();
    // Gives a row new values (after a save), packed by pack(): in its own place when they fit there.
    void replace(int row, qint64 rowid, const std::vector<char>& packed);
    // Appends one value to a row being packed apart from the store.
    static void pack(std::vector<char>& out, const StoredCell& cell) { put(out, cell); }

    StoredCell cell(int row, int column) const;
    // Every cell of a row, in one walk over it.
    std::vector<StoredCell> cells(int row) const;
    qint64 rowid(int row) const { return m_rowids.empty() ? 0 : m_rowids[size_t(row)]; }
    void setRowid(int row, qint64 rowid);

private:
    static constexpr int kBlockShift = 10; // 1024 rows to a block

    std::vector<char>& blockForNewRow();
    void finishBlock();
    static void put(std::vector<char>& out, const StoredCell& cell);

    int m_columns = 0;
    bool m_withRowids = false;
    std::vector<std::vector<char>> m_blocks;
    std::vector<quint32> m_offsets; // where each row starts in its block
    std::vector<qint64> m_rowids;
};

} // namespace platform
