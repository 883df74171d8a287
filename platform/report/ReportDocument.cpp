/*
 * Builds the report as one HTML string and leaves the layout to QTextDocument. Printing and saving
 * as PDF both go through reportDocument, so they share one layout. The report's cut decides the
 * body: a list of settlements with its goods, fees and totals, or one table with a row for each
 * period, followed by goods and fees where there are some. The logo reaches the page as a document
 * resource, whose name must match the one in the HTML.
 */
#include "platform/report/ReportDocument.h"

#include "platform/report/ReportDefinition.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

namespace platform {

namespace {

using Cut = ReportDefinition::Cut;

// Names and descriptions come from the database, and a "<" or "&" in them would otherwise be read
// as markup. table() escapes its own cells, so its callers pass plain text; text escaped
// beforehand would show its entities.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

QString money(Currency value)
{
    return Regional::current().currencyText(value);
}

QString day(Date d)
{
    return Regional::current().shortDate(d);
}

QString moment(Date d)
{
    return Regional::current().shortDate(d) + u' ' + Regional::current().longTime(d);
}

// A table: headings, then rows of cells; cells from `firstRight` on are figures, set to the right. Long lists go
// out as stacked tables of a few hundred rows, which the page layout handles in time proportional to the rows.
QString table(const QStringList& heads, const QList<QStringList>& rows, int firstRight, const QStringList& footer = {})
{
    constexpr qsizetype Chunk = 200;
    // Even columns, so that the stacked tables line up.
    const int width = heads.isEmpty() ? 100 : 100 / int(heads.size());
    const QString open = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\" "
                                        "style=\"border-collapse: collapse; border-color: #999999;\">");
    QString h = open + QStringLiteral("<tr>");
    for (int c = 0; c < heads.size(); ++c)
        h += QStringLiteral("<th bgcolor=\"#dee7ef\" align=\"%1\">%2</th>")
                 .arg(c >= firstRight ? "right" : "left", esc(heads[c]));
    h += QStringLiteral("</tr>");
    // Every cell carries the width, because the tables stacked after the first have no heading row
    // to set it. Eight headings give 100 / 8 = 12 percent each.
    const auto row = [&](const QStringList& cells, bool bold) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < cells.size(); ++c)
            h += QStringLiteral("<td width=\"%5%\" align=\"%1\">%2%3%4</td>")
                     .arg(c >= firstRight ? "right" : "left", bold ? "<b>" : "", esc(cells[c]), bold ? "</b>" : "")
                     .arg(width);
        h += QStringLiteral("</tr>");
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The break comes before a row is added, so 200 rows stay in one table, and 450 rows make
        // three, with breaks at rows 200 and 400. The footer goes into the last one.
        if (i > 0 && i % Chunk == 0)
            h += QStringLiteral("</table>") + open;
        row(rows[i], false);
    }
    if (!footer.isEmpty())
        row(footer, true);
    return h + QStringLiteral("</table>");
}

// Names a period for the first column of its row. Weeks show both ends because the report's span
// can cut them short: a year that starts on a Wednesday opens with the stretch from 1 to 5
// January.
QString stretch(Cut cut, const ReportPeriod& p)
{
    const QDate d = p.first.date();
    switch (cut) {
    case Cut::Week:
        return day(p.first) + QStringLiteral(" - ") + day(p.last);
    case Cut::Month:
        // The C locale gives English month names whatever the regional settings, in keeping with
        // the fixed English headings.
        return QLocale::c().standaloneMonthName(d.month()) + u' ' + QString::number(d.year());
    case Cut::Year:
        return QString::number(d.year());
    default:
        return day(p.first);
    }
}

// The order must match the headings of the period table after "Period"; nothing checks it, and a
// figure out of place would stand under the wrong heading.
QStringList totalsCells(const ReportTotals& t)
{
    return {money(t.usage),       money(t.goodsRevenue), money(t.goodsCost),   money(t.goodsProfit()),
            money(t.joiningFees), money(t.renewalFees),  money(t.grandTotal())};
}

