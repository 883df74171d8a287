// The list view's items, columns and settings: the collections, sorting, finding and the selection.
#include "platform/ui/ListView.h"

#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// Never returns, so the range checks that call it need no return of their own before the index is
// used.
[[noreturn]] void outOfBounds()
{
    Error::raise(CollectionErr::IndexOutOfBounds, QString(), QStringLiteral("Index out of bounds"));
}

// The form in which keys stand in m_keys. Each lookup, insertion and removal has to go through it,
// or "Key" and "KEY" would become two entries.
QString folded(const QString& key)
{
    return key.toCaseFolded();
}

// A text matches a search at its beginning; as a whole word when the next character is no letter or digit.
bool matches(const QString& text, const QString& search, int match)
{
    if (!text.startsWith(search, Qt::CaseInsensitive))
        return false;
    // The size test also guards the last line: with equal lengths there is no next character to
    // read. As a whole word, "New" matches "New York" but not "Newark"; Partial matches both.
    if (match == ListFindMatch::Partial || text.size() == search.size())
        return true;
    return !text.at(search.size()).isLetterOrNumber();
}

} // namespace

// ---- ListItem ----

void ListItem::setKey(const QString& key)
{
    // Without this return, a key that differs only in letter case would find this very item below
    // and be refused as a duplicate. The item keeps its old spelling then.
    if (folded(key) == folded(m_key))
        return;
    ListItemCollection& items = m_view->ListItems();
    // Checked before anything changes, so a refused key leaves the item and m_keys as they were.
    // Empty keys are not entered in m_keys, so many items can go without one.
    if (!key.isEmpty() && items.byKey(key))
        Error::raise(CollectionErr::KeyNotUnique, QString(), QStringLiteral("Key is not unique in collection"));
    if (!m_key.isEmpty())
        items.m_keys.remove(folded(m_key));
    m_key = key;
    if (!m_key.isEmpty())
        items.m_keys.insert(folded(m_key), this);
}

void ListItem::setText(const QString& text)
{
    m_text = text;
    // The view's m_sizing counts up from 0, so -1 fits no measure and the item is measured again.
    m_sizedFor = -1;
    m_view->textChanged(this, 0);
}

void ListItem::setIcon(const Variant& icon)
{
    m_icon = icon;
    m_view->itemChanged();
}

void ListItem::setSmallIcon(const Variant& icon)
{
    m_smallIcon = icon;
    m_view->itemChanged();
}

QString ListItem::SubItems(int index) const
{
    // Column 1 shows the item's own text, so with three columns only 1 and 2 are valid here. A
    // text that was never set reads as empty.
    if (index < 1 || index >= m_view->ColumnHeaders().Count())
        Error::raise(ErrNo::InvalidPropertyValue);
    return index <= m_subItems.size() ? m_subItems.at(index - 1) : QString();
}

void ListItem::setSubItems(int index, const QString& text)
{
    if (index < 1 || index >= m_view->ColumnHeaders().Count())
        Error::raise(ErrNo::InvalidPropertyValue);
    // The list of texts grows only as far as needed: setting 3 on an item that has none adds three
    // empty texts, then writes the one at position 2.
    while (m_subItems.size() < index)
        m_subItems.append(QString());
    m_subItems[index - 1] = text;
    m_view->textChanged(this, index);
}

void ListItem::setSelected(bool selected)
{
    // Has to come before this item's own flag is set, since it clears the flag of every item, this
    // one included.
    if (selected && !m_view->m_multiSelect)
        m_view->clearSelection(); // one selected item at most
    m_selected = selected;
    if (selected)
        m_view->m_focus = this;
    m_view->itemChanged();
}

void ListItem::setGhosted(bool ghosted)
{
    m_ghosted = ghosted;
    m_view->itemChanged();
}

int ListItem::Left() const
{
    // m_box is only a cache of the layout; it has to be brought up to date before it is read, here
    // and in the three methods below.
    m_view->ensureLayout();
    return pixelsToTwips(m_box.left());
}

int ListItem::Top() const
{
    m_view->ensureLayout();
    return pixelsToTwips(m_box.top());
}

int ListItem::Width() const
{
    m_view->ensureLayout();
    return pixelsToTwips(m_box.width());
}

int ListItem::Height() const
{
    m_view->ensureLayout();
    return pixelsToTwips(m_box.height());
}

void ListItem::setLeft(int twips)
{
    // m_place can be empty, and the next line writes through it, so the item must have been given
    // a place first. m_box follows with the next layout.
    m_view->placeItem(this);
    m_place->setX(twipsToPixels(twips));
    m_view->layoutChanged();
}

