/*
 * Sorts a list of row indexes by one or more fields. Each key field is first read into a column of
 * compact keys, one per position in the list. Once all the kinds in the column are known, the
 * column settles on one way of comparing and, where possible, replaces its keys with small integer
 * ranks. If every column has ranks and they fit together in 64 bits, one radix sort settles the
 * order; otherwise a stable comparison sort goes through the columns in turn. Both work on
 * positions, and the row indexes are put in their new order only at the end.
 */
#include "platform/data/RowOrder.h"

#include "platform/data/AsciiText.h"
#include "platform/data/Criteria.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

namespace platform {

namespace {

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Texts shorter than eight characters are filled up with zero bytes, so "ab" becomes its two
// folded bytes followed by six zeros and sorts before "abc". Two different prefixes settle the
// order; equal ones settle nothing, because the texts may differ further on.
quint64 foldedPrefix(const char* p, int n)
{
    quint64 prefix = 0;
    for (int k = 0; k < 8; ++k)
        prefix = (prefix << 8) | (k < n ? ascii::fold(p[k]) : 0u);
    return prefix;
}

// A double as an unsigned number in the same order (negatives below positives).
quint64 orderedBits(double d)
{
    // Setting the top bit lifts positive numbers above the negative ones, and inverting a negative
    // number turns its growing magnitude into a falling key. So -2.0 gives 0x3FFF..., -1.0 gives
    // 0x400F... and 1.0 gives 0xBFF0.... -0.0 and 0.0 get neighbouring keys, not equal ones.
    const auto bits = std::bit_cast<quint64>(d);
    return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
}

// Sorts (key, position) pairs by key, stable, eleven bits at a time over the bits the keys span.
void radixSort(std::vector<std::pair<quint64, int>>& items)
{
    if (items.size() < 2)
        return;
    // Distances from the smallest key are sorted instead of the keys themselves, so the number of
    // passes depends on the spread. Keys from 5000 to 7000 span 2000, which is below 2048, and
    // take one pass; equal keys take none.
    quint64 low = items[0].first, high = low;
    for (const auto& item : items) {
        low = std::min(low, item.first);
        high = std::max(high, item.first);
    }
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<std::pair<quint64, int>> buffer(items.size());
    std::vector<size_t> start(kBuckets + 1);
    for (int shift = 0; shift < 64 && ((high - low) >> shift) != 0; shift += kBits) {
        std::fill(start.begin(), start.end(), 0);
        // Counts go one slot to the right, so that after the running sum start[b] is the number of
        // items with a smaller digit, which is where bucket b begins.
        for (const auto& item : items)
            ++start[(((item.first - low) >> shift) & (kBuckets - 1)) + 1];
        for (size_t b = 1; b <= kBuckets; ++b)
            start[b] += start[b - 1];
        // Items are placed in their current order, which keeps equal digits in the order of the
        // earlier passes. Without this the lower digits already sorted would be lost.
        for (const auto& item : items)
            buffer[start[((item.first - low) >> shift) & (kBuckets - 1)]++] = item;
        items.swap(buffer);
    }
}

} // namespace

RowOrder::RowOrder(const RowTable& rows, const std::vector<std::pair<int, bool>>& keys) : m_rows(rows), m_keys(keys) {}

void RowOrder::sort(std::vector<int>& view) const
{
    if (m_keys.empty() || view.size() < 2)
        return;
    // Ascii keys point straight at the bytes in the row store, so the rows must not change while
    // these columns are in use.
    std::vector<Column> columns;
    columns.reserve(m_keys.size());
    for (const auto& [field, descending] : m_keys)
        columns.push_back(read(view, field, descending));
    // Holds positions in the view, not row indexes: keys and ranks are stored by position.
    std::vector<int> order(view.size());
    std::iota(order.begin(), order.end(), 0);
    // sortByRanks leaves the order untouched when it returns false, so the comparison sort starts
    // from the original positions.
    if (!sortByRanks(columns, order))
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // The first column that differs decides. A descending column turns the test around,
            // while a full tie returns false, so tied rows keep their earlier order in both
            // directions.
            for (const Column& column : columns) {
                const int c = compareAt(column, a, b);
                if (c != 0)
                    return column.descending ? c > 0 : c < 0;
            }
            return false;
        });
    std::vector<int> sorted(view.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = view[size_t(order[i])];
    view.swap(sorted);
}

