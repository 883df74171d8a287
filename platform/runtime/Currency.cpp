#include "platform/runtime/Currency.h"

#include "platform/runtime/Error.h"

#include <QRegularExpression>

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
    static const QRegularExpression re(QStringLiteral("^(-?)([0-9]*)(?:\\.([0-9]*))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    const QString frac = m.captured(3);
    if (whole.size() > 15)
        return std::nullopt;
    // An amount beyond the currency's range is no amount: it must not wrap round to another one.
    qint64 raw;
    if (__builtin_mul_overflow(whole.toLongLong(), Scale, &raw) ||
        __builtin_add_overflow(raw, frac.left(4).leftJustified(4, '0').toLongLong(), &raw))
        return std::nullopt;
    const QString rest = frac.mid(4);
    if (!rest.isEmpty()) {
        const int first = rest[0].digitValue();
        const bool beyond = std::any_of(rest.begin() + 1, rest.end(), [](QChar d) { return d > u'0'; });
        if ((first > 5 || (first == 5 && (beyond || raw % 2 == 1))) && __builtin_add_overflow(raw, 1, &raw))
            return std::nullopt;
    }
    return fromRaw(m.captured(1).isEmpty() ? raw : -raw);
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
