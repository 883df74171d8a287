// The list view's mouse and keys: selecting, moving icons, the rubber band, header clicks, the keys that move
// the focus, and editing an item's text in place.
#include "platform/ui/ListView.h"

#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cstdlib>

namespace platform {

namespace {
bool isIconView(int view)
{
    return view == ListViewStyle::Icon || view == ListViewStyle::SmallIcon;
}
} // namespace

double ListView::toTwipsX(int viewportX) const
{
    return double(pixelsToTwips(viewportX));
}

double ListView::toTwipsY(int viewportY) const
{
    return double(pixelsToTwips(viewportY));
}

// A press on an item: the left button selects it (Ctrl adds or removes it, Shift takes the run from the anchor,
// when several may be selected); another button selects it unless it is selected already. Either focuses it.
void ListView::pressItem(ListItem* item, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    const bool ctrl = m_multiSelect && (modifiers & Qt::ControlModifier);
    const bool shift = m_multiSelect && (modifiers & Qt::ShiftModifier);
    if (button == Qt::LeftButton && ctrl) {
        item->m_selected = !item->m_selected;
        m_anchor = item;
    } else if (button == Qt::LeftButton && shift) {
        ListItem* anchor = m_anchor ? m_anchor : item;
        clearSelection();
        selectRange(anchor, item);
    } else {
        if (!item->m_selected) {
            clearSelection();
            item->m_selected = true;
        }
        m_anchor = item;
    }
    m_focus = item;
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    QPointer<ListView> self(this);
    if (m_editing)
        commitEdit(true);
    if (!self)
        return;
    m_editTimer->stop();
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    m_press = Press{};
    if (m_view == ListViewStyle::Report && at.y() < headerHeight()) {
        m_pressedHeader = 0;
        for (int c = 1; c <= m_columns.Count(); ++c)
            if (headerRect(c).contains(at))
                m_pressedHeader = c;
        return;
    }
    ListItem* item = itemAtContent(at + contentOffset());
    m_press.button = event->button();
    m_press.at = at;
    m_press.item = item;
    m_press.wasFocusedAndSelected = item && item == m_focus && item->m_selected;
    if (item)
        pressItem(item, event->modifiers(), event->button());
    else if (!(event->modifiers() & Qt::ControlModifier))
        clearSelection(); // the focus stays where it was
    Refresh();
    Q_EMIT MouseDown(mouseButtons(event->button()), shiftState(event->modifiers()), toTwipsX(at.x()), toTwipsY(at.y()));
}

void ListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseMove(mouseButtons(event->buttons()), shiftState(event->modifiers()), toTwipsX(at.x()),
                     toTwipsY(at.y()));
    if (m_press.button != Qt::LeftButton || !(event->buttons() & Qt::LeftButton))
        return;
    if (!m_press.dragging && !m_press.banding) {
        if ((at - m_press.at).manhattanLength() < QApplication::startDragDistance())
            return;
        if (m_press.item) {
            m_press.dragging = true;
            m_editTimer->stop();
            if (m_dragMode == ListDragMode::Automatic || !isIconView(m_view)) {
                // A drag and drop that no place takes: the pointer says so and nothing moves.
                if (m_dragMode == ListDragMode::Automatic)
                    viewport()->setCursor(Qt::ForbiddenCursor);
            } else {
                freezePlaces();
                for (const auto& item : m_items)
                    if (item->m_selected)
                        m_press.startPlaces.emplace_back(item.get(), item->m_box.topLeft());
            }
        } else {
            m_press.banding = true;
            if (event->modifiers() & Qt::ControlModifier)
                for (const auto& item : m_items)
                    if (item->m_selected)
                        m_press.bandBase.append(item.get());
        }
    }
    dragTo(at);
}

// Follows the pointer: icons being moved go with it; a rubber band selects what it touches.
void ListView::dragTo(QPoint viewportPos)
{
    if (m_press.dragging && !m_press.startPlaces.empty()) {
        const QPoint delta = viewportPos - m_press.at;
        for (const auto& [item, start] : m_press.startPlaces)
            item->m_place = QPoint(std::max(0, start.x() + delta.x()), std::max(0, start.y() + delta.y()));
        m_layoutValid = false;
        Refresh();
    } else if (m_press.banding) {
        m_band = QRect(m_press.at, viewportPos).normalized();
        const QRect inContents = m_band.translated(contentOffset());
        ensureLayout();
        for (const auto& item : m_items)
            item->m_selected = m_press.bandBase.contains(item.get()) || item->m_box.intersects(inContents);
        Refresh();
    }
}

