#include "platform/data/RowMatcher.h"

#include "platform/data/AsciiText.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform {

using criteria::Comparison;
using criteria::Node;

// One node of the criteria with what its comparison needs to be made on stored bytes.
struct RowMatcher::Step {
    const Node* node = nullptr;
    std::unique_ptr<Step> left, right;
    bool textField = false;  // the field's stored texts read as strings as they stand
    bool asciiValue = false; // the compared value is a string of ASCII characters
    bool asciiPattern = false;
    bool numberValue = false;   // the compared value is a number or a date: `number`, and `currency` for money
    bool currencyValue = false; // (a number field's stored integers are compared with it as they stand)
    double number = 0;
    qint64 currency = 0;
    DataTypeEnum type = adEmpty;
    bool containsPattern = false; // the pattern is a text between wildcards: `bytes` holds that text, folded
    QByteArray bytes;             // the value's or the pattern's characters
};

RowMatcher::RowMatcher(const criteria::Node& criteria, const RowTable& rows)
    : m_criteria(criteria), m_rows(rows), m_root(prepare(criteria))
{
}

RowMatcher::~RowMatcher() = default;

std::unique_ptr<RowMatcher::Step> RowMatcher::prepare(const criteria::Node& node) const
{
    auto step = std::make_unique<Step>();
    step->node = &node;
    if (node.kind != Node::Kind::Compare) {
        step->left = prepare(*node.left);
        step->right = prepare(*node.right);
        return step;
    }
    const Comparison& c = node.compare;
    const DataTypeEnum type = m_rows.type(c.field);
    step->type = type;
    step->textField = type == adVarWChar || type == adEmpty;
    if (c.op == Comparison::Op::Like) {
        step->asciiPattern = c.value.isString() && ascii::toAscii(c.value.toString(), step->bytes);
        // A search for a text anywhere in a field ("*text*"): looked for as it stands, with no pattern walk.
        const auto wild = [](char ch) { return ch == '*' || ch == '%'; };
        QByteArray& p = step->bytes;
        if (step->asciiPattern && p.size() >= 2 && wild(p.front()) && wild(p.back())) {
            qsizetype from = 0, to = p.size();
            while (from < to && wild(p[from]))
                ++from;
            while (to > from && wild(p[to - 1]))
                --to;
            const QByteArray inner = p.mid(from, to - from);
            if (std::none_of(inner.cbegin(), inner.cend(), wild)) {
                step->containsPattern = true;
                p = inner.toLower();
            }
        }
    } else {
        step->asciiValue = c.value.isString() && ascii::toAscii(c.value.toString(), step->bytes);
        if (c.value.isNumber() || c.value.isDate()) {
            step->numberValue = true;
            step->number = c.value.toDouble();
            step->currencyValue = c.value.type() == Variant::Type::Currency;
            if (step->currencyValue)
                step->currency = c.value.toCurrency().raw();
        }
    }
    return step;
}

bool RowMatcher::matches(int row, const RowTable::State* state) const
{
    if (state && (!state->values.empty() || !state->saved.empty()))
        return criteria::matches(m_criteria, [&](int f) { return m_rows.value(row, f); });
    return evaluate(*m_root, row);
}

bool RowMatcher::evaluate(const Step& step, int row) const
{
    switch (step.node->kind) {
    case Node::Kind::And:
        return evaluate(*step.left, row) && evaluate(*step.right, row);
    case Node::Kind::Or:
        return evaluate(*step.left, row) || evaluate(*step.right, row);
    case Node::Kind::Compare:
        break;
    }
    return compareStored(step, row);
}

bool RowMatcher::compareStored(const Step& step, int row) const
{
    const Comparison& c = step.node->compare;
    const StoredCell cell = m_rows.cell(row, c.field);
    // A stored integer of a field of numbers or money against a number: money with money by their ten-thousandths,
    // anything else by the numbers, as the field's value and the compared value compare.
    if (step.numberValue && cell.storage == SQLITE_INTEGER && step.type != adBoolean && step.type != adDate &&
        step.type != adVarWChar) {
        if (step.type == adCurrency && step.currencyValue)
            return holds(c.op, cell.i < step.currency ? -1 : (cell.i > step.currency ? 1 : 0));
        const double d =
            (step.type == adCurrency ? Currency::fromRaw(cell.i).toDouble() : double(cell.i)) - step.number;
        return holds(c.op, d < 0 ? -1 : (d > 0 ? 1 : 0));
    }
    // A date field's date in its stored form against a date or a number: by the date's serial.
    if (step.numberValue && step.type == adDate && cell.storage == SQLITE_TEXT)
        if (const auto date = m_rows.reader().storedDate(cell.data, cell.size)) {
            const double d = date->serial() - step.number;
            return holds(c.op, d < 0 ? -1 : (d > 0 ? 1 : 0));
        }
    // A text field's text reads as that very string: never null, compared ignoring case.
    if (step.textField && cell.storage == SQLITE_TEXT && ascii::isAscii(cell.data, cell.size)) {
        if (c.value.isNull())
            return c.op != Comparison::Op::Eq;
        if (step.containsPattern)
            return ascii::containsNoCase(step.bytes.constData(), int(step.bytes.size()), cell.data, cell.size);
        if (step.asciiPattern)
            return ascii::like(step.bytes.constData(), int(step.bytes.size()), cell.data, cell.size);
        if (step.asciiValue)
            return holds(c.op,
                         ascii::compareNoCase(cell.data, cell.size, step.bytes.constData(), int(step.bytes.size())));
    }
    return criteria::matchesValue(c, m_rows.storedValue(cell, c.field));
}

} // namespace platform
