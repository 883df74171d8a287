#pragma once

#include "platform/runtime/Variant.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QFontMetrics;
class QLineEdit;
class QTimer;

namespace platform {

class ListView;

// The list view's settings, numbered as the original control numbers them.
namespace ListViewStyle {
constexpr int Icon = 0, SmallIcon = 1, List = 2, Report = 3;
} // namespace ListViewStyle
namespace ListArrange {
constexpr int None = 0, AutoLeft = 1, AutoTop = 2;
} // namespace ListArrange
namespace ListSortOrder {
constexpr int Ascending = 0, Descending = 1;
} // namespace ListSortOrder
namespace ListLabelEdit {
constexpr int Automatic = 0, Manual = 1;
} // namespace ListLabelEdit
namespace ListFindWhere {
constexpr int Text = 0, SubItem = 1, Tag = 2;
} // namespace ListFindWhere
namespace ListFindMatch {
constexpr int WholeWord = 0, Partial = 1;
} // namespace ListFindMatch
namespace ListPictureAlignment {
constexpr int TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Center = 4, Tile = 5;
} // namespace ListPictureAlignment
namespace ListDragMode {
constexpr int Manual = 0, Automatic = 1;
} // namespace ListDragMode
namespace ColumnAlignment {
constexpr int Left = 0, Right = 1, Center = 2;
} // namespace ColumnAlignment

// One item of a list view: its text, key, pictures (a number or key of the view's picture lists), the texts of
// its further columns (SubItems, from 1), a tag, its selection and its place. Index is its position in the list
// from 1, which sorting changes. Place and size are in twips relative to the list's contents; in the two icon
// views an item can be placed anywhere and keeps that place until it is moved or the icons are arranged.
class ListItem {
public:
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    // Error 35602 when another item of the list has that key.
    void setKey(const QString& key);
    QString Text() const { return m_text; }
    void setText(const QString& text);
    Variant Icon() const { return m_icon; }
    void setIcon(const Variant& icon);
    Variant SmallIcon() const { return m_smallIcon; }
    void setSmallIcon(const Variant& icon);
    // The text of column `index` (1 to the number of columns - 1); error 380 for any other column.
    QString SubItems(int index) const;
    void setSubItems(int index, const QString& text);
    Variant Tag() const { return m_tag; }
    void setTag(const Variant& tag) { m_tag = tag; }
    bool Selected() const { return m_selected; }
    // Selecting an item also makes it the focused item; deselecting leaves the focus where it is.
    void setSelected(bool selected);
    bool Ghosted() const { return m_ghosted; }
    void setGhosted(bool ghosted);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    // Scrolls the list so that the item shows.
    void EnsureVisible();

    platform::ListView* ListView() const { return m_view; }

private:
    friend class ListView;
    friend class ListItemCollection;
    explicit ListItem(platform::ListView* view) : m_view(view) {}

    platform::ListView* m_view;
    int m_index = 0;
    QString m_key;
    QString m_text;
    Variant m_icon;
    Variant m_smallIcon;
    Variant m_tag;
    QStringList m_subItems;
    bool m_selected = false;
    bool m_ghosted = false;
    // The place given in the icon views (pixels of the contents); none while the list places it itself.
    std::optional<QPoint> m_place;
    // The layout of the current view, in pixels of the contents: the item's box (its place and size), and in it
    // its picture and its text.
    QRect m_box;
    QRect m_iconRect;
    QRect m_labelRect;
    // The same three measured at the place (0, 0): measured once for the view's sizes until the text changes.
    QRect m_sizeBox;
    QRect m_sizeIcon;
    QRect m_sizeLabel;
    int m_sizedFor = -1; // the view's sizing the measure belongs to
    int m_slot = -1;     // the grid cell an icon without a place of its own took
};

// A column of the report view: its header text, width in twips and alignment. Column 1 shows the items' texts,
// column k + 1 their SubItems(k).
class ColumnHeader {
public:
    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString& text);
    int Width() const { return m_width; }
    void setWidth(int twips);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // The item text this column shows: 0 the item's Text, k its SubItems(k).
    int SubItemIndex() const { return m_index - 1; }

private:
    friend class ColumnHeaderCollection;
    explicit ColumnHeader(ListView* view) : m_view(view) {}

