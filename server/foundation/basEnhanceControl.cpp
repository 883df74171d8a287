/*
 * Marks text, selects grid rows and styles grids for the data windows, with no state kept between
 * calls. SelectAllText and SelectGridRow pass their errors to the caller, while StyleGrid sends
 * its drawing steps through stepOver, so that one refused property does not stop the rest. The
 * grid steps act on the current cell or selection left by the steps before them, so their order
 * matters.
 */
#include "server/foundation/basEnhanceControl.h"

#include "platform/runtime/Error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <exception>

namespace marlbeck::basEnhanceControl {

namespace {
// One statement of a procedure that steps over its errors: a failing statement is skipped, the next one runs.
template <typename Step> void stepOver(Step&& step)
{
    try {
        step();
    } catch (const platform::Error&) {
    } catch (const std::exception&) {
    }
}
} // namespace

void SelectAllText(QWidget* textBox)
{
    if (!textBox)
        platform::Error::raise(platform::ErrNo::ObjectVariableNotSet);
    if (auto* box = qobject_cast<QLineEdit*>(textBox)) {
        box->setSelection(0, int(box->text().size()));
        return;
    }
    // A combo box that is not editable has no line edit; it falls through the remaining casts to
    // error 438.
    if (auto* combo = qobject_cast<QComboBox*>(textBox); combo && combo->lineEdit()) {
        combo->lineEdit()->setSelection(0, int(combo->lineEdit()->text().size()));
        return;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(textBox)) {
        edit->selectAll();
        return;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(textBox)) {
        edit->selectAll();
        return;
    }
    platform::Error::raise(438, QString(), QStringLiteral("Object doesn't support this property or method"));
}

void SelectGridRow(qint16& row, platform::FlexGrid& grid)
{
    if (grid.FixedRows() == grid.Rows())
        return;
    // With 10 rows, a row of 12 becomes 9, the last index, and the reference hands the 9 back to
    // the caller.
    if (row >= grid.Rows())
        row = qint16(grid.Rows() - 1);
    // The column extent comes last, since it stretches the selection from the cell that setCol and
    // setRow have made current.
    grid.setCol(grid.FixedCols());
    grid.setRow(row);
    grid.setColSel(grid.Cols() - grid.FixedCols() - 1);
}

void StyleGrid(platform::FlexGrid& grid, const QList<int>& widths)
{
    stepOver([&] { grid.setRedraw(false); });
    for (int i = 0; i < widths.size(); ++i)
        stepOver([&] { grid.setColWidth(i, widths[i]); });
    stepOver([&] { grid.setBackColor(GridBackColor); });
    // Fill style 1 applies a cell format to the whole selection, which the header steps below rely
    // on; style 0 at the end limits it to the current cell again.
    stepOver([&] { grid.setFillStyle(1); });

    // The header rows: bold on the header colour.
    stepOver([&] { grid.setRow(0); });
    stepOver([&] { grid.setCol(0); });
    stepOver([&] { grid.setRowSel(grid.FixedRows() - 1); });
    stepOver([&] { grid.setColSel(grid.Cols() - 1); });
    stepOver([&] { grid.setCellFontBold(true); });
    stepOver([&] { grid.setCellBackColor(GridHeaderColor); });

    // Every other data row, from the second one on.
    int rows = 0, fixedRows = 0;
    stepOver([&] { rows = grid.Rows(); });
    stepOver([&] { fixedRows = grid.FixedRows(); });
    const int firstCol = grid.FixedCols(), lastCol = grid.Cols() - grid.FixedCols() - 1;
    if (lastCol >= firstCol && firstCol < grid.Cols()) {
        // The band in one step, however many rows; the current cell ends where shading row by row leaves it.
        stepOver([&] { grid.shadeRows(fixedRows + 1, rows - 1, 2, firstCol, lastCol, GridShadedColor); });
        // With 1 fixed row and 6 rows the first shaded row is 2 and the last index 5, so last is 2
        // + 3 / 2 * 2 = 4; the integer division drops the odd row.
        const int last = fixedRows + 1 + (rows - 1 - (fixedRows + 1)) / 2 * 2;
        if (fixedRows + 1 <= rows - 1) {
            stepOver([&] { grid.setRow(last); });
            stepOver([&] { grid.setCol(firstCol); });
            stepOver([&] { grid.setColSel(lastCol); });
        }
    } else {
        for (int i = fixedRows + 1; i <= rows - 1; i += 2) {
            stepOver([&] { grid.setRow(i); });
            stepOver([&] { grid.setCol(grid.FixedCols()); });
            stepOver([&] { grid.setColSel(grid.Cols() - grid.FixedCols() - 1); });
            stepOver([&] { grid.setCellBackColor(GridShadedColor); });
        }
    }

    stepOver([&] { grid.setFillStyle(0); });
    stepOver([&] { grid.setRedraw(true); });
}

} // namespace marlbeck::basEnhanceControl
