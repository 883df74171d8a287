// The in-place editing of the scheme grids: a text box or a list laid over the current cell, whose text goes back
// into the cell, normalised, when the edit ends; the hour labels kept in order and a daily row deleted.
#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "server/policyeditor/SchemeCells.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using namespace scheme_cells;

namespace {

// The same string is offered as the last item of the hourly list and compared with column 0 in
// cboGrid_Click, so both must use this one value.
const QString kFollowing = followingHours();
constexpr OleColor Grey = 0x808080;

} // namespace

// Chooses the editor for the current cell. The weekly grid takes the text box throughout; in the
// daily grid the chosen layout and the column decide between the text box and a list.
// strActiveGrid is set before the editor opens, because the text box serves both grids.
void frmSettingPolicy::rtnStartEdit(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnStartEdit(objMSHFlexgrid)"), [&] {
        if (objMSHFlexgrid == grdWeekly) {
            strActiveGrid = QStringLiteral("grdWeekly");
            rtnGridEditText(grdWeekly);
            return;
        }
        strActiveGrid = QStringLiteral("grdDaily");
        const int row = grdDaily->Row(), col = grdDaily->Col();
        const auto list = [&](const QStringList& items) {
            cboGrid->clear();
            cboGrid->addItems(items);
            // When the cell's text is not among the items findText gives -1, which leaves the list
            // with nothing selected instead of on its first item.
            cboGrid->setCurrentIndex(cboGrid->findText(grdDaily->Text(), Qt::MatchExactly));
            rtnGridEditCombo(grdDaily);
        };
        if (optDaily(0).isChecked()) {
            if (col != 0)
                return rtnGridEditText(grdDaily);
            // A row with no hour label is offered the following-hours entry alone.
            QStringList items;
            if (!hourLabel(row).isEmpty())
                items << hourLabel(row);
            list(items << kFollowing);
        } else if (optDaily(1).isChecked()) {
            if (col >= 2)
                return rtnGridEditText(grdDaily);
            QStringList hours;
            const Regional& r = Regional::current();
            // The hours 0 to 23 are written in the same long time form that rtnEndEdit gives a
            // typed time, so a stored time can be found again by exact match.
            for (int h = 0; h < 24; ++h)
                hours << r.longTime(Date::timeSerial(h, 0, 0));
            list(hours);
        }
    });
}

void frmSettingPolicy::rtnGridEditText(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnGridEditText(objMSHFlexgrid)"), [&] {
        FlexGrid* g = objMSHFlexgrid;
        // The cell's position is in twips and relative to the grid, so it is converted and added
        // to the grid's own pixel position. The box starts 50 twips inside the cell, about 3
        // pixels at 96 dpi, and is narrower by as much, so its right edge still meets the cell's.
        txtGrid->setGeometry(g->x() + twipsToPixels(g->CellLeft() + 50), g->y() + twipsToPixels(g->CellTop()),
                             twipsToPixels(g->CellWidth() - 50), twipsToPixels(g->CellHeight()));
        txtGrid->show();
        txtGrid->raise();
        txtGrid->setFocus();
        txtGrid->setText(g->Text());
        // The caret goes to the end with nothing selected, so typing adds to the cell's text and
        // does not replace it.
        txtGrid->deselect();
        txtGrid->end(false);
        g->setCellForeColor(Grey);
        // Opening the editor already counts as a change, even if Escape then leaves the cell as it
        // was.
        PendingChange = true;
        enableAdvance(true);
    });
}

void frmSettingPolicy::rtnGridEditCombo(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnGridEditCombo(objMSHFlexgrid)"), [&] {
        FlexGrid* g = objMSHFlexgrid;
        cboGrid->move(g->x() + twipsToPixels(g->CellLeft()), g->y() + twipsToPixels(g->CellTop()));
        cboGrid->resize(twipsToPixels(g->CellWidth()), cboGrid->height());
        cboGrid->show();
        cboGrid->raise();
        cboGrid->setFocus();
        g->setCellForeColor(Grey);
        PendingChange = true;
        enableAdvance(true);
    });
}

