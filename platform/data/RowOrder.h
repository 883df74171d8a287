#pragma once

#include "platform/data/RowTable.h"

#include <QString>

#include <utility>
#include <vector>

namespace platform {

// Puts rows in the order of sort keys (field, descending), stable, with the order of criteria::compareValues. Each
// key's values are read once for all rows, in the cheapest form that orders them the same: ASCII texts as their
// stored bytes, money as its ten-thousandths, other numbers and dates as numbers, other texts as strings, and the
// values themselves for a field that mixes kinds. A key of one kind is then turned into ranks (equal values, equal
// ranks), so that the sort itself compares small numbers; a field that mixes kinds is compared value by value, as
// the criteria compare them.
class RowOrder {
public:
    RowOrder(const RowTable& rows, const std::vector<std::pair<int, bool>>& keys);
    // Sorts the row indexes in place.
    void sort(std::vector<int>& view) const;

private:
    struct Key {
        enum Kind : quint8 { Null, Ascii, Text, Money, Number, Other } kind = Null;
        int size = 0;       // Ascii: length
        quint64 prefix = 0; // Ascii: the first eight characters, case folded, as one big-endian number
        union {
            const char* bytes; // Ascii
            qint64 raw;        // Money: ten-thousandths; Text and Other: index into the column's strings or values
            double number;     // Number
        };
        Key() : raw(0) {}
    };
    enum class Family { Ascii, Text, Numbers, Values };
    struct Column {
        int field = 0;
        bool descending = false;
        Family family = Family::Ascii;
        std::vector<Key> keys; // by position in the view
        std::vector<QString> texts;
        std::vector<Variant> values;
        std::vector<int> ranks; // by position: 0 for null, else 1.. in order; empty when compared key by key
    };

    Column read(const std::vector<int>& view, int field, bool descending) const;
    Key keyOf(int row, int field, Column& column) const;
    static Key keyOfValue(const Variant& v, Column& column);
    void settleFamily(const std::vector<int>& view, Column& column) const;
    static int compare(const Column& column, const Key& a, const Key& b);
    static int compareAt(const Column& column, int a, int b);
    static void rankAscii(Column& column);
    static void rankBySorting(Column& column);
    static void rankNumbers(Column& column);
    static bool sortByRanks(const std::vector<Column>& columns, std::vector<int>& order);

    const RowTable& m_rows;
    std::vector<std::pair<int, bool>> m_keys;
};

} // namespace platform
