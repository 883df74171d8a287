/*
 * Keeps the pressed point, the armed flag and the dragged column between grid events; a release
 * clears only the flag, so the column stays readable for a drop.
 */
#include "server/datawindows/ColumnDrag.h"

#include <cmath>
#include <cstdlib>

namespace marlbeck {

namespace {
qint16 wholeTwips(double value)
{
    // Rounded to whole twips as the 16-bit variables of the window keep them, half to even.
    return qint16(std::nearbyint(value));
}
} // namespace

void ColumnDrag::MouseDown(int mouseRow, double x, double y)
{
    if (mouseRow != 0)
        return;
    m_mouseDownX = wholeTwips(x);
    m_mouseDownY = wholeTwips(y);
    m_dragColumn = -1;
    m_dragReady = true;
}

bool ColumnDrag::MouseMove(int button, int mouseRow, int mouseCol, double x, double y)
{
    if (!m_dragReady || button != 1 || m_dragColumn != -1)
        return false;
    // Across plus down, not a straight line: from (100, 100) to (130, 120) gives 30 + 20 = 50,
    // just enough.
    const int travelled = std::abs(m_mouseDownX - wholeTwips(x)) + std::abs(m_mouseDownY - wholeTwips(y));
    if (travelled < Threshold || mouseRow != 0)
        return false;
    m_dragColumn = qint16(mouseCol);
    return true;
}

int ColumnDrag::DragDrop(int mouseRow) const
{
    if (m_dragColumn == -1 || mouseRow != 0)
        return -1;
    return m_dragColumn;
}

} // namespace marlbeck