void ListView::endDrag()
{
    viewport()->unsetCursor();
    if (!m_press.startPlaces.empty())
        layoutChanged(); // an arranged list puts the icons back in its grid
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<ListView> self(this);
    const QPoint at = event->position().toPoint();
    if (m_pressedHeader) {
        const int column = m_pressedHeader;
        m_pressedHeader = 0;
        if (headerRect(column).contains(at))
            Q_EMIT ColumnClick(m_columns.Item(column));
        return;
    }
    const Press press = m_press;
    m_press = Press{};
    if (press.dragging)
        endDrag();
    if (press.banding) {
        m_band = QRect();
        Refresh();
    }
    Q_EMIT MouseUp(mouseButtons(event->button()), shiftState(event->modifiers()), toTwipsX(at.x()), toTwipsY(at.y()));
    if (!self || press.dragging || press.banding || press.secondOfDouble || press.button == Qt::NoButton)
        return;
    ListItem* item = press.item && itemAtContent(at + contentOffset()) == press.item ? press.item : nullptr;
    if (item && press.button == Qt::LeftButton && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        clearSelection(); // a plain click on one of several selected items keeps that one
        item->m_selected = true;
        Refresh();
    }
    if (item) {
        if (press.button == Qt::LeftButton && press.wasFocusedAndSelected && m_labelEdit == ListLabelEdit::Automatic &&
            item->m_labelRect.contains(at + contentOffset()))
            m_editTimer->start(QApplication::doubleClickInterval());
        Q_EMIT ItemClick(item);
        if (!self)
            return;
    }
    Q_EMIT Click();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_editTimer->stop();
    const QPoint at = event->position().toPoint();
    if (m_view == ListViewStyle::Report && at.y() < headerHeight())
        return;
    ListItem* item = itemAtContent(at + contentOffset());
    if (item)
        pressItem(item, event->modifiers(), event->button());
    m_press = Press{};
    m_press.button = event->button();
    m_press.secondOfDouble = true;
    Refresh();
    Q_EMIT DblClick();
}

// The item next to `from` in the direction of an arrow key: in the icon views the nearest one that way, in the
// list and the report the next or previous one in order (across a column of the list for Left and Right).
ListItem* ListView::neighbour(const ListItem* from, int key) const
{
    const int count = m_items.Count();
    if (count == 0)
        return nullptr;
    if (!from || key == Key::Home || key == Key::PageUp)
        return m_items.m_items.front().get();
    if (key == Key::End || key == Key::PageDown)
        return m_items.m_items.back().get();
    ensureLayout();
    int step = 0;
    if (!isIconView(m_view)) {
        // The list's columns are as long as its first one (the last may be shorter).
        int down = count;
        for (int i = 1; i < count && m_view == ListViewStyle::List; ++i)
            if (m_items.m_items[size_t(i)]->m_iconRect.left() != m_items.m_items.front()->m_iconRect.left()) {
                down = i;
                break;
            }
        if (key == Key::Up)
            step = -1;
        else if (key == Key::Down)
            step = 1;
        else if (m_view == ListViewStyle::List)
            step = key == Key::Left ? -down : (key == Key::Right ? down : 0);
        const int target = std::clamp(from->m_index + step, 1, count);
        return m_items.m_items[size_t(target - 1)].get();
    }
    const QPoint c = from->m_iconRect.center();
    const QSize cell = iconCell();
    ListItem* best = nullptr;
    int bestDistance = 0;
    for (const auto& item : m_items) {
        const QPoint d = item->m_iconRect.center() - c;
        const bool along = (key == Key::Left && d.x() < 0) || (key == Key::Right && d.x() > 0) ||
                           (key == Key::Up && d.y() < 0) || (key == Key::Down && d.y() > 0);
        const bool horizontal = key == Key::Left || key == Key::Right;
        const bool inLine = horizontal ? std::abs(d.y()) <= cell.height() / 2 : std::abs(d.x()) <= cell.width() / 2;
        if (!along || !inLine)
            continue;
        const int distance = std::abs(d.x()) + std::abs(d.y());
        if (!best || distance < bestDistance)
            best = item.get(), bestDistance = distance;
    }
    return best ? best : const_cast<ListItem*>(from);
}