// Copies the visible editor's text into the current cell, hides the editor, then normalises the
// cell by grid, layout and column. A second call for the same edit finds no editor visible and
// only formats the cell's text again, which matters because Enter can end an edit both through the
// lost focus and directly. The grid's current row must not move before this has run.
void frmSettingPolicy::rtnEndEdit(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnEndEdit(objMSHFlexgrid)"), [&] {
        FlexGrid* g = objMSHFlexgrid;
        if (cboGrid->isVisible()) {
            // The list is only ever opened over the daily grid, so its text goes there whichever
            // grid was passed.
            grdDaily->setText(cboGrid->currentText());
            cboGrid->hide();
        } else if (txtGrid->isVisible()) {
            g->setText(txtGrid->text());
            txtGrid->hide();
        }
        const QString text = g->Text();
        const int row = g->Row(), col = g->Col();
        if (g == grdWeekly) {
            if (row < 1 || col < 1)
                return;
            // A weekly cell carries a sign before its amount: "-5" becomes "-" and the currency
            // form of 5, and a plain "5" counts as "+5". Text that has no sign and is no amount
            // stays as typed.
            QString t = text.isEmpty() ? neutral() : text;
            if (t.contains(u'+'))
                t = QStringLiteral("+") + currencyForm(t.mid(1));
            else if (t.contains(u'-'))
                t = QStringLiteral("-") + currencyForm(t.mid(1));
            else if (amount(t))
                t = QStringLiteral("+") + currencyForm(t);
            g->setText(t);
            return;
        }
        if (optDaily(0).isChecked()) {
            const int following = fncFollowingHours();
            // Amounts are formatted only down to the row fncFollowingHours returns, and not at all
            // when it returns 0. With 4, an empty amount in row 3 becomes a formatted zero, while
            // row 5 stays as it is.
            if ((col == 1 || col == 2) && following && row <= following)
                g->setText(currencyForm(text.isEmpty() ? QStringLiteral("0") : text));
        } else if (optDaily(1).isChecked()) {
            // An empty period cell stays empty here; it is not turned into zero as in the hourly
            // layout.
            if (text.isEmpty())
                return;
            if (col <= 1) {
                // A colon, or a number in the first or second pair of characters, marks the text
                // as a time: "9:30" and "14" go on to the date check, while "noon" is left as
                // typed.
                const bool looksLikeTime = text.contains(u':') || Regional::current().parseNumber(text.left(2)) ||
                                           Regional::current().parseNumber(text.mid(2, 2));
                if (looksLikeTime) {
                    const Variant v(text);
                    if (!isDate(v))
                        Error::raise(ErrNo::TypeMismatch); // the cell keeps what was typed
                    g->setText(Regional::current().longTime(v.toDate()));
                }
            } else {
                g->setText(currencyForm(text));
            }
        }
    });
}

void frmSettingPolicy::grdDaily_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmSettingPolicy.grdDaily_KeyPress(KeyAscii)"),
                 [&] {
                     const int row = grdDaily->Row(), col = grdDaily->Col();
                     if (optDaily(0).isChecked()) {
                         const int following = fncFollowingHours();
                         // A row takes amounts only once it has an hour label, and no row below
                         // the following-hours row can be edited.
                         if (grdDaily->TextMatrix(row, 0).isEmpty() || (following && row > following))
                             return;
                         if (col == 1 || col == 2) {
                             // The key only opens the editor, which starts from the cell's present
                             // text; the character typed is not put into it.
                             KeyAscii = 0;
                             strActiveGrid = QStringLiteral("grdDaily");
                             rtnGridEditText(grdDaily);
                         }
                     } else if (optDaily(1).isChecked()) {
                         KeyAscii = 0;
                         strActiveGrid = QStringLiteral("grdDaily");
                         rtnGridEditText(grdDaily);
                     }
                 },
                 {KeyAscii});
}

