/*
 * Converts between the values a SQLite database stores and the runtime's typed values, and
 * rewrites queries of another dialect so that SQLite can run them. translate splits a query into
 * tokens, and a Translator rewrites double-quoted texts, #dates#, Now and Format while copying the
 * rest unchanged. The result may call JetFormat and JetCDate, so registerFunctions must have run
 * on the connection first. Dates share one text form, written by dateToStorage and read by
 * dateFromStorage, in query literals and function results alike.
 */
#include "platform/data/JetSql.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Text.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace platform::jet {

// Matches by substring, so the order of the tests matters: SMALLINT also contains INT and must be
// caught before the adInteger test. No declared type, as for an expression, gives adEmpty; a type
// none of the tests knows, such as VARCHAR(50), counts as text.
DataTypeEnum typeFromDeclared(const QString& declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return adEmpty;
    if (t.contains(u"CURRENCY") || t.contains(u"MONEY"))
        return adCurrency;
    if (t.contains(u"DATE") || t.contains(u"TIME"))
        return adDate;
    if (t.contains(u"BOOL") || t.startsWith(u"BIT") || t.contains(u"YESNO"))
        return adBoolean;
    if (t.contains(u"SMALLINT") || t.startsWith(u"SHORT"))
        return adSmallInt;
    if (t.contains(u"INT") || t.contains(u"COUNTER") || t.contains(u"LONG") || t.contains(u"AUTOINCREMENT"))
        return adInteger;
    if (t.contains(u"DOUB") || t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"NUMERIC") ||
        t.contains(u"DECIMAL"))
        return adDouble;
    return adVarWChar;
}

QString dateToStorage(Date d)
{
    // Whole seconds (the serial's day and time are rounded to the nearest second), written from the calendar day
    // and the clock time themselves: no time zone is consulted.
    const QDate day = d.date();
    if (!day.isValid())
        return QString();
    // Fixed width and zero padding make the order of the texts the order of the dates, which
    // comparisons inside the engine rely on: 2024-03-05 sorts before 2024-10-01.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
}

std::optional<Date> dateFromStorage(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    if (mo < 1 || mo > 12 || d < 1 || d > 31)
        return std::nullopt;
    // A group that took no part in the match captures an empty text, which toInt reads as 0. So
    // 2024-3-5 is midnight, 2024-3-5 7:05 has 0 seconds, and a fraction of a second is dropped.
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return Date::fromDate(y, mo, d, h, mi, s);
}

Variant coerce(const Variant& value, DataTypeEnum type)
{
    if (value.isNull() || value.isEmpty())
        return Variant::null();
    // Each failed conversion ends in the one provider error below: the empty catch drops the
    // runtime's own Error and lets control run on to the raise. Null and Empty never get this far,
    // so they fit any type.
    try {
        switch (type) {
        case adCurrency:
            return value.toCurrency();
        case adDate:
            return value.toDate();
        case adBoolean:
            return value.toBool();
        case adSmallInt:
            return value.toInt();
        case adInteger:
            return int(value.toLong());
        case adDouble:
            return value.toDouble();
        case adVarWChar:
            return value.toString();
        case adEmpty:
            return value;
        }
    } catch (const Error&) {
    }
    Error::raise(DataErr::ErrorsOccurred, QStringLiteral("Provider"),
                 QStringLiteral("Multiple-step operation generated errors. Check each status value."));
}

