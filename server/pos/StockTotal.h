#pragma once

#include <QString>

namespace marlbeck {

// The add-stock dialog's sum: the stock remaining plus the quantity added, each taken as a whole number (a
// fraction rounds to the nearest, a half to the even one) over the range of the stock column. An added text that
// is no number leaves the stock as it is; a sum that cannot be made (past the column's range, or a remaining
// stock that is no number) is refused with the reason, and the total then shows the remaining stock.
struct StockTotal {
    QString text;    // what the total box shows
    bool changed;    // the stock takes a new value (text) on Enter
    QString refusal; // why the sum cannot be made; empty when it can

    static StockTotal of(const QString& remained, const QString& added);
};

} // namespace marlbeck
