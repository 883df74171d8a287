#include "platform/report/ReportPages.h"

#include "platform/report/ReportDefinition.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <array>
#include <optional>

namespace platform {

namespace {

using Cut = ReportDefinition::Cut;

// The type sizes of the looks, in points: body, bold body, the café's name, the title, a part's heading.
constexpr std::array<qreal, 5> kReportTypeSizes{9.0, 9.0, 14.0, 16.0, 11.5};
constexpr qreal kReportCellPadding = 3.0;

qreal lineHeight(qreal typeSize)
{
    return typeSize * 1.25;
}

constexpr qreal kReportRowHeight = 9.0 * 1.25 + 2 * kReportCellPadding;
// What a column is given beyond its widest text and its padding, so that a text drawn at another resolution than it
// was measured at stays within its cell.
constexpr qreal kReportCellSlack = 1.0;
// The smallest type a table too wide for the page is set in.
constexpr qreal kReportSmallestType = 4.0;

// The report's type, at a size in the device's points. It sets no kerning, so that a text of simple letters is as
// wide as its letters (see TextWidths).
QFont reportFont(bool bold, qreal size)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setKerning(false);
    return font;
}

// The metrics of the type at a size in points, as the pages are drawn: a device of 72 dots an inch, on which
// a point is a dot. A text is laid out at whole dots of its size on every device (the painter scales the page), so
// that a size in whole points is measured here exactly as it is drawn anywhere.
QFontMetricsF reportMetrics(bool bold, qreal size)
{
    static const QImage points = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835); // 72 dots an inch
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return QFontMetricsF(reportFont(bold, size), &points);
}

// The widths of texts in the report's type at one size, as they are drawn, for a day's thousands of lines: a text of
// simple characters (Latin letters, digits, signs, spaces, dashes and currency symbols) is as wide as its characters'
// advances together, each looked up once; any other text (a joined script, a mark, a pair of surrogates) is laid
// out whole.
class TextWidths {
public:
    TextWidths(bool bold, qreal size) : m_metrics(reportMetrics(bold, size)) {}

    const QFontMetricsF& metrics() const { return m_metrics; }

    qreal operator()(const QString& text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (!(u < 0x250 || (u >= 0x2000 && u < 0x2070) || (u >= 0x20a0 && u < 0x20d0)))
                return m_metrics.horizontalAdvance(text);
            auto advance = m_advances.constFind(u);
            if (advance == m_advances.cend())
                advance = m_advances.insert(u, m_metrics.horizontalAdvance(c));
            width += *advance;
        }
        return width;
    }

private:
    QFontMetricsF m_metrics;
    QHash<char16_t, qreal> m_advances;
};

QString reportMoney(Currency value)
{
    return Regional::current().currencyText(value);
}

QString reportDay(Date d)
{
    return Regional::current().shortDate(d);
}

QString reportMoment(Date d)
{
    return Regional::current().shortDate(d) + u' ' + Regional::current().longTime(d);
}

QString stretchText(Cut cut, const ReportPeriod& p)
{
    const QDate d = p.first.date();
    switch (cut) {
    case Cut::Week:
        return reportDay(p.first) + QStringLiteral(" - ") + reportDay(p.last);
    case Cut::Month:
        return QLocale::c().standaloneMonthName(d.month()) + u' ' + QString::number(d.year());
    case Cut::Year:
        return QString::number(d.year());
    default:
        return reportDay(p.first);
    }
}

QStringList totalsCells(const ReportTotals& t)
{
    return {reportMoney(t.usage),         reportMoney(t.goodsRevenue), reportMoney(t.goodsCost),
            reportMoney(t.goodsProfit()), reportMoney(t.joiningFees),  reportMoney(t.renewalFees),
            reportMoney(t.grandTotal())};
}

// The columns' left edges and the right one: each column its widest text and the room around it, the free column
// what it still lacks, and what is left of the page shared by the weights.
QList<qreal> columnEdges(const QList<qreal>& widest, qreal around, qreal spare, qreal freeWidest, int freeColumn,
                         const QList<qreal>& weights)
{
    const int columns = int(widest.size());
    QList<qreal> widths;
    for (qreal w : widest)
        widths << w + around;
    if (freeColumn >= 0) {
        const qreal more = std::clamp(freeWidest - widest[freeColumn], 0.0, spare);
        widths[freeColumn] += more;
        spare -= more;
    }
    qreal weightSum = 0;
    for (int c = 0; c < columns; ++c)
        weightSum += weights.value(c, 1.0);
    QList<qreal> edges;
    qreal x = ReportPages::Margin;
    for (int c = 0; c < columns; ++c) {
        edges << x;
        x += widths[c] + (weightSum > 0 ? spare * weights.value(c, 1.0) / weightSum : 0.0);
    }
    edges << std::max(x, ReportPages::PageWidth - ReportPages::Margin);
    return edges;
}

