#include "platform/ui/FlexGrid.h"

#include "platform/runtime/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

namespace {
constexpr long InvalidRow = 30009;
constexpr long InvalidCol = 30010;
constexpr int DefaultColWidthTwips = 960;

} // namespace

// The running manual drag of a grid: the next mouse release anywhere in the program drops on the grid under it.
class FlexGridDrag : public QObject {
public:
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
        if (event->type() != QEvent::MouseButtonRelease || !m_source)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint global = me->globalPosition().toPoint();
        QPointer<FlexGrid> source = m_source;
        end();
        for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
            if (auto* target = qobject_cast<FlexGrid*>(w)) {
                const QPoint local = target->viewport()->mapFromGlobal(global);
                target->updateMouseCell(local);
                Q_EMIT target->DragDrop(source.data(), pixelsToTwips(local.x()), pixelsToTwips(local.y()));
                break;
            }
        return false;
    }

private:
    QPointer<FlexGrid> m_source;
};

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    resizeCells(m_rows, m_cols);
}

FlexGrid::~FlexGrid()
{
    if (FlexGridDrag::instance().isDragging(this))
        FlexGridDrag::instance().end();
}

void FlexGrid::resizeCells(int rows, int cols)
{
    if (cols == m_cols && m_cells.size() == size_t(m_rows) * size_t(m_cols)) {
        // Rows come and go at the end: the cells stay where they are, so a grid filled row by row is not copied
        // at every row.
        m_cells.resize(size_t(rows) * size_t(cols));
    } else {
        std::vector<Cell> next(size_t(rows) * size_t(cols));
        for (int r = 0; r < std::min(rows, m_rows); ++r)
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                if (size_t(r) * size_t(m_cols) + size_t(c) < m_cells.size())
                    next[size_t(r) * size_t(cols) + size_t(c)] = cell(r, c);
        m_cells = std::move(next);
    }
    m_rows = rows;
    m_cols = cols;
    m_colWidth.resize(size_t(cols), -1);
    m_colAlign.resize(size_t(cols), 9);
    m_rowHeight.resize(size_t(rows), -1);
    // Without rows or columns there is no current cell: -1, which every cell access refuses.
    const auto inside = [](int at, int count) { return count > 0 ? std::clamp(at, 0, count - 1) : -1; };
    m_row = inside(m_row, rows);
    m_col = inside(m_col, cols);
    m_rowSel = inside(m_rowSel, rows);
    m_colSel = inside(m_colSel, cols);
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
    if (index < 0)
        index = m_rows;
    if (index > m_rows)
        Error::raise(InvalidRow, QString(), QStringLiteral("Invalid Row value"));
    resizeCells(m_rows + 1, m_cols);
    for (int r = m_rows - 1; r > index; --r) {
        for (int c = 0; c < m_cols; ++c)
            cell(r, c) = cell(r - 1, c);
        m_rowHeight[size_t(r)] = m_rowHeight[size_t(r - 1)];
    }
    const QStringList parts = item.split('\t');
    for (int c = 0; c < m_cols; ++c)
        cell(index, c) = Cell{c < parts.size() ? parts[c] : QString()};
    m_rowHeight[size_t(index)] = -1;
    changed();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    if (m_rows - 1 < m_fixedRows || index < m_fixedRows)
        Error::raise(ErrNo::InvalidPropertyValue);
    for (int r = index; r + 1 < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c)
            cell(r, c) = cell(r + 1, c);
        m_rowHeight[size_t(r)] = m_rowHeight[size_t(r + 1)];
    }
    resizeCells(m_rows - 1, m_cols);
}

void FlexGrid::Clear()
{
    for (Cell& c : m_cells)
        c = Cell();
    changed();
}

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
    m_topRow = std::max(row, std::min(m_fixedRows, m_rows - 1));
    updateScrollBars();
    changed();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return cell(row, col).text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    cell(row, col).text = text;
    changed();
}

template <typename F> void FlexGrid::forEachTarget(F&& apply)
{
    checkCurrent();
    if (m_fillStyle == 0) {
        apply(cell(m_row, m_col));
    } else {
        const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
        const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                apply(cell(r, c));
    }
    changed();
}