void ListItem::setTop(int twips)
{
    m_view->placeItem(this);
    m_place->setY(twipsToPixels(twips));
    m_view->layoutChanged();
}

void ListItem::EnsureVisible()
{
    // The scroll bars' update may still be queued, and setValue keeps within the range the bars
    // have now: without this, scrolling to an item just added could stop short.
    if (m_view->m_scrollBarsPending)
        m_view->updateScrollBars();
    m_view->ensureLayout();
    const QRect r = m_box.translated(-m_view->contentOffset());
    // In the report view the header covers the top of the viewport, so an item beneath it does not
    // count as showing.
    const QRect area = m_view->viewport()->rect().adjusted(0, m_view->headerHeight(), 0, 0);
    QScrollBar* h = m_view->horizontalScrollBar();
    QScrollBar* v = m_view->verticalScrollBar();
    if (r.right() > area.right())
        h->setValue(h->value() + r.right() - area.right());
    if (r.left() < area.left())
        h->setValue(h->value() - (area.left() - r.left()));
    // r was taken before any scrolling. A bottom edge at 250 in an area that ends at 199 moves the
    // bar on by 51.
    if (r.bottom() > area.bottom())
        v->setValue(v->value() + r.bottom() - area.bottom());
    if (r.top() < area.top())
        v->setValue(v->value() - (area.top() - r.top()));
}

// ---- ColumnHeader ----

void ColumnHeader::setText(const QString& text)
{
    m_text = text;
    m_view->itemChanged();
}

void ColumnHeader::setWidth(int twips)
{
    // A negative width counts as 0. Unlike the text and the alignment, the width moves other
    // things, so it asks for a new layout.
    m_width = std::max(0, twips);
    m_view->layoutChanged();
}

void ColumnHeader::setAlignment(int alignment)
{
    m_alignment = alignment;
    m_view->itemChanged();
}

// ---- ListItemCollection ----

ListItem* ListItemCollection::byKey(const QString& key) const
{
    return m_keys.value(folded(key), nullptr);
}

// Keeps m_index equal to the position plus 1. Remove and FindItem find an item's place through it,
// so it must run after each insertion, removal or sorting, from the first position that changed.
void ListItemCollection::renumber(size_t from)
{
    for (size_t i = from; i < m_items.size(); ++i)
        m_items[i]->m_index = int(i) + 1;
}

ListItem* ListItemCollection::Add(int index, const QString& key, const QString& text, const Variant& icon,
                                  const Variant& smallIcon)
{
    // Count + 1 is allowed and means the end, as 0 does. This check and the next come before the
    // item is made, so a refused call changes nothing.
    if (index < 0 || index > Count() + 1)
        outOfBounds();
    if (!key.isEmpty() && byKey(key))
        Error::raise(CollectionErr::KeyNotUnique, QString(), QStringLiteral("Key is not unique in collection"));
    std::unique_ptr<ListItem> item(new ListItem(m_view));
    item->m_key = key;
    item->m_text = text;
    item->m_icon = icon;
    item->m_smallIcon = smallIcon;
    ListItem* raw = item.get();
    size_t at = index == 0 ? m_items.size() : size_t(index - 1);
    // A sorted list ignores the position asked for. The binary search relies on the items being in
    // order already, and puts the new one behind its equals. With a sort key above 0 the new item
    // has no such text yet and is placed as an empty one; setSubItems sorts again when it arrives.
    if (m_view->m_sorted)
        at = size_t(std::upper_bound(m_items.begin(), m_items.end(), raw,
                                     [this](const ListItem* a, const std::unique_ptr<ListItem>& b) {
                                         return m_view->sortsBefore(a, b.get());
                                     }) -
                    m_items.begin());
    // Only the owning pointers shift in the vector; the items stay where they are in memory, so
    // raw and the pointers in m_keys remain valid.
    m_items.insert(m_items.begin() + qsizetype(at), std::move(item));
    if (!key.isEmpty())
        m_keys.insert(folded(key), raw);
    // Must come before itemAdded, which reads the new item's index to know where the layout
    // changes.
    renumber(at);
    m_view->itemAdded(raw);
    return raw;
}

ListItem* ListItemCollection::Item(const Variant& index) const
{
    // A text is always taken as a key, even one made of digits: "3" looks for the key 3, the
    // number 3 for the third item.
    if (index.isString()) {
        ListItem* item = byKey(index.toString());
        if (!item)
            Error::raise(CollectionErr::ElementNotFound, QString(), QStringLiteral("Element not found"));
        return item;
    }
    const qint32 n = index.toLong();
    if (n < 1 || n > Count())
        outOfBounds();
    return m_items[size_t(n - 1)].get();
}

