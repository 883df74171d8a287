#include "platform/runtime/Variant.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr long kInvalidUseOfNull = 94;

double roundEven(double v)
{
    // Follows the floating-point rounding mode in force; the default sends 2.5 to 2 and 3.5 to 4.
    return std::nearbyint(v);
}

double textToNumber(const QString& s)
{
    const auto n = Regional::current().parseNumber(s);
    if (!n)
        Error::raise(ErrNo::TypeMismatch);
    return *n;
}
} // namespace

bool Variant::isNumber() const
{
    switch (type()) {
    case Type::Integer:
    case Type::Long:
    case Type::Double:
    case Type::Currency:
    // A Boolean counts as a number, while a date or text holding digits does not.
    case Type::Boolean:
        return true;
    default:
        return false;
    }
}

QString Variant::toString() const
{
    const Regional& r = Regional::current();
    switch (type()) {
    case Type::Empty:
        return QString();
    case Type::Null:
        Error::raise(kInvalidUseOfNull);
    case Type::Integer:
        return QString::number(std::get<qint16>(m_value));
    case Type::Long:
        return QString::number(std::get<qint32>(m_value));
    case Type::Double:
        return r.numberText(std::get<double>(m_value));
    case Type::Currency:
        return r.numberText(std::get<Currency>(m_value));
    case Type::Date:
        return r.generalDate(std::get<Date>(m_value));
    case Type::String:
        return std::get<QString>(m_value);
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty:
        return 0;
    case Type::Null:
        Error::raise(kInvalidUseOfNull);
    case Type::Integer:
        return std::get<qint16>(m_value);
    case Type::Long:
        return std::get<qint32>(m_value);
    case Type::Double:
        return std::get<double>(m_value);
    case Type::Currency:
        return std::get<Currency>(m_value).toDouble();
    case Type::Date:
        return std::get<Date>(m_value).serial();
    case Type::String: {
        const QString& s = std::get<QString>(m_value);
        if (s.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (s.trimmed().compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return 0;
        return textToNumber(s);
    }
    case Type::Boolean:
        // True is -1, so a Boolean true equals the number -1 but not 1.
        return std::get<bool>(m_value) ? -1 : 0;
    }
    return 0;
}

qint32 Variant::toLong() const
{
    if (type() == Type::Long)
        return std::get<qint32>(m_value);
    if (type() == Type::Integer)
        return std::get<qint16>(m_value);
    const double v = roundEven(toDouble());
    // Written as a negated range test so that NaN, which fails both comparisons, also raises the
    // overflow.
    if (!(v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()))
        Error::raise(ErrNo::Overflow);
    return qint32(v);
}

qint16 Variant::toInt() const
{
    const double v = roundEven(toDouble());
    // Tested after rounding: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768 and
    // overflows.
    if (!(v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max()))
        Error::raise(ErrNo::Overflow);
    return qint16(v);
}

Currency Variant::toCurrency() const
{
    switch (type()) {
    case Type::Currency:
        return std::get<Currency>(m_value);
    case Type::Integer:
        return Currency::fromUnits(std::get<qint16>(m_value));
    case Type::Long:
        return Currency::fromUnits(std::get<qint32>(m_value));
    case Type::String: {
        // Text is parsed straight to Currency, without a detour through a double.
        const auto c = Regional::current().parseCurrency(std::get<QString>(m_value));
        if (!c)
            Error::raise(ErrNo::TypeMismatch);
        return *c;
    }
    default:
        return Currency::fromDouble(toDouble());
    }
}

Date Variant::toDate() const
{
    switch (type()) {
    case Type::Date:
        return std::get<Date>(m_value);
    case Type::Null:
        Error::raise(kInvalidUseOfNull);
    case Type::String: {
        const QString& s = std::get<QString>(m_value);
        // A date reading wins; only text that is no date is tried as a number and taken as a
        // serial.
        if (const auto d = Regional::current().parseDate(s))
            return *d;
        if (const auto n = Regional::current().parseNumber(s))
            return Date::fromSerial(*n);
        Error::raise(ErrNo::TypeMismatch);
    }
    default:
        // Empty becomes serial 0 here, and a Boolean true serial -1.
        return Date::fromSerial(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::String: {
        const QString s = std::get<QString>(m_value).trimmed();
        if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
        return textToNumber(s) != 0;
    }
    default:
        return toDouble() != 0;
    }
}

bool Variant::operator==(const Variant& o) const
{
    if (isNull() || o.isNull())
        return false;
    if (type() == Type::String && o.type() == Type::String)
        return std::get<QString>(m_value) == std::get<QString>(o.m_value);
    if (isEmpty() && o.isEmpty())
        return true;
    if (type() == Type::String || o.type() == Type::String) {
        const Variant& text = type() == Type::String ? *this : o;
        const Variant& other = type() == Type::String ? o : *this;
        // Without this case empty would count as 0 and equal the text "0"; it must match only "".
        if (other.isEmpty())
            return text.toString().isEmpty();
        try {
            return text.toDouble() == other.toDouble();
        } catch (const Error&) {
            return false;
        }
    }
    // Compared as Currency, so two amounts are not first turned into doubles.
    if (type() == Type::Currency && o.type() == Type::Currency)
        return std::get<Currency>(m_value) == std::get<Currency>(o.m_value);
    return toDouble() == o.toDouble();
}

QString displayText(const Variant& v)
{
    // Null is caught first because toString raises an error for it.
    return v.isNull() ? QString() : v.toString();
}

} // namespace platform
