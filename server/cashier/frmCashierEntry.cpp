// The cashier's bill entry: a product looked up by code (or by a piece of its description) and added with its
// unit count to the record, the recovery file and the bill grid at one stroke; a bill line deleted again.
#include "server/cashier/frmCashier.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/StopPoint.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "server/cashier/frmCashierChange.h"
#include "server/cashier/CashierText.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDBFunction.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"

#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {

// The amount of a price text of the lookup (the locale's currency format).
Currency priceOf(const Field& field)
{
    return AmountOfText(displayText(field.Value()));
}
} // namespace

bool frmCashier::rtnTakesGoods() const
{
    // A paid bill is booked with exactly the lines that were paid: it takes no line and loses none until then.
    return m_action == caSaleOfGoods && !m_sessionEnded && m_status != csPaid && m_servedPC >= 0;
}

bool frmCashier::rtnSessionStillHere()
{
    if (m_action != caSaleOfGoods || m_type != ctWorkstation || m_servedPC < 1)
        return true;
    const std::shared_ptr<clsPC> pc = rtnServedRecord();
    if (pc->Status() != pcAvailable && pc->StartTime() == m_servedSession)
        return true;
    MsgBox(QStringLiteral("The session billed here is no longer on %1: nothing has been changed.").arg(pc->Caption()),
           Msg::Exclamation, QStringLiteral("P.O.S"));
    return false;
}

bool frmCashier::ProcessProductCode(bool byItself)
{
    bool found = false;
    common::trap(QStringLiteral("frmCashier.ProcessProductCode"), [&] {
        if (txtCode->text().isEmpty()) {
            rtnShowProductList(true);
            return;
        }
        const QString text = txtCode->text();
        RecordsetPtr rs = DbHelper().FindProduct(text, QString());
        // A database that another program holds (busy or locked) answers nothing: the operator is told and the bill
        // stays as it was; the failure was traced by the lookup.
        if (!rs) {
            rtnDatabaseBusy(NothingAddedText());
            return;
        }
        if (!rs->isEOF()) {
            // The current product, its prices read back from the locale's currency texts.
            const Currency cost = priceOf(rs->Fields(QStringLiteral("Cost Price")));
            const Currency selling = priceOf(rs->Fields(QStringLiteral("Selling Price")));
            LineCode = displayText(rs->Fields(QStringLiteral("Code")).Value());
            LineDescription = displayText(rs->Fields(QStringLiteral("Description")).Value());
            LineCostPrice = cost;
            LineSellingPrice = selling;
            found = true;
            if (byItself) {
                txtUnit->setText(QStringLiteral("1"));
                txtUnit->setFocus();
                basEnhanceControl::SelectAllText(txtUnit);
                basEnhanceControl::SelectAllText(txtCode);
            }
            return;
        }
        // No such code: the products whose description holds the text.
        rs = DbHelper().FindProduct(QString(), text);
        if (!rs) {
            rtnDatabaseBusy(NothingAddedText());
            return;
        }
        grdProductList->setRecordset(rs);
        grdProductList->setVisible(true);
        grdProductList->raise();
        basEnhanceControl::StyleGrid(*grdProductList);
        grdProductList->setColWidth(1, widthTwips(grdProductList) - grdProductList->ColWidth(0));
        grdProductList->setFocus();
        if (grdProductList->Rows() <= grdProductList->FixedRows()) {
            MsgBox(QStringLiteral("Product not found"), Msg::Information, QStringLiteral("Product"));
        } else {
            qint16 first = 1;
            basEnhanceControl::SelectGridRow(first, *grdProductList);
        }
    });
    return found;
}

void frmCashier::rtnDatabaseBusy(const QString& consequence)
{
    MsgBox(DatabaseBusyText(consequence), Msg::Exclamation, QStringLiteral("Database"));
    txtCode->setFocus();
    basEnhanceControl::SelectAllText(txtCode);
}

void frmCashier::ProcessProductUnit()
{
    common::trap(QStringLiteral("frmCashier.ProcessProductUnit"), [&] {
        if (txtUnit->text().isEmpty() || !rtnTakesGoods() || !rtnSessionStillHere())
            return;
        // Everything is computed before anything changes: a count or a total out of range adds nothing.
        const qint32 unit = UnitCount(txtUnit->text());
        const Currency total = LineSellingPrice * qint64(unit);
        clsBill& bill = Bill();
        rtnDropPaymentDialog();

        // The line goes to the recovery file first, with the new total, in one write: a write the file refuses adds
        // the line nowhere, so the record and the grid never show what a restart would lose. The grid shows the
        // row the bill tells.
        if (!bill.AddLine(LineCode, LineDescription, LineCostPrice, LineSellingPrice, unit)) {
            MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
            return;
        }
        LineUnit = unit;
        LineTotal = total;
        SubTotal = bill.Record().TotalPurchased();
        basEnhanceControl::StyleGrid(*grdMajorPOS);

        lblDescription->setText(LineDescription);
        lblUnit->setText(QString::number(LineUnit));
        lblTotal->setText(CurrencyText(LineTotal));
        lblSubTotal->setText(CurrencyText(SubTotal));
        for (QLabel* l : {lblUnit, lblTotal, lblSubTotal})
            rtnFitNumber(l);

        common::SoundPlayer().PlaySound(common::SoundEnum::Update);
        txtCode->clear();
        txtUnit->clear();
        cmdEnter->setEnabled(true);
        m_status = csEntering;
        rtnShowProductList(true);
        grdProductList->setFocus();
    });
}