// The storage class picks the branch first, then the declared type, because SQLite may hold any
// class in any column. A value that does not fit its declared type comes back in a plainer form
// instead of raising, so one odd value does not stop a row from being read.
Variant fromStored(int storage, qint64 i, double d, const QString& text, DataTypeEnum type)
{
    switch (storage) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER:
        switch (type) {
        case adCurrency:
            // An integer in a currency column is the raw amount, while a float there is the amount
            // itself and goes through fromDouble. Exchanging the two would change the scale of the
            // money.
            return Currency::fromRaw(i);
        case adBoolean:
            return i != 0;
        case adDate:
            if (Date::inRange(double(i)))
                return Date(double(i));
            return double(i); // no date-time the runtime can hold: the number as it is stored
        case adDouble:
            return double(i);
        case adVarWChar:
            return QString::number(i);
        case adSmallInt:
            // An integer too large for its type widens: 40000 in a SMALLINT column leaves this
            // switch and returns as int, and 5000000000 returns as double.
            if (i >= std::numeric_limits<qint16>::min() && i <= std::numeric_limits<qint16>::max())
                return qint16(i);
            break;
        default:
            break;
        }
        if (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max())
            return int(i);
        return double(i);
    case SQLITE_FLOAT:
        switch (type) {
        case adCurrency:
            try {
                // An amount Currency cannot hold stays a double.
                return Currency::fromDouble(d);
            } catch (const Error&) {
                return d;
            }
        case adDate:
            if (Date::inRange(d))
                return Date(d);
            return d; // no date-time the runtime can hold: the number as it is stored
        case adBoolean:
            return d != 0;
        case adVarWChar:
            // Fifteen significant digits hide the noise of binary fractions: 0.30000000000000004
            // reads as 0.3.
            return QString::number(d, 'g', 15);
        default:
            return d;
        }
    default:
        switch (type) {
        case adDate:
            if (const auto date = dateFromStorage(text))
                return *date;
            break;
        case adCurrency:
            if (const auto c = Currency::fromDecimal(text))
                return *c;
            break;
        case adBoolean:
            if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
                return false;
            break;
        default:
            break;
        }
        // Text that its declared type cannot read is returned unchanged, as is text of the
        // remaining types.
        return text;
    }
}

