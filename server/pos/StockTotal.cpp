#include "server/pos/StockTotal.h"

#include "platform/runtime/Regional.h"

#include <cmath>
#include <limits>
#include <optional>

namespace marlbeck {

using namespace platform;

namespace {
constexpr double StockMin = std::numeric_limits<qint32>::min();
constexpr double StockMax = std::numeric_limits<qint32>::max();
const QString AddStockTitle = QStringLiteral("Add Stock");

// A whole number of units in the locale's writing; nothing for a part of a unit or a text that is no number.
std::optional<double> whole(const QString& text)
{
    const std::optional<double> number = Regional::current().parseNumber(text);
    if (!number || !std::isfinite(*number) || *number != std::trunc(*number))
        return std::nullopt;
    return number;
}

QString rangeRefusal()
{
    return QStringLiteral("The total stock must be from %1 to %2 !").arg(qint64(StockMin)).arg(qint64(StockMax));
}
} // namespace

StockTotal StockTotal::of(const QString& remained, const QString& added)
{
    if (added.trimmed().isEmpty())
        return {remained, false, QString(), QString()};
    const std::optional<double> more = whole(added);
    if (!more)
        return {remained, false, QStringLiteral("Stock Added \"%1\" is not a valid value !").arg(added),
                QStringLiteral("Invalid")};
    const std::optional<double> before = remained.trimmed().isEmpty() ? std::optional<double>(0) : whole(remained);
    if (!before)
        return {remained, false, QStringLiteral("The stock remained is not a number !"), AddStockTitle};
    if (*more < StockMin || *more > StockMax)
        return {remained, false, rangeRefusal(), AddStockTitle};
    const double sum = *before + *more; // exact: both are whole and far inside a double's precision
    if (sum < StockMin || sum > StockMax)
        return {remained, false, rangeRefusal(), AddStockTitle};
    return {QString::number(qint64(sum)), true, QString(), QString()};
}

} // namespace marlbeck
