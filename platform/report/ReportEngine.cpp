#include "platform/report/ReportEngine.h"

#include "platform/data/Connection.h"
#include "platform/data/JetSql.h"
#include "platform/data/Statement.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <utility>

namespace platform {

namespace {

using Cut = ReportDefinition::Cut;
using Span = ReportDefinition::Span;

QString stored(Date d)
{
    return jet::dateToStorage(d);
}

QString text(sqlite3_stmt* st, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, column)) : QString();
}

Date dateAt(sqlite3_stmt* st, int column)
{
    return jet::dateFromStorage(text(st, column)).value_or(Date());
}

Currency moneyAt(sqlite3_stmt* st, int column)
{
    return Currency::fromRaw(sqlite3_column_int64(st, column));
}

QString keyOf(Cut cut, Date day)
{
    const QDate d = day.date();
    switch (cut) {
    case Cut::Day:
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    case Cut::Week:
        return d.addDays(1 - d.dayOfWeek()).toString(QStringLiteral("yyyy-MM-dd"));
    case Cut::Month:
        return d.toString(QStringLiteral("yyyy-MM"));
    case Cut::Year:
        return d.toString(QStringLiteral("yyyy"));
    case Cut::Settlements:
        break;
    }
    return QString();
}

// The first day of the stretch after the one that holds `day`.
Date nextStretch(Cut cut, Date day)
{
    const QDate d = day.date();
    switch (cut) {
    case Cut::Day:
        return day.addDays(1);
    case Cut::Week:
        return day.addDays(8 - d.dayOfWeek());
    case Cut::Month:
        return Date::serial(d.year(), d.month(), 1).addDays(d.daysInMonth());
    case Cut::Year:
        return Date::serial(d.year() + 1, 1, 1);
    case Cut::Settlements:
        break;
    }
    return day;
}

