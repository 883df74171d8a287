#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QString>

#include <variant>

namespace platform {

// A value that carries its own kind; empty (nothing stored) and null are distinct markers.
class Variant {
public:
    enum class Type { Empty, Null, Integer, Long, Double, Currency, Date, String, Boolean };

    Variant() = default;
    static Variant null()
    {
        Variant v;
        v.m_value = NullTag{};
        return v;
    }
    Variant(bool b) : m_value(b) {}
    Variant(qint16 i) : m_value(i) {}
    Variant(int i) : m_value(qint32(i)) {}
    Variant(long l) = delete; // say which width is meant
    Variant(qint64 l) = delete;
    Variant(double d) : m_value(d) {}
    Variant(Currency c) : m_value(c) {}
    Variant(Date d) : m_value(d) {}
    Variant(const QString& s) : m_value(s) {}
    Variant(const char* s) : m_value(QString::fromUtf8(s)) {}

    Type type() const { return Type(m_value.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const;
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }

    // The runtime's conversions: error 13 for a kind that does not convert, 6 for overflow,
    // 94 for a null where a value is needed. Whole-number conversions round ties to even.
    QString toString() const;    // CStr: the empty value gives ""
    double toDouble() const;     // CDbl
    qint32 toLong() const;       // CLng
    qint16 toInt() const;        // CInt
    Currency toCurrency() const; // CCur
    Date toDate() const;         // CDate
    bool toBool() const;         // CBool

    // Loose equality of the runtime (numbers by value, text exactly, empty equals 0 and "").
    bool operator==(const Variant& o) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, qint16, qint32, double, Currency, Date, QString, bool> m_value;

    friend class VariantAccess;
};

// Text value of a variant for display: null and empty give "".
QString displayText(const Variant& v);

} // namespace platform
