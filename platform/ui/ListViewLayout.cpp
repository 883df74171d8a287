// Where the list view's items stand in each view: icons in a grid or at their own places, the list in columns,
// the report in rows under its header; and the scroll range that follows from it.
#include "platform/ui/ListView.h"

#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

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

void ListView::placeInFreeCells(const std::vector<ListItem*>& icons)
{
    if (m_view > ListViewStyle::SmallIcon || icons.empty())
        return;
    freezePlaces();
    ensureLayout();
    const auto placing = [&](const ListItem* item) {
        return std::find(icons.begin(), icons.end(), item) != icons.end();
    };
    std::vector<QRect> taken;
    for (const auto& item : m_items)
        if (!placing(item.get()))
            taken.push_back(item->m_box);
    const QSize cell = iconCell();
    const int across = std::max(1, (m_layoutViewport.width() - 2 * Margin) / cell.width());
    int slot = 0;
    for (ListItem* icon : icons) {
        // A large icon stands in the middle of its cell, a small one at its left, as the grid puts them.
        const int indent = m_view == ListViewStyle::Icon ? (cell.width() - icon->m_sizeBox.width()) / 2 : 0;
        for (;; ++slot) {
            const QPoint place(Margin + slot % across * cell.width() + indent, Margin + slot / across * cell.height());
            const QRect box = icon->m_sizeBox.translated(place);
            if (std::none_of(taken.begin(), taken.end(), [&](const QRect& r) { return r.intersects(box); })) {
                icon->m_place = place;
                taken.push_back(box);
                break;
            }
        }
    }
    layoutChanged();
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
    if (item->m_sizedFor == m_sizing)
        return;
    item->m_sizedFor = m_sizing;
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
        item->m_sizeIcon = QRect(QPoint((width - picture.width()) / 2, 0), picture);
        item->m_sizeLabel = QRect((width - labelWidth) / 2, picture.height() + LabelGap, labelWidth, lines * line + 2);
        item->m_sizeBox = QRect(0, 0, width, picture.height() + LabelGap + LargeLabelLines * line + 2);
    } else {
        const int height = rowHeight();
        const int labelWidth = std::min(fm.horizontalAdvance(item->m_text) + 6, SmallCellWidth - picture.width() - 8);
        item->m_sizeIcon = QRect(QPoint(0, (height - picture.height()) / 2), picture);
        item->m_sizeLabel = QRect(picture.width() + LabelGap, 0, labelWidth, height);
        item->m_sizeBox = item->m_sizeIcon.united(item->m_sizeLabel);
    }
}

void ListView::putAt(ListItem* item, QPoint place) const
{
    item->m_box = item->m_sizeBox.translated(place);
    item->m_iconRect = item->m_sizeIcon.translated(place);
    item->m_labelRect = item->m_sizeLabel.translated(place);
}

// Lays out what the changes since the last layout may have moved: everything after a change of the view, its size,
// its font or an icon's place; only the items from the first one added or changed on after the others.
void ListView::ensureLayout() const
{
    const QSize viewportSize = maximumViewportSize();
    const size_t count = m_items.m_items.size();
    if (viewportSize != m_layoutViewport)
        m_layoutValid = false;
    if (m_layoutValid && m_layoutFrom >= count)
        return;
    m_layoutViewport = viewportSize;
    size_t from = m_layoutValid ? m_layoutFrom : 0;
    if (m_view <= ListViewStyle::SmallIcon)
        from = layoutIcons(from);
    else if (m_view == ListViewStyle::List)
        from = layoutList(from);
    else
        from = layoutReport(from);
    // Items only move on to later places when others come before them: the bounds grow by what was laid out.
    if (from == 0)
        m_bounds = QRect();
    for (size_t i = from; i < count; ++i)
        m_bounds = m_bounds.united(m_items.m_items[i]->m_box);
    m_layoutValid = true;
    m_layoutFrom = count;
}