class Query {
public:
    // The span's first day and the day after its last are bound as ?1 and ?2, unless the query takes its days
    // from elsewhere.
    Query(sqlite3* db, const QString& sql, Date from, Date to, bool unbound = false) : m_st(db, sql)
    {
        if (!m_st.ok())
            raiseEngineError(db, QStringLiteral("report query"), ReportFailed);
        if (unbound)
            return;
        bind(1, stored(from));
        bind(2, stored(to.addDays(1)));
    }
    Query(sqlite3* db, const std::pair<QString, bool>& sql, Date from, Date to)
        : Query(db, sql.first, from, to, sql.second)
    {
    }
    bool next() { return m_st.step() == SQLITE_ROW; }
    sqlite3_stmt* get() const { return m_st.get(); }

private:
    void bind(int index, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(m_st.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    Statement m_st;
};

class Maker {
public:
    Maker(sqlite3* db, const ReportDefinition& def, QString dataFolder)
        : m_db(db), m_def(def), m_dataFolder(std::move(dataFolder))
    {
    }

    ReportResult make()
    {
        ReportResult r;
        r.title = m_def.title;
        r.printed = Clock::current().now();
        r.cut = int(m_def.lines);
        std::tie(r.from, r.to) = span();
        header(r);
        sums(r);
        if (m_def.lines == Cut::Settlements)
            settlements(r);
        if (m_def.goods)
            goods(r);
        if (m_def.fees)
            fees(r);
        return r;
    }

private:
    std::pair<Date, Date> span() const
    {
        const Date today = Clock::current().today();
        const QDate d = today.date();
        switch (m_def.period) {
        case Span::Today:
            return {today, today};
        case Span::Month:
            return {Date::serial(d.year(), d.month(), 1), Date::serial(d.year(), d.month(), d.daysInMonth())};
        case Span::Year:
            return {Date::serial(d.year(), 1, 1), Date::serial(d.year(), 12, 31)};
        case Span::All:
            break;
        }
        return {Date::serial(firstYear(d.year()), 1, 1), Date::serial(d.year(), 12, 31)};
    }

    // The first year the ledger holds a dated row in (a counter sale's zero times are no date), at most `upTo`.
    int firstYear(int upTo) const
    {
        int year = upTo;
        const char* queries[] = {
            "SELECT MIN([End At]) FROM [Profit Services] WHERE [End At] >= '1900-01-01'",
            "SELECT MIN([Date]) FROM [Profit Sales] WHERE [Date] >= '1900-01-01'",
            "SELECT MIN([Date]) FROM [Profit Member] WHERE [Date] >= '1900-01-01'",
        };
        for (const char* sql : queries) {
            Statement st(m_db, QString::fromLatin1(sql));
            if (st.ok() && st.step() == SQLITE_ROW && sqlite3_column_type(st.get(), 0) != SQLITE_NULL)
                year = std::min(year, dateAt(st.get(), 0).year());
        }
        return year;
    }

    void header(ReportResult& r) const
    {
        Statement st(m_db, QStringLiteral("SELECT Company1, Company2, Address, Phone1, Phone2, Fax, Email, HomePage, "
                                          "Logo FROM [SETTING Info] LIMIT 1"));
        if (!st.ok() || st.step() != SQLITE_ROW)
            return;
        const auto add = [&](const QString& prefix, const QString& value) {
            if (!value.trimmed().isEmpty())
                r.company << prefix + value.trimmed();
        };
        add(QString(), text(st.get(), 0));
        add(QString(), text(st.get(), 1));
        for (const QString& line : text(st.get(), 2).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            add(QString(), line);
        QStringList phones;
        for (int c : {3, 4})
            if (!text(st.get(), c).trimmed().isEmpty())
                phones << text(st.get(), c).trimmed();
        add(QStringLiteral("Tel: "), phones.join(QStringLiteral(" / ")));
        add(QStringLiteral("Fax: "), text(st.get(), 5));
        add(QStringLiteral("E-mail: "), text(st.get(), 6));
        add(QStringLiteral("Web: "), text(st.get(), 7));
        // The logo's copy is "Company" plus the extension of the chosen file's own name.
        const QString logo = text(st.get(), 8);
        const QString name = logo.mid(std::max(logo.lastIndexOf(u'/'), logo.lastIndexOf(u'\\')) + 1);
        const int dot = name.lastIndexOf(u'.');
        if (dot >= 0) {
            const QString copy = m_dataFolder + QStringLiteral("Company") + name.mid(dot);
            if (QFileInfo(copy).isFile())
                r.logoPath = copy;
        }
    }

    // Whether an index holds at least `columns` columns: the date, then the money the reports sum.
    bool indexCovers(const char* index, int columns) const
    {
        Statement st(m_db, QStringLiteral("PRAGMA index_info('%1')").arg(QString::fromLatin1(index)));
        int held = 0;
        while (st.ok() && st.step() == SQLITE_ROW)
            ++held;
        return held >= columns;
    }

    // The days of the span, one row each with the day after it, in order: a report cut by time joins each income
    // table's date index to it, so that every day's sums are read from the index in the order of the days, with no
    // sorting of the ledger's rows.
    void fillDays(Date from, Date to) const
    {
        execute(m_db, "CREATE TEMP TABLE IF NOT EXISTS [Report Days] (Day TEXT PRIMARY KEY, Next TEXT) WITHOUT ROWID");
        execute(m_db, "DELETE FROM temp.[Report Days]");
        Statement insert(m_db, QStringLiteral("INSERT INTO temp.[Report Days] (Day, Next) VALUES (?1, ?2)"));
        if (!insert.ok())
            raiseEngineError(m_db, QStringLiteral("report days"), ReportFailed);
        QByteArray day = keyOf(Cut::Day, from).toUtf8();
        for (Date d = from; d <= to; d = d.addDays(1)) {
            const QByteArray next = keyOf(Cut::Day, d.addDays(1)).toUtf8();
            sqlite3_bind_text(insert.get(), 1, day.constData(), int(day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 2, next.constData(), int(next.size()), SQLITE_TRANSIENT);
            if (insert.step() != SQLITE_DONE)
                raiseEngineError(m_db, QStringLiteral("report days"), ReportFailed);
            sqlite3_reset(insert.get());
            day = next;
        }
    }

    void sums(ReportResult& r) const
    {
        const Cut cut = m_def.lines;
        // The database sums by day; the days are folded into weeks, months or years here, at most a few thousand
        // of them. A report of settlements sums its one day at once.
        const bool byDay = cut != Cut::Settlements;
        if (byDay)
            fillDays(r.from, r.to);
        // Where a date index carries the money too, each day's sums are read from it through the days' table; a
        // data folder made before the indexes did keeps the date alone, and its days are grouped from the table's
        // rows (read straight through for a span of a year or more, which holds most of the ledger: "+" keeps the
        // engine off the index).
        const bool longSpan = m_def.period == Span::Year || m_def.period == Span::All;
        const auto sql = [&](const QString& sums, const QString& table, const QString& date, const char* index,
                             int columns) -> std::pair<QString, bool> {
            if (!byDay)
                return {QStringLiteral("SELECT '', %1 FROM %2 WHERE %3 >= ?1 AND %3 < ?2").arg(sums, table, date),
                        false};
            if (indexCovers(index, columns))
                return {QStringLiteral("SELECT d.Day, %1 FROM temp.[Report Days] AS d CROSS JOIN %2 AS t "
                                       "ON t.%3 >= d.Day AND t.%3 < d.Next GROUP BY d.Day")
                            .arg(sums, table, date),
                        true};
            const QString scan = longSpan ? QStringLiteral("+") : QString();
            return {QStringLiteral("SELECT substr(%3, 1, 10), %1 FROM %2 WHERE %4%3 >= ?1 AND %4%3 < ?2 GROUP BY 1")
                        .arg(sums, table, date, scan),
                    false};
        };
        QHash<QString, ReportTotals> byKey;
        {
            Query q(m_db,
                    sql(QStringLiteral("COALESCE(SUM(Service), 0)"), QStringLiteral("[Profit Services]"),
                        QStringLiteral("[End At]"), "Profit Services End At", 2),
                    r.from, r.to);
            while (q.next())
                byKey[text(q.get(), 0)].usage = moneyAt(q.get(), 1);
        }
        {
            Query q(
                m_db,
                sql(QStringLiteral("COALESCE(SUM([Selling Price] * Unit), 0), COALESCE(SUM([Cost Price] * Unit), 0)"),
                    QStringLiteral("[Profit Sales]"), QStringLiteral("[Date]"), "Profit Sales Date", 4),
                r.from, r.to);
            while (q.next()) {
                ReportTotals& t = byKey[text(q.get(), 0)];
                t.goodsRevenue = moneyAt(q.get(), 1);
                t.goodsCost = moneyAt(q.get(), 2);
            }
        }
        {
            Query q(m_db,
                    sql(QStringLiteral("COALESCE(SUM(CASE WHEN Type = 0 THEN Amount ELSE 0 END), 0), "
                                       "COALESCE(SUM(CASE WHEN Type = 1 THEN Amount ELSE 0 END), 0)"),
                        QStringLiteral("[Profit Member]"), QStringLiteral("[Date]"), "Profit Member Date", 3),
                    r.from, r.to);
            while (q.next()) {
                ReportTotals& t = byKey[text(q.get(), 0)];
                t.joiningFees = moneyAt(q.get(), 1);
                t.renewalFees = moneyAt(q.get(), 2);
            }
        }
        QHash<QString, ReportTotals> byStretch;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            const ReportTotals& t = it.value();
            r.totals += t;
            if (cut != Cut::Settlements)
                if (const auto day = jet::dateFromStorage(it.key()))
                    byStretch[keyOf(cut, *day)] += t;
        }
        if (cut == Cut::Settlements)
            return;
        for (Date day = r.from; day <= r.to; day = nextStretch(cut, day)) {
            const Date last = std::min(nextStretch(cut, day).addDays(-1), r.to);
            r.periods.append(ReportPeriod{day, last, byStretch.value(keyOf(cut, day))});
        }
    }

    void settlements(ReportResult& r) const
    {
        Query q(m_db,
                QStringLiteral("SELECT [PC ID], Member, Policy, [Start At], [End At], Service, Purchase "
                               "FROM [Profit Services] WHERE [End At] >= ?1 AND [End At] < ?2 ORDER BY [End At]"),
                r.from, r.to);
        Currency listed;
        while (q.next()) {
            r.settlements.append(ReportSettlement{false, sqlite3_column_int(q.get(), 0), text(q.get(), 1),
                                                  text(q.get(), 2), dateAt(q.get(), 3), dateAt(q.get(), 4),
                                                  moneyAt(q.get(), 5), moneyAt(q.get(), 6)});
            listed += r.settlements.last().goods;
        }
        // A counter sale has no start or end to pick it by, but its goods lines are dated: the goods of the span
        // that no listed settlement holds are the counter's, so that the table's goods agree with the goods lines.
        const Currency counter = r.totals.goodsRevenue - listed;
        if (counter != Currency())
            r.settlements.append(ReportSettlement{true, 0, QString(), QString(), Date(), Date(), Currency(), counter});
    }

    void goods(ReportResult& r) const
    {
        Query q(m_db,
                QStringLiteral("SELECT [Date], [Product Code], [Product Description], Unit, [Selling Price], "
                               "[Selling Price] * Unit, [Cost Price] * Unit FROM [Profit Sales] "
                               "WHERE [Date] >= ?1 AND [Date] < ?2 ORDER BY [Date], rowid"),
                r.from, r.to);
        while (q.next())
            r.goods.append(ReportGoodsLine{dateAt(q.get(), 0), text(q.get(), 1), text(q.get(), 2),
                                           sqlite3_column_int64(q.get(), 3), moneyAt(q.get(), 4), moneyAt(q.get(), 5),
                                           moneyAt(q.get(), 6)});
    }

    void fees(ReportResult& r) const
    {
        Query q(m_db,
                QStringLiteral("SELECT [Date], Membercode, Type, Amount FROM [Profit Member] "
                               "WHERE [Date] >= ?1 AND [Date] < ?2 ORDER BY [Date], rowid"),
                r.from, r.to);
        while (q.next())
            r.fees.append(
                ReportFee{dateAt(q.get(), 0), text(q.get(), 1), sqlite3_column_int(q.get(), 2), moneyAt(q.get(), 3)});
    }

    sqlite3* m_db;
    const ReportDefinition& m_def;
    QString m_dataFolder;
};

} // namespace

ReportEngine::ReportEngine(QString connectionString, QString dataFolder)
    : m_connectionString(std::move(connectionString)), m_dataFolder(std::move(dataFolder))
{
    if (!m_dataFolder.isEmpty() && !m_dataFolder.endsWith(u'/'))
        m_dataFolder += u'/';
}

ReportResult ReportEngine::run(const ReportDefinition& definition) const
{
    Connection cn;
    cn.Open(m_connectionString);
    // One read transaction, so that the parts agree with each other while a settlement is being booked.
    execute(cn.handle(), "BEGIN");
    try {
        ReportResult r = Maker(cn.handle(), definition, m_dataFolder).make();
        execute(cn.handle(), "COMMIT");
        return r;
    } catch (...) {
        sqlite3_exec(cn.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace platform