    ListView* m_view;
    int m_index = 0;
    QString m_key;
    QString m_text;
    int m_width = 1440;
    int m_alignment = ColumnAlignment::Left;
};

// The items of a list view, by position from 1 or by key (letter case ignored).
class ListItemCollection {
public:
    // ListItems.Add: at the end (index 0) or before position `index`; a sorted list puts it in its sorted place.
    // Error 35600 for a position outside 1 to Count + 1, 35602 for a key another item has.
    ListItem* Add(int index = 0, const QString& key = QString(), const QString& text = QString(),
                  const Variant& icon = Variant(), const Variant& smallIcon = Variant());
    int Count() const { return int(m_items.size()); }
    // The item at a position (a number) or with a key (a text): 35600 out of range, 35601 for an unknown key.
    ListItem* Item(const Variant& index) const;
    ListItem* operator()(const Variant& index) const { return Item(index); }
    void Remove(const Variant& index);
    void Clear();

    std::vector<std::unique_ptr<ListItem>>::const_iterator begin() const { return m_items.begin(); }
    std::vector<std::unique_ptr<ListItem>>::const_iterator end() const { return m_items.end(); }

private:
    friend class ListView;
    friend class ListItem;
    explicit ListItemCollection(ListView* view) : m_view(view) {}
    ListItem* byKey(const QString& key) const;
    void renumber(size_t from);

    ListView* m_view;
    std::vector<std::unique_ptr<ListItem>> m_items;
    QHash<QString, ListItem*> m_keys; // folded keys
};

// The columns of a list view's report view, from 1.
class ColumnHeaderCollection {
public:
    ColumnHeader* Add(int index = 0, const QString& key = QString(), const QString& text = QString(), int width = 1440,
                      int alignment = ColumnAlignment::Left);
    int Count() const { return int(m_columns.size()); }
    ColumnHeader* Item(const Variant& index) const;
    ColumnHeader* operator()(const Variant& index) const { return Item(index); }
    void Remove(const Variant& index);
    void Clear();

private:
    friend class ListView;
    explicit ColumnHeaderCollection(ListView* view) : m_view(view) {}

    ListView* m_view;
    std::vector<std::unique_ptr<ColumnHeader>> m_columns;
};

