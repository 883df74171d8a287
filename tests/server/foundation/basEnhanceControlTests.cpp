// The text box and grid helpers of the data windows.
#include "server/foundation/basEnhanceControl.h"

#include "platform/runtime/Error.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace platform;
namespace bec = marlbeck::basEnhanceControl;

namespace {
// A grid as the data windows have theirs: one header row, no fixed column.
void shape(FlexGrid& grid, int rows, int cols, int fixedCols = 0)
{
    grid.setFixedCols(fixedCols);
    grid.setCols(cols);
    grid.setRows(rows);
}

// CellBackColor reads the current cell, so this helper moves the grid's current cell to the one
// asked for. Check Row() and Col() before calling it, because they no longer show what the tested
// code left behind.
OleColor backAt(FlexGrid& grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    return grid.CellBackColor();
}

bool boldAt(FlexGrid& grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    return grid.CellFontBold();
}
} // namespace

TEST(StyleGrid, HeaderBoldAndEverySecondDataRowShaded)
{
    FlexGrid grid;
    shape(grid, 6, 3);
    // Two widths for three columns: the list is applied from column 0, and column 2 keeps the
    // width it had.
    bec::StyleGrid(grid, {1000, 4200});
    EXPECT_EQ(grid.ColWidth(0), 1000);
    EXPECT_EQ(grid.ColWidth(1), 4200);
    EXPECT_EQ(grid.ColWidth(2), 960); // no width given: the grid's own
    EXPECT_EQ(grid.BackColor(), RGB(247, 247, 239));
    EXPECT_TRUE(grid.Redraw());
    EXPECT_EQ(grid.FillStyle(), 0);
    // This must stay ahead of the loops below, whose backAt and boldAt calls move the current row.
    EXPECT_EQ(grid.Row(), 4); // left on the last shaded row
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(boldAt(grid, 0, c));
        EXPECT_EQ(backAt(grid, 0, c), RGB(239, 231, 222));
        for (int r : {2, 4})
            EXPECT_EQ(backAt(grid, r, c), RGB(235, 232, 207)) << r << "," << c;
        for (int r : {1, 3, 5}) {
            EXPECT_EQ(backAt(grid, r, c), 0u) << r << "," << c; // the grid's background
            EXPECT_FALSE(boldAt(grid, r, c));
        }
    }

    // As the operator sees it.
    grid.resize(600, 300);
    // The loops left the current cell at row 5, column 2. It goes to row 1, column 0, which is
    // none of the three cells sampled below.
    grid.setRow(1);
    grid.setCol(0);
    const QImage shot = grid.viewport()->grab().toImage();
    // No cell holds text, so the centre pixel shows the background. Row 3 has no colour of its own
    // (0 above) and is painted in the grid's BackColor.
    EXPECT_EQ(shot.pixel(grid.cellRect(0, 1).center()), qRgb(239, 231, 222));
    EXPECT_EQ(shot.pixel(grid.cellRect(2, 1).center()), qRgb(235, 232, 207));
    EXPECT_EQ(shot.pixel(grid.cellRect(3, 1).center()), qRgb(247, 247, 239));
}

TEST(StyleGrid, StepsOverWhatTheGridCannotTake)
{
    FlexGrid headerOnly;
    shape(headerOnly, 1, 2);
    bec::StyleGrid(headerOnly, {500, 600, 700, 800}); // more widths than columns
    EXPECT_EQ(headerOnly.ColWidth(1), 600);
    EXPECT_TRUE(boldAt(headerOnly, 0, 1));
    EXPECT_TRUE(headerOnly.Redraw());

    FlexGrid noFixedRows;
    shape(noFixedRows, 4, 2);
    // Shading starts one row after the first data row: with one fixed row that is row 2, with none
    // it is row 1.
    noFixedRows.setFixedRows(0);
    EXPECT_NO_THROW(bec::StyleGrid(noFixedRows));
    EXPECT_TRUE(noFixedRows.Redraw());
    EXPECT_EQ(noFixedRows.FillStyle(), 0);
    EXPECT_EQ(backAt(noFixedRows, 1, 0), RGB(235, 232, 207)); // data rows from the second on: 1, 3
    EXPECT_EQ(backAt(noFixedRows, 3, 1), RGB(235, 232, 207));
    EXPECT_EQ(backAt(noFixedRows, 2, 0), 0u);
}

TEST(SelectGridRow, MakesTheRowCurrentAcrossTheDataColumns)
{
    FlexGrid grid;
    shape(grid, 10, 4);
    // 99 is past the end of a ten-row grid, so the helper brings it down to the last row, 9, and
    // writes that back through the reference.
    qint16 row = 99;
    bec::SelectGridRow(row, grid);
    EXPECT_EQ(row, 9); // the caller's variable is corrected
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.RowSel(), 9);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.ColSel(), 3); // every column of a grid without fixed columns

    row = 3;
    bec::SelectGridRow(row, grid);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(grid.Row(), 3);

    FlexGrid withFixedColumn;
    shape(withFixedColumn, 5, 4, 1);
    row = 2;
    bec::SelectGridRow(row, withFixedColumn);
    EXPECT_EQ(withFixedColumn.Col(), 1);
    EXPECT_EQ(withFixedColumn.ColSel(), 2); // column count - fixed columns - 1
}

TEST(SelectGridRow, NothingWithoutDataRowsAndErrorsReachTheCaller)
{
    FlexGrid empty;
    // The single row is the header, so there is no data row to select: the variable stays 5
    // instead of being corrected, and the current column stays 2.
    shape(empty, 1, 3);
    empty.setCol(2);
    qint16 row = 5;
    bec::SelectGridRow(row, empty);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(empty.Col(), 2);

    FlexGrid grid;
    shape(grid, 4, 2);
    // A row that is too high is corrected, but a negative one is not: the grid's error 30009
    // passes through the helper. FAIL is reached only when the call returns without throwing.
    row = -1;
    try {
        bec::SelectGridRow(row, grid);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 30009);
    }
}

TEST(SelectAllText, SelectsTheWholeText)
{
    QLineEdit txtCode;
    txtCode.setText("P0012");
    // The cursor starts in the middle of the text, so a selection running from the cursor to the
    // end would fail the check for start 0.
    txtCode.setCursorPosition(2);
    bec::SelectAllText(&txtCode);
    EXPECT_EQ(txtCode.selectedText(), "P0012");
    EXPECT_EQ(txtCode.selectionStart(), 0);

    QLineEdit empty;
    bec::SelectAllText(&empty);
    EXPECT_FALSE(empty.hasSelectedText());

    // The helper's parameter accepts a label at compile time, so the misuse shows only when it
    // runs, as error 438.
    QLabel label;
    try {
        bec::SelectAllText(&label);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 438);
    }
}