// withLogo must be true only when the caller has added the "report-logo" resource, since the image
// tag refers to it by that name.
QString html(const ReportResult& r, bool withLogo)
{
    QString h = QStringLiteral("<html><body style=\"font-family: 'Liberation Sans'; font-size: 9pt;\">");
    // Without company details or a logo there is no header: an empty one leaves its rule a stub at the right.
    if (withLogo || !r.company.isEmpty()) {
        h += QStringLiteral("<table width=\"100%\"><tr>");
        if (withLogo)
            h += QStringLiteral("<td width=\"110\"><img src=\"report-logo\" width=\"100\"></td>");
        h += QStringLiteral("<td>");
        // The engine leaves blank details out of r.company, so the large type goes to the first
        // one that is filled in.
        for (int i = 0; i < r.company.size(); ++i)
            h += i == 0 ? QStringLiteral("<span style=\"font-size: 14pt;\"><b>%1</b></span><br>").arg(esc(r.company[i]))
                        : esc(r.company[i]) + QStringLiteral("<br>");
        h += QStringLiteral("</td></tr></table><hr>");
    }
    h += QStringLiteral("<p><span style=\"font-size: 16pt;\"><b>%1</b></span><br>").arg(esc(r.title));
    // A span of a single day is written as one date.
    h += esc(r.from == r.to ? day(r.from) : day(r.from) + QStringLiteral(" - ") + day(r.to));
    h += QStringLiteral("<br>Printed %1</p>").arg(esc(moment(r.printed)));

    // The result carries the cut as a plain int, set by the engine from the same enum.
    const Cut cut = Cut(r.cut);
    if (cut == Cut::Settlements) {
        QList<QStringList> rows;
        Currency usage, goods;
        for (const ReportSettlement& s : r.settlements) {
            if (s.counter)
                rows << QStringList{
                    QStringLiteral("Counter"), QStringLiteral("Counter sales"), "", "", "", "", money(s.goods)};
            else
                rows << QStringList{QString::number(s.pc), s.member,       s.policy,      moment(s.start),
                                    moment(s.end),         money(s.usage), money(s.goods)};
            // These totals are added up from the listed settlements, whose goods are the purchases
            // booked with them; the Goods part below takes its money totals from r.totals, which
            // the engine sums from the sales table.
            usage += s.usage;
            goods += s.goods;
        }
        h += QStringLiteral("<h3>Settlements</h3>");
        h += table({"PC", "Member", "Policy", "Start", "End", "Usage", "Goods"}, rows, 5,
                   {QStringLiteral("Total"), "", "", "", "", money(usage), money(goods)});
    } else {
        QList<QStringList> rows;
        for (const ReportPeriod& p : r.periods)
            rows << QStringList{stretch(cut, p)} + totalsCells(p.totals);
        // The last row comes from r.totals and not from the rows above, because the engine also
        // counts money whose day no period holds. The total can therefore exceed the sum of the
        // rows.
        h += table({"Period", "Usage", "Goods", "Cost", "Profit", "Joining fees", "Renewal fees", "Total"}, rows, 1,
                   QStringList{QStringLiteral("Total")} + totalsCells(r.totals));
    }
    // A settlements report shows this part even when no lines are listed. A report by periods
    // shows it only when there are some, so "Goods = No" leaves it out there.
    if (!r.goods.isEmpty() || cut == Cut::Settlements) {
        QList<QStringList> rows;
        qint64 units = 0;
        for (const ReportGoodsLine& g : r.goods) {
            rows << QStringList{Regional::current().longTime(g.sold),
                                g.code,
                                g.description,
                                QString::number(g.units),
                                money(g.price),
                                money(g.revenue),
                                money(g.cost)};
            units += g.units;
        }
        h += QStringLiteral("<h3>Goods</h3>");
        h += table({"Time", "Code", "Description", "Units", "Price", "Amount", "Cost"}, rows, 3,
                   {QStringLiteral("Total"), "", "", QString::number(units), "", money(r.totals.goodsRevenue),
                    money(r.totals.goodsCost)});
    }
    // The same rule as for the goods.
    if (!r.fees.isEmpty() || cut == Cut::Settlements) {
        QList<QStringList> rows;
        for (const ReportFee& f : r.fees)
            rows << QStringList{Regional::current().longTime(f.paid), f.member,
                                f.type == 1 ? QStringLiteral("Renewal") : QStringLiteral("Joining"), money(f.amount)};
        h += QStringLiteral("<h3>Member fees</h3>");
        h += table({"Time", "Member", "Fee", "Amount"}, rows, 3,
                   {QStringLiteral("Total"), "", "", money(r.totals.joiningFees + r.totals.renewalFees)});
    }
    // Only a settlements report needs this block, as the period table already ends with the same
    // figures in its total row.
    if (cut == Cut::Settlements) {
        const ReportTotals& t = r.totals;
        h += QStringLiteral("<h3>Totals</h3>");
        h += table({"", "Amount"},
                   {{QStringLiteral("Usage"), money(t.usage)},
                    {QStringLiteral("Goods sold"), money(t.goodsRevenue)},
                    {QStringLiteral("Goods cost"), money(t.goodsCost)},
                    {QStringLiteral("Goods profit"), money(t.goodsProfit())},
                    {QStringLiteral("Joining fees"), money(t.joiningFees)},
                    {QStringLiteral("Renewal fees"), money(t.renewalFees)}},
                   1, {QStringLiteral("Grand total"), money(t.grandTotal())});
    }
    return h + QStringLiteral("</body></html>");
}

} // namespace

std::unique_ptr<QTextDocument> reportDocument(const ReportResult& result)
{
    auto doc = std::make_unique<QTextDocument>();
    // A logo file that cannot be read gives a null image, and the report is then made without a
    // logo instead of failing.
    const QImage logo = result.logoPath.isEmpty() ? QImage() : QImage(result.logoPath);
    // Added before the HTML is set, so that the image is at hand when the page is laid out.
    if (!logo.isNull())
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("report-logo")), logo);
    doc->setHtml(html(result, !logo.isNull()));
    return doc;
}

void printReport(const ReportResult& result, QPrinter& printer)
{
    reportDocument(result)->print(&printer);
}

void saveReportPdf(const ReportResult& result, const QString& path)
{
    // Written beside the target and moved over it once whole, so a failure never leaves half a file.
    const QString partial = path + QStringLiteral(".part");
    {
        // The inner block ends the printer's life before the file is measured and moved, so that
        // the printer no longer has a hold on it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partial);
        printer.setDocName(result.title);
        printReport(result, printer);
    }
    // The size is 0 for a missing file as well as an empty one, so both count as a failed print,
    // and the old target is still untouched at that point. QFile::rename does not replace an
    // existing file, which is why the old one is removed first.
    if (QFileInfo(partial).size() == 0 || (QFile::exists(path) && !QFile::remove(path)) ||
        !QFile::rename(partial, path)) {
        QFile::remove(partial);
        Error::raise(ErrNo::PermissionDenied, QStringLiteral("Report"),
                     QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(path)));
    }
}

} // namespace platform
