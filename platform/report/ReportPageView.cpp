/*
 * Draws report pages in a vertical column on a grey ground, scaled to the viewport's width.
 * Resizing recomputes the scroll range from zoom(), and painting derives each page's position from
 * the same zoom and the bar's value, so the two must use the same page height and gap. The pages
 * are held by reference and must outlive the view.
 */
#include "platform/report/ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace platform {

namespace {

constexpr int kPageGap = 12;

} // namespace

ReportPageView::ReportPageView(const ReportPages& pages, QWidget* parent) : QAbstractScrollArea(parent), m_pages(pages)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the bar's coming and going cannot change the viewport's width, and with it
    // the zoom and the range.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

qreal ReportPageView::zoom() const
{
    const qreal actual = logicalDpiX() / 72.0;
    const qreal fit = (viewport()->width() - 2 * kPageGap) / ReportPages::PageWidth;
    // The floor keeps the scale positive when the viewport is narrower than its two gaps.
    return std::max(0.1, std::min(actual, fit));
}

void ReportPageView::updateScrollRange()
{
    const qreal pageHeight = std::ceil(ReportPages::PageHeight * zoom());
    const int content = int(m_pages.pageCount() * (pageHeight + kPageGap) + kPageGap);
    verticalScrollBar()->setPageStep(viewport()->height());
    // Three pages 800 high give 3 * 812 + 12 = 2448; a viewport of 600 scrolls to 1848.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal z = zoom();
    const qreal pageWidth = std::ceil(ReportPages::PageWidth * z), pageHeight = std::ceil(ReportPages::PageHeight * z);
    const qreal left = std::max<qreal>(kPageGap, (viewport()->width() - pageWidth) / 2);
    const int offset = verticalScrollBar()->value();
    // With pages 800 high, offset 1000 gives 988 / 812, so page 1, whose top is at -176.
    const int first = std::max(0, int((offset - kPageGap) / (pageHeight + kPageGap)));
    for (int page = first; page < m_pages.pageCount(); ++page) {
        const qreal top = kPageGap + page * (pageHeight + kPageGap) - offset;
        if (top > viewport()->height())
            break;
        const QRectF paper(left, top, pageWidth, pageHeight);
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(left, top);
        painter.scale(z, z);
        m_pages.paintPage(painter, page);
        painter.restore();
    }
}

} // namespace platform