// A header line as the lines it takes in a width: broken between words where it is too wide, and a word wider than
// the width broken where it reaches the edge, so that every character is drawn within the page.
QStringList wrappedLines(const QString& text, TextWidths& width, qreal room)
{
    const auto fits = [&](const QString& candidate) { return width(candidate) <= room; };
    if (fits(text))
        return {text};
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        while (line.size() > 1 && !fits(line)) {
            qsizetype cut = line.size() - 1;
            while (cut > 1 && !fits(line.left(cut)))
                --cut;
            lines << line.left(cut);
            line = line.mid(cut);
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace

ReportPages::ReportPages(const ReportResult& r) : m_title(r.title)
{
    if (!r.logoPath.isEmpty())
        m_logo = QImage(r.logoPath);
    newPage();
    header(r);
    const bool settlements = Cut(r.cut) == Cut::Settlements;
    if (settlements)
        settlementsTable(r);
    else
        periodsTable(r);
    if (!r.goods.isEmpty() || settlements)
        goodsTable(r);
    if (!r.fees.isEmpty() || settlements)
        feesTable(r);
    if (settlements)
        totalsTable(r.totals);
}

void ReportPages::settlementsTable(const ReportResult& r)
{
    QList<QStringList> rows;
    rows.reserve(r.settlements.size());
    Currency usage, goods;
    for (const ReportSettlement& s : r.settlements) {
        if (s.counter)
            rows << QStringList{QStringLiteral("Counter"),
                                QStringLiteral("Counter sales"),
                                QString(),
                                QString(),
                                QString(),
                                s.usage == Currency() ? QString() : reportMoney(s.usage),
                                reportMoney(s.goods)};
        else
            rows << QStringList{QString::number(s.pc),
                                s.member,
                                s.policy,
                                reportMoment(s.start),
                                reportMoment(s.end),
                                reportMoney(s.usage),
                                reportMoney(s.goods)};
        usage += s.usage;
        goods += s.goods;
    }
    table(QStringLiteral("Settlements"), {"PC", "Member", "Policy", "Start", "End", "Usage", "Goods"},
          {0.8, 1, 1, 1.7, 1.7, 1, 1}, rows, 5,
          {QStringLiteral("Total"), "", "", "", "", reportMoney(usage), reportMoney(goods)}, 2);
}

void ReportPages::periodsTable(const ReportResult& r)
{
    QList<QStringList> rows;
    rows.reserve(r.periods.size());
    for (const ReportPeriod& p : r.periods)
        rows << QStringList{stretchText(Cut(r.cut), p)} + totalsCells(p.totals);
    table(QString(), {"Period", "Usage", "Goods", "Cost", "Profit", "Joining fees", "Renewal fees", "Total"},
          {2, 1, 1, 1, 1, 1, 1, 1}, rows, 1, QStringList{QStringLiteral("Total")} + totalsCells(r.totals));
}

void ReportPages::goodsTable(const ReportResult& r)
{
    QList<QStringList> rows;
    rows.reserve(r.goods.size());
    qint64 units = 0;
    for (const ReportGoodsLine& g : r.goods) {
        rows << QStringList{Regional::current().longTime(g.sold),
                            g.code,
                            g.description,
                            QString::number(g.units),
                            reportMoney(g.price),
                            reportMoney(g.revenue),
                            reportMoney(g.cost)};
        units += g.units;
    }
    table(QStringLiteral("Goods"), {"Time", "Code", "Description", "Units", "Price", "Amount", "Cost"},
          {1.1, 0.9, 2.3, 0.6, 0.9, 1, 1}, rows, 3,
          {QStringLiteral("Total"), "", "", QString::number(units), "", reportMoney(r.totals.goodsRevenue),
           reportMoney(r.totals.goodsCost)},
          2);
}

void ReportPages::feesTable(const ReportResult& r)
{
    QList<QStringList> rows;
    rows.reserve(r.fees.size());
    for (const ReportFee& f : r.fees)
        rows << QStringList{Regional::current().longTime(f.paid), f.member,
                            f.type == 1 ? QStringLiteral("Renewal") : QStringLiteral("Joining"), reportMoney(f.amount)};
    table(QStringLiteral("Member fees"), {"Time", "Member", "Fee", "Amount"}, {1, 1, 1, 1}, rows, 3,
          {QStringLiteral("Total"), "", "", reportMoney(r.totals.joiningFees + r.totals.renewalFees)});
}

void ReportPages::totalsTable(const ReportTotals& t)
{
    table(QStringLiteral("Totals"), {"", "Amount"}, {1, 1},
          {{QStringLiteral("Usage"), reportMoney(t.usage)},
           {QStringLiteral("Goods sold"), reportMoney(t.goodsRevenue)},
           {QStringLiteral("Goods cost"), reportMoney(t.goodsCost)},
           {QStringLiteral("Goods profit"), reportMoney(t.goodsProfit())},
           {QStringLiteral("Joining fees"), reportMoney(t.joiningFees)},
           {QStringLiteral("Renewal fees"), reportMoney(t.renewalFees)}},
          1, {QStringLiteral("Grand total"), reportMoney(t.grandTotal())});
}

void ReportPages::newPage()
{
    m_pages.emplace_back();
    m_y = Margin;
}

void ReportPages::room(qreal height)
{
    if (m_y + height > PageHeight - Margin && m_y > Margin)
        newPage();
}

void ReportPages::text(const QString& line, Look look, qreal height)
{
    room(height);
    add(Item{QRectF(Margin, m_y, PageWidth - 2 * Margin, height), line, Kind::Text, look});
    m_y += height;
}

void ReportPages::header(const ReportResult& r)
{
    const qreal width = PageWidth - 2 * Margin;
    // Without company details or a logo there is no header, and no rule under it.
    if (!m_logo.isNull() || !r.company.isEmpty()) {
        const qreal top = m_y;
        qreal x = Margin, bottom = top;
        if (!m_logo.isNull()) {
            const qreal w = 75.0, h = w * m_logo.height() / std::max(1, m_logo.width());
            add(Item{QRectF(Margin, top, w, h), QString(), Kind::Logo});
            x += w + 8.0;
            bottom = top + h;
        }
        // Each line whole beside the logo: one too wide for the room goes on over as many lines as it needs.
        qreal y = top;
        const qreal room = Margin + width - x;
        TextWidths name(true, kReportTypeSizes[size_t(Look::Company)]),
            body(false, kReportTypeSizes[size_t(Look::Body)]);
        for (int i = 0; i < r.company.size(); ++i) {
            const Look look = i == 0 ? Look::Company : Look::Body;
            const qreal h = lineHeight(kReportTypeSizes[size_t(look)]);
            for (const QString& line : wrappedLines(r.company[i], i == 0 ? name : body, room - kReportCellSlack)) {
                add(Item{QRectF(x, y, room, h), line, Kind::Text, look});
                y += h;
            }
        }
        m_y = std::max(y, bottom) + 6.0;
        add(Item{QRectF(Margin, m_y, width, 0), QString(), Kind::Rule});
        m_y += 8.0;
    }
    text(r.title, Look::Title, lineHeight(kReportTypeSizes[size_t(Look::Title)]));
    const qreal body = lineHeight(kReportTypeSizes[size_t(Look::Body)]);
    text(r.from == r.to ? reportDay(r.from) : reportDay(r.from) + QStringLiteral(" - ") + reportDay(r.to), Look::Body,
         body);
    text(QStringLiteral("Printed %1").arg(reportMoment(r.printed)), Look::Body, body);
}

void ReportPages::table(const QString& heading, const QStringList& heads, const QList<qreal>& weights,
                        const QList<QStringList>& rows, int firstRight, const QStringList& footer, int freeColumn)
{
    const int columns = int(heads.size());
    if (freeColumn >= columns)
        freeColumn = -1;
    const qreal page = PageWidth - 2 * Margin;
    // The table's type: its looks' full size, or the largest whole size below it at which its widest texts fit.
    QList<qreal> widest;
    qreal freeWidest = 0, around = 0;
    const auto measure = [&](qreal size) {
        TextWidths body(false, size), bold(true, size);
        widest = QList<qreal>(columns, 0.0);
        freeWidest = 0;
        const auto widen = [&](const QStringList& texts, TextWidths& width, bool heads) {
            for (int c = 0; c < columns && c < texts.size(); ++c)
                if (!texts[c].isEmpty()) {
                    // The free column needs room for its heading; its texts take what the page has left.
                    qreal& into = c == freeColumn && !heads ? freeWidest : widest[c];
                    into = std::max(into, width(texts[c]));
                }
        };
        widen(heads, bold, true);
        for (const QStringList& row : rows)
            widen(row, body, false);
        widen(footer, bold, false);
        around = (2 * kReportCellPadding + kReportCellSlack) * size / kReportTypeSizes[size_t(Look::Body)];
        qreal needed = 0;
        for (qreal w : widest)
            needed += w + around;
        return needed;
    };
    m_typeSize = kReportTypeSizes[size_t(Look::Body)];
    qreal needed = measure(m_typeSize);
    while (needed > page && m_typeSize > kReportSmallestType)
        needed = measure(m_typeSize = std::ceil(m_typeSize) - 1);
    const qreal scale = m_typeSize / kReportTypeSizes[size_t(Look::Body)];

    m_edges = columnEdges(widest, around, std::max(0.0, page - needed), freeWidest, freeColumn, weights);
    m_rowHeight = kReportRowHeight * scale;

    m_y += 10.0;
    const qreal headingHeight = heading.isEmpty() ? 0 : lineHeight(kReportTypeSizes[size_t(Look::Heading)]) + 4.0;
    // A heading never ends a page: its table's headings and first row go with it.
    room(headingHeight + 2 * m_rowHeight);
    if (!heading.isEmpty())
        text(heading, Look::Heading, headingHeight);
    cells(heads, firstRight, Look::Bold, columns, true);
    m_heads = heads;
    m_headsRight = firstRight;
    // The free column's texts cut short to their cell.
    TextWidths body(false, m_typeSize);
    const qreal freeRoom = freeColumn >= 0 ? m_edges[freeColumn + 1] - m_edges[freeColumn] - around : 0.0;
    for (const QStringList& row : rows) {
        if (freeColumn < 0 || freeColumn >= row.size() || body(row[freeColumn]) <= freeRoom) {
            cells(row, firstRight, Look::Body, columns, false);
            continue;
        }
        QStringList cut = row;
        cut[freeColumn] = body.metrics().elidedText(row[freeColumn], Qt::ElideRight, freeRoom);
        cells(cut, firstRight, Look::Body, columns, false);
    }
    if (!footer.isEmpty())
        cells(footer, firstRight, Look::Bold, columns, false);
    m_heads.clear();
    m_columnEdges.push_back(m_edges);
    ++m_tables;
}

void ReportPages::cells(const QStringList& texts, int firstRight, Look look, int columns, bool heads)
{
    if (m_y + m_rowHeight > PageHeight - Margin) {
        newPage();
        if (!heads && !m_heads.isEmpty())
            cells(m_heads, m_headsRight, Look::Bold, columns, true);
    }
    add(Item{QRectF(Margin, m_y, PageWidth - 2 * Margin, m_rowHeight), QString(), heads ? Kind::Heads : Kind::Row, look,
             false, m_tables});
    const qreal padding = kReportCellPadding * m_typeSize / kReportTypeSizes[size_t(Look::Body)];
    for (int c = 0; c < texts.size() && c < columns && c + 1 < m_edges.size(); ++c)
        if (!texts[c].isEmpty())
            add(Item{QRectF(m_edges[c] + padding, m_y, m_edges[c + 1] - m_edges[c] - 2 * padding, m_rowHeight),
                     texts[c], Kind::Text, look, c >= firstRight, 0, m_typeSize});
    m_y += m_rowHeight;
}

void ReportPages::paintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    // The painter's units are points: a font's size is given so that it comes out in points on any device.
    const qreal toPoints = 72.0 / std::max(1, painter.device()->logicalDpiY());
    const QPen text(Qt::black);
    const QPen grid(QColor(0x99, 0x99, 0x99), 0.75);
    const QColor headsColor(0xde, 0xe7, 0xef);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The type set last: a table's rows share theirs.
    std::optional<std::pair<Look, qreal>> font;
    for (const Item& item : m_pages[size_t(index)]) {
        switch (item.kind) {
        case Kind::Text: {
            const qreal size = item.typeSize > 0 ? item.typeSize : kReportTypeSizes[size_t(item.look)];
            if (font != std::pair{item.look, size}) {
                painter.setFont(reportFont(item.look != Look::Body, size * toPoints));
                font = std::pair{item.look, size};
            }
            // Laid out to fit: a text is drawn whole, never clipped at its cell.
            painter.setPen(text);
            painter.drawText(item.rect,
                             Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter |
                                 (item.right ? Qt::AlignRight : Qt::AlignLeft),
                             item.text);
            break;
        }
        case Kind::Heads:
            painter.fillRect(item.rect, headsColor);
            [[fallthrough]];
        case Kind::Row: {
            painter.setPen(grid);
            painter.drawRect(item.rect);
            const QList<qreal>& edges = m_columnEdges[size_t(item.columns)];
            for (qsizetype c = 1; c + 1 < edges.size(); ++c)
                painter.drawLine(QPointF(edges[c], item.rect.top()), QPointF(edges[c], item.rect.bottom()));
            break;
        }
        case Kind::Rule:
            painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.0));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            break;
        case Kind::Logo:
            painter.drawImage(item.rect, m_logo);
            break;
        }
    }
    painter.restore();
}

