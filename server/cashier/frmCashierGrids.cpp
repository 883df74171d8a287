// The cashier's two grids: the product list (the whole catalogue, or a lookup's matches) and the bill grid (the
// served record's lines), what every key and mouse event in them does, and the bill grid's context menu.
#include "server/cashier/frmCashier.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TypeAhead.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Twips.h"
#include "server/cashier/CashierText.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"

#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
// Row 0 is the header, so an emptied bill grid has rows 1 to 29 for lines. rtnBindingPOS returns
// the grid to this size before it adds one row for each line of the bill.
constexpr int BillRows = 30;

// Empty text stays empty, so that a blank bill row leaves a blank label instead of a formatted
// amount.
QString currencyOfText(const QString& text)
{
    return text.isEmpty() ? QString() : format(Variant(text), QStringLiteral("Currency"));
}
} // namespace

// Binds the list afresh on each call, which also replaces the matches that a lookup by description
// left in it. False does nothing at all: it does not hide the list.
void frmCashier::rtnShowProductList(bool bol)
{
    common::trap(QStringLiteral("frmCashier.rtnShowProductList(bol)"),
                 [&] {
                     if (!bol)
                         return;
                     grdProductList->setDataMember(QStringLiteral("MajorPOS"));
                     grdProductList->setDataSource(CoreCLS.get());
                     // A database that another program holds answers nothing: the operator is told, and Enter in
                     // the empty code box asks again.
                     if (!grdProductList->boundRecordset()) {
                         // This return comes before drawing is switched off below, so a list that
                         // could not be read is still drawn normally. rtnDatabaseBusy also puts
                         // the focus in the code box, ready for the retry.
                         rtnDatabaseBusy(QStringLiteral("The product list can not be shown; please try again."));
                         return;
                     }
                     // The two prices in the locale's currency format, drawn once at the end. A price is
                     // formatted from the amount the row's text shows, read from the list's own records.
                     grdProductList->setRedraw(false);
                     const RecordsetPtr rows = grdProductList->boundRecordset();
                     // Row 0 is the header, so grid row r shows record r - 1: the prices of row 1
                     // come from record 0. Columns 2 and 3 are the two prices, and the test
                     // against Cols() keeps a list with fewer columns within its range.
                     for (int r = 1; r < grdProductList->Rows(); ++r)
                         for (int c = 2; c <= 3 && c < grdProductList->Cols(); ++c) {
                             // An amount stored as Currency is formatted directly. Any other kind
                             // of value, or a list without records, goes through the text already
                             // in the cell, where an empty cell stays empty.
                             const Variant price = rows ? rows->valueAt(r - 1, c) : Variant();
                             grdProductList->setTextMatrix(r, c,
                                                           price.type() == Variant::Type::Currency
                                                               ? CurrencyText(price.toCurrency())
                                                               : currencyOfText(grdProductList->TextMatrix(r, c)));
                         }
                     grdProductList->setRedraw(true);
                     grdProductList->setVisible(true);
                     grdProductList->raise();
                     grdProductList->setBackColor(0x00FFFFFF);
                     grdProductList->setColWidth(0, 600);
                     grdProductList->setColWidth(2, 1000);
                     // The description takes what the code and the first price leave, less 300
                     // twips. At the design width of 5505 that is 5505 - 600 - 1000 - 300 = 3605.
                     grdProductList->setColWidth(1, widthTwips(grdProductList) - 600 - 1000 - 300);
                     qint16 first = 1;
                     basEnhanceControl::SelectGridRow(first, *grdProductList);
                 },
                 {bol});
}

