/*
 * Turns a criteria text into a tree of comparisons, tests rows against that tree, and separately
 * parses sort texts into field indexes and directions. parse runs a Parser over a Lexer; names are
 * resolved through FieldLookup and literals converted to the field's kind during parsing, so
 * matches has only to walk the tree. For a comparison it reaches, matches asks the caller for the
 * field's value, and matchesValue settles nulls and LIKE before compareValues and holds decide the
 * rest. Text that breaks the syntax raises through bad.
 */
#include "platform/data/Criteria.h"

#include "platform/data/JetSql.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

namespace platform::criteria {

namespace {

// Ends in Error::raise, so a call closes its path and callers write no return after it.
[[noreturn]] void bad(const QString& why)
{
    Error::raise(DataErr::InvalidArgument, QStringLiteral("Recordset"),
                 QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict "
                                "with one another (%1).")
                     .arg(why));
}

enum class T { End, LParen, RParen, Name, Word, Text, Date, Number, Op };

struct Tok {
    T kind = T::End;
    QString text;
};

// Stays one token ahead: the constructor reads the first token, and take returns the current one
// after reading the next, so either can raise for text not yet consumed. Past the end the token
// stays End, however often take is called.
class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) { advance(); }
    const Tok& peek() const { return m_tok; }
    Tok take()
    {
        Tok t = m_tok;
        advance();
        return t;
    }

private:
    void advance()
    {
        const int n = int(m_s.size());
        while (m_i < n && m_s[m_i].isSpace())
            ++m_i;
        m_tok = Tok{};
        if (m_i >= n)
            return;
        const QChar c = m_s[m_i];
        if (c == u'(' || c == u')') {
            m_tok = {c == u'(' ? T::LParen : T::RParen, QString(c)};
            ++m_i;
        } else if (c == u'[') {
            const int close = m_s.indexOf(u']', m_i + 1);
            if (close < 0)
                bad(QStringLiteral("a field name without its closing bracket"));
            m_tok = {T::Name, m_s.mid(m_i + 1, close - m_i - 1)};
            m_i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            int j = m_i + 1;
            // A doubled quote stands for one quote: in 'O''Brien' the scan meets the second quote,
            // sees its twin, adds one and steps over both, giving O'Brien.
            for (;;) {
                if (j >= n)
                    bad(QStringLiteral("a text without its closing quote"));
                if (m_s[j] == c) {
                    if (j + 1 < n && m_s[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += m_s[j++];
            }
            m_tok = {T::Text, text};
            m_i = j + 1;
        } else if (c == u'#') {
            const int close = m_s.indexOf(u'#', m_i + 1);
            if (close < 0)
                bad(QStringLiteral("a date without its closing #"));
            m_tok = {T::Date, m_s.mid(m_i + 1, close - m_i - 1)};
            m_i = close + 1;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            int j = m_i + 1;
            // The spelling is not judged here: a lone ! or a == becomes an Op token and is refused
            // by the operator table in comparison.
            if (j < n && (m_s[j] == u'=' || (c == u'<' && m_s[j] == u'>')))
                ++j;
            m_tok = {T::Op, m_s.mid(m_i, j - m_i)};
            m_i = j;
        } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && m_i + 1 < n &&
                                   (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == u'.'))) {
            int j = m_i + 1;
            while (j < n && (m_s[j].isDigit() || m_s[j] == u'.' || m_s[j] == u'e' || m_s[j] == u'E'))
                ++j;
            m_tok = {T::Number, m_s.mid(m_i, j - m_i)};
            m_i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = m_i + 1;
            while (j < n && (m_s[j].isLetterOrNumber() || m_s[j] == u'_'))
                ++j;
            m_tok = {T::Word, m_s.mid(m_i, j - m_i)};
            m_i = j;
        } else {
            bad(QStringLiteral("the character '%1'").arg(c));
        }
    }

    QString m_s;
    int m_i = 0;
    Tok m_tok;
};