RowOrder::Column RowOrder::read(const std::vector<int>& view, int field, bool descending) const
{
    Column column;
    column.field = field;
    column.descending = descending;
    column.keys.reserve(view.size());
    // The column is passed along because keyOf may add to its texts or values and keep only the
    // index in the key.
    for (int row : view)
        column.keys.push_back(keyOf(row, field, column));
    settleFamily(view, column);
    return column;
}

RowOrder::Key RowOrder::keyOf(int row, int field, Column& column) const
{
    // With no touched rows at all, the lookup in the map of states is skipped for each row. A
    // state that holds only flags or a status still lets the key come from the stored cell.
    const RowTable::State* state = m_rows.states().empty() ? nullptr : m_rows.state(row);
    if (state && (!state->values.empty() || !state->saved.empty()))
        return keyOfValue(m_rows.value(row, field), column);
    const StoredCell cell = m_rows.cell(row, field);
    const DataTypeEnum type = m_rows.type(field);
    Key key;
    if (cell.storage == SQLITE_NULL)
        return key;
    // Only plain ASCII can be folded and compared byte by byte. Other text goes on to the end of
    // the method and becomes a string.
    if ((type == adVarWChar || type == adEmpty) && cell.storage == SQLITE_TEXT &&
        ascii::isAscii(cell.data, cell.size)) {
        key.kind = Key::Ascii;
        key.size = cell.size;
        key.prefix = foldedPrefix(cell.data, cell.size);
        key.bytes = cell.data;
        return key;
    }
    if (type == adCurrency && cell.storage == SQLITE_INTEGER) {
        key.kind = Key::Money;
        key.raw = cell.i;
        return key;
    }
    // A stored text that gives no date is not an error here: it falls through and is keyed by
    // whatever value the reader makes of it.
    if (type == adDate && cell.storage == SQLITE_TEXT) {
        if (const auto date = m_rows.reader().storedDate(cell.data, cell.size)) {
            key.kind = Key::Number;
            key.number = date->serial();
            return key;
        }
    }
    return keyOfValue(m_rows.storedValue(cell, field), column);
}

RowOrder::Key RowOrder::keyOfValue(const Variant& v, Column& column)
{
    Key key;
    // The key stays Null, the kind that compares below the others in a ranked column.
    if (v.isNull() || v.isEmpty())
        return key;
    if (v.isString()) {
        key.kind = Key::Text;
        key.raw = qint64(column.texts.size());
        column.texts.push_back(v.toString());
    } else if (v.type() == Variant::Type::Currency) {
        key.kind = Key::Money;
        key.raw = v.toCurrency().raw();
    } else if (v.isNumber() || v.isDate()) {
        key.kind = Key::Number;
        key.number = v.toDouble();
    } else {
        key.kind = Key::Other;
        key.raw = qint64(column.values.size());
        column.values.push_back(v);
    }
    return key;
}

void RowOrder::settleFamily(const std::vector<int>& view, Column& column) const
{
    // Null keys set none of these flags, so they never force a family. A column of nulls alone
    // ends up as Ascii with every rank 0.
    bool ascii = false, text = false, numbers = false, other = false;
    for (const Key& key : column.keys) {
        ascii |= key.kind == Key::Ascii;
        text |= key.kind == Key::Text;
        numbers |= key.kind == Key::Money || key.kind == Key::Number;
        other |= key.kind == Key::Other;
    }
    if (other || ((ascii || text) && numbers)) {
        // Kinds mixed: every value compared as itself.
        column.family = Family::Values;
        column.texts.clear();
        column.values.clear();
        // Starts over from the row values, nulls included, so that each key's raw is its own
        // position in column.values. No ranks are made, which sends the whole sort to the
        // comparison path.
        for (size_t pos = 0; pos < view.size(); ++pos) {
            column.keys[pos].kind = Key::Other;
            column.keys[pos].raw = qint64(column.values.size());
            column.values.push_back(m_rows.value(view[pos], column.field));
        }
    } else if (text) {
        column.family = Family::Text;
        for (Key& key : column.keys) {
            if (key.kind != Key::Ascii)
                continue;
            // The string must be made before raw is written: bytes and raw share the same storage
            // in the key's union.
            const QString s = QString::fromUtf8(key.bytes, key.size);
            key.kind = Key::Text;
            key.raw = qint64(column.texts.size());
            column.texts.push_back(s);
        }
        rankBySorting(column);
    } else if (numbers) {
        column.family = Family::Numbers;
        // Money with money compares by ten-thousandths, with other numbers as numbers: one kind only ranks.
        bool money = false, other = false;
        for (const Key& key : column.keys) {
            money |= key.kind == Key::Money;
            other |= key.kind == Key::Number;
        }
        // A column holding both money and other numbers keeps its ranks empty, and compareAt then
        // compares its keys pair by pair.
        if (!(money && other))
            rankNumbers(column);
    } else {
        column.family = Family::Ascii;
        rankAscii(column);
    }
}