void FlexGrid::setText(const QString& text)
{
    forEachTarget([&](Cell& c) { c.text = text; });
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int w = m_colWidth[size_t(col)];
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

void FlexGrid::setColPosition(int col, int position)
{
    checkCol(col);
    checkCol(position);
    if (col == position)
        return;
    for (int r = 0; r < m_rows; ++r) {
        Cell moved = cell(r, col);
        if (col < position)
            for (int c = col; c < position; ++c)
                cell(r, c) = cell(r, c + 1);
        else
            for (int c = col; c > position; --c)
                cell(r, c) = cell(r, c - 1);
        cell(r, position) = moved;
    }
    auto moveIn = [&](std::vector<int>& v) {
        const int value = v[size_t(col)];
        v.erase(v.begin() + col);
        v.insert(v.begin() + position, value);
    };
    moveIn(m_colWidth);
    moveIn(m_colAlign);
    changed();
}

OleColor FlexGrid::CellBackColor() const
{
    checkCurrent();
    const Cell& c = cell(m_row, m_col);
    return c.hasBack ? c.back : 0;
}

void FlexGrid::setCellBackColor(OleColor color)
{
    toQRgb(color);
    forEachTarget([&](Cell& c) {
        c.back = color;
        c.hasBack = color != 0;
    });
}

OleColor FlexGrid::CellForeColor() const
{
    checkCurrent();
    const Cell& c = cell(m_row, m_col);
    return c.hasFore ? c.fore : 0;
}

void FlexGrid::setCellForeColor(OleColor color)
{
    toQRgb(color);
    forEachTarget([&](Cell& c) {
        c.fore = color;
        c.hasFore = color != 0;
    });
}

bool FlexGrid::CellFontBold() const
{
    checkCurrent();
    return cell(m_row, m_col).bold;
}

void FlexGrid::setCellFontBold(bool bold)
{
    forEachTarget([&](Cell& c) { c.bold = bold; });
}

int FlexGrid::CellAlignment() const
{
    checkCurrent();
    const int a = cell(m_row, m_col).alignment;
    return a < 0 ? m_colAlign[size_t(m_col)] : a;
}

void FlexGrid::setCellAlignment(int alignment)
{
    if (alignment < 0 || alignment > 9)
        Error::raise(ErrNo::InvalidPropertyValue);
    forEachTarget([&](Cell& c) { c.alignment = alignment; });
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
    m_fillStyle = style;
}

void FlexGrid::setRedraw(bool redraw)
{
    m_redraw = redraw;
    changed();
}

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
    m_selectionMode = mode;
}

void FlexGrid::setHighLight(int highLight)
{
    if (highLight < 0 || highLight > 2)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_highLight = highLight;
    changed();
}

void FlexGrid::setDataSource(platform::DataSource* source)
{
    if (m_reboundConnection)
        disconnect(m_reboundConnection);
    m_source = source;
    m_recordset.reset();
    if (!source)
        return;
    m_recordset = source->bind(m_dataMember, true);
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
    if (m_reboundConnection)
        disconnect(m_reboundConnection);
    m_source = nullptr;
    m_recordset = recordset;
    if (recordset)
        fillFromRecordset();
}

void FlexGrid::Refresh()
{
    if (m_recordset)
        fillFromRecordset();
    viewport()->update();
}

void FlexGrid::fillFromRecordset()
{
    // The bound rows replace texts, formats and widths: row 0 the column names, one row per record below.
    const int fields = m_recordset ? m_recordset->fieldCount() : 0;
    const int records = m_recordset ? m_recordset->RecordCount() : 0;
    const int fixedRows = std::max(1, m_fixedRows);
    const bool redraw = m_redraw;
    m_redraw = false;
    m_cells.clear();
    m_colWidth.clear();
    m_colAlign.clear();
    m_rowHeight.clear();
    m_rows = 0;
    m_cols = 0;
    m_fixedRows = fixedRows;
    m_row = m_rowSel = fixedRows;
    m_col = m_colSel = m_fixedCols;
    m_topRow = fixedRows;
    resizeCells(fixedRows + records, m_fixedCols + fields);
    const QStringList names = m_recordset ? m_recordset->fieldNames() : QStringList();
    for (int f = 0; f < fields; ++f) {
        cell(0, m_fixedCols + f).text = names.value(f);
        for (int r = 0; r < records; ++r)
            cell(fixedRows + r, m_fixedCols + f).text = displayText(m_recordset->valueAt(r, f));
    }
    m_row = m_rowSel = std::min(fixedRows, m_rows - 1);
    m_col = m_colSel = std::min(m_fixedCols, m_cols - 1);
    m_redraw = redraw;
    updateScrollBars();
    changed();
}

void FlexGrid::Drag(int action)
{
    if (action == 1)
        FlexGridDrag::instance().begin(this);
    else if (FlexGridDrag::instance().isDragging(this))
        FlexGridDrag::instance().end();
}

} // namespace platform
