#pragma once

#include "platform/ui/FlexGrid.h"

#include <QList>

class QWidget;

namespace marlbeck::basEnhanceControl {

// The shared look of the data windows' grids (OLE colours, red in the low byte).
constexpr platform::OleColor GridBackColor = 15726583;   // 247, 247, 239
constexpr platform::OleColor GridHeaderColor = 14608367; // 239, 231, 222
constexpr platform::OleColor GridShadedColor = 13625579; // 235, 232, 207

// Selects the whole text of an edit box (start 0, length of the text). A control without a text raises
// error 438 to the caller; none raises 91.
void SelectAllText(QWidget* textBox);

// Makes data row `row` of the grid current and selected across the data columns. Nothing on a grid without data
// rows; a row at or beyond the row count becomes the last row, and the caller's variable takes the corrected
// number. Errors (a negative row) pass to the caller.
void SelectGridRow(qint16& row, platform::FlexGrid& grid);

// Gives the grid its column widths (twips, column 0 first), the shared background, a bold header on the header
// colour and every second data row shaded, with redrawing off meanwhile. Every failing step is stepped over, so
// the grid is always redrawn at the end; the current row is left on the last shaded row.
void StyleGrid(platform::FlexGrid& grid, const QList<int>& widths = {});

} // namespace marlbeck::basEnhanceControl
