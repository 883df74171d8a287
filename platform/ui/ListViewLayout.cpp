// Where the list view's items stand in each view: icons in a grid or at their own places, the list in columns,
// the report in rows under its header; and the scroll range that follows from it.
#include "platform/ui/ListView.h"

#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace platform {

namespace {
constexpr int Margin = 2;           // around the contents
constexpr int LargeCellWidth = 80;  // an item of the large icons: 1200 twips wide
constexpr int SmallCellWidth = 150; // the grid of the small icons
constexpr int LabelGap = 2;         // between a picture and its text
constexpr int LargeLabelLines = 2;  // a long caption under a large icon is cut after two lines
constexpr int ListColumnMax = 300;  // the widest column of the list view
} // namespace

int ListView::rowHeight() const
{
    return std::max(QFontMetrics(QAbstractScrollArea::font()).height() + 4, 18);
}

int ListView::headerHeight() const
{
    return m_view == ListViewStyle::Report ? QFontMetrics(QAbstractScrollArea::font()).height() + 8 : 0;
}

int ListView::columnWidthPx(int column) const
{
    return twipsToPixels(m_columns.Item(column)->Width());
}

QPoint ListView::contentOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QSize ListView::iconCell() const
{
    const int lineHeight = QFontMetrics(QAbstractScrollArea::font()).lineSpacing();
    if (m_view == ListViewStyle::Icon) {
        const int ih = m_icons && m_icons->ImageHeight() > 0 ? m_icons->ImageHeight() : 32;
        return QSize(LargeCellWidth + 4, ih + LabelGap + LargeLabelLines * lineHeight + 10);
    }
    return QSize(SmallCellWidth, rowHeight());
}

// Once one icon is put somewhere, every icon keeps the place it has now: the others do not close up behind it.
void ListView::freezePlaces()
{
    if (m_view > ListViewStyle::SmallIcon)
        return;
    const bool unplaced = std::any_of(m_items.begin(), m_items.end(), [](const auto& i) { return !i->m_place; });
    if (!unplaced)
        return; // nothing to lay out: placing many icons one after the other stays linear
    ensureLayout();
    for (const auto& item : m_items)
        if (!item->m_place)
            item->m_place = item->m_box.topLeft();
}

// An item about to be given a place: it starts from where it stands now.
void ListView::placeItem(ListItem* item)
{
    freezePlaces();
    if (!item->m_place) { // the list and report views place their items themselves
        ensureLayout();
        item->m_place = item->m_box.topLeft();
    }
}

void ListView::arrangeNow(int arrange)
{
    m_pendingArrange = arrange;
    m_layoutValid = false;
}

// The size of an icon item: in the large-icon view a box as wide as the grid's cell with the picture over a
// centred text of up to two lines, in the small-icon view the picture beside its text. The item's place is the
// top-left corner of its box.
void ListView::sizeIconItem(ListItem* item, const QFontMetrics& fm) const
{
    const bool large = m_view == ListViewStyle::Icon;
    const ImageList* list = large ? m_icons.data() : m_smallIcons.data();
    const int fallback = large ? 32 : 16;
    const QSize picture(list && list->ImageWidth() > 0 ? list->ImageWidth() : fallback,
                        list && list->ImageHeight() > 0 ? list->ImageHeight() : fallback);
    if (large) {
        const int width = std::max(LargeCellWidth, picture.width());
        const int maxText = width - 4;
        const QRect text = fm.boundingRect(QRect(0, 0, maxText, 10000),
                                           Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextWrapAnywhere, item->m_text);
        const int line = fm.lineSpacing();
        const int lines = std::clamp((text.height() + line / 2) / std::max(1, line), 1, LargeLabelLines);
        const int labelWidth = std::min(text.width(), maxText) + 4;
        item->m_iconRect = QRect(QPoint((width - picture.width()) / 2, 0), picture);
        item->m_labelRect = QRect((width - labelWidth) / 2, picture.height() + LabelGap, labelWidth, lines * line + 2);
        item->m_box = QRect(0, 0, width, picture.height() + LabelGap + LargeLabelLines * line + 2);
    } else {
        const int height = rowHeight();
        const int labelWidth = std::min(fm.horizontalAdvance(item->m_text) + 6, SmallCellWidth - picture.width() - 8);
        item->m_iconRect = QRect(QPoint(0, (height - picture.height()) / 2), picture);
        item->m_labelRect = QRect(picture.width() + LabelGap, 0, labelWidth, height);
        item->m_box = item->m_iconRect.united(item->m_labelRect);
    }
}

