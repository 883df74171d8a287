/*
 * Turns the operator's search into a filter string for the window's data source. SearchFilter asks
 * SearchKindOf for the kind of the chosen column; a single column goes straight to AppendFilter,
 * while "ALL" picks column positions by what the text reads as and joins their clauses. Values
 * pass through quoted() on the way into a clause, but column names go between the brackets
 * unchanged, so they must be real column names such as the grid's headers.
 */
#include "server/pos/SearchFilter.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"

#include <initializer_list>
#include <utility>

namespace marlbeck {

using platform::Regional;
using platform::Variant;

namespace {

const QString All = QStringLiteral("ALL");

// Doubling keeps an apostrophe inside the value: O'Brien becomes 'O''Brien'. The leading space
// parts the value from the operator that clause() puts before it.
QString quoted(QString value)
{
    value.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral(" '") + value + u'\'';
}

QString clause(const QString& field, const QString& op, const QString& value)
{
    return u'[' + field + QStringLiteral("] ") + op + quoted(value);
}

bool isNumber(const QString& text)
{
    return platform::isNumeric(Variant(text));
}

// A text that reads as a plain number ("12.5") is searched as a number in "ALL", though the runtime would also
// read it as a date.
bool isDate(const QString& text)
{
    return platform::isDate(Variant(text));
}

bool isDateOnly(const QString& text)
{
    return isDate(text) && !isNumber(text);
}

using Positions = std::initializer_list<std::pair<int, SearchKind>>;

// Positions count from 1. One beyond the grid's columns is skipped, and so is an empty clause,
// which would otherwise leave an OR with nothing beside it.
QString joined(const QStringList& columns, Positions positions, const SearchCriteria& criteria)
{
    QStringList clauses;
    for (const auto& [position, kind] : positions) {
        if (position < 1 || position > columns.size())
            continue;
        const QString one = AppendFilter(columns.at(position - 1), kind, criteria);
        if (!one.isEmpty())
            clauses << one;
    }
    return clauses.join(QStringLiteral(" OR "));
}

} // namespace

SearchKind SearchKindOf(SearchOwnerKind owner, const QString& column)
{
    if (column == All)
        return SearchKind::All;
    if (owner == SearchOwnerKind::Members)
        return column == QStringLiteral("Registered Date") || column == QStringLiteral("Expired Date")
                   ? SearchKind::Date
                   : SearchKind::Text;
    if (column == QStringLiteral("Created Date") || column == QStringLiteral("Updated Date"))
        return SearchKind::Date;
    if (column == QStringLiteral("Service Type"))
        return SearchKind::YesNo;
    // A catalogue column not named above is searched as Text; Integer and Currency come from the
    // position lists in SearchFilter.
    return SearchKind::Text;
}

QString AppendFilter(const QString& FieldName, SearchKind DataType, const SearchCriteria& criteria)
{
    const QString& text = criteria.text;
    if (text.isEmpty() && DataType != SearchKind::YesNo)
        return {};
    const QString op = criteria.comparison == QStringLiteral(">") || criteria.comparison == QStringLiteral("<")
                           ? criteria.comparison
                           : QStringLiteral("=");
    switch (DataType) {
    case SearchKind::Text:
        // A numeric text is matched whole even with similar matching on: 12 gives [Name] = '12',
        // while oak gives [Name] LIKE '*oak*'.
        if (!criteria.matchSimilar || isNumber(text))
            return clause(FieldName, QStringLiteral("="), text);
        return clause(FieldName, QStringLiteral("LIKE"), u'*' + text + u'*');
    case SearchKind::Date:
        // Both readers must accept the text. The date goes into the clause in the regional short
        // form, not as it was typed.
        if (const auto date = Regional::current().parseDate(text); date && isDate(text))
            return clause(FieldName, op, Regional::current().shortDate(*date));
        return {};
    case SearchKind::Integer:
    case SearchKind::Currency:
        if (const auto number = Regional::current().parseNumber(text.trimmed()); number && isNumber(text))
            return clause(FieldName, op, Regional::current().numberText(*number));
        return {};
    case SearchKind::YesNo:
        return clause(FieldName, QStringLiteral("="),
                      criteria.yesNo ? QStringLiteral("True") : QStringLiteral("False"));
    case SearchKind::All:
        break;
    }
    return {};
}

QString SearchFilter(SearchOwnerKind owner, const QStringList& columns, const QString& chosen,
                     const SearchCriteria& criteria)
{
    const SearchKind kind = SearchKindOf(owner, chosen);
    if (kind != SearchKind::All)
        return AppendFilter(chosen, kind, criteria);
    if (criteria.text.isEmpty())
        return {};
    const QString& text = criteria.text;
    if (owner == SearchOwnerKind::Members) {
        if (isDateOnly(text))
            return joined(columns, {{4, SearchKind::Date}, {5, SearchKind::Date}}, criteria);
        // A member search sets only dates apart, so 12 is looked for in these text columns, where
        // AppendFilter compares it whole.
        return joined(columns,
                      {{1, SearchKind::Text},
                       {2, SearchKind::Text},
                       {3, SearchKind::Text},
                       {6, SearchKind::Text},
                       {7, SearchKind::Text},
                       {8, SearchKind::Text},
                       {9, SearchKind::Text},
                       {10, SearchKind::Text},
                       {11, SearchKind::Text}},
                      criteria);
    }
    if (isDateOnly(text))
        return joined(columns, {{9, SearchKind::Date}, {10, SearchKind::Date}}, criteria);
    // A text such as 12.5 gets here even when the runtime could read it as a date, because
    // isDateOnly turns numbers away.
    if (isNumber(text))
        return joined(
            columns,
            {{3, SearchKind::Currency}, {4, SearchKind::Currency}, {5, SearchKind::Integer}, {8, SearchKind::Integer}},
            criteria);
    return joined(columns, {{1, SearchKind::Text}, {2, SearchKind::Text}, {6, SearchKind::Text}, {7, SearchKind::Text}},
                  criteria);
}

} // namespace marlbeck