namespace {

// ---- tokens of a query -------------------------------------------------------------------------------------

enum class Tok { Space, Word, Bracket, Text, DoubleText, Hash, Number, Punct };

struct Token {
    Tok kind;
    QString text;
};

// Tokens keep their delimiters, spaces and comments, so joining their texts gives back the query
// exactly; Translator depends on this to pass through what it does not rewrite. Each parenthesis,
// comma and dot is a Punct token of its own, which the argument splitting needs.
std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    // Returns the index just past the closing character. With doubling, a pair of them is content:
    // in 'it''s' the scan steps over the inner two and stops after the last.
    auto until = [&](QChar close, bool doubling) {
        int j = i + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (doubling && j + 1 < n && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n; // unterminated: the engine reports it
    };
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Tok kind = Tok::Punct;
        // Comments are taken whole before quotes are looked for; otherwise the apostrophe in a
        // comment such as -- don't would open a text. As Space tokens they are skipped wherever
        // neighbouring tokens are examined.
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (j < n && sql[j] != u'\n')
                ++j;
            kind = Tok::Space; // a comment passes unchanged
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int close = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = close < 0 ? n : close + 2;
            kind = Tok::Space;
        } else if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            kind = Tok::Space;
        } else if (c.isLetter() || c == u'_') {
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            kind = Tok::Word;
        } else if (c.isDigit()) {
            while (j < n && (sql[j].isDigit() || sql[j] == u'.'))
                ++j;
            kind = Tok::Number;
        } else if (c == u'[') {
            j = until(u']', false);
            kind = Tok::Bracket;
        } else if (c == u'`') {
            j = until(u'`', false);
            kind = Tok::Bracket;
        } else if (c == u'\'') {
            j = until(u'\'', true);
            kind = Tok::Text;
        } else if (c == u'"') {
            j = until(u'"', true);
            kind = Tok::DoubleText;
        } else if (c == u'#') {
            // A date literal only when a closing # follows on the same clause.
            int k = i + 1;
            // Stopping at a comma or parenthesis keeps names that end in # apart: in a#, b# the
            // first # meets the comma at once and stays a Punct.
            while (k < n && sql[k] != u'#' && sql[k] != u'\n' && sql[k] != u',' && sql[k] != u')')
                ++k;
            if (k < n && sql[k] == u'#') {
                j = k + 1;
                kind = Tok::Hash;
            }
        } else if ((c == u'<' || c == u'>' || c == u'!') && i + 1 < n && (sql[i + 1] == u'=' || sql[i + 1] == u'>')) {
            j = i + 2;
        } else if (c == u'|' && i + 1 < n && sql[i + 1] == u'|') {
            j = i + 2;
        }
        out.push_back({kind, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

// Takes one delimiter off each end, for [name] and for a name in backquotes, since both are
// Bracket tokens.
QString unbracket(const Token& t)
{
    if (t.kind == Tok::Bracket)
        return t.text.mid(1, t.text.size() - 2);
    return t.text;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Tok::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& text)
{
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// A #date# literal of the dialect: month/day/year in the U.S. order, or ISO, with an optional time.
std::optional<Date> parseHashDate(const QString& body)
{
    const QString s = body.trimmed();
    if (auto iso = dateFromStorage(s))
        return iso;
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:(\d{1,2})[/-](\d{1,2})[/-](\d{2,4}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?$)"));
    const auto m = re.match(s);
    // Both halves of the pattern are optional, so it matches an empty text as well, which has to
    // be refused separately.
    if (!m.hasMatch() || s.isEmpty())
        return std::nullopt;
    Date date;
    if (!m.captured(1).isEmpty()) {
        int y = m.captured(3).toInt();
        // Two-digit years turn at 30: 29 becomes 2029 and 30 becomes 1930.
        if (m.captured(3).size() <= 2)
            y += y < 30 ? 2000 : 1900;
        const int mo = m.captured(1).toInt(), d = m.captured(2).toInt();
        // The day is checked against its own month and year, so 2/30/2024 is refused.
        if (mo < 1 || mo > 12 || d < 1 || d > QDate(y, mo, 1).daysInMonth())
            return std::nullopt;
        date = Date::fromDate(y, mo, d);
    }
    if (!m.captured(4).isEmpty()) {
        int h = m.captured(4).toInt();
        const int mi = m.captured(5).toInt(), sec = m.captured(6).toInt();
        const QString ampm = m.captured(7).toUpper();
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12)
                return std::nullopt;
            // The remainder turns hour 12 into 0 before PM adds 12: 12 AM gives 0, 12 PM gives 12
            // and 3 PM gives 15.
            h = (h % 12) + (ampm == u"PM" ? 12 : 0);
        }
        if (h > 23 || mi > 59 || sec > 59)
            return std::nullopt;
        date = Date(date.serial() + Date::timeSerial(h, mi, sec).serial());
    }
    return date;
}

// Expects a literal with its quotes still on. Just these four named formats count as giving a date
// that can be read back; a custom pattern does not.
bool isDateFormat(const QString& literal)
{
    const QString f = literal.mid(1, literal.size() - 2).trimmed().toLower();
    return f == u"short date" || f == u"long date" || f == u"medium date" || f == u"general date";
}

// Works by index into toks, so the list must stay unchanged while run and format call each other.
// tables and lookup serve only to find a column's declared type.
struct Translator {
    std::vector<Token> toks;
    QStringList tables;
    // Borrowed from the caller of translate, not owned; the function it points to may itself be
    // empty, so both are tested before use.
    const ColumnTypeLookup* lookup = nullptr;

    int nextSolid(int i, int end) const
    {
        while (i < end && toks[i].kind == Tok::Space)
            ++i;
        return i;
    }
    int prevSolid(int i) const
    {
        while (i >= 0 && toks[i].kind == Tok::Space)
            --i;
        return i;
    }
    // Depth becomes 1 at open and the match is where it returns to 0. Parentheses inside quoted
    // texts do not count, being part of a Text token. Gives -1 when the group is not closed before
    // end.
    int matchingParen(int open, int end) const
    {
        int depth = 0;
        for (int i = open; i < end; ++i) {
            if (toks[i].kind != Tok::Punct)
                continue;
            if (toks[i].text == u"(")
                ++depth;
            else if (toks[i].text == u")" && --depth == 0)
                return i;
        }
        return -1;
    }

    // Translates tokens [begin, end); `condition` tells whether they stand in a WHERE/HAVING/ON clause.
    QString run(int begin, int end, bool condition) const
    {
        QString out;
        for (int i = begin; i < end; ++i) {
            const Token& t = toks[i];
            switch (t.kind) {
            case Tok::DoubleText: {
                // SQLite reads double quotes as a name first, so such a text is rewritten in
                // single quotes: "say ""hi""" becomes 'say "hi"'.
                QString body = t.text.mid(1, t.text.size() - 2);
                body.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                out += quoted(body);
                break;
            }
            case Tok::Hash: {
                const auto d = parseHashDate(t.text.mid(1, t.text.size() - 2));
                if (!d)
                    Error::raise(DataErr::CommandError, QStringLiteral("Database engine"),
                                 QStringLiteral("Syntax error in date in query expression '%1'.").arg(t.text));
                // #1/31/2024# becomes '2024-01-31 00:00:00', the form in which stored dates are
                // compared.
                out += quoted(dateToStorage(*d));
                break;
            }
            case Tok::Word: {
                // The clause keywords switch the flag as the walk passes them, because a Format
                // call is wrapped differently in a condition than in a select list.
                if (isWord(t, "WHERE") || isWord(t, "HAVING") || isWord(t, "ON"))
                    condition = true;
                else if (isWord(t, "SELECT") || isWord(t, "FROM") || isWord(t, "ORDER") || isWord(t, "GROUP"))
                    condition = false;
                const int next = nextSolid(i + 1, end);
                const bool call = next < end && toks[next].kind == Tok::Punct && toks[next].text == u"(";
                const int prev = prevSolid(i - 1);
                // After a dot the word is a column of a table, as in t.Format, and must not be
                // taken for the function.
                const bool member = prev >= 0 && toks[prev].kind == Tok::Punct && toks[prev].text == u".";
                if (isWord(t, "Now") && !call && !member) {
                    out += QStringLiteral("Now()");
                } else if (isWord(t, "Format") && call && !member) {
                    const int close = matchingParen(next, end);
                    if (close < 0) {
                        out += t.text;
                        break;
                    }
                    out += format(next, close, condition);
                    // format has already translated everything up to the closing parenthesis, so
                    // the walk resumes after it.
                    i = close;
                } else {
                    out += t.text;
                }
                break;
            }
            default:
                out += t.text;
            }
        }
        return out;
    }

    // Format( args ) between the parentheses at open and close.
    QString format(int open, int close, bool condition) const
    {
        // Splits the arguments at commas of depth 0, so the comma in Format(Left(a, 2), 'x') that
        // belongs to Left does not divide them. Each argument goes back through run, which
        // translates nested Format calls and date literals as well.
        std::vector<std::pair<int, int>> args;
        int depth = 0, start = open + 1;
        for (int i = open + 1; i < close; ++i) {
            if (toks[i].kind != Tok::Punct)
                continue;
            if (toks[i].text == u"(")
                ++depth;
            else if (toks[i].text == u")")
                --depth;
            else if (toks[i].text == u"," && depth == 0) {
                args.push_back({start, i});
                start = i + 1;
            }
        }
        args.push_back({start, close});
        QStringList parts;
        for (const auto& [b, e] : args)
            parts << run(b, e, false);
        // A plain column as the value: tell the function the column's declared type.
        const auto& [fb, fe] = args.front();
        const int only = nextSolid(fb, fe);
        // SQLite hands a function a value without its column's declared type, so a currency held
        // as a raw integer would be formatted as a plain number. For a lone column the type is
        // therefore added as third argument: Format([Due],'Short Date') becomes
        // JetFormat([Due],'Short Date','DATETIME') when the lookup answers DATETIME. An expression
        // or a qualified name such as t.Due is more than one token and gets no type.
        if (only < fe && nextSolid(only + 1, fe) == fe &&
            (toks[only].kind == Tok::Word || toks[only].kind == Tok::Bracket) && lookup && *lookup &&
            args.size() >= 2) {
            const QString type = (*lookup)(tables, unbracket(toks[only]));
            if (!type.isEmpty()) {
                while (parts.size() < 3)
                    parts << QStringLiteral("''");
                parts[2] = quoted(type);
            }
        }
        QString call = QStringLiteral("JetFormat(") + parts.join(u',') + u')';
        // Formatted dates are texts, and as texts 10/1/2024 sorts before 9/1/2024. In a condition
        // the result is turned back into the stored form, so that it compares in date order with
        // the translated literals.
        if (condition && args.size() >= 2) {
            const int f = nextSolid(args[1].first, args[1].second);
            if (f < args[1].second && toks[f].kind == Tok::Text && isDateFormat(toks[f].text))
                call = QStringLiteral("JetCDate(") + call + u')';
        }
        return call;
    }
};

// Indexes into this list do not fit the full token list, which still holds the spaces.
std::vector<Token> solid(const std::vector<Token>& toks)
{
    std::vector<Token> out;
    for (const auto& t : toks)
        if (t.kind != Tok::Space)
            out.push_back(t);
    return out;
}

// ---- SQL functions ----------------------------------------------------------------------------------------

Variant fromSqlValue(sqlite3_value* v, DataTypeEnum declared)
{
    const int storage = sqlite3_value_type(v);
    const QString text = storage == SQLITE_TEXT || storage == SQLITE_BLOB
                             ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)))
                             : QString();
    if (declared == adEmpty && storage == SQLITE_TEXT) {
        // An expression such as Now(): a date in its stored form reads as a date.
        if (const auto d = dateFromStorage(text))
            return *d;
    }
    // All readings of the value are passed, but fromStored uses only the one its storage class
    // selects. The text was copied into a QString before these calls, which may convert the value
    // in place.
    return fromStored(storage, sqlite3_value_int64(v), sqlite3_value_double(v), text, declared);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because b is gone once
    // this function returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, dateToStorage(Clock::current().now()));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, dateToStorage(Clock::current().today()));
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    DataTypeEnum type = adEmpty;
    // The third argument is the declared type that Translator::format writes; without it the type
    // stays adEmpty and the value is judged by its storage class and text alone.
    if (argc >= 3 && sqlite3_value_type(argv[2]) == SQLITE_TEXT)
        type = typeFromDeclared(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2]))));
    const QString pattern = argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL
                                ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])))
                                : QString();
    try {
        resultText(ctx, platform::format(fromSqlValue(argv[0], type), pattern));
    } catch (const Error& e) {
        // Reported through the context, because a C++ exception must not unwind through the
        // engine's C code.
        const QByteArray msg = e.description().isEmpty() ? QByteArray("Data type mismatch") : e.description().toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    }
}