// Equal texts (ignoring case) are found by hashing, then only the distinct ones are sorted.
void RowOrder::rankAscii(Column& column)
{
    const size_t n = column.keys.size();
    // A power of two lets a mask pick the slot, and at least twice as many slots as keys ensures
    // that probing meets a free one. For 100 keys the capacity is 256.
    size_t capacity = 16;
    while (capacity < 2 * n)
        capacity <<= 1;
    std::vector<int> table(capacity, -1); // index into `firsts`
    std::vector<int> firsts;              // the position of each distinct text's first key
    std::vector<int> distinct(n, -1);     // by position: which distinct text
    for (size_t pos = 0; pos < n; ++pos) {
        const Key& key = column.keys[pos];
        if (key.kind == Key::Null)
            continue;
        // The hash runs over folded characters, so texts that differ only in case start at the
        // same slot.
        quint64 hash = 1469598103934665603ull;
        for (int k = 0; k < key.size; ++k)
            hash = (hash ^ ascii::fold(key.bytes[k])) * 1099511628211ull;
        // Looks from slot to slot, wrapping at the end, until it finds a free slot or an equal
        // text. Different texts can share a slot, so compare has the last word.
        for (size_t slot = hash & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
            int& s = table[slot];
            // A free slot means the text is new. Writing through the reference records it in the
            // table.
            if (s < 0) {
                s = int(firsts.size());
                firsts.push_back(int(pos));
            } else if (compare(column, column.keys[size_t(firsts[size_t(s)])], key) != 0) {
                continue;
            }
            distinct[pos] = s;
            break;
        }
    }
    std::vector<int> order(firsts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(column, column.keys[size_t(firsts[size_t(a)])], column.keys[size_t(firsts[size_t(b)])]) < 0;
    });
    // Turns the sorted list around, from text to rank. For first texts "pear", "Apple", "fig" the
    // order is 1, 2, 0 and the ranks are 3, 1, 2. Ranks start at 1 because 0 is kept for null.
    std::vector<int> rankOf(firsts.size());
    for (size_t r = 0; r < order.size(); ++r)
        rankOf[size_t(order[r])] = int(r) + 1;
    column.ranks.resize(n);
    for (size_t pos = 0; pos < n; ++pos)
        column.ranks[pos] = distinct[pos] < 0 ? 0 : rankOf[size_t(distinct[pos])];
}

void RowOrder::rankBySorting(Column& column)
{
    std::vector<int> order;
    for (size_t pos = 0; pos < column.keys.size(); ++pos)
        if (column.keys[pos].kind != Key::Null)
            order.push_back(int(pos));
    // The sort need not be stable: equal texts get the same rank below, whatever order they come
    // out in.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return compare(column, column.keys[size_t(a)], column.keys[size_t(b)]) < 0; });
    column.ranks.assign(column.keys.size(), 0);
    int rank = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k == 0 || compare(column, column.keys[size_t(order[k - 1])], column.keys[size_t(order[k])]) != 0)
            ++rank;
        column.ranks[size_t(order[k])] = rank;
    }
}