void frmCashier::AddBilling()
{
    common::trap(QStringLiteral("frmCashier.AddBilling"), [&] {
        if (ProcessProductCode(false))
            ProcessProductUnit();
    });
}

void frmCashier::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmCashier.cmdEnter_Click"), [&] {
        if (m_action != caSaleOfGoods || m_status != csEntering || !rtnTakesGoods())
            return;
        if (txtCode->text().isEmpty())
            MsgBox(QStringLiteral("Please enter CODE of the product ."), Msg::Information, QStringLiteral("Enter"));
        else if (txtUnit->text().isEmpty())
            MsgBox(QStringLiteral("Please enter UNIT number ."), Msg::Information, QStringLiteral("Enter"));
        else
            AddBilling();
    });
}

void frmCashier::cmdEnter_KeyPress(int KeyAscii)
{
    common::trap(QStringLiteral("frmCashier.cmdEnter_KeyPress(KeyAscii)"),
                 [&] {
                     // Enter and Space pressed the button; any other key is the cashier's, never a press.
                     if (KeyAscii == 27)
                         Unload();
                     else if (KeyAscii == '+')
                         txtCode->setFocus();
                     else if (KeyAscii != 13 && KeyAscii != 32 && rtnTakesGoods())
                         rtnForwardKeyAscii(KeyAscii);
                 },
                 {KeyAscii});
}

void frmCashier::txtCode_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmCashier.txtCode_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 27) {
                         if (!grdProductList->isVisible())
                             Unload();
                     } else if (KeyAscii == 13) {
                         KeyAscii = 0;
                         ProcessProductCode(true);
                     }
                 },
                 {KeyAscii});
}

void frmCashier::txtUnit_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmCashier.txtUnit_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         KeyAscii = 0;
                         AddBilling();
                     }
                 },
                 {KeyAscii});
}

void frmCashier::rtnDropPaymentDialog()
{
    // The amounts it shows no longer hold once the bill changes.
    if (m_receipt && m_receipt->isLoaded())
        m_receipt->Unload();
}

void frmCashier::rtnForwardKeyAscii(int KeyAscii)
{
    common::trap(QStringLiteral("frmCashier.rtnForwardKeyAscii(KeyAscii)"),
                 [&] {
                     txtCode->setFocus();
                     txtCode->setText(QString(QChar(KeyAscii)));
                     txtCode->setCursorPosition(int(txtCode->text().size()));
                 },
                 {KeyAscii});
}

void frmCashier::rtnShowProductCodeInTextBox()
{
    common::trap(QStringLiteral("frmCashier.rtnShowProductCodeInTextBox"), [&] {
        txtCode->setText(grdProductList->TextMatrix(grdProductList->Row(), 0));
        txtCode->setFocus();
        basEnhanceControl::SelectAllText(txtCode);
    });
}

void frmCashier::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmCashier.mnuDelete_Click"), [&] {
        if (!rtnTakesGoods())
            return;
        const qint16 r = qint16(grdMajorPOS->Row());
        if (r < 1 || r > m_settlement.TotalRowInGrid() || grdMajorPOS->TextMatrix(r, 0).isEmpty() ||
            !rtnSessionStillHere())
            return;
        if (MsgBox(QStringLiteral("Delete Billing ?"), Msg::Question | Msg::YesNo, QStringLiteral("P.O.S")) != Msg::Yes)
            return;
        rtnDropPaymentDialog();
        rtnDeleteLine(r);
    });
}

void frmCashier::rtnDeleteLine(qint16 r)
{
    // The recovery file first, in one write: a write the file refuses deletes nothing anywhere. The lines below move
    // up one place in the grid as the bill tells, and the last place is emptied.
    clsBill& bill = Bill();
    if (!bill.DeleteLine(r, m_settlement.TotalRowInGrid())) {
        MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
        return;
    }
    lblSubTotal->setText(CurrencyText(bill.Record().TotalPurchased()));
    rtnFitNumber(lblSubTotal);
    const int row = grdMajorPOS->Row();
    lblDescription->setText(grdMajorPOS->TextMatrix(row, 2));
    lblUnit->setText(grdMajorPOS->TextMatrix(row, 5));
    lblTotal->setText(grdMajorPOS->TextMatrix(row, 6));
    for (QLabel* l : {lblUnit, lblTotal})
        rtnFitNumber(l);
    grdMajorPOS->update();
}

} // namespace marlbeck
