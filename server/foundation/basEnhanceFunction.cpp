#include "server/foundation/basEnhanceFunction.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

#include <cmath>
#include <limits>

namespace marlbeck::basEnhanceFunction {

using platform::Variant;

namespace {

// The decimal digits of a whole number (with its minus sign), as the runtime writes it.
QString wholeText(double whole)
{
    return whole == 0 ? QStringLiteral("0") : QString::number(whole, 'f', 0);
}

// Half up to a multiple of 10^n of an amount of zero or more: the first dropped digit alone decides.
double roundHalfUpBefore(double amount, int n)
{
    const QString digits = wholeText(std::floor(amount));
    if (n > digits.size())
        return 0;
    const QString head = digits.left(digits.size() - n);
    double rounded = head.isEmpty() ? 0 : head.toDouble();
    if (digits[digits.size() - n] >= '5')
        rounded += 1;
    return rounded * std::pow(10.0, n);
}

} // namespace

Variant NextValue(const Variant& Value, const qint16& Step)
{
    switch (Value.type()) {
    case Variant::Type::Empty:
        return Variant(QString());
    case Variant::Type::Null:
        return Variant(Step);
    case Variant::Type::Integer:
    case Variant::Type::Long: {
        const qint64 sum = qint64(Value.toLong()) + Step;
        if (sum < std::numeric_limits<qint32>::min() || sum > std::numeric_limits<qint32>::max())
            platform::Error::raise(platform::ErrNo::Overflow);
        return Variant(int(sum));
    }
    case Variant::Type::Double:
        return Variant(Value.toDouble() + Step);
    case Variant::Type::Currency:
        return Variant(Value.toCurrency() + platform::Currency::fromUnits(Step));
    case Variant::Type::Date: {
        // The same time of day Step days on; before 30 Dec 1899 the fraction counts backwards, so the day and
        // the time are moved apart.
        const platform::Date d = Value.toDate();
        const double day = d.datePart().serial() + Step, time = d.timePart().serial();
        return Variant(platform::Date(day >= 0 ? day + time : day - time));
    }
    case Variant::Type::Boolean:
        return Variant(!Value.toBool());
    case Variant::Type::String:
        break;
    }

    const QString text = Value.toString();
    if (text.isEmpty())
        return Variant(QString());
    int first = -1, last = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return Variant();
    // A code always advances by one, whatever the step; the stretch keeps at least its width.
    const int width = last - first + 1;
    const double next = Variant(text.mid(first, width)).toDouble() + 1;
    return Variant(text.left(first) + platform::format(Variant(next), QString(width, '0')) + text.mid(last + 1));
}

double RoundOff(const Variant& Value, qint32& Places)
{
    const double amount = Value.toDouble();
    if (!std::isfinite(amount))
        platform::Error::raise(platform::ErrNo::Overflow);
    const double whole = std::floor(amount);
    const int k = int(wholeText(whole).size());
    if (Places >= k)
        Places = k - 1;

    if (Places < 0) {
        const double factor = std::pow(10.0, -double(Places));
        const double scaled = amount * factor;
        if (!std::isfinite(factor) || !std::isfinite(scaled))
            return amount; // more decimals than a double holds: nothing to round
        return std::nearbyint(scaled) / factor;
    }
    if (Places == 0)
        return amount == whole ? amount : whole + 1;
    // A negative amount is rounded by its size, so that -1250 goes to -1300 as 1250 goes to 1300.
    return amount < 0 ? -roundHalfUpBefore(-amount, Places) : roundHalfUpBefore(amount, Places);
}

double RoundOff(const Variant& Value, const qint32& Places)
{
    qint32 places = Places;
    return RoundOff(Value, places);
}

} // namespace marlbeck::basEnhanceFunction
