#pragma once

#include <QString>
#include <QStringList>

namespace marlbeck {

// The kind of a searched column, which decides the clause it gives and the search dialog's input controls.
enum class SearchKind { Text = 0, Date = 1, Integer = 2, Currency = 3, YesNo = 4, All = 5 };

// The two windows the search dialog narrows: the product catalogue and the member register.
enum class SearchOwnerKind { Catalogue, Members };

// What the operator chose in the search dialog.
struct SearchCriteria {
    QString text;             // the search text as typed
    QString comparison = "="; // "=", ">" or "<": dates and numbers
    bool matchSimilar = true; // a text anywhere inside the column
    bool yesNo = true;        // the TRUE or FALSE choice of a yes/no column
};

// The kind of one column of an owner ("ALL" gives SearchKind::All).
SearchKind SearchKindOf(SearchOwnerKind owner, const QString& column);

// One clause: [FieldName] operator 'value'. Empty when the text is empty (a yes/no column needs none), when it is no
// date or no number for such a column, and for SearchKind::All. The text is only ever a value: its quotes are
// doubled. A text searched with "Match similar words." cleared must equal the whole value.
QString AppendFilter(const QString& FieldName, SearchKind DataType, const SearchCriteria& criteria);

// The whole filter for the chosen column, or for "ALL" the clauses of the owner's columns that the text can be
// (dates first, then numbers, then texts), joined by " OR ". `columns` are the owner's grid headers in order.
// Empty when nothing can be searched.
QString SearchFilter(SearchOwnerKind owner, const QStringList& columns, const QString& chosen,
                     const SearchCriteria& criteria);

} // namespace marlbeck
