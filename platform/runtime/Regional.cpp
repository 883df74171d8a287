#include "platform/runtime/Regional.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

Regional& currentProfile()
{
    static Regional profile;
    return profile;
}

// Counts how often c repeats from i on.
int runLength(const QString& s, int i)
{
    int n = 1;
    while (i + n < s.size() && s[i + n] == s[i])
        ++n;
    return n;
}

// Formats by a Windows date or time pattern (d M y h H m s t, quoted literals).
QString formatPattern(const Regional& r, Date d, const QString& pattern)
{
    const QDate date = d.date();
    const QTime time = d.time();
    QString out;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == '\'') {
            const int end = pattern.indexOf('\'', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        const int n = runLength(pattern, i);
        auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
        const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        switch (c.unicode()) {
        case 'd':
            out += dayField(date, n);
            break;
        case 'M':
            out += monthField(date, n);
            break;
        case 'y':
            out += yearField(date, n);
            break;
        case 'h':
            out += n == 1 ? QString::number(h12) : two(h12);
            break;
        case 'H':
            out += n == 1 ? QString::number(time.hour()) : two(time.hour());
            break;
        case 'm':
            out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case 's':
            out += n == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case 't': {
            const QString sym = time.hour() < 12 ? r.amSymbol : r.pmSymbol;
            out += n == 1 ? sym.left(1) : sym;
            break;
        }
        case '/':
            out += QString(r.dateSeparator).repeated(n);
            break;
        case ':':
            out += QString(r.timeSeparator).repeated(n);
            break;
        default:
            out += QString(c).repeated(n);
            break;
        }
        i += n;
    }
    return out;
}

// Digits of an exact decimal with `places` decimals, grouped when asked.
QString groupDigits(const QString& intDigits, const QString& sep)
{
    QString out;
    const int n = intDigits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += intDigits[i];
    }
    return out;
}