// With data, rebuilds the whole bill grid and its labels from the served session. Without data, it
// only resets the current row and the labels, and leaves the grid's texts alone. Either way a
// settlement then waits for its payment, and the result is what the trap returns.
bool frmCashier::rtnBindingPOS(bool WithData)
{
    return common::trap(QStringLiteral("frmCashier.rtnBindingPOS(WithData)"),
                        [&] {
                            if (WithData) {
                                // Going back to the base size first drops the rows that a longer
                                // bill had added. The remaining rows are then blanked, because a
                                // shorter bill would not overwrite them all.
                                grdMajorPOS->setRows(BillRows);
                                for (int r = 1; r < BillRows; ++r)
                                    for (int c = 0; c < grdMajorPOS->Cols(); ++c)
                                        grdMajorPOS->setTextMatrix(r, c, QString());
                                const std::shared_ptr<clsPC> pc = rtnServedRecord();
                                // As many lines as the recovery file holds, their fields from the record; the
                                // count follows each line written, so a failure leaves it at the lines shown.
                                const qint16 lines = qint16(Recovery().Billings(m_servedPC).size());
                                for (qint16 k = 1; k <= lines; ++k) {
                                    // One row is added per line, so the blank rows under the bill
                                    // keep their number: 3 lines give 33 rows, which are the
                                    // header, the 3 lines and 29 blanks.
                                    grdMajorPOS->setRows(grdMajorPOS->Rows() + 1);
                                    rtnWriteBillRow(k, *pc->PurchasedItem(k));
                                    m_settlement.setTotalRowInGrid(k);
                                }
                                // The labels start with the first line. A bill without lines has a
                                // blank row 1, so these three become blank, while the subtotal
                                // still shows the recovery file's total.
                                lblDescription->setText(grdMajorPOS->TextMatrix(1, 2));
                                lblUnit->setText(grdMajorPOS->TextMatrix(1, 5));
                                lblTotal->setText(currencyOfText(grdMajorPOS->TextMatrix(1, 6)));
                                lblSubTotal->setText(CurrencyText(Recovery().TOTAL(m_servedPC)));
                            } else {
                                grdMajorPOS->setRow(1);
                                for (QLabel* l : {lblDescription, lblUnit, lblTotal})
                                    l->setText(QStringLiteral("-"));
                                lblSubTotal->setText(CurrencyText(Currency()));
                            }
                            for (QLabel* l : {lblUnit, lblTotal, lblSubTotal})
                                rtnFitNumber(l);
                            if (m_action == caSettlement)
                                m_status = csSettlementPending;
                        },
                        {WithData});
}

void frmCashier::rtnWriteBillRow(qint16 row, const clsBilling& line)
{
    grdMajorPOS->setTextMatrix(row, 0, QString::number(row));
    grdMajorPOS->setTextMatrix(row, 1, line.Code());
    grdMajorPOS->setTextMatrix(row, 2, line.Description());
    grdMajorPOS->setTextMatrix(row, 3, CurrencyText(line.SellingPrice()));
    grdMajorPOS->setTextMatrix(row, 4, QString());
    grdMajorPOS->setTextMatrix(row, 5, QString::number(line.Unit()));
    grdMajorPOS->setTextMatrix(row, 6, CurrencyText(line.SellingPrice() * qint64(line.Unit())));
}

// Brings rows First to Last in line with the record as it is now, so the record must have changed
// before this runs. Places past its last line are blanked: for rows 2 to 5 with 4 lines left, rows
// 2 to 4 are rewritten with their new numbers and row 5 is emptied.
void frmCashier::rtnShowBillRows(int First, int Last)
{
    // A paid bill stays on show as it was paid while the reset empties the record.
    if (m_sessionEnded)
        return;
    const std::shared_ptr<clsPC> pc = rtnServedRecord();
    const qint32 lines = pc->BillingCount();
    for (int k = First; k <= Last; ++k) {
        if (k > lines) {
            for (int c = 0; c < grdMajorPOS->Cols(); ++c)
                grdMajorPOS->setTextMatrix(k, c, QString());
            continue;
        }
        // A line below those shown takes a new row, but the first line of an empty bill finds row 1.
        const qint16 shown = m_settlement.TotalRowInGrid();
        if (k > shown && (shown != 0 || k > 1))
            grdMajorPOS->setRows(grdMajorPOS->Rows() + 1);
        rtnWriteBillRow(qint16(k), *pc->PurchasedItem(k));
    }
    // Told only after the loop, so that each comparison with the shown count above uses the count
    // from before this change.
    m_settlement.RowsChanged(Last, lines);
}

// Copies the current bill row into the large labels. A blank row leaves the labels as they were.
// The subtotal belongs to the whole bill and is not touched.
void frmCashier::rtnShowRowInLabels()
{
    common::trap(QStringLiteral("frmCashier.grdMajorPOS_Click"), [&] {
        const int r = grdMajorPOS->Row();
        if (grdMajorPOS->TextMatrix(r, 0).isEmpty())
            return;
        lblDescription->setText(grdMajorPOS->TextMatrix(r, 2));
        lblUnit->setText(grdMajorPOS->TextMatrix(r, 5));
        lblTotal->setText(currencyOfText(grdMajorPOS->TextMatrix(r, 6)));
        for (QLabel* l : {lblUnit, lblTotal})
            rtnFitNumber(l);
    });
}