// The list view control: items shown as large icons, small icons, a list or a report with columns. Items carry
// keys, sub-item texts, tags and, in the icon views, free places; the list sorts by a column, finds an item by the
// beginning of its text, tells the item at a point, edits an item's text in place, selects one or several items
// and moves icons by dragging (or, with automatic drag mode, starts a drag that no place takes: the icons stay).
//
// The focused item (SelectedItem) is the one last clicked or moved to; it may be unselected. Mouse events carry
// the original platform's values (buttons 1, 2, 4; twips relative to the list). A click raises, in this order:
// MouseDown at the press, then at the release MouseUp, ItemClick (when released on the item pressed) and Click. A
// double click raises DblClick after its first click's events. Keys raise KeyDown, then KeyPress for a character;
// setting the code to 0 there keeps the key from the list.
class ListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    ListItemCollection& ListItems() { return m_items; }
    const ListItemCollection& ListItems() const { return m_items; }
    ColumnHeaderCollection& ColumnHeaders() { return m_columns; }
    const ColumnHeaderCollection& ColumnHeaders() const { return m_columns; }

    // Appearance.
    int View() const { return m_view; }
    void setView(int view);
    ImageList* Icons() const { return m_icons.data(); }
    void setIcons(ImageList* list);
    ImageList* SmallIcons() const { return m_smallIcons.data(); }
    void setSmallIcons(ImageList* list);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    const StdFont& Font() const { return m_font; }
    void setFont(const StdFont& font);
    // The background picture, aligned by PictureAlignment (a corner, centred or tiled).
    const platform::Picture& Picture() const { return m_picture; }
    void setPicture(const platform::Picture& picture);
    int PictureAlignment() const { return m_pictureAlignment; }
    void setPictureAlignment(int alignment);
    // With HideSelection on, the selection shows only while the list has the focus.
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);
    // Draws everything again.
    void Refresh();

    // Arrangement of the icon views: AutoLeft or AutoTop places every icon in columns or rows now and keeps them
    // so; None leaves them where they are and lets them be moved.
    int Arrange() const { return m_arrange; }
    void setArrange(int arrange);
    // Icons that have no place of their own, in the icon views: each in turn takes the first cell of the grid, row
    // by row, where it covers no other icon, and keeps it; every other icon keeps the place it has now.
    void placeInFreeCells(const std::vector<ListItem*>& icons);
    // Manual: dragging moves icons; Automatic: dragging starts a drag and drop that no place takes.
    int OLEDragMode() const { return m_dragMode; }
    void setOLEDragMode(int mode);

    // Sorting by a column (0 the items' texts, k their SubItems(k)), letter case ignored.
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int SortKey() const { return m_sortKey; }
    void setSortKey(int key);
    int SortOrder() const { return m_sortOrder; }
    void setSortOrder(int order);

    // Selection.
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multi);
    ListItem* SelectedItem() const { return m_focus; }
    // Focuses and selects the item (nullptr: no focused item).
    void setSelectedItem(ListItem* item);

    // Label editing: Automatic starts it with a second, slow click on the focused item's text; Manual only
    // through StartLabelEdit.
    int LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(int mode);
    // Starts editing the focused item's text; nothing without one.
    void StartLabelEdit();
    // The editor while an edit runs (tests type into it).
    QLineEdit* labelEditor() const { return m_editor; }

    // The first item from position `index` on (a number from 1 or a key; none: from the first) whose text, sub-item
    // text or tag matches: Partial, it begins with `text`; WholeWord, it begins with `text` as a whole word. Letter
    // case is ignored; nullptr when none. Error 35600 for a start outside the list.
    ListItem* FindItem(const QString& text, int where = ListFindWhere::Text, const Variant& index = Variant(),
                       int match = ListFindMatch::WholeWord) const;
    // The item at a point (twips relative to the list's client area), nullptr when none.
    ListItem* HitTest(double x, double y) const;

    // Tests and the windows: an item's pictures and text at their place on the screen (viewport pixels).
    QRect itemRect(const ListItem* item) const;
    // The header cell of a column in the report view (viewport pixels).
    QRect headerRect(int column) const;

