#include "server/pos/StockTotal.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Variant.h"

#include <cmath>
#include <limits>
#include <optional>

namespace marlbeck {

using namespace platform;

namespace {
constexpr double StockMin = std::numeric_limits<qint32>::min();
constexpr double StockMax = std::numeric_limits<qint32>::max();

// A number text as a whole number, half to even; nothing when it is no number.
std::optional<double> whole(const QString& text)
{
    if (!isNumeric(Variant(text)))
        return std::nullopt;
    try {
        return std::nearbyint(Variant(text).toDouble());
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString rangeRefusal()
{
    return QStringLiteral("The total stock must be from %1 to %2 !").arg(qint64(StockMin)).arg(qint64(StockMax));
}
} // namespace

StockTotal StockTotal::of(const QString& remained, const QString& added)
{
    const std::optional<double> more = whole(added);
    if (!more)
        return {remained, false, QString()};
    const std::optional<double> before = remained.trimmed().isEmpty() ? std::optional<double>(0) : whole(remained);
    if (!before)
        return {remained, false, QStringLiteral("The stock remained is not a number !")};
    if (*more < StockMin || *more > StockMax)
        return {remained, false, rangeRefusal()};
    const double sum = *before + *more; // exact: both are whole and far inside a double's precision
    if (sum < StockMin || sum > StockMax)
        return {remained, false, rangeRefusal()};
    return {QString::number(qint64(sum)), true, QString()};
}

} // namespace marlbeck
