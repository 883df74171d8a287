#pragma once

#include "platform/report/ReportResult.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace platform {

// A report laid out on A4 pages, measured in points (1/72 inch): the café's header with its logo (each of its lines
// whole, going on over further lines where the page is too narrow for it), the title and span, each part's table (its
// headings repeated at the top of every page it runs onto) and the totals. Every row is one line high; each column is
// as wide as its widest text, so that no amount, date, code or heading is ever cut (a table too wide for the page at
// full size is set in smaller type), and only a free text such as a description is cut short with an ellipsis where the
// page has no room for it. A page is drawn only when it is shown or printed. Dates and money are written the way the
// regional settings write them.
class ReportPages {
public:
    static constexpr qreal PageWidth = 595.0;
    static constexpr qreal PageHeight = 842.0;
    static constexpr qreal Margin = 36.0;

    explicit ReportPages(const ReportResult& result);

    const QString& title() const { return m_title; }
    int pageCount() const { return int(m_pages.size()); }
    // Draws page `index` (from 0) on the painter, whose units must be points with the page's top left at the
    // origin; the page's paper is not painted.
    void paintPage(QPainter& painter, int index) const;
    // The texts of a page, or of every page, one a line in the order they are laid out.
    QString pageText(int index) const;
    QString plainText() const;

    // Called after each page printed with the pages done and the pages to do; false stops the printing.
    using Progress = std::function<bool(int done, int total)>;

    // Prints onto a printer already set up (paper or a PDF file), honouring its page range and copies; false when
    // `progress` stopped it.
    bool print(QPrinter& printer, const Progress& progress = {}) const;
    // Writes the report as a PDF file, whole or not at all: false when `progress` stopped it (no file is left);
    // raises the runtime's error when the file cannot be made.
    bool savePdf(const QString& path, const Progress& progress = {}) const;

private:
    enum class Kind : quint8 { Text, Heads, Row, Rule, Logo };
    enum class Look : quint8 { Body, Bold, Company, Title, Heading };
    struct Item {
        QRectF rect;
        QString text; // Text, as it is drawn
        Kind kind = Kind::Text;
        Look look = Look::Body;
        bool right = false; // Text set to the right of its rect
        int columns = 0;    // Heads and Row: the table, whose column edges the borders are drawn at
        qreal typeSize = 0; // Text: the size of its type in points (0: its look's own)
    };

    void add(Item item) { m_pages.back().push_back(std::move(item)); }
    void newPage();
    // Room for `height` more points on this page, or a new page.
    void room(qreal height);
    void text(const QString& text, Look look, qreal height);
    void header(const ReportResult& r);
    // The report's tables: its settlements or its periods, then its goods, its member fees and its totals.
    void settlementsTable(const ReportResult& r);
    void periodsTable(const ReportResult& r);
    void goodsTable(const ReportResult& r);
    void feesTable(const ReportResult& r);
    void totalsTable(const ReportTotals& t);
    // A table under its heading (none when empty). Each column takes the width of its widest text, its heading's
    // included, and the page's spare width is shared out by the weights; the free column (-1 for none) takes what
    // is left and its texts are cut short to it. A table wider than the page is set in smaller type.
    void table(const QString& heading, const QStringList& heads, const QList<qreal>& weights,
               const QList<QStringList>& rows, int firstRight, const QStringList& footer, int freeColumn = -1);
    // A row of a table: its cells, those from `firstRight` on set to the right; the table's headings when `heads`.
    void cells(const QStringList& texts, int firstRight, Look look, int columns, bool heads);
    bool paint(QPainter& painter, QPagedPaintDevice& device, int first, int last, int copies,
               const Progress& progress) const;

    QString m_title;
    QImage m_logo;
    std::vector<std::vector<Item>> m_pages;
    qreal m_y = 0;
    QStringList m_heads; // the headings of the table being laid out, repeated on each page it runs onto
    int m_headsRight = 0;
    QList<qreal> m_edges;                    // the left edges of the table's columns, then its right edge
    qreal m_typeSize = 0;                    // the table's type size in points
    qreal m_rowHeight = 0;                   // and its rows' height
    std::vector<QList<qreal>> m_columnEdges; // those of each table, by its number
    int m_tables = 0;
};

} // namespace platform
