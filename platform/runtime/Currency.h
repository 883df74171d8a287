#pragma once

#include <QString>

#include <optional>

#include <compare>

namespace platform {

// Money: a 64-bit count of ten-thousandths, exact in sums and comparisons.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Error 6 (overflow) when the whole units are beyond the range.
    static constexpr Currency fromUnits(qint64 whole)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(whole, Scale, &raw))
            raiseOverflow();
        return fromRaw(raw);
    }
    // Rounds the value's 15 significant digits to four decimals, ties to the even digit;
    // error 6 (overflow) when out of range.
    static Currency fromDouble(double value);
    // From a plain decimal text in the C form ("-12.34567"), ties to even; nothing when it is none.
    static std::optional<Currency> fromDecimal(const QString& text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    // Error 6 (overflow) for the one value whose negative is beyond the range.
    constexpr Currency operator-() const
    {
        qint64 raw = 0;
        if (__builtin_sub_overflow(qint64(0), m_raw, &raw))
            raiseOverflow();
        return fromRaw(raw);
    }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Product with a plain number, rounded to four decimals, ties to even.
    Currency operator*(double factor) const { return fromDouble(toDouble() * factor); }
    Currency operator*(qint64 factor) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    [[noreturn]] static void raiseOverflow();

    qint64 m_raw = 0;
};

} // namespace platform