// In a settlement, a key closes a bill already paid and otherwise opens the payment. In a sale,
// the key leads to the code box, provided the bill still takes goods; if not, it is ignored.
void frmCashier::grdMajorPOS_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmCashier.grdMajorPOS_KeyPress(KeyAscii)"),
                 [&] {
                     if (m_action == caSettlement) {
                         if (m_status == csPaid) {
                             cmdCloseLogOut_Click();
                         } else {
                             rtnShowVirtualReceipt();
                             // A character that opened the payment is its cash's first: it is typed into the cash
                             // box, before the keys typed after it.
                             if (KeyAscii > 32)
                                 TypeAhead::handOn();
                         }
                     } else if (rtnTakesGoods()) {
                         // Space and Enter only move the focus and keep the code already typed.
                         // Any other character replaces that code, because rtnForwardKeyAscii sets
                         // the whole text.
                         if (KeyAscii == 32 || KeyAscii == 13)
                             txtCode->setFocus();
                         else
                             rtnForwardKeyAscii(KeyAscii);
                     }
                 },
                 {KeyAscii});
}

// Only a settlement is ruled out here. mnuDelete_Click checks the row and the session and asks the
// operator before anything is deleted.
void frmCashier::grdMajorPOS_KeyUp(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmCashier.grdMajorPOS_KeyUp(KeyCode,Shift)"),
                 [&] {
                     if (KeyCode == Key::Delete && m_action != caSettlement)
                         mnuDelete_Click();
                 },
                 {KeyCode, Shift});
}

void frmCashier::grdMajorPOS_MouseUp(int Button, int Shift, double x, double y)
{
    common::trap(QStringLiteral("frmCashier.grdMajorPOS_MouseUp(Button,Shift,x,y)"),
                 [&] {
                     if (Button == platform::Button::Right && m_action != caSettlement)
                         PopupMenu(mnuMenu);
                 },
                 {Button, Shift, x, y});
}

// Adds one unit of the dropped product by filling both entry boxes and taking the same path as
// typed input. If the text is no known code, AddBilling opens the list of description matches and
// adds no line.
void frmCashier::grdMajorPOS_DragDrop(QWidget* Source, double x, double y)
{
    common::trap(QStringLiteral("frmCashier.grdMajorPOS_DragDrop(Source,x,y)"),
                 [&] {
                     auto* grid = qobject_cast<FlexGrid*>(Source);
                     // A source that is no grid, or no source at all, is raised as an error inside
                     // the trap, before the entry boxes are changed.
                     if (!grid)
                         Error::raise(438, QString(), QStringLiteral("Object doesn't support this property or method"));
                     if (!rtnTakesGoods())
                         return;
                     txtCode->setText(grid->Text());
                     txtUnit->setText(QStringLiteral("1"));
                     AddBilling();
                 },
                 {Variant(), x, y});
}

// Enter copies the row's code to the code box, and a typed character starts a new code there.
// Escape acts only for a counter sale; elsewhere it does nothing and is not forwarded as a
// character.
void frmCashier::grdProductList_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmCashier.grdProductList_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         rtnShowProductCodeInTextBox();
                     } else if (KeyAscii == 27) {
                         if (m_type == ctCounterSale)
                             cmdEnterLogOut_Click();
                     } else {
                         rtnForwardKeyAscii(KeyAscii);
                     }
                 },
                 {KeyAscii});
}

void frmCashier::grdProductList_MouseDown(int Button, int Shift, double x, double y)
{
    common::trap(QStringLiteral("frmCashier.grdProductList_MouseDown(Button,Shift,x,y)"),
                 [&] {
                     // Only a row below the header can start a drag. Its drop on the bill grid
                     // ends in grdMajorPOS_DragDrop.
                     if (Button == platform::Button::Left && grdProductList->MouseRow() >= grdProductList->FixedRows())
                         grdProductList->Drag(1);
                 },
                 {Button, Shift, x, y});
}

} // namespace marlbeck
