#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QString>

#include <optional>

namespace platform {

// The machine's regional settings, Windows style. Every text<->value conversion of dates, money and
// numbers goes through the current profile; en-US by default, tests may switch it.
struct Regional {
    QString shortDatePattern = QStringLiteral("M/d/yyyy");  // d, dd, M, MM, yy, yyyy and separators
    QString longTimePattern = QStringLiteral("h:mm:ss tt"); // h, hh (12 h), H, HH (24 h), mm, ss, tt
    QString dateSeparator = QStringLiteral("/");
    QString timeSeparator = QStringLiteral(":");
    QString decimalSeparator = QStringLiteral(".");
    QString thousandSeparator = QStringLiteral(",");
    QString currencySymbol = QStringLiteral("$");
    int currencyDigits = 2;
    bool currencySymbolAfter = false;   // "12,50 €" rather than "$12.50"
    bool currencyNegativeParens = true; // "($1.00)" rather than "-$1.00"
    QString amSymbol = QStringLiteral("AM");
    QString pmSymbol = QStringLiteral("PM");

    static Regional enUS();
    // A day-month-year profile with a decimal comma and "." grouping, 24-hour time, symbol after.
    static Regional dayMonthComma();

    static const Regional& current();
    static void setCurrent(const Regional& profile);

    // Value -> text.
    QString shortDate(Date d) const;
    QString longTime(Date d) const;
    QString generalDate(Date d) const;          // the text of a date-time value (CStr)
    QString numberText(double value) const;     // up to 15 significant digits, no grouping
    QString numberText(Currency value) const;   // plain number, up to four decimals, no grouping
    QString currencyText(Currency value) const; // symbol, grouping, the profile's digits

    // Text -> value; nothing when the text is not one.
    std::optional<double> parseNumber(const QString& text) const;
    std::optional<Currency> parseCurrency(const QString& text) const;
    std::optional<Date> parseDate(const QString& text) const;

    // Whether the short date names the day before the month.
    bool dayFirst() const;
};

} // namespace platform