void ListView::ensureLayout() const
{
    const QSize viewportSize = maximumViewportSize();
    if (m_layoutValid && viewportSize == m_layoutViewport)
        return;
    m_layoutViewport = viewportSize;
    if (m_view <= ListViewStyle::SmallIcon)
        layoutIcons();
    else if (m_view == ListViewStyle::List)
        layoutList();
    else
        layoutReport();
    m_bounds = QRect();
    for (const auto& item : m_items)
        m_bounds = m_bounds.united(item->m_box);
    m_layoutValid = true;
}

// Icons: each at its own place, or, without one, in the first free cell of a grid that runs in rows from the
// top (or, when arranging to the left, in columns). An arrangement places every icon in the grid and keeps it
// there. The grid's width (or height) is the list's.
void ListView::layoutIcons() const
{
    const QFontMetrics fm(QAbstractScrollArea::font());
    const QSize cell = iconCell();
    const int arrange = m_pendingArrange != ListArrange::None ? m_pendingArrange : m_arrange;
    const bool arranging = arrange != ListArrange::None;
    const bool byColumns = arrange == ListArrange::AutoLeft;
    const int across = std::max(1, (m_layoutViewport.width() - 2 * Margin) / cell.width());
    const int down = std::max(1, (m_layoutViewport.height() - 2 * Margin) / cell.height());

    std::set<std::pair<int, int>> taken; // (row, column) cells that placed icons cover
    for (const auto& item : m_items) {
        sizeIconItem(item.get(), fm);
        if (arranging || !item->m_place)
            continue;
        const QRect r = item->m_box.translated(*item->m_place);
        for (int row = std::max(0, (r.top() - Margin) / cell.height());
             row <= std::max(0, (r.bottom() - Margin) / cell.height()); ++row)
            for (int col = std::max(0, (r.left() - Margin) / cell.width());
                 col <= std::max(0, (r.right() - Margin) / cell.width()); ++col)
                taken.insert({row, col});
    }

    int slot = 0;
    auto cellOf = [&](int n) { return byColumns ? std::pair{n % down, n / down} : std::pair{n / across, n % across}; };
    for (const auto& item : m_items) {
        ListItem* it = item.get();
        QPoint place;
        if (!arranging && it->m_place) {
            place = *it->m_place;
        } else {
            while (taken.count(cellOf(slot)))
                ++slot;
            const auto [row, col] = cellOf(slot++);
            // A large icon stands in the middle of its cell, a small one at its left.
            const int indent = m_view == ListViewStyle::Icon ? (cell.width() - it->m_box.width()) / 2 : 0;
            place = QPoint(Margin + col * cell.width() + indent, Margin + row * cell.height());
            if (m_pendingArrange != ListArrange::None)
                it->m_place = place; // arranged once: the icons stay where the arrangement put them
        }
        it->m_box.translate(place);
        it->m_iconRect.translate(place);
        it->m_labelRect.translate(place);
    }
    m_pendingArrange = ListArrange::None;
}