Q_SIGNALS:
    void ItemClick(platform::ListItem* Item);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void BeforeLabelEdit(int& Cancel);
    void AfterLabelEdit(int& Cancel, const QString& NewString);
    void ColumnClick(platform::ColumnHeader* ColumnHeader);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListItem;
    friend class ListItemCollection;
    friend class ColumnHeaderCollection;
    friend class ColumnHeader;

    // ListView.cpp: changes from the items and collections.
    void itemAdded(ListItem* item);
    void itemRemoved(ListItem* item);
    void itemChanged();
    // A text of an item changed: column 0 its text, k its SubItems(k).
    void textChanged(ListItem* item, int column);
    // Everything may stand elsewhere; sizesChanged: every item's size too (the view, font or pictures changed).
    void layoutChanged();
    void sizesChanged();
    // The items from position `from` (from 0) on may stand elsewhere; those before it stay where they are.
    void layoutChangedFrom(size_t from);
    void scheduleScrollBars();
    void resort();
    bool sortsBefore(const ListItem* a, const ListItem* b) const;
    QString sortText(const ListItem* item) const;
    void clearSelection();
    void selectRange(ListItem* from, ListItem* to);

    // ListViewLayout.cpp: where every item stands in the current view.
    void ensureLayout() const;
    // Each lays out the items from `from` on and returns where it started: a change may move more than it asked.
    size_t layoutIcons(size_t from) const;
    size_t layoutList(size_t from) const;
    size_t layoutReport(size_t from) const;
    void sizeIconItem(ListItem* item, const QFontMetrics& fm) const;
    void putAt(ListItem* item, QPoint place) const;
    QSize iconCell() const;
    void arrangeNow(int arrange);
    void freezePlaces();
    void placeItem(ListItem* item);
    int headerHeight() const;
    int rowHeight() const;
    int columnWidthPx(int column) const;
    QPoint contentOffset() const; // viewport = contents - offset
    QRect contentBounds() const;
    void updateScrollBars();
    ListItem* itemAtContent(QPoint at) const;
    QPixmap pictureOf(const ListItem* item) const;

    // ListViewInput.cpp: mouse, keys and the label editor.
    void pressItem(ListItem* item, Qt::KeyboardModifiers modifiers, Qt::MouseButton button);
    void dragTo(QPoint viewportPos);
    void endDrag();
    void moveFocusBy(int key, Qt::KeyboardModifiers modifiers);
    ListItem* neighbour(const ListItem* from, int key) const;
    void focusItem(ListItem* item, Qt::KeyboardModifiers modifiers);
    void commitEdit(bool accept);
    double toTwipsX(int viewportX) const;
    double toTwipsY(int viewportY) const;

    // ListViewPaint.cpp.
    void paintBackground(QPainter& p) const;
    void paintItem(QPainter& p, const ListItem* item) const;
    void paintReportRow(QPainter& p, const ListItem* item) const;
    void paintHeader(QPainter& p) const;
    bool selectionShows() const;

    ListItemCollection m_items;
    ColumnHeaderCollection m_columns;
    int m_view = ListViewStyle::Icon;
    QPointer<ImageList> m_icons;
    QPointer<ImageList> m_smallIcons;
    OleColor m_backColor = SysColor::WindowBackground;
    OleColor m_foreColor = SysColor::WindowText;
    StdFont m_font;
    platform::Picture m_picture;
    int m_pictureAlignment = ListPictureAlignment::TopLeft;
    bool m_hideSelection = true;
    int m_arrange = ListArrange::None;
    int m_dragMode = ListDragMode::Manual;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = ListSortOrder::Ascending;
    bool m_multiSelect = false;
    int m_labelEdit = ListLabelEdit::Automatic;
    ListItem* m_focus = nullptr;
    ListItem* m_anchor = nullptr;

    // Layout cache.
    mutable bool m_layoutValid = false;
    mutable size_t m_layoutFrom = 0;               // with a valid layout: the first item that a change may have moved
    int m_sizing = 0;                              // bumped when every item's size must be measured again
    mutable std::set<std::pair<int, int>> m_taken; // icon grid cells (row, column) that placed icons cover
    mutable int m_listWidest = 0;                  // the widest text of the list view
    mutable QSize m_layoutViewport;
    mutable QRect m_bounds;
    mutable bool m_updatingScrollBars = false;
    bool m_scrollBarsPending = false;
    // An arrangement asked for (AutoLeft or AutoTop) that the next layout of an icon view carries out once.
    mutable int m_pendingArrange = ListArrange::None;

    // Mouse state between a press and its release.
    struct Press {
        Qt::MouseButton button = Qt::NoButton;
        QPoint at; // viewport pixels
        ListItem* item = nullptr;
        bool wasFocusedAndSelected = false;
        bool dragging = false; // moving icons, or a drag that no place takes
        bool banding = false;  // selecting with a rubber band
        bool secondOfDouble = false;
        std::vector<std::pair<ListItem*, QPoint>> startPlaces;
        QList<ListItem*> bandBase;
    } m_press;
    QRect m_band; // viewport pixels, while banding

    QLineEdit* m_editor = nullptr;
    ListItem* m_editing = nullptr;
    ListItem* m_committing = nullptr; // the item whose new text is being handed to AfterLabelEdit
    int m_pressedHeader = 0;          // the column whose header the mouse pressed, 0 none
    QTimer* m_editTimer = nullptr;
};

} // namespace platform