void ListItemCollection::Remove(const Variant& index)
{
    ListItem* item = Item(index);
    const size_t at = size_t(item->m_index - 1);
    if (!item->m_key.isEmpty())
        m_keys.remove(folded(item->m_key));
    // The view has to let go of the item while it still exists; the erase below destroys it. The
    // position was read beforehand for the same reason.
    m_view->itemRemoved(item);
    m_items.erase(m_items.begin() + qsizetype(at));
    renumber(at);
    m_view->layoutChanged();
}

void ListItemCollection::Clear()
{
    // All items are reported before the first is destroyed, as in Remove.
    for (const auto& item : m_items)
        m_view->itemRemoved(item.get());
    m_items.clear();
    m_keys.clear();
    m_view->layoutChanged();
}

// ---- ColumnHeaderCollection ----

ColumnHeader* ColumnHeaderCollection::Add(int index, const QString& key, const QString& text, int width, int alignment)
{
    if (index < 0 || index > Count() + 1)
        outOfBounds();
    std::unique_ptr<ColumnHeader> column(new ColumnHeader(m_view));
    column->m_key = key;
    column->m_text = text;
    column->m_width = std::max(0, width);
    column->m_alignment = alignment;
    ColumnHeader* raw = column.get();
    const size_t at = index == 0 ? m_columns.size() : size_t(index - 1);
    m_columns.insert(m_columns.begin() + qsizetype(at), std::move(column));
    // A column shows the sub-item of its position, so an insertion changes what later columns
    // show: one pushed from 2 to 3 goes from SubItems(1) to SubItems(2).
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = int(i) + 1;
    m_view->layoutChanged();
    return raw;
}

ColumnHeader* ColumnHeaderCollection::Item(const Variant& index) const
{
    // Columns have no table of keys: they are searched in order, letter case ignored, and the
    // first one that fits is returned.
    if (index.isString()) {
        for (const auto& c : m_columns)
            if (c->m_key.compare(index.toString(), Qt::CaseInsensitive) == 0)
                return c.get();
        Error::raise(CollectionErr::ElementNotFound, QString(), QStringLiteral("Element not found"));
    }
    const qint32 n = index.toLong();
    if (n < 1 || n > Count())
        outOfBounds();
    return m_columns[size_t(n - 1)].get();
}

// Only the column goes. The items keep their sub-item texts, and each column behind it moves down
// by one and shows the text of its new position.
void ColumnHeaderCollection::Remove(const Variant& index)
{
    const size_t at = size_t(Item(index)->m_index - 1);
    m_columns.erase(m_columns.begin() + qsizetype(at));
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = int(i) + 1;
    m_view->layoutChanged();
}

void ColumnHeaderCollection::Clear()
{
    m_columns.clear();
    m_view->layoutChanged();
}

// ---- ListView: settings ----

ListView::ListView(QWidget* parent) : QAbstractScrollArea(parent), m_items(this), m_columns(this)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held.
    viewport()->setMouseTracking(false);
    m_font = StdFont(QStringLiteral("MS Sans Serif"), 8.25);
    QAbstractScrollArea::setFont(m_font.toQFont());
    // Fires once per start and then opens the editor on whatever item is focused at that moment.
    // The view owns the timer as its parent.
    m_editTimer = new QTimer(this);
    m_editTimer->setSingleShot(true);
    connect(m_editTimer, &QTimer::timeout, this, &ListView::StartLabelEdit);
}

ListView::~ListView() = default;

void ListView::setView(int view)
{
    if (view < ListViewStyle::Icon || view > ListViewStyle::Report)
        Error::raise(ErrNo::InvalidPropertyValue);
    // An edit under way is ended without being accepted before the view changes.
    if (m_editing)
        commitEdit(false);
    m_view = view;
    // An item's measures hold for one view only, so all of them are taken again.
    sizesChanged();
}

void ListView::setIcons(ImageList* list)
{
    if (m_icons)
        disconnect(m_icons, nullptr, this, nullptr);
    m_icons = list;
    if (list)
        connect(list, &ImageList::changed, this, &ListView::sizesChanged);
    sizesChanged();
}

void ListView::setSmallIcons(ImageList* list)
{
    if (m_smallIcons)
        disconnect(m_smallIcons, nullptr, this, nullptr);
    m_smallIcons = list;
    if (list)
        connect(list, &ImageList::changed, this, &ListView::sizesChanged);
    sizesChanged();
}

