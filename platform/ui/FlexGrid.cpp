/*
 * Holds the grid's cells, selection, formats and binding, and the drag from one grid to another. A
 * text asked for goes through textAt, which looks first at texts set on the row, then at the bound
 * record's value; colours are resolved in the same layered way by backAt and foreAt. Changes in
 * the number of rows or columns go through resizeCells, which keeps the per-row and per-column
 * vectors in step with m_rows and m_cols. Public setters check their numbers before they touch
 * these stores and then call changed(). A bound table is read late, so its change signal must
 * reach recordAboutToChange before the record is altered.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/data/RowTable.h"
#include "platform/runtime/Error.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

namespace {
constexpr long InvalidRow = 30009;
constexpr long InvalidCol = 30010;
constexpr int DefaultColWidthTwips = 960;

} // namespace

// The running manual drag of a grid: the next mouse release anywhere in the program drops on the grid under it.
class FlexGridDrag : public QObject {
public:
    // One object serves the whole program, so there is at most one drag at a time: a begin from a
    // second grid replaces the first grid as the source.
    static FlexGridDrag& instance()
    {
        static FlexGridDrag drag;
        return drag;
    }

    void begin(FlexGrid* source)
    {
        m_source = source;
        qApp->installEventFilter(this);
    }
    void end()
    {
        m_source.clear();
        qApp->removeEventFilter(this);
    }
    bool isDragging(const FlexGrid* grid) const { return m_source == grid; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sits on the application and sees events of all widgets, so whatever is not a
        // release during a live drag leaves here at once. If the source grid has been destroyed,
        // m_source is null and nothing drops.
        if (event->type() != QEvent::MouseButtonRelease || !m_source)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint global = me->globalPosition().toPoint();
        // The source is copied because end() clears m_source. Ending before the signal goes out
        // means this release cannot drop twice, and a DragDrop handler may begin a new drag that
        // is not then cancelled here.
        QPointer<FlexGrid> source = m_source;
        end();
        // The widget under the mouse is usually the grid's viewport or a child of it, so the
        // search climbs the parents until it meets a grid. Without one the drag ends and no signal
        // is raised.
        for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
            if (auto* target = qobject_cast<FlexGrid*>(w)) {
                const QPoint local = target->viewport()->mapFromGlobal(global);
                // MouseRow and MouseCol are brought up to date first, so that a DragDrop handler
                // can read from them the cell dropped on.
                target->updateMouseCell(local);
                Q_EMIT target->DragDrop(source.data(), pixelsToTwips(local.x()), pixelsToTwips(local.y()));
                break;
            }
        // False lets the release go on to its own widget, which sees it as it would without a
        // drag.
        return false;
    }

private:
    QPointer<FlexGrid> m_source;
};

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // The sizes are already 2 by 2 from the member defaults, but the vectors are still empty; this
    // call gives them their first entries.
    resizeCells(m_rows, m_cols);
}

FlexGrid::~FlexGrid()
{
    // A grid that dies in the middle of its drag takes the event filter off the application, which
    // would otherwise stay installed with no source.
    if (FlexGridDrag::instance().isDragging(this))
        FlexGridDrag::instance().end();
}

// ---- What the cells hold: texts set or bound, looks where set, bands of shading.

QString FlexGrid::textAt(int row, int col) const
{
    // Row and column are not checked here: callers pass numbers already in range. The bound value
    // is read from the table at each call, so it costs nothing until the cell is asked for.
    const RowSlot& slot = m_slots[size_t(row)];
    if (slot.texts && slot.texts[size_t(col)])
        return *slot.texts[size_t(col)];
    const int field = m_boundField[size_t(col)];
    if (slot.record >= 0 && field >= 0 && m_boundTable) {
        const QString& format = m_boundFormat[size_t(col)];
        return format.isEmpty() ? displayText(m_boundTable->value(slot.record, field))
                                : boundText(m_boundTable->value(slot.record, field), format);
    }
    return QString();
}

// The row's array is made at its first text and has exactly m_cols entries, which is why
// resizeCells must replace it when the columns change. An empty string set here still counts as a
// text and hides the bound value; only an entry without a value lets it through.
void FlexGrid::setTextAt(int row, int col, const QString& text)
{
    RowSlot& slot = m_slots[size_t(row)];
    if (!slot.texts)
        slot.texts = std::make_unique<std::optional<QString>[]>(size_t(m_cols));
    slot.texts[size_t(col)] = text;
}

// Null means that no look is stored for the cell. Reading through here, not through lookFor, keeps
// m_looks from growing with entries for plain cells.
const FlexGrid::CellLook* FlexGrid::lookAt(int row, int col) const
{
    if (m_looks.empty())
        return nullptr;
    const auto it = m_looks.find(lookKey(row, col));
    return it == m_looks.end() ? nullptr : &it->second;
}

// Makes a default look when the cell has none, so it is for writing. It must not be called while
// looping over m_looks, since an insertion can invalidate the iterators.
FlexGrid::CellLook& FlexGrid::lookFor(int row, int col)
{
    return m_looks[lookKey(row, col)];
}

// The cell's own setting wins over the row's band. With backSet true and hasBack false the cell
// was reset on purpose: the answer is then nothing, and the band does not show through.
std::optional<OleColor> FlexGrid::backAt(int row, int col) const
{
    if (const CellLook* look = lookAt(row, col); look && look->backSet)
        return look->hasBack ? std::optional<OleColor>(look->back) : std::nullopt;
    const RowSlot& slot = m_slots[size_t(row)];
    if (slot.shade != 0 && col >= slot.shadeFrom && col <= slot.shadeTo)
        return slot.shade;
    return std::nullopt;
}

// Copies what the bound cells show now into the row's own texts, already formatted, and leaves
// texts set earlier alone.
void FlexGrid::keepRowTexts(int row)
{
    RowSlot& slot = m_slots[size_t(row)];
    if (slot.record < 0)
        return;
    for (int c = 0; c < m_cols; ++c)
        if (m_boundField[size_t(c)] >= 0 && !(slot.texts && slot.texts[size_t(c)]))
            setTextAt(row, c, textAt(row, c));
    // The row lets go of its record only after the loop, because textAt needs the record to find
    // the values being copied.
    slot.record = -1;
}

// Tables are compared by address, so a notice about another table than the one shown is ignored.
// The scan does not stop at the first match.
void FlexGrid::recordAboutToChange(quintptr table, int record)
{
    // The grid shows the rows as they were when it was filled: a record about to change keeps its texts first.
    if (!m_boundTable || quintptr(m_boundTable.get()) != table)
        return;
    for (int r = 0; r < m_rows; ++r)
        if (m_slots[size_t(r)].record == record)
            keepRowTexts(r);
}

// Cuts the grid loose from its table without keeping the texts shown from it; texts set on cells
// stay. The slots' records must go together with the table, since they are row numbers in it.
void FlexGrid::dropBoundRows()
{
    if (m_rowChangeConnection)
        disconnect(m_rowChangeConnection);
    m_boundTable.reset();
    std::fill(m_boundField.begin(), m_boundField.end(), -1);
    std::fill(m_boundFormat.begin(), m_boundFormat.end(), QString());
    std::fill(m_boundFore.begin(), m_boundFore.end(), RowColour());
    for (RowSlot& slot : m_slots)
        slot.record = -1;
}

// Rebuilds the map under new keys. A second map is needed because a look moved in place could land
// on one not yet moved: with row 2 going to 3, row 3's look would be lost. The new places must
// differ from one another, or the later look replaces the earlier.
template <typename F> void FlexGrid::moveLooks(F&& newPlace)
{
    if (m_looks.empty())
        return;
    std::unordered_map<quint64, CellLook> moved;
    moved.reserve(m_looks.size());
    for (const auto& [key, look] : m_looks) {
        // The key holds the row in its upper 32 bits and the column in the lower 32, the reverse
        // of lookKey.
        const std::optional<std::pair<int, int>> to = newPlace(int(key >> 32), int(key & 0xFFFFFFFFu));
        if (to)
            moved[lookKey(to->first, to->second)] = look;
    }
    m_looks = std::move(moved);
}

// Brings the stores to the new size, drops what lies outside and pulls the current cell, selection
// and top row back inside. Callers check the numbers first. m_rows and m_cols must still hold the
// old sizes until the texts and looks have been handled.
void FlexGrid::resizeCells(int rows, int cols)
{
    if (cols != m_cols) {
        // Texts set keep their columns; looks and bound columns beyond the new width go.
        for (RowSlot& slot : m_slots) {
            if (!slot.texts)
                continue;
            auto next = std::make_unique<std::optional<QString>[]>(size_t(cols));
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                next[size_t(c)] = std::move(slot.texts[size_t(c)]);
            slot.texts = std::move(next);
        }
    }
    if (rows < m_rows || cols < m_cols)
        moveLooks([&](int r, int c) {
            return r < rows && c < cols ? std::optional<std::pair<int, int>>({r, c}) : std::nullopt;
        });
    // Rows come and go at the end: the rows kept stay where they are, so a grid filled row by row is not copied at
    // every row.
    m_slots.resize(size_t(rows));
    m_rows = rows;
    m_cols = cols;
    // resize fills new entries only, so existing columns keep their binding, width and alignment:
    // -1 stands for unbound or default size, 9 for general alignment.
    m_boundField.resize(size_t(cols), -1);
    m_boundFormat.resize(size_t(cols));
    m_boundFore.resize(size_t(cols));
    m_colWidth.resize(size_t(cols), -1);
    m_colAlign.resize(size_t(cols), 9);
    m_rowHeight.resize(size_t(rows), -1);
    // Without rows or columns there is no current cell: -1, which every cell access refuses.
    const auto inside = [](int at, int count) { return count > 0 ? std::clamp(at, 0, count - 1) : -1; };
    m_row = inside(m_row, rows);
    m_col = inside(m_col, cols);
    m_rowSel = inside(m_rowSel, rows);
    m_colSel = inside(m_colSel, cols);
    // The lower bound falls to 0 when the fixed rows fill the grid, as clamp needs a lower bound
    // no greater than the upper. With 5 rows and 1 fixed the top row stays within 1 to 4; with 1
    // row and 1 fixed it is 0.
    m_topRow = std::clamp(m_topRow, m_fixedRows < rows ? m_fixedRows : 0, std::max(0, rows - 1));
    updateScrollBars();
    changed();
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= m_rows)
        Error::raise(InvalidRow, QString(), QStringLiteral("Invalid Row value"));
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        Error::raise(InvalidCol, QString(), QStringLiteral("Invalid Col value"));
}

void FlexGrid::checkCurrent() const
{
    checkRow(m_row);
    checkCol(m_col);
    checkRow(m_rowSel);
    checkCol(m_colSel);
}

void FlexGrid::setRows(int rows)
{
    if (rows < m_fixedRows || rows < 0)
        Error::raise(ErrNo::InvalidPropertyValue);
    resizeCells(rows, m_cols);
}

void FlexGrid::setCols(int cols)
{
    if (cols < m_fixedCols || cols < 0)
        Error::raise(ErrNo::InvalidPropertyValue);
    resizeCells(m_rows, cols);
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > m_rows)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_fixedRows = rows;
    // A current cell caught in the fixed rows moves to the first row below them: with 5 rows, Row
    // 0 and 2 fixed rows set, Row and RowSel become 2. If all rows become fixed there is no such
    // row, and the current cell stays.
    if (m_row < rows && rows < m_rows)
        m_row = m_rowSel = rows;
    m_topRow = std::max(m_topRow, std::min(rows, m_rows - 1));
    changed();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > m_cols)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_fixedCols = cols;
    if (m_col < cols && cols < m_cols)
        m_col = m_colSel = cols;
    changed();
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // A negative index means at the end. The check comes before the resize, so a refused index
    // leaves the grid unchanged.
    if (index < 0)
        index = m_rows;
    if (index > m_rows)
        Error::raise(InvalidRow, QString(), QStringLiteral("Invalid Row value"));
    resizeCells(m_rows + 1, m_cols);
    // The new row was made at the end and is rotated into place. With 4 rows and index 2, the
    // blank row 4 comes to 2 and the old rows 2 and 3 become 3 and 4. An added last row needs no
    // move.
    if (index < m_rows - 1) {
        // The rows from the index on move down one, with their texts, looks and heights.
        std::rotate(m_slots.begin() + index, m_slots.end() - 1, m_slots.end());
        std::rotate(m_rowHeight.begin() + index, m_rowHeight.end() - 1, m_rowHeight.end());
        moveLooks([&](int r, int c) { return std::optional<std::pair<int, int>>({r >= index ? r + 1 : r, c}); });
    }
    m_slots[size_t(index)] = RowSlot();
    const QStringList parts = item.split('\t');
    // Columns without a part get an empty text, and parts beyond the last column are dropped.
    for (int c = 0; c < m_cols; ++c)
        setTextAt(index, c, c < parts.size() ? parts[c] : QString());
    m_rowHeight[size_t(index)] = -1;
    changed();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    if (m_rows - 1 < m_fixedRows || index < m_fixedRows)
        Error::raise(ErrNo::InvalidPropertyValue);
    // The row to remove is rotated to the end, where resizeCells cuts it off. Its looks are
    // dropped and those below move up one, so they stay with their rows: removing row 2 of 5 turns
    // rows 3 and 4 into 2 and 3.
    std::rotate(m_slots.begin() + index, m_slots.begin() + index + 1, m_slots.end());
    std::rotate(m_rowHeight.begin() + index, m_rowHeight.begin() + index + 1, m_rowHeight.end());
    moveLooks([&](int r, int c) {
        if (r == index)
            return std::optional<std::pair<int, int>>();
        return std::optional<std::pair<int, int>>({r > index ? r - 1 : r, c});
    });
    resizeCells(m_rows - 1, m_cols);
}

void FlexGrid::Clear()
{
    dropBoundRows();
    for (RowSlot& slot : m_slots)
        slot = RowSlot();
    m_looks.clear();
    changed();
}

// LeaveCell goes out before the members change, so its handler still reads the old Row and Col;
// EnterCell and RowColChange follow once the new ones are set. With extend, Row and Col stay as
// the anchor and only the selection's end moves.
void FlexGrid::moveCurrent(int row, int col, bool extend)
{
    const bool cellChanged = row != m_row || col != m_col;
    if (cellChanged)
        Q_EMIT LeaveCell();
    if (!extend) {
        m_row = row;
        m_col = col;
    }
    m_rowSel = row;
    m_colSel = col;
    // Selecting by row stretches the selection over the columns that are not fixed: with 6 columns
    // and 1 fixed, Col becomes 1 and ColSel 5.
    if (m_selectionMode == 1) {
        m_colSel = m_cols - 1;
        if (!extend)
            m_col = m_fixedCols < m_cols ? m_fixedCols : 0;
    }
    changed();
    if (cellChanged) {
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    }
    Q_EMIT SelChange();
}

// A row set by code drops the row span of the selection and raises RowColChange only if the row
// differs; the enter, leave and selection signals belong to moveCurrent.
void FlexGrid::setRow(int row)
{
    checkRow(row);
    const bool moved = row != m_row;
    m_row = row;
    m_rowSel = row;
    changed();
    if (moved)
        Q_EMIT RowColChange();
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    const bool moved = col != m_col;
    m_col = col;
    m_colSel = col;
    changed();
    if (moved)
        Q_EMIT RowColChange();
}

void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    m_rowSel = row;
    changed();
    Q_EMIT SelChange();
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    m_colSel = col;
    changed();
    Q_EMIT SelChange();
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // The top row is the first one scrolled, so it cannot be a fixed row: with 1 fixed row, asking
    // for 0 gives 1.
    m_topRow = std::max(row, std::min(m_fixedRows, m_rows - 1));
    updateScrollBars();
    changed();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return textAt(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    setTextAt(row, col, text);
    changed();
}

// Shared by the text and format setters. The check comes first, so a grid without a current cell
// raises an error before anything is written, and changed() is called once however many cells are
// set.
template <typename F> void FlexGrid::forEachTarget(F&& apply)
{
    checkCurrent();
    if (m_fillStyle == 0) {
        apply(m_row, m_col);
    } else {
        // The selection may run up or left from the current cell, so the ends are sorted: Row 5
        // with RowSel 2 covers rows 2 to 5.
        const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
        const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                apply(r, c);
    }
    changed();
}

void FlexGrid::setText(const QString& text)
{
    forEachTarget([&](int r, int c) { setTextAt(r, c, text); });
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int w = m_colWidth[size_t(col)];
    // Only the stored -1 stands for the default; a width of 0 is a real width and is returned as
    // it is.
    return w < 0 ? DefaultColWidthTwips : w;
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < -1)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_colWidth[size_t(col)] = twips;
    updateScrollBars();
    changed();
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    // Worked out from the height in whole pixels, not from the twips stored, so it can differ a
    // little from the value set.
    return pixelsToTwips(rowHeightPx(row));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_rowHeight[size_t(row)] = twips;
    updateScrollBars();
    changed();
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_colAlign[size_t(col)];
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > 9)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_colAlign[size_t(col)] = alignment;
    changed();
}

// Texts, looks and per-column settings are moved by the same mapping, so that a column arrives
// whole. The current cell and selection keep their numbers and may therefore stand on another
// column's content afterwards.
void FlexGrid::setColPosition(int col, int position)
{
    checkCol(col);
    checkCol(position);
    if (col == position)
        return;
    // Where each column goes: the moved one to the position, those between it and the position one step over.
    auto placeOf = [&](int c) {
        // Moving column 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 sends 3 to 1, 1 to 2
        // and 2 to 3. Other columns stay.
        if (c == col)
            return position;
        if (col < position && c > col && c <= position)
            return c - 1;
        if (col > position && c >= position && c < col)
            return c + 1;
        return c;
    };
    for (RowSlot& slot : m_slots) {
        if (!slot.texts)
            continue;
        auto next = std::make_unique<std::optional<QString>[]>(size_t(m_cols));
        for (int c = 0; c < m_cols; ++c)
            next[size_t(placeOf(c))] = std::move(slot.texts[size_t(c)]);
        slot.texts = std::move(next);
    }
    // A band over a range of columns cannot follow one column out of it: its cells take their colour as looks.
    for (size_t r = 0; r < m_slots.size(); ++r) {
        // This must come before moveLooks, so that the colours taken from the band travel with
        // their columns. A cell with a back setting of its own keeps it.
        RowSlot& slot = m_slots[r];
        if (slot.shade == 0)
            continue;
        for (int c = slot.shadeFrom; c <= slot.shadeTo; ++c) {
            CellLook& look = lookFor(int(r), c);
            if (!look.backSet) {
                look.backSet = look.hasBack = true;
                look.back = slot.shade;
            }
        }
        slot.shade = 0;
    }
    moveLooks([&](int r, int c) { return std::optional<std::pair<int, int>>({r, placeOf(c)}); });
    // Position counts in the finished order, so it is used unchanged after the erase: moving 1 to
    // 3 in a, b, c, d leaves a, c, d and then gives a, c, d, b.
    auto moveIn = [&](auto& v) {
        auto value = std::move(v[size_t(col)]);
        v.erase(v.begin() + col);
        v.insert(v.begin() + position, std::move(value));
    };
    moveIn(m_colWidth);
    moveIn(m_colAlign);
    moveIn(m_boundField);
    moveIn(m_boundFormat);
    moveIn(m_boundFore);
    changed();
}

OleColor FlexGrid::CellBackColor() const
{
    checkCurrent();
    // Gives the colour shown, whether it comes from the cell or its row's band; 0 means the grid's
    // own.
    return backAt(m_row, m_col).value_or(0);
}

void FlexGrid::setCellBackColor(OleColor color)
{
    toQRgb(color);
    forEachTarget([&](int r, int c) {
        CellLook& look = lookFor(r, c);
        look.back = color;
        // Colour 0 keeps backSet true without a colour, which covers the row's band as well and
        // brings back the grid's colour.
        look.hasBack = color != 0;
        look.backSet = true;
    });
}

void FlexGrid::shadeRows(int first, int last, int step, int firstCol, int lastCol, OleColor color)
{
    toQRgb(color);
    if (step < 1)
        Error::raise(ErrNo::InvalidPropertyValue);
    // The range is cut to the grid rather than refused, and a range with nothing left inside does
    // nothing.
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, m_cols - 1);
    if (first > last || firstCol > lastCol)
        return;
    // Looks set before on the band's cells give way to it, as a later CellBackColor would overwrite them.
    for (auto& [key, look] : m_looks) {
        const int r = int(key >> 32), c = int(key & 0xFFFFFFFFu);
        // Picks the same rows as the loop below: first 2, last 7 and step 2 give rows 2, 4 and 6.
        // Only the back colour gives way; bold, fore colour and alignment stay in the look.
        if (r >= first && r <= last && (r - first) % step == 0 && c >= firstCol && c <= lastCol)
            look.backSet = false;
    }
    for (int r = first; r <= last; r += step) {
        RowSlot& slot = m_slots[size_t(r)];
        // A row holds a single band. If it had one over columns 0 to 4 and the new one covers 1 to
        // 2, cells 0, 3 and 4 take the old colour as looks before the band is replaced.
        if (slot.shade != 0 && (slot.shadeFrom < firstCol || slot.shadeTo > lastCol)) {
            // The row's earlier band reaches beyond the new one: its cells outside keep their colour as looks.
            for (int c = slot.shadeFrom; c <= slot.shadeTo; ++c) {
                if (c >= firstCol && c <= lastCol)
                    continue;
                CellLook& look = lookFor(r, c);
                if (!look.backSet) {
                    look.backSet = look.hasBack = true;
                    look.back = slot.shade;
                }
            }
        }
        slot.shade = color;
        slot.shadeFrom = firstCol;
        slot.shadeTo = lastCol;
        if (color == 0) {
            // Back to the grid's colour: as looks reset, no band.
            for (int c = firstCol; c <= lastCol; ++c) {
                CellLook& look = lookFor(r, c);
                look.backSet = true;
                look.hasBack = false;
                look.back = 0;
            }
        }
    }
    changed();
}

// The cell's own colour wins. Otherwise the column's function is asked at each call, with the
// grid's row number and not the record's, and only for rows that show a bound record.
std::optional<OleColor> FlexGrid::foreAt(int row, int col) const
{
    if (const CellLook* look = lookAt(row, col); look && look->hasFore)
        return look->fore;
    const RowColour& colour = m_boundFore[size_t(col)];
    if (colour && m_slots[size_t(row)].record >= 0)
        return colour(row);
    return std::nullopt;
}

OleColor FlexGrid::CellForeColor() const
{
    checkCurrent();
    return foreAt(m_row, m_col).value_or(0);
}

void FlexGrid::setColForeColor(int col, RowColour colour)
{
    // A column out of range is ignored here, without the error other column setters raise.
    if (col >= 0 && col < m_cols) {
        m_boundFore[size_t(col)] = std::move(colour);
        changed();
    }
}

void FlexGrid::setCellForeColor(OleColor color)
{
    toQRgb(color);
    forEachTarget([&](int r, int c) {
        CellLook& look = lookFor(r, c);
        look.fore = color;
        // Colour 0 takes the cell's own colour away, so the column's colouring can show again,
        // unlike a back colour of 0, which covers the band.
        look.hasFore = color != 0;
    });
}

bool FlexGrid::CellFontBold() const
{
    checkCurrent();
    const CellLook* look = lookAt(m_row, m_col);
    return look && look->bold;
}

void FlexGrid::setCellFontBold(bool bold)
{
    forEachTarget([&](int r, int c) { lookFor(r, c).bold = bold; });
}

int FlexGrid::CellAlignment() const
{
    checkCurrent();
    const CellLook* look = lookAt(m_row, m_col);
    // A negative alignment in the look means none was set on the cell, so the column's applies.
    return look && look->alignment >= 0 ? look->alignment : m_colAlign[size_t(m_col)];
}

void FlexGrid::setCellAlignment(int alignment)
{
    if (alignment < 0 || alignment > 9)
        Error::raise(ErrNo::InvalidPropertyValue);
    forEachTarget([&](int r, int c) { lookFor(r, c).alignment = alignment; });
}

int FlexGrid::CellLeft() const
{
    return pixelsToTwips(cellRect(m_row, m_col).left());
}
int FlexGrid::CellTop() const
{
    return pixelsToTwips(cellRect(m_row, m_col).top());
}
int FlexGrid::CellWidth() const
{
    return pixelsToTwips(cellRect(m_row, m_col).width());
}
int FlexGrid::CellHeight() const
{
    return pixelsToTwips(cellRect(m_row, m_col).height());
}

void FlexGrid::setFillStyle(int style)
{
    if (style != 0 && style != 1)
        Error::raise(ErrNo::InvalidPropertyValue);
    // Nothing is repainted: the style only decides which cells the next text or format set
    // reaches.
    m_fillStyle = style;
}

void FlexGrid::setRedraw(bool redraw)
{
    m_redraw = redraw;
    changed();
}

// The grid-wide colours share one setter body. A 0 is stored like any other colour here; it does
// not mark a reset as it does for a cell.
#define FLEX_COLOR_SETTER(Name, member)                                                                                \
    void FlexGrid::set##Name(OleColor color)                                                                           \
    {                                                                                                                  \
        toQRgb(color);                                                                                                 \
        member = color;                                                                                                \
        changed();                                                                                                     \
    }
FLEX_COLOR_SETTER(BackColor, m_backColor)
FLEX_COLOR_SETTER(ForeColor, m_foreColor)
FLEX_COLOR_SETTER(BackColorFixed, m_backColorFixed)
FLEX_COLOR_SETTER(BackColorSel, m_backColorSel)
FLEX_COLOR_SETTER(ForeColorSel, m_foreColorSel)
FLEX_COLOR_SETTER(BackColorBkg, m_backColorBkg)
FLEX_COLOR_SETTER(GridColor, m_gridColor)
#undef FLEX_COLOR_SETTER

void FlexGrid::setSelectionMode(int mode)
{
    if (mode < 0 || mode > 2)
        Error::raise(ErrNo::InvalidPropertyValue);
    // The selection already made stays as it is; moveCurrent applies the mode at the next move.
    m_selectionMode = mode;
}

void FlexGrid::setHighLight(int highLight)
{
    if (highLight < 0 || highLight > 2)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_highLight = highLight;
    changed();
}

// DataMember must be set before this, since it is passed to bind here. The old source is
// disconnected first, so that its Rebound cannot refill the grid. Setting no source releases the
// recordset but leaves the rows shown.
void FlexGrid::setDataSource(platform::DataSource* source)
{
    if (m_reboundConnection)
        disconnect(m_reboundConnection);
    m_source = source;
    m_recordset.reset();
    if (!source)
        return;
    m_recordset = source->bind(m_dataMember, true);
    // When the source binds the member anew, the recordset held here is replaced before the
    // refill. Rebounds of other members are ignored.
    m_reboundConnection = connect(source, &DataSource::Rebound, this, [this](const QString& member) {
        if (m_source && member == m_dataMember) {
            m_recordset = m_source->boundRecordset(member);
            fillFromRecordset();
        }
    });
    fillFromRecordset();
}

void FlexGrid::setRecordset(const RecordsetPtr& recordset)
{
    // The link to a former source is cut, or its next Rebound would put that source's rows over
    // this recordset's.
    if (m_reboundConnection)
        disconnect(m_reboundConnection);
    m_source = nullptr;
    m_recordset = recordset;
    if (recordset)
        fillFromRecordset();
}

void FlexGrid::setColDataFormat(int col, const QString& format)
{
    if (col >= 0 && col < m_cols) {
        // Set this after binding, because a fill clears the formats. Rows whose texts were already
        // kept by keepRowTexts do not follow a new format.
        m_boundFormat[size_t(col)] = format;
        changed();
    }
}

void FlexGrid::Refresh()
{
    // This is a full refill: widths, alignments, looks, column formats and the current cell go
    // back to their defaults too.
    if (m_recordset)
        fillFromRecordset();
    viewport()->update();
}

void FlexGrid::fillFromRecordset()
{
    // The bound rows replace texts, formats and widths: row 0 the column names, one row per record below. No row
    // is read here: each shows its record's values as the grid draws or is asked, as they are now.
    dropBoundRows();
    // Receives the table row number of each record to show, so a grid row finds its record even
    // when a filter leaves gaps. A recordset that is not open gives no records, and only the
    // heading rows are built.
    std::vector<int> records;
    std::shared_ptr<const RowTable> table;
    if (m_recordset && m_recordset->State() == adStateOpen)
        table = m_recordset->visibleRows(records);
    const int fields = m_recordset ? m_recordset->fieldCount() : 0;
    const int count = int(records.size());
    const int fixedRows = std::max(1, m_fixedRows);
    const bool redraw = m_redraw;
    // The caller's Redraw setting is put aside while the stores are half built and put back before
    // the last changed().
    m_redraw = false;
    m_slots.clear();
    m_looks.clear();
    // The bound columns were set back by dropBoundRows; the sizes below give every new cell its default.
    m_colWidth.clear();
    m_colAlign.clear();
    m_rowHeight.clear();
    // With the sizes at 0 and the slots and looks empty, resizeCells has nothing old to carry over
    // and only creates new entries.
    m_rows = m_cols = 0;
    m_fixedRows = fixedRows;
    m_row = m_rowSel = fixedRows;
    m_col = m_colSel = m_fixedCols;
    m_topRow = fixedRows;
    // With 1 fixed row, 1 fixed column, 3 fields and 5 records the grid becomes 6 rows by 4
    // columns; field 0 stands in column 1 and the first record in row 1.
    resizeCells(fixedRows + count, m_fixedCols + fields);
    const QStringList names = m_recordset ? m_recordset->fieldNames() : QStringList();
    for (int f = 0; f < fields; ++f) {
        setTextAt(0, m_fixedCols + f, names.value(f));
        m_boundField[size_t(m_fixedCols + f)] = f;
    }
    for (int r = 0; r < count; ++r)
        m_slots[size_t(fixedRows + r)].record = records[size_t(r)];
    // The shared pointer keeps the table alive as long as rows refer to it. The signal is
    // connected here because unread cells still depend on the table; dropBoundRows undoes both.
    if (table && count > 0) {
        m_boundTable = table;
        m_rowChangeConnection =
            connect(m_recordset.get(), &Recordset::rowAboutToChange, this,
                    [this](quintptr changing, int record) { recordAboutToChange(changing, record); });
    }
    // Without records there is no row below the fixed ones, so the current row falls back to the
    // last fixed row: with 1 fixed row it is 0.
    m_row = m_rowSel = std::min(fixedRows, m_rows - 1);
    m_col = m_colSel = std::min(m_fixedCols, m_cols - 1);
    m_redraw = redraw;
    updateScrollBars();
    changed();
}

void FlexGrid::Drag(int action)
{
    // Values other than 1 act only on a drag begun by this grid; one begun by another grid runs
    // on.
    if (action == 1)
        FlexGridDrag::instance().begin(this);
    else if (FlexGridDrag::instance().isDragging(this))
        FlexGridDrag::instance().end();
}

} // namespace platform
