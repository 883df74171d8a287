#pragma once

#include "platform/report/ReportPages.h"

#include <QAbstractScrollArea>

namespace platform {

// Shows a laid-out report's pages one under the other, each as wide as the view allows (at most its printed size),
// scrolled with the bar, the wheel and the page and arrow keys. Only the pages in sight are drawn.
class ReportPageView : public QAbstractScrollArea {
public:
    ReportPageView(const ReportPages& pages, QWidget* parent);

    // The report's texts, one a line.
    QString toPlainText() const { return m_pages.plainText(); }
    // Pixels per point at the view's present width.
    qreal zoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollRange();

    const ReportPages& m_pages;
};

} // namespace platform