void ListView::setBackColor(OleColor color)
{
    toQColor(color); // an invalid colour raises 380 before anything changes
    m_backColor = color;
    Refresh();
}

void ListView::setForeColor(OleColor color)
{
    // Called for its check alone, as in setBackColor.
    toQColor(color);
    m_foreColor = color;
    Refresh();
}

void ListView::setFont(const StdFont& font)
{
    m_font = font;
    QAbstractScrollArea::setFont(font.toQFont());
    sizesChanged();
}

void ListView::setPicture(const platform::Picture& picture)
{
    m_picture = picture;
    Refresh();
}

void ListView::setPictureAlignment(int alignment)
{
    if (alignment < ListPictureAlignment::TopLeft || alignment > ListPictureAlignment::Tile)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_pictureAlignment = alignment;
    Refresh();
}

void ListView::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    Refresh();
}

void ListView::Refresh()
{
    // Only asks for a repaint: Qt joins several requests into one, so the setters can call this
    // freely.
    viewport()->update();
}

void ListView::setArrange(int arrange)
{
    if (arrange < ListArrange::None || arrange > ListArrange::AutoTop)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_arrange = arrange;
    if (arrange != ListArrange::None)
        arrangeNow(arrange);
    layoutChanged();
}

void ListView::setOLEDragMode(int mode)
{
    // A mode that is not known becomes Manual instead of raising an error, unlike in setArrange;
    // setSortOrder and setLabelEdit treat theirs in the same way.
    m_dragMode = mode == ListDragMode::Automatic ? mode : ListDragMode::Manual;
}

void ListView::setSorted(bool sorted)
{
    // Switching sorting off leaves the items in the order they have now.
    m_sorted = sorted;
    if (sorted)
        resort();
}

void ListView::setSortKey(int key)
{
    // There is no upper limit: for a key beyond an item's sub-items sortText gives an empty text.
    if (key < 0)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_sortKey = key;
    if (m_sorted)
        resort();
}

void ListView::setSortOrder(int order)
{
    m_sortOrder = order == ListSortOrder::Descending ? order : ListSortOrder::Ascending;
    if (m_sorted)
        resort();
}

void ListView::setMultiSelect(bool multi)
{
    m_multiSelect = multi;
    // With no focused item, every item loses its selection.
    if (!multi) { // one selected item at most: the focused one keeps it
        for (const auto& item : m_items)
            if (item.get() != m_focus)
                item->m_selected = false;
        Refresh();
    }
}

void ListView::setSelectedItem(ListItem* item)
{
    // The view clears its pointers only for items of its own collection, so another list's item
    // could be destroyed while m_focus still pointed to it.
    if (item && item->m_view != this)
        Error::raise(ErrNo::InvalidPropertyValue);
    if (item && !m_multiSelect)
        clearSelection();
    // nullptr takes away the focus and the anchor but leaves the selected flags as they are.
    m_focus = item;
    m_anchor = item;
    if (item)
        item->m_selected = true;
    Refresh();
}

void ListView::setLabelEdit(int mode)
{
    m_labelEdit = mode == ListLabelEdit::Manual ? mode : ListLabelEdit::Automatic;
}

// ---- ListView: changes, sorting, finding, selection ----

void ListView::itemAdded(ListItem* item)
{
    layoutChangedFrom(size_t(item->m_index - 1)); // the items before it stay where they are
}

// Runs before the collection destroys the item, so that the focus, the anchor and a running edit
// do not go on pointing to it.
void ListView::itemRemoved(ListItem* item)
{
    if (m_focus == item)
        m_focus = nullptr;
    if (m_anchor == item)
        m_anchor = nullptr;
    // When the pressed item goes, the whole press is forgotten; when another one goes, only its
    // start place is dropped below.
    if (m_press.item == item)
        m_press = Press{};
    std::erase_if(m_press.startPlaces, [item](const auto& entry) { return entry.first == item; });
    if (m_editing == item)
        commitEdit(false);
    if (m_committing == item)
        m_committing = nullptr;
}

void ListView::itemChanged()
{
    Refresh();
}

void ListView::textChanged(ListItem* item, int column)
{
    // With SortKey 2, a new SubItems(2) sorts the list again, while a new SubItems(1) only
    // repaints. Sorting includes a full new layout, so nothing more is needed after it.
    if (m_sorted && m_sortKey == column)
        resort();
    else if (column != 0)
        itemChanged();
    else if (m_view == ListViewStyle::List || item->m_place)
        layoutChanged(); // the list's columns are as wide as its widest text; a placed icon keeps others away
    else
        layoutChangedFrom(size_t(item->m_index - 1));
}