QString ReportPages::pageText(int index) const
{
    QStringList lines;
    if (index >= 0 && index < pageCount())
        for (const Item& item : m_pages[size_t(index)])
            if (item.kind == Kind::Text)
                lines << item.text;
    return lines.join(u'\n');
}

QString ReportPages::plainText() const
{
    QStringList pages;
    for (int i = 0; i < pageCount(); ++i)
        pages << pageText(i);
    return pages.join(u'\n');
}

bool ReportPages::paint(QPainter& painter, QPagedPaintDevice& device, int first, int last, int copies,
                        const Progress& progress) const
{
    // The page is laid out on A4 and drawn as large as the paper allows, from the paper's corner.
    const QRectF paper = device.pageLayout().fullRectPoints();
    const qreal scale = std::min(paper.width() / PageWidth, paper.height() / PageHeight);
    const qreal dpiX = device.logicalDpiX() / 72.0, dpiY = device.logicalDpiY() / 72.0;
    const int total = (last - first + 1) * copies;
    int done = 0;
    for (int copy = 0; copy < copies; ++copy)
        for (int page = first; page <= last; ++page) {
            if (done > 0)
                device.newPage();
            painter.save();
            painter.scale(scale * dpiX, scale * dpiY);
            paintPage(painter, page);
            painter.restore();
            ++done;
            if (progress && !progress(done, total))
                return false;
        }
    return true;
}

