/*
 * Formats a Variant as text by a named format or a pattern, and reads numbers and dates out of
 * text. format() chooses the route by the value's type and, for strings, by the pattern too:
 * formatDate() walks a date pattern field by field, while formatNumber() splits a number pattern
 * into prefix, digits and suffix. Decimals there are rounded as text by roundedDecimal(), which
 * knows no sign, so its callers put the minus back. Separators and symbols come from the current
 * Regional profile, which is looked up at each call.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace platform {

namespace {

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, '0');
}

// One date letter anywhere is enough, but a 0 or # rules a date out: "dd.mm.yyyy" is a date
// pattern and "0.0 h" is a number pattern.
bool isDatePattern(const QString& p)
{
    static const QRegularExpression re(QStringLiteral("[dDyYhHnNsS]|AM/PM|am/pm|[mM]"));
    static const QRegularExpression numRe(QStringLiteral("[0#]"));
    return re.match(p).hasMatch() && !numRe.match(p).hasMatch();
}

// The named date formats; nothing when the pattern (in lower case) is none of them.
std::optional<QString> namedDateFormat(const Regional& r, Date d, const QString& p)
{
    if (p == "short date")
        return r.shortDate(d);
    if (p == "long time")
        return r.longTime(d);
    // An empty pattern on a date means the general date.
    if (p == "general date" || p.isEmpty())
        return r.generalDate(d);
    if (p == "short time")
        return twoDigits(d.hour()) + r.timeSeparator + twoDigits(d.minute());
    if (p == "medium time") {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int h = d.hour() % 12 == 0 ? 12 : d.hour() % 12;
        return twoDigits(h) + r.timeSeparator + twoDigits(d.minute()) + ' ' + (d.hour() < 12 ? r.amSymbol : r.pmSymbol);
    }
    if (p == "long date") {
        const QDate x = d.date();
        // The English names, the order and the commas are fixed here and do not follow the
        // profile: "Saturday, March 7, 2026".
        return dayField(x, 4) + ", " + monthField(x, 4) + ' ' + QString::number(x.day()) + ", " +
               QString::number(x.year());
    }
    return std::nullopt;
}

// What stands at i of a date pattern as text of its own: an AM/PM or A/P marker, a quoted text or an escaped
// character. Appends it and returns how much of the pattern it took; 0 when a field stands there.
int dateLiteral(const QString& pattern, int i, const QTime& time, QString& out)
{
    if (pattern.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
        // The marker's first letter sets the case of the whole output. The text is plain AM or PM
        // here, whereas "medium time" uses the profile's symbols.
        const bool upper = pattern[i].isUpper();
        QString s = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        out += upper ? s : s.toLower();
        return 5;
    }
    if (pattern.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
        QString s = time.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
        out += pattern[i].isUpper() ? s : s.toLower();
        return 3;
    }
    if (pattern[i] == '"') {
        // Without a closing quote the rest of the pattern is taken as text. The returned length
        // includes the quotes: "h" in quotes yields one character and takes three.
        const int end = pattern.indexOf('"', i + 1);
        out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
        return (end < 0 ? pattern.size() : end + 1) - i;
    }
    // A backslash at the very end has nothing to escape; it returns 0 and dateField() prints it as
    // it stands.
    if (pattern[i] == '\\' && i + 1 < pattern.size()) {
        out += pattern[i + 1];
        return 2;
    }
    return 0;
}

// Whether the next letter from `from` on starts a seconds field ("m" before seconds means minutes).
bool secondsFollow(const QString& pattern, int from)
{
    // Separators are skipped, so in "mm:ss" the search passes the colon and finds the s, while in
    // "mm/dd" it stops at the d.
    int j = from;
    while (j < pattern.size() && !pattern[j].isLetter())
        ++j;
    return j < pattern.size() && pattern[j].toLower() == 's';
}

// One field of a date pattern: `run` is the repeated letter (or other character) as it stands.
QString dateField(const Regional& r, const QString& run, const QDate& date, const QTime& time, bool twelve, bool minute)
{
    const int n = int(run.size());
    switch (run[0].toLower().unicode()) {
    case 'd':
        return dayField(date, n);
    case 'm':
        // The caller decides between month and minute, since that depends on the neighbouring
        // fields; "n" below means minutes in any position.
        return minute ? (n == 1 ? QString::number(time.minute()) : twoDigits(time.minute())) : monthField(date, n);
    case 'n':
        return n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
    case 'y':
        return yearField(date, n);
    case 'h': {
        const int h = twelve ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
        return n == 1 ? QString::number(h) : twoDigits(h);
    }
    case 's':
        return n == 1 ? QString::number(time.second()) : twoDigits(time.second());
    case '/':
        return QString(r.dateSeparator).repeated(n);
    case ':':
        return QString(r.timeSeparator).repeated(n);
    default:
        return run;
    }
}

// Named formats are tried first; otherwise the pattern is consumed from left to right, each turn
// taking either a literal or one run of equal letters. With a colon as time separator, 14:05 under
// "h:mm am/pm" gives "2:05 pm": the marker switches to twelve hours, and mm means minutes because
// it follows the hour.
QString formatDate(Date d, const QString& pattern)
{
    const Regional& r = Regional::current();
    const QString p = pattern.toLower();
    if (const std::optional<QString> named = namedDateFormat(r, d, p))
        return *named;
    const bool twelve = p.contains(QStringLiteral("am/pm")) || p.contains(QStringLiteral("a/p"));
    const QDate date = d.date();
    const QTime time = d.time();
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int n = 1;
        // Case is ignored within a run, so "Mmm" is one field of three letters.
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        // Literals go before fields; otherwise the m of an AM/PM marker would be read as a month.
        // A literal leaves lastWasHour as it was.
        if (const int taken = dateLiteral(pattern, i, time, out)) {
            i += taken;
            continue;
        }
        // "m" right after an hour, or before seconds, means minutes.
        const bool minute = c == 'm' && n <= 2 && (lastWasHour || secondsFollow(pattern, i + n));
        out += dateField(r, pattern.mid(i, n), date, time, twelve, minute);
        // Only letters change the flag, so the colon in "hh:mm" does not part the minutes from
        // their hour.
        if (c.isLetter())
            lastWasHour = c == 'h';
        i += n;
    }
    return out;
}

QString groupWhole(const QString& digits, const QString& sep)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: "1234567" is split
        // before the 2 and before the 5. The input must be bare digits, as a sign would be counted
        // as one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

// Named formats return early; the rest handles custom patterns. For 1234.5 under "#,##0.00" the
// rounded text is "1234.50", the comma in the whole part turns grouping on, and with a comma and a
// point as separators the result is "1,234.50".
QString formatNumber(double v, const QString& pattern)
{
    const Regional& r = Regional::current();
    const QString p = pattern.toLower();
    if (p == "currency")
        return r.currencyText(Currency::fromDouble(v));
    if (p.isEmpty() || p == "general number")
        return r.numberText(v);
    auto fixed = [&](double x, int places, bool group) {
        QString s = roundedDecimal(std::fabs(x), places);
        const int dot = s.indexOf('.');
        QString whole = dot < 0 ? s : s.left(dot);
        const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
        if (group)
            whole = groupWhole(whole, r.thousandSeparator);
        QString out = frac.isEmpty() ? whole : whole + r.decimalSeparator + frac;
        // Tested on the rounded text, so that -0.001 to two places shows "0.00" without a minus.
        const bool zero = !s.contains(QRegularExpression(QStringLiteral("[1-9]")));
        return (x < 0 && !zero ? QStringLiteral("-") : QString()) + out;
    };
    if (p == "fixed")
        return fixed(v, 2, false);
    if (p == "standard")
        return fixed(v, 2, true);
    if (p == "percent")
        return fixed(v * 100, 2, false) + '%';
    // A custom number pattern: the first section only; literals around the digits kept.
    QString sec = pattern.section(';', 0, 0);
    const int first = int(sec.indexOf(QRegularExpression(QStringLiteral("[0#.,]"))));
    // Without a digit placeholder, point or comma the section is returned as it is and the value
    // does not appear.
    if (first < 0)
        return sec;
    int last = first;
    for (int i = first; i < sec.size(); ++i)
        if (QStringLiteral("0#.,").contains(sec[i]))
            last = i;
    // What lies outside the first and last placeholder is copied unchanged, a percent sign there
    // included.
    const QString prefix = sec.left(first), suffix = sec.mid(last + 1);
    const QString body = sec.mid(first, last - first + 1);
    const bool percent = sec.contains('%');
    const int dot = body.indexOf('.');
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    // One comma anywhere in the whole part turns on grouping by threes; its position does not
    // matter.
    const bool group = intPart.contains(',');
    const int minInt = int(intPart.count('0'));
    const int minFrac = int(fracPart.count('0'));
    // Each 0 is a digit that must show and each # one that may: the value is rounded to both
    // together, then trailing zeros are cut back to the count of 0s.
    const int maxFrac = int(fracPart.count('0') + fracPart.count('#'));
    const double x = percent ? v * 100 : v;
    QString s = roundedDecimal(std::fabs(x), maxFrac);
    const int sdot = s.indexOf('.');
    QString whole = sdot < 0 ? s : s.left(sdot);
    QString frac = sdot < 0 ? QString() : s.mid(sdot + 1);
    while (frac.size() > minFrac && frac.endsWith('0'))
        frac.chop(1);
    // With no 0 before the point a lone zero is dropped: 0.5 under "#.##" gives ".5" with a point
    // as separator.
    if (whole == "0" && minInt == 0)
        whole.clear();
    // Padding comes before grouping so that the added zeros are grouped as well: 7 under "0,000"
    // becomes "0007" and then "0,007".
    whole = whole.rightJustified(minInt, '0');
    if (group)
        whole = groupWhole(whole, r.thousandSeparator);
    QString out = whole;
    // The separator is left out when no decimals remain, so 5 under "0.##" gives "5"; a pattern
    // ending in the point, such as "0.", keeps it.
    if (dot >= 0 && (!frac.isEmpty() || minFrac > 0 || dot == body.size() - 1))
        out += r.decimalSeparator + frac;
    const bool zero = !s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // The minus goes before the prefix: -5 under "$0" gives "-$5".
    return (x < 0 && !zero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

} // namespace

// Returns the size of the value only, with a point as separator whatever the profile says. For
// 2.675 to two places the digits start 2675, "267" is kept, and the 5 after it rounds up to
// "2.68", although the binary value lies slightly below 2.675.
QString roundedDecimal(double value, int places)
{
    // Work from the 15 significant digits the runtime keeps, then round half away from zero.
    QString s = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±x
    const int e = s.indexOf('e');
    const int exp = s.mid(e + 1).toInt();
    QString digits = s.left(e).remove('.');
    int pointPos = exp + 1; // digits before the decimal point
    // Small values get leading zeros so that the point stands at the front: 0.005 becomes the
    // digits "005..." with pointPos 0, and to two places gives "0.01".
    if (pointPos < 0) {
        digits = QString(-pointPos, '0') + digits;
        pointPos = 0;
    }
    // Guarantees that a digit exists just after the kept ones, since the rounding reads it.
    while (digits.size() < pointPos + places + 1)
        digits += '0';
    const int keep = pointPos + places;
    QString kept = digits.left(keep);
    const bool up = digits[keep].digitValue() >= 5;
    // Happens for values below 1 with no places; the 0 gives the rounding something to raise, so
    // 0.5 becomes "1".
    if (kept.isEmpty())
        kept = QStringLiteral("0");
    if (up) {
        int i = kept.size() - 1;
        // Carries through nines: 9.996 to two places keeps "999", which turns to "000" and gets a
        // 1 in front, giving "10.00".
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0) {
            kept.prepend('1');
            ++pointPos;
        } else {
            kept[i] = QChar(kept[i].unicode() + 1);
        }
    }
    const int wholeLen = int(kept.size()) - places;
    QString whole = wholeLen > 0 ? kept.left(wholeLen) : QStringLiteral("0");
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    const QString frac = kept.right(places).rightJustified(places, '0');
    return places > 0 ? whole + '.' + frac : whole;
}

// Null and empty values give an empty text whatever the pattern, and a date is formatted as a date
// under any pattern. A string is tried as a date only if the pattern asks for one, then as a
// number; if it is neither, it comes back unchanged.
QString format(const Variant& value, const QString& pattern)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    if (value.isDate())
        return formatDate(value.toDate(), pattern);
    if (value.isString()) {
        if (pattern.isEmpty())
            return value.toString();
        const QString p = pattern.toLower();
        // The named number formats must be ruled out first, because "standard" or "fixed" contain
        // date letters and would pass isDatePattern().
        const bool numberPattern =
            p == "currency" || p == "fixed" || p == "standard" || p == "percent" || p == "general number";
        const bool datePattern =
            !numberPattern && (p == "short date" || p == "long date" || p == "general date" || p == "long time" ||
                               p == "short time" || p == "medium time" || isDatePattern(pattern));
        if (datePattern && isDate(value))
            return formatDate(value.toDate(), pattern);
        if (!isNumeric(value))
            return value.toString();
    }
    // A Currency value with no pattern or the currency format is written from its own type,
    // without the detour through a double that other patterns take.
    if (value.type() == Variant::Type::Currency &&
        (pattern.isEmpty() || pattern.compare("currency", Qt::CaseInsensitive) == 0))
        return pattern.isEmpty() ? value.toString() : Regional::current().currencyText(value.toCurrency());
    return formatNumber(value.toDouble(), pattern);
}

double val(const QString& text)
{
    QString t = text;
    // Blanks go everywhere, not just in front, so "1 2 3" reads as 123.
    t.remove(' ').remove('\t');
    // The exponent is optional as a whole, so "12e" still gives 12; text with no number at its
    // start gives 0.
    static const QRegularExpression re(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][-+]?[0-9]+)?"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return 0;
    QString n = m.captured(0);
    n.replace('d', 'e').replace('D', 'e');
    return n.toDouble();
}

// An empty Variant counts as numeric, while an empty string is left to the profile's parser like
// any other text.
bool isNumeric(const Variant& v)
{
    if (v.isNumber() || v.isEmpty())
        return true;
    if (!v.isString())
        return false;
    return Regional::current().parseNumber(v.toString()).has_value();
}

// Only a date or a text that the profile can parse qualifies; a plain number does not, even though
// serials are numbers.
bool isDate(const Variant& v)
{
    if (v.isDate())
        return true;
    if (!v.isString())
        return false;
    return Regional::current().parseDate(v.toString()).has_value();
}

} // namespace platform