// A text already in the stored form of a date ("yyyy-MM-dd HH:mm:ss", a real day from the year 100 on and a real
// time): what CDate would write back for it is the text itself.
bool isStoredDateText(const char* p, int n)
{
    // The length test comes first, so that the fixed positions read after it lie within the text.
    if (n != 19 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (p[i] < '0' || p[i] > '9')
            return false;
    const auto number = [p](int at, int digits) {
        int v = 0;
        for (int i = 0; i < digits; ++i)
            v = v * 10 + (p[at + i] - '0');
        return v;
    };
    const int year = number(0, 4);
    return year >= 100 && QDate::isValid(year, number(5, 2), number(8, 2)) && number(11, 2) < 24 &&
           number(14, 2) < 60 && number(17, 2) < 60;
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A stored date column is its own date: a view's CDate over every row reads no calendar for it.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT &&
        isStoredDateText(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]))) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    try {
        // Rewrites other readable dates into the full form: 2024-3-5 gives 2024-03-05 00:00:00,
        // which then compares correctly with stored dates.
        resultText(ctx, dateToStorage(fromSqlValue(argv[0], adEmpty).toDate()));
    } catch (const Error&) {
        sqlite3_result_error(ctx, "Data type mismatch in criteria expression.", -1);
    }
}

// UCase(text): the runtime's upper case of a text (letter by letter); null stays null, a number is taken as its
// text.
void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Asked for after the text, since that call puts the value into UTF-8 and this one counts the
    // bytes of that form.
    const int bytes = sqlite3_value_bytes(argv[0]);
    resultText(ctx, upperCase(QString::fromUtf8(text, bytes)));
}

} // namespace