bool ReportPages::print(QPrinter& printer, const Progress& progress) const
{
    printer.setFullPage(true);
    int first = 0, last = pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(first, printer.fromPage() - 1);
        if (printer.toPage() > 0)
            last = std::min(last, printer.toPage() - 1);
    }
    if (first > last)
        return true;
    QPainter painter;
    if (!painter.begin(&printer))
        Error::raise(ErrNo::PermissionDenied, QStringLiteral("Report"),
                     QStringLiteral("The printer is not available."));
    const bool whole =
        paint(painter, printer, first, last, printer.supportsMultipleCopies() ? 1 : printer.copyCount(), progress);
    if (!whole)
        printer.abort();
    painter.end();
    return whole;
}

bool ReportPages::savePdf(const QString& path, const Progress& progress) const
{
    // Written beside the target and moved over it once whole, so a failure never leaves half a file.
    const QString partial = path + QStringLiteral(".part");
    bool began = false, whole = false;
    {
        QPdfWriter writer(partial);
        writer.setTitle(m_title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(72);
        QPainter painter;
        if (painter.begin(&writer)) {
            began = true;
            whole = paint(painter, writer, 0, pageCount() - 1, 1, progress);
            painter.end();
        }
    }
    if (began && !whole) { // stopped
        QFile::remove(partial);
        return false;
    }
    if (!began || QFileInfo(partial).size() == 0 || (QFile::exists(path) && !QFile::remove(path)) ||
        !QFile::rename(partial, path)) {
        QFile::remove(partial);
        Error::raise(ErrNo::PermissionDenied, QStringLiteral("Report"),
                     QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

} // namespace platform