// The list: small pictures with their texts, top to bottom in columns as wide as the widest text.
void ListView::layoutList() const
{
    const QFontMetrics fm(QAbstractScrollArea::font());
    const int height = rowHeight();
    const int down =
        std::max(1, (m_layoutViewport.height() - 2 * Margin - horizontalScrollBar()->sizeHint().height()) / height);
    const int picture = m_smallIcons && m_smallIcons->ImageWidth() > 0 ? m_smallIcons->ImageWidth() : 16;
    int widest = 0;
    for (const auto& item : m_items)
        widest = std::max(widest, fm.horizontalAdvance(item->m_text) + 6);
    const int columnWidth = std::min(picture + LabelGap + widest + 8, ListColumnMax);
    int n = 0;
    for (const auto& item : m_items) {
        const QPoint at(Margin + (n / down) * columnWidth, Margin + (n % down) * height);
        const int labelWidth = std::min(fm.horizontalAdvance(item->m_text) + 6, columnWidth - picture - LabelGap - 8);
        item->m_iconRect = QRect(at + QPoint(0, (height - picture) / 2), QSize(picture, picture));
        item->m_labelRect = QRect(at.x() + picture + LabelGap, at.y(), labelWidth, height);
        item->m_box = item->m_iconRect.united(item->m_labelRect);
        ++n;
    }
}

// The report: one row per item under the header; the item's picture and text in the first column.
void ListView::layoutReport() const
{
    const QFontMetrics fm(QAbstractScrollArea::font());
    const int height = rowHeight();
    const int picture = m_smallIcons && m_smallIcons->ImageWidth() > 0 ? m_smallIcons->ImageWidth() : 16;
    const int first = m_columns.Count() > 0 ? columnWidthPx(1) : 0;
    int row = 0;
    for (const auto& item : m_items) {
        const int top = headerHeight() + row * height;
        const int labelWidth =
            std::max(0, std::min(fm.horizontalAdvance(item->m_text) + 6, first - Margin - picture - LabelGap));
        item->m_iconRect = QRect(Margin, top + (height - picture) / 2, picture, picture);
        item->m_labelRect = QRect(Margin + picture + LabelGap, top, labelWidth, height);
        item->m_box = item->m_iconRect.united(item->m_labelRect);
        ++row;
    }
}

QRect ListView::headerRect(int column) const
{
    int left = 0;
    for (int c = 1; c < column; ++c)
        left += columnWidthPx(c);
    return QRect(left - horizontalScrollBar()->value(), 0, columnWidthPx(column), headerHeight());
}

QRect ListView::contentBounds() const
{
    ensureLayout();
    QRect bounds = m_bounds.adjusted(0, 0, Margin, Margin);
    if (m_view == ListViewStyle::Report) {
        int width = 0;
        for (int c = 1; c <= m_columns.Count(); ++c)
            width += columnWidthPx(c);
        bounds = QRect(0, 0, width, headerHeight() + m_items.Count() * rowHeight());
    }
    return bounds.united(QRect(0, 0, 1, 1));
}

void ListView::updateScrollBars()
{
    m_scrollBarsPending = false;
    if (m_updatingScrollBars)
        return;
    m_updatingScrollBars = true;
    const QRect bounds = contentBounds();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, bounds.right() + 1 - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, bounds.bottom() + 1 - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(rowHeight());
    m_updatingScrollBars = false;
}

ListItem* ListView::itemAtContent(QPoint at) const
{
    ensureLayout();
    // The last drawn lies on top: search from the end.
    for (auto it = m_items.m_items.rbegin(); it != m_items.m_items.rend(); ++it)
        if ((*it)->m_iconRect.contains(at) || (*it)->m_labelRect.contains(at))
            return it->get();
    return nullptr;
}

QPixmap ListView::pictureOf(const ListItem* item) const
{
    if (m_view == ListViewStyle::Icon)
        return m_icons ? m_icons->pixmap(item->m_icon) : QPixmap();
    return m_smallIcons ? m_smallIcons->pixmap(item->m_smallIcon) : QPixmap();
}

} // namespace platform