void ListView::layoutChanged()
{
    m_layoutValid = false;
    scheduleScrollBars();
    Refresh();
}

void ListView::sizesChanged()
{
    // One step of this counter makes the m_sizedFor of all items out of date without visiting
    // them.
    ++m_sizing;
    layoutChanged();
}

void ListView::layoutChangedFrom(size_t from)
{
    // Several changes before the next layout keep the lowest position: 7, then 3, then 5 leaves 3.
    // The layout stays valid for the items before it.
    m_layoutFrom = std::min(m_layoutFrom, from);
    scheduleScrollBars();
    Refresh();
}

void ListView::scheduleScrollBars()
{
    // The scroll range follows once the changes of this turn are done: adding many items lays them out once.
    if (!m_scrollBarsPending) {
        m_scrollBarsPending = true;
        // The call is bound to this view, so Qt drops it if the view is destroyed before its turn
        // comes.
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
    }
}

QString ListView::sortText(const ListItem* item) const
{
    if (m_sortKey == 0)
        return item->m_text;
    // Sort key k reads position k - 1. An item without that text counts as empty and so comes
    // first in ascending order.
    return m_sortKey <= item->m_subItems.size() ? item->m_subItems.at(m_sortKey - 1) : QString();
}

bool ListView::sortsBefore(const ListItem* a, const ListItem* b) const
{
    // Equal texts give false in both directions, as the sort and the binary search in Add require;
    // a descending order made by negating the ascending test would break that.
    const int c = sortText(a).compare(sortText(b), Qt::CaseInsensitive);
    return m_sortOrder == ListSortOrder::Descending ? c > 0 : c < 0;
}

void ListView::resort()
{
    // Stable, so items with equal texts keep their order among themselves. Pointers to items stay
    // valid, but their indexes do not, hence the renumbering.
    std::stable_sort(m_items.m_items.begin(), m_items.m_items.end(),
                     [this](const auto& a, const auto& b) { return sortsBefore(a.get(), b.get()); });
    m_items.renumber(0);
    layoutChanged();
}

ListItem* ListView::FindItem(const QString& text, int where, const Variant& index, int match) const
{
    int from = 1;
    // The start item is tested too, so going on after a hit means passing its Index + 1, which
    // raises an error behind the last item. The search does not wrap around to the beginning.
    if (!index.isEmpty() && !index.isNull())
        from = m_items.Item(index)->Index();
    for (int i = from; i <= m_items.Count(); ++i) {
        const ListItem* item = m_items.m_items[size_t(i - 1)].get();
        bool found = false;
        // A value of `where` that is none of the three matches nothing, and the result is nullptr.
        if (where == ListFindWhere::Text)
            found = matches(item->m_text, text, match);
        else if (where == ListFindWhere::SubItem)
            found = std::any_of(item->m_subItems.begin(), item->m_subItems.end(),
                                [&](const QString& s) { return matches(s, text, match); });
        else if (where == ListFindWhere::Tag)
            found = matches(displayText(item->m_tag), text, match);
        if (found)
            return m_items.m_items[size_t(i - 1)].get();
    }
    return nullptr;
}

ListItem* ListView::HitTest(double x, double y) const
{
    const QPoint at(twipsToPixels(x), twipsToPixels(y));
    // Compared before the scroll offset is added, because the header stays at the top of the
    // viewport while the rows move beneath it.
    if (m_view == ListViewStyle::Report && at.y() < headerHeight())
        return nullptr;
    return itemAtContent(at + contentOffset());
}

QRect ListView::itemRect(const ListItem* item) const
{
    ensureLayout();
    // The reverse of HitTest: the offset is taken away to get from contents to viewport.
    return item->m_box.translated(-contentOffset());
}

void ListView::clearSelection()
{
    // Changes the flags only; the focus stays, and the caller has to ask for the repaint.
    for (const auto& item : m_items)
        item->m_selected = false;
}

void ListView::selectRange(ListItem* from, ListItem* to)
{
    // Without a start the range is the one item `to`, which must not be null. The order does not
    // matter: from 5 to 2 selects items 2 to 5, in addition to those already selected.
    if (!from)
        from = to;
    const int lo = std::min(from->Index(), to->Index()), hi = std::max(from->Index(), to->Index());
    for (int i = lo; i <= hi; ++i)
        m_items.m_items[size_t(i - 1)]->m_selected = true;
}

} // namespace platform