void frmSettingPolicy::txtGrid_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmSettingPolicy.txtGrid_KeyDown(KeyCode,Shift)"),
                 [&] {
                     FlexGrid* g = activeGrid();
                     if (!g)
                         return;
                     if (KeyCode == 27) {
                         // Hidden before the grid takes the focus, so an rtnEndEdit run by the
                         // lost focus finds no visible box and the typed text is dropped.
                         txtGrid->hide();
                         g->setFocus();
                     } else if (KeyCode == 13 || KeyCode == 40 || KeyCode == 38) {
                         g->setFocus();
                         rtnEndEdit(g); // ended here too when the focus could not move (the window inactive)
                         // Events still waiting are handled while the edited cell is current; only
                         // then does Down or Up move the row, stopping at the last row and at the
                         // first below the fixed ones.
                         QCoreApplication::processEvents();
                         if (KeyCode == 40 && g->Row() < g->Rows() - 1)
                             g->setRow(g->Row() + 1);
                         else if (KeyCode == 38 && g->Row() > g->FixedRows())
                             g->setRow(g->Row() - 1);
                     }
                 },
                 {KeyCode, Shift});
}

void frmSettingPolicy::txtGrid_LostFocus()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtGrid_LostFocus"), [&] {
        if (FlexGrid* g = activeGrid())
            rtnEndEdit(g);
    });
}

void frmSettingPolicy::cboGrid_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cboGrid_Click"), [&] {
        grdDaily->setFocus();
        rtnEndEdit(grdDaily);
        if (!optDaily(0).isChecked())
            return;
        const int row = grdDaily->Row();
        // The choice is already in the cell when this check runs, since rtnEndEdit has written it.
        if (fncCheckBlankColumnForDaily()) {
            MsgBox(QStringLiteral("You have skipped blank row(s), please key in the scheme orderly."),
                   Msg::OKOnly | Msg::Information, QStringLiteral("Blank row(s)"));
            return;
        }
        // The row above gets its plain hour label back, so a following-hours entry there gives way
        // when the scheme is extended: a choice in row 4 rewrites the label of row 3.
        if (row >= 2)
            grdDaily->setTextMatrix(row - 1, 0, hourLabel(row - 1));
        // Following hours closes the scheme, so the label and both amounts of the rows below are
        // emptied, up to the last row but one. In a grid of 12 rows, choosing it in row 4 clears
        // rows 5 to 10.
        if (grdDaily->TextMatrix(row, 0) == kFollowing)
            for (int r = row + 1; r <= grdDaily->Rows() - 2; ++r)
                for (int c = 0; c <= 2; ++c)
                    grdDaily->setTextMatrix(r, c, QString());
    });
}

void frmSettingPolicy::grdDaily_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmSettingPolicy.grdDaily_KeyDown(KeyCode,Shift)"),
                 [&] {
                     if (KeyCode != 46)
                         return;
                     if (MsgBox(QStringLiteral("Do you want to delete this row ?"), Msg::YesNo | Msg::Question,
                                QStringLiteral("Delete...")) != Msg::Yes)
                         return;
                     FlexGrid* g = grdDaily;
                     const int row = g->Row();
                     // Row 0 holds the headings and is not deleted.
                     if (row == 0)
                         return;
                     if (optDaily(1).isChecked()) {
                         // A period stands on its own: its four cells are emptied. Like every row with an empty
                         // cell, the save leaves the period stored under that index.
                         for (int c = 0; c <= 3; ++c)
                             g->setTextMatrix(row, c, QString());
                     } else if (optDaily(0).isChecked() && row == 10) {
                         // Row 10 has no row below to move up, so it is simply emptied.
                         for (int c = 0; c <= 2; ++c)
                             g->setTextMatrix(row, c, QString());
                     } else if (optDaily(0).isChecked()) {
                         // Finds the last row of the unbroken run of labels from row 1: 10 when
                         // none is blank, 0 when row 1 is.
                         int last = 10;
                         for (int r = 1; r <= 10; ++r)
                             if (g->TextMatrix(r, 0).isEmpty()) {
                                 last = r - 1;
                                 break;
                             }
                         // Only the amounts move up, because an hour label belongs to its row's
                         // position; the run then loses its last label. With labels in rows 1 to
                         // 4, deleting row 2 moves the amounts of rows 3 and 4 to rows 2 and 3,
                         // row 4 takes those of row 5, and the label of row 4 is emptied.
                         for (int r = row; r <= 9; ++r)
                             for (int c = 1; c <= 2; ++c)
                                 g->setTextMatrix(r, c, g->TextMatrix(r + 1, c));
                         if (last >= 1)
                             g->setTextMatrix(last, 0, QString());
                     }
                     g->setFocus();
                 },
                 {KeyCode, Shift});
}

} // namespace marlbeck
