/*
 * Packs the rows of a SQLite statement into blocks of bytes and reads single cells back. A row's
 * number gives its block and its offset in it, but inside a row nothing marks where a column
 * begins: a cell is reached by reading past those before it. Writing and reading must therefore
 * agree exactly on tags, widths and lengths, and the column count given to reset is the only thing
 * that tells where a row ends. Cells of text and blobs point into the blocks.
 */
#include "platform/data/RowStore.h"

#include <sqlite3.h>

#include <limits>

namespace platform {

namespace {

// The tag byte of a packed value.
enum Tag : char { Null, Int8, Int16, Int32, Int64, Float, Text, Blob };

template <typename T> void putNumber(std::vector<char>& out, char tag, T value)
{
    // Values follow one another without padding, so a number can start at any address. Copying its
    // bytes here and in getNumber avoids a misaligned access.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.push_back(tag);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T> T getNumber(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// Stores seven bits per byte, lowest first, with the high bit set while more follow. 300 becomes
// 0xAC 0x02, and a length below 128 takes one byte.
void putLength(std::vector<char>& out, quint32 n)
{
    while (n >= 0x80) {
        out.push_back(char(n & 0x7f) | char(0x80));
        n >>= 7;
    }
    out.push_back(char(n));
}

// The reverse of putLength: 0xAC 0x02 gives 44 + (2 << 7) = 300. Leaves p on the first byte after
// the length.
quint32 getLength(const char*& p)
{
    quint32 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = quint8(*p++);
        n |= quint32(b & 0x7f) << shift;
        if (!(b & 0x80))
            return n;
    }
}

// Reads the value at p and moves p past it.
StoredCell read(const char*& p)
{
    StoredCell cell;
    // The tag is stepped over here, so each case finds p on the value. A null has nothing after
    // its tag and keeps the cell's default storage class.
    switch (Tag(*p++)) {
    case Null:
        break;
    case Int8:
        cell = {SQLITE_INTEGER, getNumber<qint8>(p)};
        p += 1;
        break;
    case Int16:
        cell = {SQLITE_INTEGER, getNumber<qint16>(p)};
        p += 2;
        break;
    case Int32:
        cell = {SQLITE_INTEGER, getNumber<qint32>(p)};
        p += 4;
        break;
    case Int64:
        cell = {SQLITE_INTEGER, getNumber<qint64>(p)};
        p += 8;
        break;
    case Float:
        cell.storage = SQLITE_FLOAT;
        cell.d = getNumber<double>(p);
        p += 8;
        break;
    case Text:
    case Blob:
        // p[-1] is the tag just passed; it must be looked at before getLength moves p.
        cell.storage = p[-1] == Text ? SQLITE_TEXT : SQLITE_BLOB;
        cell.size = int(getLength(p));
        cell.data = cell.size ? p : nullptr; // as the engine gives an empty text: no bytes at all
        p += cell.size;
        break;
    }
    return cell;
}

} // namespace

void RowStore::reset(int columns, bool withRowids)
{
    m_columns = columns;
    m_withRowids = withRowids;
    m_blocks.clear();
    m_offsets.clear();
    m_rowids.clear();
}

void RowStore::put(std::vector<char>& out, const StoredCell& cell)
{
    switch (cell.storage) {
    case SQLITE_INTEGER:
        // Picks the narrowest width that holds the number: with its tag, 100 takes two bytes, 1000
        // three and 100000 five. The sign survives because read widens from the same signed type.
        if (cell.i >= std::numeric_limits<qint8>::min() && cell.i <= std::numeric_limits<qint8>::max())
            putNumber(out, Int8, qint8(cell.i));
        else if (cell.i >= std::numeric_limits<qint16>::min() && cell.i <= std::numeric_limits<qint16>::max())
            putNumber(out, Int16, qint16(cell.i));
        else if (cell.i >= std::numeric_limits<qint32>::min() && cell.i <= std::numeric_limits<qint32>::max())
            putNumber(out, Int32, qint32(cell.i));
        else
            putNumber(out, Int64, cell.i);
        break;
    case SQLITE_FLOAT:
        putNumber(out, Float, cell.d);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        out.push_back(cell.storage == SQLITE_TEXT ? Text : Blob);
        putLength(out, quint32(cell.size));
        out.insert(out.end(), cell.data, cell.data + cell.size);
        break;
    default:
        out.push_back(Null);
        break;
    }
}

std::vector<char>& RowStore::blockForNewRow()
{
    // The new row's number, so this must run before the row's offset is added. A new block begins
    // at rows 0, 1024, 2048 and so on.
    const size_t row = m_offsets.size();
    if ((row & ((size_t(1) << kBlockShift) - 1)) == 0) {
        finishBlock();
        // The next block will hold about as much as the last one.
        const size_t expect =
            m_blocks.empty() ? size_t(64 * 1024) : m_blocks.back().size() + m_blocks.back().size() / 8;
        m_blocks.emplace_back().reserve(expect);
    }
    return m_blocks.back();
}

void RowStore::finishBlock()
{
    // A full block gives back what it reserved beyond its rows when that is worth a copy.
    if (!m_blocks.empty() && m_blocks.back().capacity() - m_blocks.back().size() > m_blocks.back().size() / 8)
        m_blocks.back().shrink_to_fit();
}

void RowStore::appendFrom(sqlite3_stmt* st, int first, qint64 rowid)
{
    std::vector<char>& block = blockForNewRow();
    // The offset is taken before anything is packed, while the end of the block is still the row's
    // start.
    m_offsets.push_back(quint32(block.size()));
    if (m_withRowids)
        m_rowids.push_back(rowid);
    for (int c = first; c < first + m_columns; ++c) {
        StoredCell cell;
        // The type is asked first and the value then fetched in that same type, so SQLite converts
        // nothing. Its text and blob pointers last only until the statement moves on; put copies
        // the bytes at once.
        cell.storage = sqlite3_column_type(st, c);
        if (cell.storage == SQLITE_INTEGER) {
            cell.i = sqlite3_column_int64(st, c);
        } else if (cell.storage == SQLITE_FLOAT) {
            cell.d = sqlite3_column_double(st, c);
        } else if (cell.storage == SQLITE_TEXT || cell.storage == SQLITE_BLOB) {
            cell.data = static_cast<const char*>(sqlite3_column_blob(st, c));
            cell.size = sqlite3_column_bytes(st, c);
        }
        put(block, cell);
    }
}

void RowStore::appendNulls()
{
    std::vector<char>& block = blockForNewRow();
    m_offsets.push_back(quint32(block.size()));
    if (m_withRowids)
        m_rowids.push_back(0);
    // A null is a single tag byte, so the row takes exactly one byte per column.
    block.insert(block.end(), size_t(m_columns), Null);
}

void RowStore::replace(int row, qint64 rowid, const std::vector<char>& packed)
{
    std::vector<char>& block = m_blocks[size_t(row) >> kBlockShift];
    const char* start = block.data() + m_offsets[size_t(row)];
    // A row's length is not stored, so it is found by reading all its values. The packed row must
    // hold the same number of values, or later reads would run out of step.
    const char* end = start;
    for (int c = 0; c < m_columns; ++c)
        read(end);
    if (packed.size() <= size_t(end - start)) {
        // The same values again, or as long: a save after a save does not grow the block.
        std::memcpy(block.data() + m_offsets[size_t(row)], packed.data(), packed.size());
    } else {
        // The new copy goes to the end of the same block, because the block is worked out from the
        // row number; the old bytes stay behind unused. Growing the block may move it, which ends
        // the life of cell pointers into it.
        m_offsets[size_t(row)] = quint32(block.size());
        block.insert(block.end(), packed.begin(), packed.end());
    }
    setRowid(row, rowid);
}

void RowStore::setRowid(int row, qint64 rowid)
{
    if (m_withRowids)
        m_rowids[size_t(row)] = rowid;
}

StoredCell RowStore::cell(int row, int column) const
{
    const char* p = m_blocks[size_t(row) >> kBlockShift].data() + m_offsets[size_t(row)];
    // Each earlier value is read only to step over it, so a cell costs more the further right it
    // is. For a whole row, cells does the work in one walk.
    for (int c = 0; c < column; ++c)
        read(p);
    return read(p);
}

std::vector<StoredCell> RowStore::cells(int row) const
{
    const char* p = m_blocks[size_t(row) >> kBlockShift].data() + m_offsets[size_t(row)];
    std::vector<StoredCell> out;
    out.reserve(size_t(m_columns));
    for (int c = 0; c < m_columns; ++c)
        out.push_back(read(p));
    return out;
}

} // namespace platform