// Numbers of one kind in the order of their values; a number that is none (NaN) leaves the key unranked.
void RowOrder::rankNumbers(Column& column)
{
    std::vector<std::pair<quint64, int>> items;
    for (size_t pos = 0; pos < column.keys.size(); ++pos) {
        const Key& key = column.keys[pos];
        // Returning before the ranks are assigned leaves them empty, which is the sign for
        // sortByRanks and compareAt to use the keys themselves.
        if (key.kind == Key::Number && std::isnan(key.number))
            return;
        if (key.kind == Key::Money)
            items.push_back({quint64(key.raw) ^ (quint64(1) << 63), int(pos)});
        else if (key.kind == Key::Number)
            items.push_back({orderedBits(key.number), int(pos)});
    }
    radixSort(items);
    column.ranks.assign(column.keys.size(), 0);
    int rank = 0;
    // Neighbours with equal values share a rank, so 3, 3, 7 get 1, 1, 2.
    for (size_t k = 0; k < items.size(); ++k) {
        const Key& key = column.keys[size_t(items[k].second)];
        if (k == 0) {
            rank = 1;
        } else {
            const Key& before = column.keys[size_t(items[k - 1].second)];
            if (key.kind == Key::Money ? key.raw != before.raw : key.number != before.number)
                ++rank; // -0 and 0 are one value
        }
        column.ranks[size_t(items[k].second)] = rank;
    }
}

// When every key is ranked and the ranks of all keys fit in one 64-bit number, the order is that of the numbers,
// and among equal ones that of the positions: the stable order.
bool RowOrder::sortByRanks(const std::vector<Column>& columns, std::vector<int>& order)
{
    std::vector<quint64> radix;
    quint64 span = 1;
    for (const Column& column : columns) {
        if (column.ranks.empty())
            return false;
        // Ranks run from 0 to base - 1, so each column acts as one digit in a number with mixed
        // bases.
        const quint64 base = quint64(*std::max_element(column.ranks.begin(), column.ranks.end())) + 1;
        // Checked before multiplying, since a product that wrapped round would mix up the digits
        // of different columns.
        if (span > std::numeric_limits<quint64>::max() / base)
            return false;
        span *= base;
        radix.push_back(base);
    }
    std::vector<std::pair<quint64, int>> keyed(order.size());
    for (size_t pos = 0; pos < order.size(); ++pos) {
        quint64 key = 0;
        for (size_t k = 0; k < columns.size(); ++k) {
            const auto rank = quint64(columns[k].ranks[pos]);
            // The first column is the most significant digit. With bases 4 and 3, ranks 2 and 1
            // give 2 * 3 + 1 = 7; if the first column is descending, its digit becomes 4 - 1 - 2 =
            // 1 and the key 4. Descending also moves nulls from first to last.
            key = key * radix[k] + (columns[k].descending ? radix[k] - 1 - rank : rank);
        }
        keyed[pos] = {key, int(pos)};
    }
    radixSort(keyed);
    for (size_t k = 0; k < keyed.size(); ++k)
        order[k] = keyed[k].second;
    return true;
}

int RowOrder::compareAt(const Column& column, int a, int b)
{
    if (column.ranks.empty())
        return compare(column, column.keys[size_t(a)], column.keys[size_t(b)]);
    const int x = column.ranks[size_t(a)], y = column.ranks[size_t(b)];
    return x < y ? -1 : (y < x ? 1 : 0);
}

int RowOrder::compare(const Column& column, const Key& a, const Key& b)
{
    // Comes before the null test because keys in this family are all of kind Other, and nulls are
    // among the values that compareValues receives.
    if (column.family == Family::Values)
        return criteria::compareValues(column.values[size_t(a.raw)], column.values[size_t(b.raw)]);
    const bool an = a.kind == Key::Null, bn = b.kind == Key::Null;
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (column.family) {
    case Family::Ascii:
        // The prefix settles most differences without touching the stored bytes. "customer1" and
        // "customer2" share theirs and need the full comparison.
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        return ascii::compareNoCase(a.bytes, a.size, b.bytes, b.size);
    case Family::Text:
        return sign(QString::compare(column.texts[size_t(a.raw)], column.texts[size_t(b.raw)], Qt::CaseInsensitive));
    default:
        break;
    }
    // Two amounts of money are compared as integers, so no digit is lost by going through a
    // double.
    if (a.kind == Key::Money && b.kind == Key::Money)
        return a.raw < b.raw ? -1 : (b.raw < a.raw ? 1 : 0);
    auto number = [](const Key& k) { return k.kind == Key::Money ? Currency::fromRaw(k.raw).toDouble() : k.number; };
    return sign(number(a) - number(b));
}

} // namespace platform