QStringList tablesOf(const QString& sql)
{
    const auto toks = solid(tokenize(sql));
    QStringList tables;
    // A subquery after FROM starts with a parenthesis, so the inner loop takes nothing there; the
    // scan moves on and meets the subquery's own FROM. A table named twice is listed twice.
    for (size_t i = 0; i + 1 < toks.size(); ++i) {
        if (!isWord(toks[i], "FROM") && !isWord(toks[i], "JOIN"))
            continue;
        size_t j = i + 1;
        while (j < toks.size() && (toks[j].kind == Tok::Word || toks[j].kind == Tok::Bracket)) {
            tables << unbracket(toks[j]);
            // skip an alias, then go on after a comma
            ++j;
            // FROM Orders AS o, [Order Lines] l WHERE gives Orders and Order Lines. A bare word
            // after a table is its alias unless it is one of the keywords tested below; without
            // that test, WHERE in FROM Orders WHERE would be skipped as an alias.
            if (j < toks.size() && isWord(toks[j], "AS"))
                j += 2;
            else if (j < toks.size() && toks[j].kind == Tok::Word && !isWord(toks[j], "WHERE") &&
                     !isWord(toks[j], "ORDER") && !isWord(toks[j], "GROUP") && !isWord(toks[j], "INNER") &&
                     !isWord(toks[j], "LEFT") && !isWord(toks[j], "RIGHT") && !isWord(toks[j], "JOIN") &&
                     !isWord(toks[j], "ON") && !isWord(toks[j], "HAVING"))
                ++j;
            if (j < toks.size() && toks[j].kind == Tok::Punct && toks[j].text == u",")
                ++j;
            else
                break;
        }
    }
    return tables;
}

