#pragma once

#include <QtGlobal>

namespace marlbeck {

// The column drag of a data window's grid: a left-button press on the header row arms it, a move of 50 twips or
// more over the header row with the left button alone starts it, and a drop on the header row moves the dragged
// column to the header cell under the pointer. The new order is for display only: the next binding of the grid
// shows the data member's own order again.
class ColumnDrag {
public:
    // The distance (in twips, across plus down) the pointer must travel before a drag starts.
    static constexpr int Threshold = 50;

    bool DragReady() const { return m_dragReady; }
    qint16 DragColumn() const { return m_dragColumn; }
    qint16 MouseDownX() const { return m_mouseDownX; }
    qint16 MouseDownY() const { return m_mouseDownY; }

    // A press over the grid: on the header row (mouseRow 0) it arms a drag, elsewhere nothing.
    void MouseDown(int mouseRow, double x, double y);
    // A move over the grid: true when the drag of column `mouseCol` starts now (the grid then begins its drag).
    bool MouseMove(int button, int mouseRow, int mouseCol, double x, double y);
    // Any release over the grid disarms.
    void MouseUp() { m_dragReady = false; }
    // A drop on the grid: the column to move to `mouseCol`'s place, or -1 when the drop moves nothing (no drag
    // under way, or the drop is over a data row).
    int DragDrop(int mouseRow) const;

private:
    bool m_dragReady = false;
    qint16 m_dragColumn = -1; // nothing dragged until a header press arms a drag
    qint16 m_mouseDownX = 0;
    qint16 m_mouseDownY = 0;
};

} // namespace marlbeck
