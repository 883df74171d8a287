#pragma once

#include <QString>

namespace marlbeck {

// The add-stock dialog's sum: the stock remaining plus the quantity added, a whole number of units over the range of
// the stock column. An empty added text leaves the stock as it is; a quantity that is no whole number (a part of a
// unit, or no number at all) is refused by name, as the product editor refuses it in the same column, and so is a
// sum that cannot be made (past the column's range, or a remaining stock that is no number). A refused sum shows the
// remaining stock as the total.
struct StockTotal {
    QString text;    // what the total box shows
    bool changed;    // the stock takes a new value (text) on Enter
    QString refusal; // why the sum cannot be made; empty when it can
    QString title;   // the refusal's title

    static StockTotal of(const QString& remained, const QString& added);
};

} // namespace marlbeck
