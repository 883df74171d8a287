/*
 * Sets up the department list on top of frmCodeTable: the constructor hands the base class its
 * titles, table name, messages and column widths, adds the boxes, and connects the grid last.
 */
#include "server/pos/frmPOSDepartment.h"

namespace marlbeck {

frmPOSDepartment::frmPOSDepartment()
    : frmCodeTable({QStringLiteral("frmPOSDepartment"),
                    QStringLiteral("Department"),
                    QStringLiteral("Department"),
                    QStringLiteral("[POS Department]"),
                    QStringLiteral("DEPARTMENT"),
                    QStringLiteral("Deparment Code cannot be blank !"),
                    QStringLiteral("department"),
                    33,
                    {1000, 3000, 5800},
                    true})
{
    addField("Code :", "txtCode", 60, 990, 1320, 960, 2235, 330, txtCode);
    addField("Department :", "txtDepartment", 60, 1380, 1320, 1350, 2235, 330, txtName);
    addDescription(60, 1830, 1320, 1830, 3075, 1020);
    // The base class's txtName serves as the department box, so it is paired with the caption
    // Department.
    m_boxes = {{txtCode, QStringLiteral("Code")}, {txtName, QStringLiteral("Department")}};
    mnuInfo->setVisible(false);
    connectGrid(true);
}

} // namespace marlbeck
