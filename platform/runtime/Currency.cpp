#include "platform/runtime/Currency.h"

#include "platform/runtime/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.5)
        Error::raise(ErrNo::Overflow);
    // Decide ties on the decimal digits the value stands for, not on its binary neighbour.
    const auto c = fromDecimal(QString::number(value, 'f', 15 - std::max(0, int(std::log10(std::fabs(value) + 1)))));
    if (!c)
        Error::raise(ErrNo::Overflow);
    return *c;
}

std::optional<Currency> Currency::fromDecimal(const QString& text)
{
    // A minus perhaps, digits, a point and digits, one part at least; read a character at a time (amounts are read
    // by the ten thousand where a file is read), and, as the end of a pattern allows, a line feed after them.
    QStringView t(text);
    if (t.endsWith(u'\n'))
        t.chop(1);
    const bool negative = t.startsWith(u'-');
    if (negative)
        t = t.mid(1);
    const qsizetype point = t.indexOf(u'.');
    QStringView whole = point < 0 ? t : t.left(point);
    const QStringView frac = point < 0 ? QStringView() : t.mid(point + 1);
    const auto digits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!digits(whole) || !digits(frac) || (whole.isEmpty() && frac.isEmpty()))
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole = whole.mid(1);
    if (whole.size() > 15)
        return std::nullopt;
    qint64 units = 0, fraction = 0;
    for (QChar d : whole)
        units = units * 10 + (d.unicode() - u'0');
    for (qsizetype i = 0; i < 4; ++i)
        fraction = fraction * 10 + (i < frac.size() ? frac[i].unicode() - u'0' : 0);
    // An amount beyond the currency's range is no amount: it must not wrap round to another one.
    qint64 raw;
    if (__builtin_mul_overflow(units, Scale, &raw) || __builtin_add_overflow(raw, fraction, &raw))
        return std::nullopt;
    const QStringView rest = frac.size() > 4 ? frac.mid(4) : QStringView();
    if (!rest.isEmpty()) {
        const int first = rest[0].digitValue();
        const bool beyond = std::any_of(rest.begin() + 1, rest.end(), [](QChar d) { return d > u'0'; });
        if ((first > 5 || (first == 5 && (beyond || raw % 2 == 1))) && __builtin_add_overflow(raw, 1, &raw))
            return std::nullopt;
    }
    return fromRaw(negative ? -raw : raw);
}

void Currency::raiseOverflow()
{
    Error::raise(ErrNo::Overflow);
}

Currency Currency::operator+(Currency o) const
{
    qint64 r;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r))
        Error::raise(ErrNo::Overflow);
    return fromRaw(r);
}

Currency Currency::operator-(Currency o) const
{
    qint64 r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        Error::raise(ErrNo::Overflow);
    return fromRaw(r);
}

Currency Currency::operator*(qint64 factor) const
{
    qint64 r;
    if (__builtin_mul_overflow(m_raw, factor, &r))
        Error::raise(ErrNo::Overflow);
    return fromRaw(r);
}

} // namespace platform
