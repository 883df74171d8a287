// The list view's drawing: background colour and picture, the items with their selection and focus, the
// report's header and columns, and the rubber band.
#include "platform/ui/ListView.h"

#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace platform {

namespace {
constexpr int TextPadding = 3;

// A value other than Right or Center, known or not, falls to the left.
Qt::Alignment columnAlignment(int alignment)
{
    switch (alignment) {
    case ColumnAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The picture of a selected item: tinted with the highlight colour, as the list shows it.
QPixmap tinted(const QPixmap& picture, const QColor& highlight)
{
    // QPixmap shares its pixels until one copy is painted on, so the painter works on pixels of
    // its own and the caller's picture stays untinted.
    QPixmap copy = picture;
    QPainter p(&copy);
    // SourceAtop keeps the alpha of the picture, so its transparent parts stay transparent instead
    // of turning into a tinted block.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor tint = highlight;
    // An alpha of 110 out of 255 lets the picture show through: a black pixel under a highlight
    // channel of 255 ends up at 110.
    tint.setAlpha(110);
    p.fillRect(copy.rect(), tint);
    return copy;
}
} // namespace

// Editing a label moves the focus from the list to its editor, so the editor's focus counts too;
// otherwise a hidden selection would vanish as soon as editing began.
bool ListView::selectionShows() const
{
    return !m_hideSelection || hasFocus() || (m_editor && m_editor->hasFocus());
}

void ListView::paintEvent(QPaintEvent* event)
{
    // The item rectangles are read as they stand from here on, so the layout has to be settled
    // first.
    ensureLayout();
    QPainter p(viewport());
    p.setFont(QAbstractScrollArea::font());
    paintBackground(p);
    const QPoint offset = contentOffset();
    const int top = headerHeight();
    p.save();
    // Keeps scrolled items out of the header strip: with a header of 20 in a viewport 200 high,
    // items may paint only in the lower 180 pixels.
    p.setClipRect(QRect(0, top, viewport()->width(), viewport()->height() - top));
    for (const auto& item : m_items) {
        const QRect shown = item->m_box.translated(-offset);
        if (m_view == ListViewStyle::Report) {
            // A report row is tested over the full viewport width, so exposing just one of its
            // later columns still repaints it, however wide the item's own box is.
            const QRect row(0, shown.top(), viewport()->width(), shown.height());
            if (row.intersects(event->rect()))
                paintReportRow(p, item.get());
        } else if (shown.intersects(event->rect())) {
            paintItem(p, item.get());
        }
    }
    // The clip has to go before the header is painted, since it shuts out exactly that strip.
    p.restore();
    if (m_view == ListViewStyle::Report)
        paintHeader(p);
    if (!m_band.isNull()) {
        QColor fill = toQColor(SysColor::Highlight);
        // The pen takes the colour before its alpha drops, which gives a solid outline around a
        // see-through fill.
        p.setPen(fill);
        fill.setAlpha(60);
        p.setBrush(fill);
        p.drawRect(m_band.adjusted(0, 0, -1, -1));
    }
}

void ListView::paintBackground(QPainter& p) const
{
    // Both colour and picture are placed by the viewport, without the scroll offset, so the
    // picture stands still while the items move over it.
    const QRect area = viewport()->rect();
    p.fillRect(area, toQColor(m_backColor));
    if (m_picture.isNone())
        return;
    const QPixmap picture = QPixmap::fromImage(m_picture.image());
    if (m_pictureAlignment == ListPictureAlignment::Tile) {
        p.drawTiledPixmap(area, picture);
        return;
    }
    // A picture larger than the area gets a negative position and is cut: 400 wide, centred in
    // 300, starts at -50. Other alignments keep the null point, the top left corner.
    QPoint at;
    switch (m_pictureAlignment) {
    case ListPictureAlignment::TopRight:
        at = QPoint(area.width() - picture.width(), 0);
        break;
    case ListPictureAlignment::BottomLeft:
        at = QPoint(0, area.height() - picture.height());
        break;
    case ListPictureAlignment::BottomRight:
        at = QPoint(area.width() - picture.width(), area.height() - picture.height());
        break;
    case ListPictureAlignment::Center:
        at = QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2);
        break;
    default:
        break;
    }
    p.drawPixmap(at, picture);
}

void ListView::paintItem(QPainter& p, const ListItem* item) const
{
    const QPoint offset = contentOffset();
    const bool selected = item->m_selected && selectionShows();
    const QColor highlight = toQColor(SysColor::Highlight);
    QPixmap picture = pictureOf(item);
    if (!picture.isNull()) {
        p.save();
        // The half opacity ends with the restore below, so the label of a ghosted item is drawn at
        // full strength.
        if (item->m_ghosted)
            p.setOpacity(0.5);
        p.drawPixmap(item->m_iconRect.translated(-offset).topLeft(), selected ? tinted(picture, highlight) : picture);
        p.restore();
    }
    if (item == m_editing)
        return; // the editor stands over the text
    const QRect label = item->m_labelRect.translated(-offset);
    if (selected)
        p.fillRect(label, highlight);
    p.setPen(selected ? toQColor(SysColor::HighlightText) : toQColor(m_foreColor));
    const QFontMetrics fm(QAbstractScrollArea::font());
    if (m_view == ListViewStyle::Icon) {
        p.drawText(label.adjusted(2, 1, -2, -1),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, item->m_text);
    } else {
        // The text gets the label's width less 3 pixels on the left and 1 on the right, and is
        // elided to that same width: 76 in a label of 80.
        p.drawText(label.adjusted(TextPadding, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(item->m_text, Qt::ElideRight, label.width() - TextPadding - 1));
    }
    if (item == m_focus && hasFocus()) {
        QPen dotted(selected ? toQColor(SysColor::HighlightText) : toQColor(m_foreColor), 1, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1
        // to stay inside the label.
        p.drawRect(label.adjusted(0, 0, -1, -1));
    }
}

void ListView::paintReportRow(QPainter& p, const ListItem* item) const
{
    paintItem(p, item);
    const QFontMetrics fm(QAbstractScrollArea::font());
    const QRect row = item->m_labelRect.translated(-contentOffset());
    // paintItem leaves its own pen behind, perhaps the highlighted text colour, so the pen is set
    // again for the sub-items.
    p.setPen(toQColor(m_foreColor));
    // Column 2 starts where column 1 ends, less the scrolling: a width of 100 scrolled by 30 gives
    // 70.
    int left = columnWidthPx(1) - horizontalScrollBar()->value();
    for (int c = 2; c <= m_columns.Count(); ++c) {
        const int width = columnWidthPx(c);
        const int sub = c - 1;
        // Column 2 shows the first sub-item, at index 0; an item with fewer sub-items than columns
        // leaves the remaining cells blank.
        const QString text = sub <= item->m_subItems.size() ? item->m_subItems.at(sub - 1) : QString();
        // Six pixels are left free before the text and three after it, the same insets as in
        // paintHeader, so that values line up with their titles.
        const QRect cell(left + TextPadding + 3, row.top(), width - 2 * TextPadding - 3, row.height());
        p.drawText(cell, columnAlignment(m_columns.Item(c)->Alignment()),
                   fm.elidedText(text, Qt::ElideRight, cell.width()));
        left += width;
    }
}

void ListView::paintHeader(QPainter& p) const
{
    const QColor face = toQColor(SysColor::ButtonFace);
    const QColor light = toQColor(SysColor::Highlight3D);
    const QColor shadow = toQColor(SysColor::ButtonShadow);
    const QFontMetrics fm(QAbstractScrollArea::font());
    p.fillRect(QRect(0, 0, viewport()->width(), headerHeight()), face);
    for (int c = 1; c <= m_columns.Count(); ++c) {
        const QRect cell = headerRect(c);
        p.setPen(light);
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        // Light above and left, shadow below and right make the cell look raised; drawn second,
        // the shadow takes the two corners that the lines share.
        p.setPen(shadow);
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
        p.setPen(toQColor(SysColor::ButtonText));
        const QRect text = cell.adjusted(TextPadding + 3, 0, -TextPadding, 0);
        p.drawText(text, columnAlignment(m_columns.Item(c)->Alignment()),
                   fm.elidedText(m_columns.Item(c)->Text(), Qt::ElideRight, text.width()));
    }
}

} // namespace platform