// Icons: each at its own place, or, without one, in the first free cell of a grid that runs in rows from the
// top (or, when arranging to the left, in columns). An arrangement places every icon in the grid and keeps it
// there. The grid's width (or height) is the list's. Icons added after the others take the cells after theirs.
size_t ListView::layoutIcons(size_t from) const
{
    const QFontMetrics fm(QAbstractScrollArea::font());
    const QSize cell = iconCell();
    const int arrange = m_pendingArrange != ListArrange::None ? m_pendingArrange : m_arrange;
    const bool arranging = arrange != ListArrange::None;
    const bool byColumns = arrange == ListArrange::AutoLeft;
    const int across = std::max(1, (m_layoutViewport.width() - 2 * Margin) / cell.width());
    const int down = std::max(1, (m_layoutViewport.height() - 2 * Margin) / cell.height());
    const auto& items = m_items.m_items;
    if (arranging)
        from = 0;

    if (from == 0) {
        m_taken.clear();
        for (const auto& item : items) {
            sizeIconItem(item.get(), fm);
            if (arranging || !item->m_place)
                continue;
            const QRect r = item->m_sizeBox.translated(*item->m_place);
            for (int row = std::max(0, (r.top() - Margin) / cell.height());
                 row <= std::max(0, (r.bottom() - Margin) / cell.height()); ++row)
                for (int col = std::max(0, (r.left() - Margin) / cell.width());
                     col <= std::max(0, (r.right() - Margin) / cell.width()); ++col)
                    m_taken.insert({row, col});
        }
    }

    // The next free cell after the one the last icon before `from` without a place took.
    int slot = 0;
    for (size_t i = from; i-- > 0;)
        if (!items[i]->m_place) {
            slot = items[i]->m_slot + 1;
            break;
        }
    auto cellOf = [&](int n) { return byColumns ? std::pair{n % down, n / down} : std::pair{n / across, n % across}; };
    for (size_t i = from; i < items.size(); ++i) {
        ListItem* it = items[i].get();
        sizeIconItem(it, fm);
        QPoint place;
        if (!arranging && it->m_place) {
            place = *it->m_place;
        } else {
            while (m_taken.count(cellOf(slot)))
                ++slot;
            it->m_slot = slot;
            const auto [row, col] = cellOf(slot++);
            // A large icon stands in the middle of its cell, a small one at its left.
            const int indent = m_view == ListViewStyle::Icon ? (cell.width() - it->m_sizeBox.width()) / 2 : 0;
            place = QPoint(Margin + col * cell.width() + indent, Margin + row * cell.height());
            if (m_pendingArrange != ListArrange::None)
                it->m_place = place; // arranged once: the icons stay where the arrangement put them
        }
        putAt(it, place);
    }
    m_pendingArrange = ListArrange::None;
    return from;
}

// The list: small pictures with their texts, top to bottom in columns as wide as the widest text.
size_t ListView::layoutList(size_t from) const
{
    const QFontMetrics fm(QAbstractScrollArea::font());
    const int height = rowHeight();
    const int down =
        std::max(1, (m_layoutViewport.height() - 2 * Margin - horizontalScrollBar()->sizeHint().height()) / height);
    const int picture = m_smallIcons && m_smallIcons->ImageWidth() > 0 ? m_smallIcons->ImageWidth() : 16;
    const auto& items = m_items.m_items;
    // An item wider than the widest widens every column: all of them move.
    for (size_t i = from; i < items.size() && from > 0; ++i)
        if (fm.horizontalAdvance(items[i]->m_text) + 6 > m_listWidest)
            from = 0;
    if (from == 0) {
        m_listWidest = 0;
        for (const auto& item : items)
            m_listWidest = std::max(m_listWidest, fm.horizontalAdvance(item->m_text) + 6);
    }
    const int columnWidth = std::min(picture + LabelGap + m_listWidest + 8, ListColumnMax);
    for (size_t n = from; n < items.size(); ++n) {
        ListItem* item = items[n].get();
        const QPoint at(Margin + int(n / size_t(down)) * columnWidth, Margin + int(n % size_t(down)) * height);
        const int labelWidth = std::min(fm.horizontalAdvance(item->m_text) + 6, columnWidth - picture - LabelGap - 8);
        item->m_iconRect = QRect(at + QPoint(0, (height - picture) / 2), QSize(picture, picture));
        item->m_labelRect = QRect(at.x() + picture + LabelGap, at.y(), labelWidth, height);
        item->m_box = item->m_iconRect.united(item->m_labelRect);
    }
    return from;
}

// The report: one row per item under the header; the item's picture and text in the first column.
size_t ListView::layoutReport(size_t from) const
{
    const QFontMetrics fm(QAbstractScrollArea::font());
    const int height = rowHeight();
    const int picture = m_smallIcons && m_smallIcons->ImageWidth() > 0 ? m_smallIcons->ImageWidth() : 16;
    const int first = m_columns.Count() > 0 ? columnWidthPx(1) : 0;
    const auto& items = m_items.m_items;
    for (size_t row = from; row < items.size(); ++row) {
        ListItem* item = items[row].get();
        const int top = headerHeight() + int(row) * height;
        const int labelWidth =
            std::max(0, std::min(fm.horizontalAdvance(item->m_text) + 6, first - Margin - picture - LabelGap));
        item->m_iconRect = QRect(Margin, top + (height - picture) / 2, picture, picture);
        item->m_labelRect = QRect(Margin + picture + LabelGap, top, labelWidth, height);
        item->m_box = item->m_iconRect.united(item->m_labelRect);
    }
    return from;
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