bool isWord(const Tok& t, const char* w)
{
    return t.kind == T::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

QRegularExpression likePattern(const QString& pattern)
{
    // Only * and % are wildcards; other characters are escaped and stand for themselves. The
    // pattern is anchored to the whole text: a*c becomes a.*c, which matches ABBC but not ABCD.
    // The dot option lets a wildcard run across line breaks.
    QString re;
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'%')
            re += QStringLiteral(".*");
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// The literal as the field's kind.
Variant convert(const Tok& literal, DataTypeEnum type)
{
    Variant raw;
    switch (literal.kind) {
    case T::Text:
        raw = literal.text;
        break;
    case T::Number: {
        bool ok = false;
        const double d = literal.text.toDouble(&ok);
        if (!ok)
            bad(QStringLiteral("the number %1").arg(literal.text));
        raw = d;
        break;
    }
    case T::Date: {
        const QString body = literal.text.trimmed();
        // The stored year-month-day form is tried first, so #2024-03-05# does not depend on how
        // the U.S. reading below would take it.
        auto d = jet::dateFromStorage(body);
        if (!d) {
            // Between # the month comes first, whatever the regional settings say.
            Regional us = Regional::enUS();
            d = us.parseDate(body);
        }
        if (!d)
            bad(QStringLiteral("the date #%1#").arg(literal.text));
        raw = *d;
        break;
    }
    default:
        bad(QStringLiteral("a value expected"));
    }
    // A field of no known kind keeps the literal as read: a text, a double or a date.
    if (type == adEmpty)
        return raw;
    // A quoted text in the stored form is read before coerce is tried, so '2024-03-05' names the
    // same day under any regional settings.
    if (type == adDate && raw.isString()) {
        if (const auto iso = jet::dateFromStorage(raw.toString()))
            return *iso;
    }
    // coerce raises the provider's own error; it is replaced here so that the caller gets
    // InvalidArgument naming the literal.
    try {
        return jet::coerce(raw, type);
    } catch (const Error&) {
        bad(QStringLiteral("'%1' is not a value of the field's kind").arg(literal.text));
    }
}

// Recursive descent with one method per level: orExpr calls andExpr, which calls primary, so AND
// binds tighter than OR. A = 1 OR B = 2 AND C = 3 becomes Or(A, And(B, C)). The FieldLookup is
// held by reference and must outlive the Parser.
class Parser {
public:
    Parser(const QString& text, const FieldLookup& fields, bool single)
        : m_lex(text), m_fields(fields), m_single(single)
    {
    }

    std::unique_ptr<Node> parseAll()
    {
        // With m_single an opening parenthesis fails as a missing field name, and a following AND
        // is left unread and fails the End test below.
        auto node = m_single ? comparison() : orExpr();
        if (m_lex.peek().kind != T::End)
            bad(QStringLiteral("unexpected '%1'").arg(m_lex.peek().text));
        return node;
    }

private:
    std::unique_ptr<Node> orExpr()
    {
        auto left = andExpr();
        // Each turn hangs the tree so far on the left of a new node, so A OR B OR C groups as (A
        // OR B) OR C and is tested left to right.
        while (isWord(m_lex.peek(), "OR")) {
            m_lex.take();
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Or;
            node->left = std::move(left);
            node->right = andExpr();
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<Node> andExpr()
    {
        auto left = primary();
        while (isWord(m_lex.peek(), "AND")) {
            m_lex.take();
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::And;
            node->left = std::move(left);
            node->right = primary();
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<Node> primary()
    {
        if (m_lex.peek().kind == T::LParen) {
            m_lex.take();
            auto node = orExpr();
            if (m_lex.take().kind != T::RParen)
                bad(QStringLiteral("a missing ')'"));
            return node;
        }
        return comparison();
    }
    std::unique_ptr<Node> comparison()
    {
        // A bare word serves as a name too, but a name with spaces needs brackets, since the lexer
        // ends a word at the first space.
        const Tok name = m_lex.take();
        if (name.kind != T::Name && name.kind != T::Word)
            bad(QStringLiteral("a field name expected"));
        auto node = std::make_unique<Node>();
        Comparison& c = node->compare;
        c.field = m_fields.index(name.text.trimmed());
        if (c.field < 0)
            bad(QStringLiteral("no field named %1").arg(name.text));
        c.type = m_fields.type(c.field);
        const Tok op = m_lex.take();
        if (isWord(op, "LIKE")) {
            c.op = Comparison::Op::Like;
        } else if (op.kind == T::Op) {
            static const QMap<QString, Comparison::Op> ops{
                {QStringLiteral("="), Comparison::Op::Eq},  {QStringLiteral("<>"), Comparison::Op::Ne},
                {QStringLiteral("!="), Comparison::Op::Ne}, {QStringLiteral("<"), Comparison::Op::Lt},
                {QStringLiteral(">"), Comparison::Op::Gt},  {QStringLiteral("<="), Comparison::Op::Le},
                {QStringLiteral(">="), Comparison::Op::Ge}};
            if (!ops.contains(op.text))
                bad(QStringLiteral("the operator %1").arg(op.text));
            c.op = ops.value(op.text);
        } else {
            bad(QStringLiteral("an operator expected after %1").arg(name.text));
        }
        const Tok value = m_lex.take();
        // Null is tested before LIKE and convert, as it has no kind to convert to. Refusing all
        // operators but = and <> here lets matchesValue take anything other than = as <>.
        if (isWord(value, "NULL")) {
            if (c.op != Comparison::Op::Eq && c.op != Comparison::Op::Ne)
                bad(QStringLiteral("Null compares with = or <> only"));
            c.value = Variant::null();
        } else if (c.op == Comparison::Op::Like) {
            if (value.kind != T::Text)
                bad(QStringLiteral("LIKE takes a quoted pattern"));
            c.value = value.text;
            c.pattern = likePattern(value.text);
        } else {
            c.value = convert(value, c.type);
        }
        return node;
    }

    Lexer m_lex;
    const FieldLookup& m_fields;
    bool m_single;
};

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace

std::unique_ptr<Node> parse(const QString& text, const FieldLookup& fields, bool single)
{
    if (text.trimmed().isEmpty())
        bad(QStringLiteral("an empty criteria"));
    return Parser(text, fields, single).parseAll();
}

int compareValues(const Variant& a, const Variant& b)
{
    // Null and Empty count as one value below all others: two of them give 0, null against 5 gives
    // -1, and 5 against null gives 1.
    const bool an = a.isNull() || a.isEmpty(), bn = b.isNull() || b.isEmpty();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.isString() && b.isString())
        return sign(QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive));
    // Two money values are compared as Currency, which keeps the rounding of doubles out of the
    // order.
    if (a.type() == Variant::Type::Currency && b.type() == Variant::Type::Currency) {
        const auto x = a.toCurrency(), y = b.toCurrency();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if ((a.isNumber() || a.isDate()) && (b.isNumber() || b.isDate()))
        return sign(a.toDouble() - b.toDouble());
    // Mixed kinds: a text that reads as a number compares as one, else by the texts.
    try {
        return sign(a.toDouble() - b.toDouble());
    } catch (const Error&) {
        return sign(QString::compare(displayText(a), displayText(b), Qt::CaseInsensitive));
    }
}

bool matches(const Node& node, const std::function<Variant(int)>& value)
{
    // The callback is asked only for comparisons actually reached, since && and || stop at the
    // first side that decides. And and Or nodes must have both children, which are dereferenced
    // without a test; the parser sets both.
    switch (node.kind) {
    case Node::Kind::And:
        return matches(*node.left, value) && matches(*node.right, value);
    case Node::Kind::Or:
        return matches(*node.left, value) || matches(*node.right, value);
    case Node::Kind::Compare:
        break;
    }
    return matchesValue(node.compare, value(node.compare.field));
}

bool matchesValue(const Comparison& c, const Variant& v)
{
    const bool vNull = v.isNull() || v.isEmpty();
    if (c.value.isNull()) {
        if (c.op == Comparison::Op::Eq)
            return vNull;
        return !vNull;
    }
    // A null field meets no comparison with a value, not even <>: for [A] <> 5 a row whose A is
    // null is left out.
    if (vNull)
        return false;
    if (c.op == Comparison::Op::Like)
        return c.pattern.match(displayText(v)).hasMatch();
    return holds(c.op, compareValues(v, c.value));
}

bool holds(Comparison::Op op, int r)
{
    switch (op) {
    case Comparison::Op::Eq:
        return r == 0;
    case Comparison::Op::Ne:
        return r != 0;
    case Comparison::Op::Lt:
        return r < 0;
    case Comparison::Op::Gt:
        return r > 0;
    case Comparison::Op::Le:
        return r <= 0;
    case Comparison::Op::Ge:
        return r >= 0;
    // LIKE has no order to test; matchesValue settles it by pattern before it would come here.
    case Comparison::Op::Like:
        break;
    }
    return false;
}

std::vector<std::pair<int, bool>> parseSort(const QString& text, const FieldLookup& fields)
{
    std::vector<std::pair<int, bool>> keys;
    if (text.trimmed().isEmpty())
        return keys;
    for (QString part : text.split(u',')) {
        part = part.trimmed();
        bool descending = false;
        // The space inside the suffix lets a field named DESC stand alone. [Cost Price] DESC loses
        // 5 characters, then its brackets, and yields the index of Cost Price with true.
        if (part.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            part.chop(5);
        } else if (part.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        part = part.trimmed();
        if (part.startsWith(u'[') && part.endsWith(u']'))
            part = part.mid(1, part.size() - 2);
        // An empty part, as in A,,B, is refused like an unknown field; only a wholly blank text
        // means no sort.
        const int field = part.isEmpty() ? -1 : fields.index(part);
        if (field < 0)
            Error::raise(DataErr::ItemNotFound, QStringLiteral("Recordset"),
                         Error::standardDescription(DataErr::ItemNotFound));
        keys.push_back({field, descending});
    }
    return keys;
}

} // namespace platform::criteria