// Whether a text is a run of digits (at least one when `digitsNeeded`), then, where `exponent` allows it, an
// exponent (e or E, a sign perhaps, digits); a line feed may end it. Read a character at a time: numbers are read
// by the ten thousand where a file is read.
bool isDigitsWithExponent(QStringView t, bool digitsNeeded, bool exponent = true)
{
    if (t.endsWith(u'\n'))
        t.chop(1);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    while (i < t.size() && digit(t[i]))
        ++i;
    if (digitsNeeded && i == 0)
        return false;
    if (i == t.size())
        return true;
    if (!exponent || (t[i] != u'e' && t[i] != u'E'))
        return false;
    if (++i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const qsizetype first = i;
    while (i < t.size() && digit(t[i]))
        ++i;
    return i > first && i == t.size();
}

// Whether the grouping separators of a number's whole part each stand between groups of thousands: one to three
// digits before the first, three after each ("1,500", "12,345,678"), none in an exponent. A decimal sign typed by
// habit ("1,5" where the decimal sign is ".") is thus no number, never one ten times larger.
bool groupsThousands(const QString& whole, const QString& separator)
{
    qsizetype digits = 0;
    while (digits < whole.size() && whole[digits] != u'e' && whole[digits] != u'E')
        ++digits;
    if (whole.indexOf(separator, digits) >= 0)
        return false;
    const QStringList groups = whole.left(digits).split(separator);
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (i == 0 ? groups[i].isEmpty() || groups[i].size() > 3 : groups[i].size() != 3)
            return false;
    return true;
}

// Turns the profile's number text into the C form ("-1234.5"); empty when it is no number.
QString normalizeNumber(const Regional& r, QString t, bool allowSymbol)
{
    t = t.trimmed();
    if (t.isEmpty())
        return {};
    bool negative = false;
    if (t.startsWith('(') && t.endsWith(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (allowSymbol && !r.currencySymbol.isEmpty()) {
        if (t.startsWith(r.currencySymbol))
            t = t.mid(r.currencySymbol.size()).trimmed();
        else if (t.endsWith(r.currencySymbol))
            t.chop(r.currencySymbol.size()), t = t.trimmed();
    }
    if (t.startsWith('-') || t.startsWith('+')) {
        negative ^= t.startsWith('-');
        t = t.mid(1).trimmed();
    } else if (t.endsWith('-')) {
        negative = !negative;
        t.chop(1);
    }
    if (allowSymbol && !r.currencySymbol.isEmpty() && t.startsWith(r.currencySymbol))
        t = t.mid(r.currencySymbol.size()).trimmed();
    // The grouping separator may stand only in the whole part, between its thousands.
    const int dec = t.indexOf(r.decimalSeparator);
    QString whole = dec < 0 ? t : t.left(dec);
    QString frac = dec < 0 ? QString() : t.mid(dec + r.decimalSeparator.size());
    if (!r.thousandSeparator.isEmpty() && whole.contains(r.thousandSeparator)) {
        if (!groupsThousands(whole, r.thousandSeparator))
            return {};
        whole.remove(r.thousandSeparator);
    }
    if (dec < 0) {
        if (!isDigitsWithExponent(whole, true))
            return {};
    } else if (!isDigitsWithExponent(whole, false, false) || !isDigitsWithExponent(frac, false) ||
               (whole.isEmpty() && frac.isEmpty()))
        return {};
    QString c = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (dec >= 0)
        c += '.' + frac;
    return c;
}

int monthFromName(const QString& word)
{
    if (word.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m)
        if (monthName(m + 1).startsWith(word, Qt::CaseInsensitive))
            return m + 1;
    return 0;
}

int fullYear(int y, int digits)
{
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// ---- reading a date and time --------------------------------------------------------------------------------

// The pieces of a text between runs of the characters `isBreak` accepts, empty pieces dropped. Reading a date
// runs once per row of a grid or a query, so it splits by hand rather than compiling a pattern each time.
template <typename IsBreak> QStringList splitRuns(const QString& text, IsBreak isBreak)
{
    QStringList out;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool cut = i == text.size() || isBreak(text[i]);
        if (cut && start >= 0) {
            out << text.mid(start, i - start);
            start = -1;
        } else if (!cut && start < 0) {
            start = i;
        }
    }
    return out;
}

// A date-time text in its parts: the words of the date, the word of the time and its AM/PM marker.
struct DateTimeWords {
    QStringList date;
    QString time;
    int ampm = 0; // 1 am, 2 pm
};

DateTimeWords splitDateTime(const Regional& r, const QString& text)
{
    // The time is the word with the time separator or ':'.
    DateTimeWords out;
    const QStringList words = splitRuns(text, [](QChar c) { return c.isSpace(); });
    for (const QString& w : words) {
        if (w.compare(r.amSymbol, Qt::CaseInsensitive) == 0 ||
            w.compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0)
            out.ampm = 1;
        else if (w.compare(r.pmSymbol, Qt::CaseInsensitive) == 0 ||
                 w.compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0)
            out.ampm = 2;
        else if (w.contains(':') ||
                 (!r.timeSeparator.isEmpty() && r.timeSeparator != r.dateSeparator && w.contains(r.timeSeparator)))
            out.time = w;
        else
            out.date << w;
    }
    // A time glued to its marker ("10:30PM").
    for (const QString& sym : {QStringLiteral("AM"), QStringLiteral("PM")}) {
        if (out.time.endsWith(sym, Qt::CaseInsensitive)) {
            out.ampm = sym == QStringLiteral("AM") ? 1 : 2;
            out.time.chop(2);
        }
    }
    return out;
}

// The two or three parts of a date as numbers, a month name as its number.
struct DateParts {
    int count = 0;
    int nums[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int named = -1; // which part is a month name
};

std::optional<DateParts> dateParts(const Regional& r, const QStringList& words)
{
    const QString joined = words.join(' ');
    QStringList parts =
        splitRuns(joined, [](QChar c) { return c == u'/' || c == u'-' || c == u'.' || c == u',' || c.isSpace(); });
    if (!r.dateSeparator.isEmpty() && parts.size() == 1)
        parts = joined.split(r.dateSeparator, Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    DateParts p;
    p.count = int(parts.size());
    for (int i = 0; i < p.count; ++i) {
        bool ok = false;
        p.nums[i] = parts[i].toInt(&ok);
        p.digits[i] = int(parts[i].size());
        if (!ok) {
            p.nums[i] = monthFromName(parts[i]);
            if (p.nums[i] == 0 || p.named >= 0)
                return std::nullopt;
            p.named = i;
        }
    }
    return p;
}

struct YearMonthDay {
    int y = 0, m = 0, d = 0;
};

// Which part is which: a month name is the month and a number of three digits or more the year; otherwise the
// profile's order. Without a year, this year.
YearMonthDay orderDateParts(const Regional& r, const DateParts& p)
{
    YearMonthDay o;
    const int* nums = p.nums;
    if (p.count == 3) {
        if (p.named >= 0) {
            o.m = nums[p.named];
            const int a = p.named == 0 ? 1 : 0, b = p.named == 2 ? 1 : 2;
            if (p.digits[a] >= 3) {
                o.y = nums[a];
                o.d = nums[b];
            } else {
                o.d = nums[a];
                o.y = fullYear(nums[b], p.digits[b]);
            }
        } else if (p.digits[0] >= 3) {
            o = {nums[0], nums[1], nums[2]};
        } else if (r.dayFirst()) {
            o = {fullYear(nums[2], p.digits[2]), nums[1], nums[0]};
        } else {
            o = {fullYear(nums[2], p.digits[2]), nums[0], nums[1]};
        }
        return o;
    }
    if (p.named >= 0)
        o = {0, nums[p.named], nums[1 - p.named]};
    else if (r.dayFirst())
        o = {0, nums[1], nums[0]};
    else
        o = {0, nums[0], nums[1]};
    o.y = QDate::currentDate().year();
    return o;
}

// The day number of a date's words; nothing when they are no date.
std::optional<double> parseDay(const Regional& r, const QStringList& words)
{
    const std::optional<DateParts> parts = dateParts(r, words);
    if (!parts)
        return std::nullopt;
    YearMonthDay o = orderDateParts(r, *parts);
    if (o.m > 12 && o.d <= 12 && parts->named < 0)
        std::swap(o.m, o.d); // the runtime reads an impossible month as the day
    const QDate date(o.y, o.m, o.d);
    if (!date.isValid() || o.y < 100 || o.y > 9999)
        return std::nullopt; // outside the years a date-time holds
    return double(QDate(1899, 12, 30).daysTo(date));
}

// The time of day as a fraction of a day; nothing when the word is no time.
std::optional<double> parseTimeOfDay(const QString& word, int ampm)
{
    // Every piece counts, an empty one too ("10::30" is no time).
    QStringList tp;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= word.size(); ++i)
        if (i == word.size() || word[i] == u':' || word[i] == u'.') {
            tp << word.mid(start, i - start);
            start = i + 1;
        }
    if (tp.size() < 2 || tp.size() > 3)
        return std::nullopt;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < tp.size(); ++i) {
        bool ok = false;
        v[i] = tp[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    int h = v[0];
    if (ampm) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = h % 12 + (ampm == 2 ? 12 : 0);
    }
    if (h > 23 || v[1] > 59 || v[2] > 59)
        return std::nullopt;
    return (h * 3600.0 + v[1] * 60.0 + v[2]) / 86400.0;
}

} // namespace

Regional Regional::enUS()
{
    return Regional();
}

Regional Regional::dayMonthComma()
{
    Regional r;
    r.shortDatePattern = QStringLiteral("dd.MM.yyyy");
    r.longTimePattern = QStringLiteral("HH:mm:ss");
    r.dateSeparator = QStringLiteral(".");
    r.decimalSeparator = QStringLiteral(",");
    r.thousandSeparator = QStringLiteral(".");
    r.currencySymbol = QStringLiteral("€");
    r.currencySymbolAfter = true;
    r.currencyNegativeParens = false;
    return r;
}

const Regional& Regional::current()
{
    return currentProfile();
}
void Regional::setCurrent(const Regional& profile)
{
    currentProfile() = profile;
}

bool Regional::dayFirst() const
{
    const int d = shortDatePattern.indexOf('d'), m = shortDatePattern.indexOf('M');
    return d >= 0 && m >= 0 && d < m;
}

QString Regional::shortDate(Date d) const
{
    return formatPattern(*this, d, shortDatePattern);
}
QString Regional::longTime(Date d) const
{
    return formatPattern(*this, d, longTimePattern);
}

QString Regional::generalDate(Date d) const
{
    const double whole = std::floor(d.serial());
    const bool hasTime = d.serial() != whole;
    if (whole == 0)
        return longTime(d); // the zero date shows its time alone, midnight included
    return hasTime ? shortDate(d) + ' ' + longTime(d) : shortDate(d);
}

QString Regional::numberText(double value) const
{
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    if (s.contains('e')) {
        // The runtime writes 1E+20 and 1E-07.
        const int e = s.indexOf('e');
        QString mant = s.left(e), exp = s.mid(e + 1);
        const QChar sign = exp[0] == '-' ? '-' : '+';
        exp = exp.mid(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
        while (exp.size() > 2 && exp.startsWith('0'))
            exp.remove(0, 1);
        s = mant + 'E' + sign + exp.rightJustified(2, '0');
    }
    s.replace('.', decimalSeparator);
    return s;
}

QString Regional::numberText(Currency value) const
{
    const qint64 raw = value.raw();
    const quint64 mag = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    QString s = QString::number(mag / Currency::Scale);
    QString frac = QString::number(mag % Currency::Scale).rightJustified(4, '0');
    while (frac.endsWith('0'))
        frac.chop(1);
    if (!frac.isEmpty())
        s += decimalSeparator + frac;
    return raw < 0 ? '-' + s : s;
}

QString Regional::currencyText(Currency value) const
{
    // Round half away from zero to the profile's digits.
    const qint64 raw = value.raw();
    const quint64 mag = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    quint64 unit = 1;
    for (int i = currencyDigits; i < 4; ++i)
        unit *= 10;
    const quint64 rounded = (mag + unit / 2) / unit; // in units of 10^-digits
    quint64 div = 1;
    for (int i = 0; i < currencyDigits; ++i)
        div *= 10;
    QString s = groupDigits(QString::number(rounded / div), thousandSeparator);
    if (currencyDigits > 0)
        s += decimalSeparator + QString::number(rounded % div).rightJustified(currencyDigits, '0');
    s = currencySymbolAfter ? s + ' ' + currencySymbol : currencySymbol + s;
    if (raw < 0 && rounded != 0)
        s = currencyNegativeParens ? '(' + s + ')' : '-' + s;
    return s;
}

std::optional<double> Regional::parseNumber(const QString& text) const
{
    const QString c = normalizeNumber(*this, text, true);
    if (c.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<Currency> Regional::parseCurrency(const QString& text) const
{
    // A plain amount (a minus perhaps, digits and the decimal separator, nothing else) reads as the general reading
    // below reads it, without the copies that reading makes: files hold amounts by the ten thousand.
    if (decimalSeparator.size() == 1 && !text.isEmpty()) {
        const QChar point = decimalSeparator[0];
        const bool plain = std::all_of(text.begin(), text.end(),
                                       [&](QChar c) { return (c >= u'0' && c <= u'9') || c == point || c == u'-'; });
        if (plain && text.lastIndexOf(u'-') <= 0 && text.count(point) <= 1 && !thousandSeparator.contains(point) &&
            !currencySymbol.startsWith(u'-') && !currencySymbol.endsWith(u'-')) {
            if (point == u'.')
                return Currency::fromDecimal(text);
            QString c = text;
            c.replace(point, u'.');
            return Currency::fromDecimal(c);
        }
    }
    const QString c = normalizeNumber(*this, text, true);
    if (c.isEmpty())
        return std::nullopt;
    if (c.contains('e') || c.contains('E')) {
        bool ok = false;
        const double v = c.toDouble(&ok);
        if (!ok || std::fabs(v) >= 922337203685477.0)
            return std::nullopt;
        return Currency::fromDouble(v);
    }
    return Currency::fromDecimal(c);
}

std::optional<Date> Regional::parseDate(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const DateTimeWords words = splitDateTime(*this, t);
    double serial = 0;
    if (!words.date.isEmpty()) {
        const std::optional<double> day = parseDay(*this, words.date);
        if (!day)
            return std::nullopt;
        serial = *day;
    }
    if (!words.time.isEmpty()) {
        const std::optional<double> frac = parseTimeOfDay(words.time, words.ampm);
        if (!frac)
            return std::nullopt;
        serial = serial >= 0 ? serial + *frac : serial - *frac;
    } else if (words.date.isEmpty()) {
        return std::nullopt;
    }
    return Date(serial);
}

} // namespace platform