// Moves the focus to an item: Shift selects the run from the anchor, Ctrl moves the focus alone, otherwise the
// item becomes the one selected item.
void ListView::focusItem(ListItem* item, Qt::KeyboardModifiers modifiers)
{
    if (!item)
        return;
    if (m_multiSelect && (modifiers & Qt::ShiftModifier)) {
        clearSelection();
        selectRange(m_anchor ? m_anchor : item, item);
    } else if (!(m_multiSelect && (modifiers & Qt::ControlModifier))) {
        clearSelection();
        item->m_selected = true;
        m_anchor = item;
    }
    m_focus = item;
    item->EnsureVisible();
    Refresh();
}

void ListView::moveFocusBy(int key, Qt::KeyboardModifiers modifiers)
{
    // With no item focused yet, the keys move from the first, as the platform's list, which focuses its first item
    // when it gets the keyboard, moves: Right goes to the second.
    const ListItem* from = m_focus ? m_focus : (m_items.Count() > 0 ? m_items.m_items.front().get() : nullptr);
    focusItem(neighbour(from, key), modifiers);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    QPointer<ListView> self(this);
    int code = keyCode(event);
    const int shift = shiftState(event->modifiers());
    if (code != 0) {
        Q_EMIT KeyDown(code, shift);
        if (!self || code == 0)
            return;
    }
    int ascii = keyAscii(event);
    if (ascii != 0) {
        Q_EMIT KeyPress(ascii);
        if (!self || ascii == 0)
            return;
    }
    switch (code) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown:
        moveFocusBy(code, event->modifiers());
        break;
    case Key::Space: // selects the focused item (Ctrl: selects or deselects it); the others stay as they are
        if (m_focus) {
            m_focus->m_selected =
                m_multiSelect && (event->modifiers() & Qt::ControlModifier) ? !m_focus->m_selected : true;
            Refresh();
        }
        break;
    default:
        if (code == 'A' && (event->modifiers() & Qt::ControlModifier) && m_multiSelect) {
            for (const auto& item : m_items)
                item->m_selected = true;
            Refresh();
        }
        break;
    }
}

void ListView::keyReleaseEvent(QKeyEvent* event)
{
    int code = keyCode(event);
    if (code != 0)
        Q_EMIT KeyUp(code, shiftState(event->modifiers()));
}

void ListView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    Refresh();
}

void ListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_editTimer->stop();
    Refresh();
}

void ListView::StartLabelEdit()
{
    QPointer<ListView> self(this);
    if (!m_focus || m_editing)
        return;
    int cancel = 0;
    Q_EMIT BeforeLabelEdit(cancel);
    if (!self || cancel || !m_focus)
        return;
    m_focus->EnsureVisible();
    if (!m_editor) {
        m_editor = new QLineEdit(viewport());
        m_editor->setObjectName(QStringLiteral("labelEditor"));
        m_editor->installEventFilter(this);
    }
    m_editing = m_focus;
    ensureLayout();
    const QRect label = m_focus->m_labelRect.translated(-contentOffset());
    const int width = std::max(label.width() + 16, 80);
    const int height = QFontMetrics(QAbstractScrollArea::font()).height() + 6;
    const int left = m_view == ListViewStyle::Icon ? label.center().x() - width / 2 : label.left();
    m_editor->setFont(QAbstractScrollArea::font());
    m_editor->setText(m_focus->m_text);
    m_editor->setGeometry(std::max(0, left), label.top(), width, height);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

// Ends an edit: accepted, the new text goes to AfterLabelEdit and, unless that cancels it, to the item.
void ListView::commitEdit(bool accept)
{
    if (!m_editing)
        return;
    ListItem* item = m_editing;
    m_editing = nullptr; // the editor loses the focus on the way: that must not end the edit twice
    const QString text = m_editor->text();
    m_editor->hide();
    setFocus(Qt::OtherFocusReason);
    if (!accept)
        return;
    QPointer<ListView> self(this);
    m_committing = item;
    int cancel = 0;
    Q_EMIT AfterLabelEdit(cancel, text);
    if (!self || !m_committing)
        return;
    m_committing = nullptr;
    if (!cancel) {
        item->setText(text); // a sorted list puts it in its place
    }
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && m_editing) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEdit(true);
                return true;
            }
            if (key == Qt::Key_Escape) {
                commitEdit(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            commitEdit(true);
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void ListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_layoutValid = false;
    updateScrollBars();
}

void ListView::scrollContentsBy(int dx, int dy)
{
    if (m_editing)
        commitEdit(true);
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    Refresh();
}

} // namespace platform
