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

#include <array>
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
    // The span's first day and the day after its last are bound as ?1 and ?2.
    Query(sqlite3* db, const QString& sql, Date from, Date to) : m_st(db, sql)
    {
        if (!m_st.ok())
            raiseEngineError(db, QStringLiteral("report query"), ReportFailed);
        bind(1, stored(from));
        bind(2, stored(to.addDays(1)));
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
        : m_db(db), m_def(def), m_dataFolder(std::move(dataFolder)),
          m_incomeTables(incomeTables(hasColumn(db, QStringLiteral("Profit Services"), QStringLiteral("Paid At"))))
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
        for (const IncomeTable& income : m_incomeTables) {
            Statement st(
                m_db, QStringLiteral("SELECT MIN(%2) FROM %1 WHERE %2 >= '1900-01-01'").arg(income.table, income.date));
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

    // One income table's share of the sums: the money it sums, by which date, and where each sum goes.
    struct IncomeTable {
        QString sums;
        QString table;
        QString date;
        const char* index;
        int indexColumns; // the columns a date index holds when it carries the money too
        void (*take)(ReportTotals&, sqlite3_stmt*, int column);
    };

    // Every income is dated by its payment: a settlement's usage with its goods lines, so that they fall on one day.
    // A data folder whose ledger has not booked since the services rows carry their payment dates each settlement
    // by its log-out, as the ledger does when it first gives the rows their payment.
    static std::array<IncomeTable, 3> incomeTables(bool paidAt)
    {
        return {{
            {QStringLiteral("COALESCE(SUM(Service), 0)"), QStringLiteral("[Profit Services]"),
             paidAt ? QStringLiteral("[Paid At]") : QStringLiteral("[End At]"),
             paidAt ? "Profit Services Paid At" : "Profit Services End At", 2,
             [](ReportTotals& t, sqlite3_stmt* st, int c) { t.usage = moneyAt(st, c); }},
            {QStringLiteral("COALESCE(SUM([Selling Price] * Unit), 0), COALESCE(SUM([Cost Price] * Unit), 0)"),
             QStringLiteral("[Profit Sales]"), QStringLiteral("[Date]"), "Profit Sales Date", 4,
             [](ReportTotals& t, sqlite3_stmt* st, int c) {
                 t.goodsRevenue = moneyAt(st, c);
                 t.goodsCost = moneyAt(st, c + 1);
             }},
            {QStringLiteral("COALESCE(SUM(CASE WHEN Type = 0 THEN Amount ELSE 0 END), 0), "
                            "COALESCE(SUM(CASE WHEN Type = 1 THEN Amount ELSE 0 END), 0)"),
             QStringLiteral("[Profit Member]"), QStringLiteral("[Date]"), "Profit Member Date", 3,
             [](ReportTotals& t, sqlite3_stmt* st, int c) {
                 t.joiningFees = moneyAt(st, c);
                 t.renewalFees = moneyAt(st, c + 1);
             }},
        }};
    }

    const IncomeTable& services() const { return m_incomeTables[0]; }

    void sums(ReportResult& r) const
    {
        const Cut cut = m_def.lines;
        // A report of settlements sums its one day at once.
        if (cut == Cut::Settlements) {
            for (const IncomeTable& income : m_incomeTables) {
                Query q(m_db,
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?1 AND %3 < ?2")
                            .arg(income.sums, income.table, income.date),
                        r.from, r.to);
                ReportTotals t;
                if (q.next())
                    income.take(t, q.get(), 0);
                r.totals += t;
            }
            return;
        }
        for (Date day = r.from; day <= r.to; day = nextStretch(cut, day))
            r.periods.append(ReportPeriod{day, std::min(nextStretch(cut, day).addDays(-1), r.to), ReportTotals()});
        ReportTotals undated; // days that no stretch holds, in the totals all the same
        for (const IncomeTable& income : m_incomeTables) {
            if (indexCovers(income.index, income.indexColumns))
                sumEachStretch(r, income);
            else
                sumEachDay(r, income, undated);
        }
        for (const ReportPeriod& period : r.periods)
            r.totals += period.totals;
        r.totals += undated;
    }

    // Where the date index carries the money too, each stretch is summed by one range of the index, read from the
    // index alone in the order of the days: one statement, run again for each stretch (a few dozen at most in a
    // year). No sorting and no grouping of a year of ledger rows.
    void sumEachStretch(ReportResult& r, const IncomeTable& income) const
    {
        Statement st(
            m_db,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ?1 AND %3 < ?2").arg(income.sums, income.table, income.date));
        if (!st.ok())
            raiseEngineError(m_db, QStringLiteral("report query"), ReportFailed);
        // A stretch runs from its first day to the day after its last, written as the day alone so that a row
        // of any time of that day, or of none, falls within it.
        QByteArray first = keyOf(Cut::Day, r.from).toUtf8();
        for (ReportPeriod& period : r.periods) {
            const QByteArray next = keyOf(Cut::Day, period.last.addDays(1)).toUtf8();
            sqlite3_bind_text(st.get(), 1, first.constData(), int(first.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st.get(), 2, next.constData(), int(next.size()), SQLITE_TRANSIENT);
            if (st.step() == SQLITE_ROW)
                income.take(period.totals, st.get(), 0);
            sqlite3_reset(st.get());
            first = next;
        }
    }

    // A data folder made before the date indexes carried the money keeps the date alone: its days are grouped
    // from the table's rows (read straight through for a span of a year or more, which holds most of the ledger:
    // "+" keeps the engine off the index) and each day is added to its stretch.
    void sumEachDay(ReportResult& r, const IncomeTable& income, ReportTotals& undated) const
    {
        const Cut cut = m_def.lines;
        const bool longSpan = m_def.period == Span::Year || m_def.period == Span::All;
        const QString scan = longSpan ? QStringLiteral("+") : QString();
        QHash<QString, qsizetype> stretchOf;
        for (qsizetype i = 0; i < r.periods.size(); ++i)
            stretchOf.insert(keyOf(cut, r.periods[i].first), i);
        Query q(m_db,
                QStringLiteral("SELECT substr(%3, 1, 10), %1 FROM %2 WHERE %4%3 >= ?1 AND %4%3 < ?2 GROUP BY 1")
                    .arg(income.sums, income.table, income.date, scan),
                r.from, r.to);
        while (q.next()) {
            ReportTotals day;
            income.take(day, q.get(), 1);
            const auto date = jet::dateFromStorage(text(q.get(), 0));
            const qsizetype i = date ? stretchOf.value(keyOf(cut, *date), -1) : -1;
            (i >= 0 ? r.periods[i].totals : undated) += day;
        }
    }

    // The sessions paid in the span, each with its own goods, then one line for the counter sales (the counter's
    // services rows, "PC ID" 0) paid in it.
    void settlements(ReportResult& r) const
    {
        const QString paid = services().date;
        Query q(m_db,
                QStringLiteral("SELECT [PC ID], Member, Policy, [Start At], [End At], Service, Purchase "
                               "FROM [Profit Services] WHERE %1 >= ?1 AND %1 < ?2 AND [PC ID] <> 0 ORDER BY %1, rowid")
                    .arg(paid),
                r.from, r.to);
        while (q.next())
            r.settlements.append(ReportSettlement{false, sqlite3_column_int(q.get(), 0), text(q.get(), 1),
                                                  text(q.get(), 2), dateAt(q.get(), 3), dateAt(q.get(), 4),
                                                  moneyAt(q.get(), 5), moneyAt(q.get(), 6)});
        Query counter(m_db,
                      QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Service), 0), COALESCE(SUM(Purchase), 0) "
                                     "FROM [Profit Services] WHERE %1 >= ?1 AND %1 < ?2 AND [PC ID] = 0")
                          .arg(paid),
                      r.from, r.to);
        if (counter.next() && sqlite3_column_int64(counter.get(), 0) > 0)
            r.settlements.append(ReportSettlement{true, 0, QString(), QString(), Date(), Date(),
                                                  moneyAt(counter.get(), 1), moneyAt(counter.get(), 2)});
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
    std::array<IncomeTable, 3> m_incomeTables;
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
