// The flex grid on the screen: where each cell stands, what is painted, and the mouse and keys.
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FocusRule.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace platform {

namespace {
// The codes run in threes: code / 3 picks left, centre or right, and code % 3 picks top, middle or
// bottom. Code 5 is 1 * 3 + 2, so centred at the bottom. Any code outside 0 to 8 takes the general
// rule, which needs the text.
Qt::Alignment qtAlignment(int alignment, const QString& text)
{
    switch (alignment) {
    case 0:
        return Qt::AlignLeft | Qt::AlignTop;
    case 1:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 2:
        return Qt::AlignLeft | Qt::AlignBottom;
    case 3:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 4:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case 5:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 6:
        return Qt::AlignRight | Qt::AlignTop;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 8:
        return Qt::AlignRight | Qt::AlignBottom;
    default: {
        // General: numbers to the right, text to the left.
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}
} // namespace

int FlexGrid::defaultRowHeightPx() const
{
    // Asked for every row a paint or a hit test passes: measured once per font.
    if (m_defaultRowHeight < 0)
        m_defaultRowHeight = QFontMetrics(font()).height() + 3;
    return m_defaultRowHeight;
}

void FlexGrid::changeEvent(QEvent* event)
{
    // -1 marks the height as unmeasured, so the next defaultRowHeightPx() measures with the new
    // font.
    if (event->type() == QEvent::FontChange)
        m_defaultRowHeight = -1;
    QAbstractScrollArea::changeEvent(event);
}

int FlexGrid::colWidthPx(int col) const
{
    return twipsToPixels(ColWidth(col));
}

int FlexGrid::rowHeightPx(int row) const
{
    // A negative entry stands for the default height, while 0 is a real height and leaves the row
    // without any pixels. The index is not checked here, so the row must exist.
    const int h = m_rowHeight[size_t(row)];
    return h < 0 ? defaultRowHeightPx() : twipsToPixels(h);
}

// The result is in viewport pixels and may lie outside the viewport. A row scrolled off above gets
// a place counted back from the end of the fixed rows: with one fixed row, TopRow 5 and all rows
// 20 high, row 3 starts at 20 - 40 = -20.
QRect FlexGrid::cellRect(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    // Fixed rows and columns stay in place; the others scroll (rows by TopRow, columns by the scroll bar).
    int y = 0;
    if (row < m_fixedRows) {
        for (int r = 0; r < row; ++r)
            y += rowHeightPx(r);
    } else {
        for (int r = 0; r < m_fixedRows; ++r)
            y += rowHeightPx(r);
        if (row >= m_topRow)
            for (int r = m_topRow; r < row; ++r)
                y += rowHeightPx(r);
        else
            for (int r = row; r < m_topRow; ++r)
                y -= rowHeightPx(r);
    }
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += colWidthPx(c);
    // Only the scrolled columns shift, so they can slide under the fixed ones. cellAt and
    // paintEvent both rely on the order of columns to let the fixed ones win.
    if (col >= m_fixedCols)
        x -= horizontalScrollBar()->value();
    return QRect(x, y, colWidthPx(col), rowHeightPx(row));
}

// Row and column are found separately, and one that is missed comes back as -1. A point to the
// right of the last column therefore still yields its row, though the result is 0. Either pointer
// may be null.
int FlexGrid::cellAt(const QPoint& pos, int* row, int* col) const
{
    int foundRow = -1, foundCol = -1;
    // The fixed rows from the top, then the scrolled rows from TopRow down, until the point is passed.
    int y = 0;
    for (int r = 0; r < m_rows && foundRow < 0 && y <= pos.y(); ++r) {
        // Rows between the fixed ones and TopRow are not on the screen, so they must not add to y.
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        const int h = rowHeightPx(r);
        if (pos.y() >= y && pos.y() < y + h)
            foundRow = r;
        y += h;
    }
    for (int c = 0; c < m_cols && foundCol < 0; ++c) {
        // The row serves only to get a rectangle, as a column's x is the same in each row; a
        // missed row is clamped to 0. Fixed columns are tried first and so win where a scrolled
        // column lies beneath them.
        const QRect cr = cellRect(std::max(0, std::min(foundRow, m_rows - 1)), c);
        if (pos.x() >= cr.left() && pos.x() < cr.left() + cr.width())
            foundCol = c;
    }
    if (row)
        *row = foundRow;
    if (col)
        *col = foundCol;
    return foundRow >= 0 && foundCol >= 0;
}

void FlexGrid::updateMouseCell(const QPoint& pos)
{
    int r = -1, c = -1;
    cellAt(pos, &r, &c);
    // A missed row or column keeps its last value, so m_mouseRow and m_mouseCol may come from
    // different moves.
    if (r >= 0)
        m_mouseRow = r;
    if (c >= 0)
        m_mouseCol = c;
}

void FlexGrid::ensureVisible(int row)
{
    if (row < m_fixedRows)
        return;
    if (row < m_topRow) {
        m_topRow = row;
    } else {
        // The first top row from which the row ends inside the viewport: counted up from the row itself, so that
        // a jump to the end of a long grid costs the rows that show.
        const int available = viewport()->height();
        // Starting from -1 makes this the last pixel, not the one after it. With a viewport of
        // 100, rows of 20, one fixed row and TopRow 1, row 10 starts at 39; rows 9, 8 and 7 bring
        // it to 99, which fits, and row 6 would make 119, so row 7 becomes the top.
        int bottom = -1; // the row's bottom edge with `top` as the top row
        for (int r = 0; r < m_fixedRows; ++r)
            bottom += rowHeightPx(r);
        int top = row;
        bottom += rowHeightPx(row);
        // Stopping at m_topRow leaves the view still when the row already shows in full. A row too
        // tall for the viewport becomes the top row itself.
        while (top > m_topRow && bottom + rowHeightPx(top - 1) < available)
            bottom += rowHeightPx(--top);
        m_topRow = top;
    }
    updateScrollBars();
}

void FlexGrid::updateScrollBars()
{
    // Setting a bar's range or value can call scrollContentsBy(); the flag keeps that from raising
    // Scroll, and its old value returns on leaving.
    const QScopedValueRollback fromCode(m_scrollingFromCode, true);
    // The vertical bar counts rows, not pixels, and 0 puts the first scrolled row on top. With 100
    // rows and 1 fixed, the range is 0 to 98, and 98 puts row 99, the last, on top.
    const int scrollable = std::max(0, m_rows - std::max(m_fixedRows, 0) - 1);
    verticalScrollBar()->setRange(0, scrollable);
    verticalScrollBar()->setValue(std::max(0, m_topRow - m_fixedRows));
    int total = 0;
    for (int c = 0; c < m_cols; ++c)
        total += colWidthPx(c);
    horizontalScrollBar()->setRange(0, std::max(0, total - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void FlexGrid::scrollContentsBy(int, int)
{
    // This reverses the sum in updateScrollBars(). The whole viewport is repainted rather than
    // shifted, since the fixed rows and columns must not move with the rest.
    m_topRow = std::min(m_rows - 1, m_fixedRows + verticalScrollBar()->value());
    viewport()->update();
    if (!m_scrollingFromCode)
        Q_EMIT Scroll();
}

void FlexGrid::changed()
{
    if (m_redraw)
        viewport()->update();
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), toQColor(m_backColorBkg));
    const QColor grid = toQColor(m_gridColor);
    // 1 shows the selection at all times, 2 only while the grid has the focus, and other values
    // hide it.
    const bool showSelection = m_highLight == 1 || (m_highLight == 2 && hasFocus());
    // The selection may run either way from the current cell: m_row 7 with m_rowSel 3 covers rows
    // 3 to 7.
    const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
    const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    const QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    auto paintCell = [&](int r, int c) {
        const QRect cr = cellRect(r, c);
        if (!cr.intersects(viewport()->rect()))
            return;
        const CellLook* look = lookAt(r, c);
        const QString text = textAt(r, c);
        const bool fixed = r < m_fixedRows || c < m_fixedCols;
        // The current cell is left out of the selection colours, so it stands out inside the
        // selected block.
        const bool selected =
            !fixed && showSelection && r >= r1 && r <= r2 && c >= c1 && c <= c2 && !(r == m_row && c == m_col);
        QColor back = toQColor(fixed ? m_backColorFixed : m_backColor);
        QColor fore = toQColor(fixed ? m_foreColorFixed : m_foreColor);
        // Later choices override earlier ones: the grid's colours, then the cell's own, then the
        // selection's.
        if (const std::optional<OleColor> own = backAt(r, c))
            back = toQColor(*own);
        if (const std::optional<OleColor> own = foreAt(r, c))
            fore = toQColor(*own);
        if (selected) {
            back = toQColor(m_backColorSel);
            fore = toQColor(m_foreColorSel);
        }
        p.fillRect(cr, back);
        p.setPen(fixed ? QColor(Qt::black) : grid);
        // Only the right and bottom edges are drawn, inside the cell, so neighbours share a single
        // line.
        p.drawLine(cr.topRight(), cr.bottomRight());
        p.drawLine(cr.bottomLeft(), cr.bottomRight());
        p.setFont(look && look->bold ? bold : normal);
        p.setPen(fore);
        const int alignment = look && look->alignment >= 0 ? look->alignment : m_colAlign[size_t(c)];
        p.drawText(cr.adjusted(3, 0, -3, 0), int(qtAlignment(alignment, text)), text);
        if (!fixed && r == m_row && c == m_col && hasFocus()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // drawRect paints one pixel beyond the rectangle's size, so a cell 50 wide gets a
            // frame on pixels 0 to 48, clear of the grid line on 49.
            p.drawRect(cr.adjusted(0, 0, -2, -2));
        }
    };
    // Rows below the viewport are not visited: a long grid paints in the time of what it shows.
    int y = 0;
    const int bottom = viewport()->height();
    for (int r = 0; r < m_rows && y < bottom; ++r) {
        if (r >= m_fixedRows && r < m_topRow)
            continue;
        // Fixed columns are painted last, to cover the scrolled columns that have slid under them.
        for (int c = m_fixedCols; c < m_cols; ++c)
            paintCell(r, c);
        for (int c = 0; c < m_fixedCols; ++c)
            paintCell(r, c);
        y += rowHeightPx(r);
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    updateMouseCell(pos);
    const int button = mouseButtons(event->button());
    const int shift = shiftState(event->modifiers());
    // A handler of the signal may delete the grid; the pointer then turns null and no member may
    // be touched.
    QPointer<FlexGrid> self(this);
    Q_EMIT MouseDown(button, shift, pixelsToTwips(pos.x()), pixelsToTwips(pos.y()));
    if (!self)
        return;
    int r = -1, c = -1;
    m_leftPressed = event->button() == Qt::LeftButton;
    // The cell is looked up after MouseDown, so changes made by its handler count. A press on a
    // fixed cell does not move the current cell.
    if (m_leftPressed && cellAt(pos, &r, &c) && r >= m_fixedRows && c >= m_fixedCols)
        moveCurrent(r, c, (event->modifiers() & Qt::ShiftModifier) != 0);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    updateMouseCell(pos);
    Q_EMIT MouseMove(mouseButtons(event->buttons()), shiftState(event->modifiers()), pixelsToTwips(pos.x()),
                     pixelsToTwips(pos.y()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    updateMouseCell(pos);
    // Read before MouseUp goes out, because the flag is cleared first. The second press of a
    // double click arrives as mouseDoubleClickEvent and does not set the flag, so its release
    // raises MouseUp but no second Click.
    const bool click = m_leftPressed && event->button() == Qt::LeftButton;
    m_leftPressed = false;
    QPointer<FlexGrid> self(this);
    Q_EMIT MouseUp(mouseButtons(event->button()), shiftState(event->modifiers()), pixelsToTwips(pos.x()),
                   pixelsToTwips(pos.y()));
    if (self && click)
        Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int code = keyCode(event);
    const int shift = shiftState(event->modifiers());
    QPointer<FlexGrid> self(this);
    // The window hears the key on the cell that is current before the grid moves for it.
    Q_EMIT KeyDown(code, shift);
    if (!self || code == 0)
        return;
    // When all rows or columns are fixed, this falls back to the last one, and the test before
    // moveCurrent() then refuses the move.
    const int firstRow = std::min(m_fixedRows, m_rows - 1), firstCol = std::min(m_fixedCols, m_cols - 1);
    int row = m_row, col = m_col;
    switch (code) {
    case Key::Up:
        row = std::max(firstRow, m_row - 1);
        break;
    case Key::Down:
        row = std::min(m_rows - 1, m_row + 1);
        break;
    case Key::Left:
        col = std::max(firstCol, m_col - 1);
        break;
    case Key::Right:
        col = std::min(m_cols - 1, m_col + 1);
        break;
    case Key::PageUp:
        // A page is ten rows whatever the viewport's height; near an end it is cut short, so from
        // row 95 of 100 PageDown reaches 99.
        row = std::max(firstRow, m_row - 10);
        break;
    case Key::PageDown:
        row = std::min(m_rows - 1, m_row + 10);
        break;
    case Key::Home:
        row = firstRow;
        break;
    case Key::End:
        row = m_rows - 1;
        break;
    default: {
        int ascii = keyAscii(event);
        if (ascii != 0 && !(shift & ShiftMask::Alt))
            Q_EMIT KeyPress(ascii);
        return;
    }
    }
    // A key that leads nowhere, such as Down on the last row, changes nothing and raises no
    // KeyMoved.
    if (row >= m_fixedRows && col >= m_fixedCols && (row != m_row || col != m_col)) {
        moveCurrent(row, col);
        ensureVisible(row);
        if (self)
            Q_EMIT KeyMoved();
    }
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    int code = keyCode(event);
    Q_EMIT KeyUp(code, shiftState(event->modifiers()));
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // isLoanMove() also keeps the loan's state, so it must be asked at each focus event. The
    // repaint comes regardless, as the dotted frame and the highlight depend on the focus.
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    // For a loan this call records that the focus left for the dialog; without it the loan would
    // end with nothing owed back, and the return would raise GotFocus.
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT LostFocus();
}

} // namespace platform
