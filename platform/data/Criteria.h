#pragma once

#include "platform/data/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::criteria {

// One comparison of a criteria text: [Field] op value, the value already converted to the field's kind.
struct Comparison {
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };
    int field = -1;
    DataTypeEnum type = adEmpty;
    Op op = Op::Eq;
    Variant value;              // null for Null
    QRegularExpression pattern; // LIKE
};

// A parsed criteria text: comparisons joined by AND and OR, with parentheses.
struct Node {
    enum class Kind { And, Or, Compare } kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    Comparison compare;
};

struct FieldLookup {
    std::function<int(const QString&)> index; // -1 when unknown
    std::function<DataTypeEnum(int)> type;
};

// Parses the criteria syntax: [Field] or Field, = <> < > <= >= LIKE, 'text' (with '' for a quote), #date#, numbers,
// Null, AND, OR and parentheses; LIKE takes * or % for any run of characters. A value is converted to the field's
// kind (a text date in the regional form, a text number, True/False). `single` allows one comparison only (Find).
// Raises DataErr::InvalidArgument for a text that does not parse, an unknown field or a value of the wrong kind.
std::unique_ptr<Node> parse(const QString& text, const FieldLookup& fields, bool single = false);

// Whether a row's values meet the criteria.
bool matches(const Node& node, const std::function<Variant(int)>& value);
// Whether a field value meets one comparison.
bool matchesValue(const Comparison& c, const Variant& v);

// Whether an order (below, at or above 0, as compareValues gives it) meets a comparison other than LIKE.
bool holds(Comparison::Op op, int order);

// Order of two field values for Sort: nulls first, text ignoring case, numbers, money and dates by value.
int compareValues(const Variant& a, const Variant& b);

// Parses a sort text ("Code, [Cost Price] DESC") into fields and directions (true = descending).
std::vector<std::pair<int, bool>> parseSort(const QString& text, const FieldLookup& fields);

} // namespace platform::criteria