QString translate(const QString& sql, const ColumnTypeLookup& lookup)
{
    Translator t;
    t.toks = tokenize(sql);
    t.lookup = &lookup;
    // Only the type lookup in format needs the tables, so the second pass over the query is spared
    // without one.
    if (lookup)
        t.tables = tablesOf(sql);
    return t.run(0, int(t.toks.size()), false);
}

void registerFunctions(sqlite3* db)
{
    // Deterministic: within one run of a statement the engine computes a call on constants once, before the first
    // row, so a view's "today" is read once per query (as the engine's own 'now' is) and not once per row. Now
    // and Date are never used where that would outlive the statement (an index, a stored column).
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "Now", 0, flags, nullptr, fnNow, nullptr, nullptr);
    // Registered for no arguments only. SQLite chooses by name and argument count, so its own date
    // function still answers calls that pass arguments.
    sqlite3_create_function(db, "Date", 0, flags, nullptr, fnDate, nullptr, nullptr);
    // One entry for each argument count that fnFormat handles; it reads argc to tell them apart.
    sqlite3_create_function(db, "JetFormat", 1, flags, nullptr, fnFormat, nullptr, nullptr);
    sqlite3_create_function(db, "JetFormat", 2, flags, nullptr, fnFormat, nullptr, nullptr);
    sqlite3_create_function(db, "JetFormat", 3, flags, nullptr, fnFormat, nullptr, nullptr);
    sqlite3_create_function(db, "JetCDate", 1, flags, nullptr, fnCDate, nullptr, nullptr);
    // CDate(column): a stored date in one form, with or without its time of day, so that dates compare as dates.
    sqlite3_create_function(db, "CDate", 1, flags, nullptr, fnCDate, nullptr, nullptr);
    sqlite3_create_function(db, "UCase", 1, flags, nullptr, fnUCase, nullptr, nullptr);
}

} // namespace platform::jet
