// The action panel's compact cashier: goods billed to the session of SelectedPC(1) by product code and unit count,
// or picked from the catalogue, and bill lines deleted again. A bill line lives in three places under one number:
// the bill grid's row, the record's line and the key of the recovery file; each change is written to the file in
// one piece first, and the record and the grid follow only once the file holds it.
#include "server/monitor/frmWorkstationMenu.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/StopPoint.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Twips.h"
#include "server/cashier/CashierText.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDBFunction.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

// The bill grid's rows: the header and room for 99 lines; a longer bill makes it grow.
constexpr int BillRows = 100;
constexpr int ProductWidth = 2000, UnitWidth = 500;

// The amount of a price text of the lookup (the locale's currency format).
Currency priceOf(Recordset& rs, const char* field)
{
    return AmountOfText(displayText(rs.Fields(QString::fromLatin1(field)).Value()));
}

} // namespace

void frmWorkstationMenu::rtnBuildPOS()
{
    const StdFont arial9b(QStringLiteral("Arial"), 9, true);
    lblHint = new QLabel(QStringLiteral("PRODUCT"), fraPOS);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setFont(arial9b.toQFont());
    placeTwips(lblHint, 150, 120, 1800, 255);

    txtProduct = new QLineEdit(fraPOS);
    txtProduct->setObjectName(QStringLiteral("txtProduct"));
    txtProduct->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    placeTwips(txtProduct, 150, 390, 1860, 360);

    cmdOK = new advCommandButton(fraPOS);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK !"));
    cmdOK->setFont(arial9b);
    cmdOK->setBackColor(RGB(64, 64, 64));
    cmdOK->setForeColor(RGB(255, 255, 255));
    cmdOK->setHighlightColor(RGB(255, 255, 0));
    cmdOK->setPlaySound(false); // it acts on keys only: a click neither sounds nor does anything
    placeTwips(cmdOK, 2100, 390, 810, 360);

    for (FlexGrid** grid : {&grdMinorPOS, &grdProductList}) {
        *grid = new FlexGrid(fraPOS);
        (*grid)->setFixedCols(0);
        placeTwips(*grid, 150, 870, 2760, 3120);
    }
    grdMinorPOS->setObjectName(QStringLiteral("grdMinorPOS"));
    grdMinorPOS->setCols(2);
    grdMinorPOS->setRows(BillRows);
    grdMinorPOS->setSelectionMode(1); // by row
    grdProductList->setObjectName(QStringLiteral("grdProductList"));
    grdProductList->setSelectionMode(1);
    grdProductList->hide();

    // The bill grid's pop-up menu: the panel's own menu, never shown as a menu bar.
    mnuMenu = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    mnuDelete = mnuMenu->addAction(QStringLiteral("&Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));

    setTabOrder(txtProduct, cmdOK);
    setTabOrder(cmdOK, grdMinorPOS);
    connect(KeyEvents::of(txtProduct), &KeyEvents::KeyPress, this, &frmWorkstationMenu::txtProduct_KeyPress);
    connect(grdProductList, &FlexGrid::KeyPress, this, &frmWorkstationMenu::grdProductList_KeyPress);
    connect(grdMinorPOS, &FlexGrid::KeyPress, this, &frmWorkstationMenu::grdMinorPOS_KeyPress);
    connect(grdMinorPOS, &FlexGrid::KeyUp, this, &frmWorkstationMenu::grdMinorPOS_KeyUp);
    connect(grdMinorPOS, &FlexGrid::MouseUp, this, &frmWorkstationMenu::grdMinorPOS_MouseUp);
    connect(cmdOK, &advCommandButton::KeyPress, this, &frmWorkstationMenu::cmdOK_KeyPress);
    connect(mnuDelete, &QAction::triggered, this, &frmWorkstationMenu::mnuDelete_Click);
}

// The bill's length comes from the file, up to its first line without a code, as every reader of the file takes
// it; the texts come from the record.
void frmWorkstationMenu::rtnBindingPOS()
{
    common::trap(QStringLiteral("frmWorkstationMenu.rtnBindingPOS"), [&] {
        const qint16 W = SelectedPC()(1);
        const std::shared_ptr<clsPC> R = PCs().Item(W);
        const qint16 lines = qint16(m_recovery->Billings(W).size());
        grdMinorPOS->Clear();
        grdMinorPOS->setRows(std::max(BillRows, lines + 1));
        grdMinorPOS->setColWidth(0, ProductWidth);
        grdMinorPOS->setColWidth(1, UnitWidth);
        grdMinorPOS->setTextMatrix(0, 0, QStringLiteral("Product"));
        grdMinorPOS->setTextMatrix(0, 1, QStringLiteral("Unit"));
        m_lineCount = 0;
        for (qint16 i = 1; i <= lines; ++i) {
            const std::shared_ptr<clsBilling> line = R->PurchasedItem(i);
            grdMinorPOS->setTextMatrix(i, 0, line->Description());
            grdMinorPOS->setTextMatrix(i, 1, QString::number(line->Unit()));
            m_lineCount = i;
        }
    });
}

void frmWorkstationMenu::txtProduct_KeyPress(int& KeyAscii)
{
    // The busy pointer while the key is handled, the default one again however the handling ends.
    setMousePointer(Pointer::Hourglass);
    const std::unique_ptr<frmWorkstationMenu, void (*)(frmWorkstationMenu*)> pointerBack(
        this, [](frmWorkstationMenu* panel) { panel->setMousePointer(Pointer::Default); });
    common::trap(QStringLiteral("frmWorkstationMenu.txtProduct_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 27) {
                         KeyAscii = 0;
                         rtnClose();
                     } else if (KeyAscii == 13) {
                         KeyAscii = 0;
                         if (m_unitEntry)
                             rtnUnitEntry();
                         else
                             rtnProductEntry();
                     }
                 },
                 {KeyAscii});
}

void frmWorkstationMenu::rtnProductEntry()
{
    // A lookup of its own, with its own connection, for every Enter.
    clsDBFunction lookup;
    const QString text = txtProduct->text();
    // A database that another program holds answers nothing (traced by the lookup): the operator is told and the
    // bill stays as it was.
    const auto busy = [this](const RecordsetPtr& answer) {
        if (answer)
            return false;
        MsgBox(DatabaseBusyText(NothingAddedText()), Msg::Exclamation, QStringLiteral("Database"));
        basEnhanceControl::SelectAllText(txtProduct);
        return true;
    };
    if (text.isEmpty()) {
        const RecordsetPtr all = lookup.FindProduct(QString(), QString());
        if (!busy(all))
            rtnShowProducts(all, true);
        return;
    }
    const RecordsetPtr found = lookup.FindProduct(text, QString());
    if (busy(found))
        return;
    if (!found->isEOF()) {
        m_code = displayText(found->Fields(QStringLiteral("Code")).Value());
        m_description = displayText(found->Fields(QStringLiteral("Description")).Value());
        m_costPrice = priceOf(*found, "Cost Price");
        m_sellingPrice = priceOf(*found, "Selling Price");
        txtProduct->setText(QStringLiteral("1"));
        basEnhanceControl::SelectAllText(txtProduct);
        lblHint->setText(QStringLiteral("UNIT"));
        cmdOK->setEnabled(false);
        m_unitEntry = true;
        return;
    }
    const RecordsetPtr matching = lookup.FindProduct(QString(), text);
    if (busy(matching))
        return;
    if (matching->isEOF()) {
        MsgBox(QStringLiteral("Product not found"), Msg::Information, QStringLiteral("Product"));
        return;
    }
    grdProductList->setRecordset(nullptr);
    rtnShowProducts(matching, false);
}

// The product list bound to a lookup's answer and shown over the bill grid, with the focus; the code column 600
// twips wide and the cost column hidden for the whole catalogue, the description filling the rest of the width.
void frmWorkstationMenu::rtnShowProducts(const RecordsetPtr& rs, bool hideCost)
{
    if (!rs)
        Error::raise(ErrNo::ObjectVariableNotSet);
    grdProductList->setRecordset(rs);
    grdProductList->show();
    grdProductList->raise();
    basEnhanceControl::StyleGrid(*grdProductList, hideCost ? QList<int>{600} : QList<int>{});
    grdProductList->setColWidth(1, widthTwips(grdProductList) - grdProductList->ColWidth(0));
    if (hideCost)
        grdProductList->setColWidth(2, 0);
    grdProductList->setFocus();
}

void frmWorkstationMenu::rtnUnitEntry()
{
    if (txtProduct->text().isEmpty())
        return;
    if (!rtnAddLine(SelectedPC()(1), UnitCount(txtProduct->text())))
        return;
    common::SoundPlayer().PlaySound(common::SoundEnum::Update);
    txtProduct->clear();
    lblHint->setText(QStringLiteral("PRODUCT"));
    cmdOK->setEnabled(true);
    m_unitEntry = false;
    cmdOK->setFocus();
}

// The line goes to the file first, with the new total, in one write; a write the file refuses (traced, and the
// operator told) adds the line nowhere, so the record and the grid never show what a restart would lose.
bool frmWorkstationMenu::rtnAddLine(qint16 W, qint32 unit)
{
    // A workstation without a session takes no line: the next customer would pay for it.
    if (PCs().Item(W)->Status() == pcAvailable) {
        MsgBox(QStringLiteral("You must LOG IN before you can use this functions."), Msg::Information,
               QStringLiteral("Log In"));
        return false;
    }
    if (!rtnBill(W).AddLine(m_code, m_description, m_costPrice, m_sellingPrice, unit)) {
        MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
        return false;
    }
    // The new line in sight.
    const qint16 n = m_lineCount;
    while (grdMinorPOS->TopRow() < n && grdMinorPOS->cellRect(n, 0).bottom() >= grdMinorPOS->viewport()->height())
        grdMinorPOS->setTopRow(grdMinorPOS->TopRow() + 1);
    return true;
}

void frmWorkstationMenu::rtnTypeIntoProduct(int KeyAscii)
{
    txtProduct->setFocus();
    txtProduct->setText(QString(QChar(KeyAscii)));
    txtProduct->setCursorPosition(int(txtProduct->text().size()));
}

void frmWorkstationMenu::grdProductList_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationMenu.grdProductList_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         txtProduct->setText(grdProductList->TextMatrix(grdProductList->Row(), 0));
                         txtProduct->setFocus();
                         basEnhanceControl::SelectAllText(txtProduct);
                         grdProductList->hide();
                     } else if (KeyAscii == 27) {
                         rtnClose();
                     } else {
                         rtnTypeIntoProduct(KeyAscii);
                     }
                 },
                 {KeyAscii});
}

void frmWorkstationMenu::grdMinorPOS_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationMenu.grdMinorPOS_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13)
                         txtProduct->setFocus();
                     else if (KeyAscii == 27)
                         rtnClose();
                     else
                         rtnTypeIntoProduct(KeyAscii);
                 },
                 {KeyAscii});
}

void frmWorkstationMenu::grdMinorPOS_KeyUp(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmWorkstationMenu.grdMinorPOS_KeyUp(KeyCode,Shift)"),
                 [&] {
                     if (KeyCode == Key::Delete)
                         mnuDelete_Click();
                 },
                 {KeyCode, Shift});
}

void frmWorkstationMenu::grdMinorPOS_MouseUp(int Button, int Shift, double x, double y)
{
    common::trap(QStringLiteral("frmWorkstationMenu.grdMinorPOS_MouseUp(Button,Shift,x,y)"),
                 [&] {
                     if (Button == platform::Button::Right)
                         PopupMenu(mnuMenu);
                 },
                 {Button, Shift, x, y});
}

void frmWorkstationMenu::cmdOK_KeyPress(int KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationMenu.cmdOK_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         // Every line was stored as it was added: nothing is left to write.
                         common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
                         rtnClose();
                     } else if (KeyAscii == 27) {
                         rtnClose();
                     } else if (KeyAscii == '+') {
                         txtProduct->setFocus();
                     } else {
                         rtnTypeIntoProduct(KeyAscii);
                     }
                 },
                 {KeyAscii});
}

void frmWorkstationMenu::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmWorkstationMenu.mnuDelete_Click"), [&] {
        if (MsgBox(QStringLiteral("Delete Billing ?"), Msg::Question | Msg::YesNo, QStringLiteral("P.O.S")) != Msg::Yes)
            return;
        rtnDeleteLine(SelectedPC()(1), qint16(grdMinorPOS->Row()));
    });
}

// Line r goes and the lines after it move up one place, in one write of the file; then in the record and the grid.
// A row below the last line holds no line of the record: the deletion ends before anything is written, as it does
// when the file refuses the write (traced, and the operator told).
void frmWorkstationMenu::rtnDeleteLine(qint16 W, qint16 r)
{
    // The grid shows the record's lines again from the deleted row down as the bill tells; its last line's row is
    // emptied.
    if (!rtnBill(W).DeleteLine(r, m_lineCount))
        MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
}

clsBill& frmWorkstationMenu::rtnBill(qint16 W)
{
    const std::shared_ptr<clsPC> R = PCs().Item(W);
    if (!m_bill || m_bill->PCIndex() != W || m_billRecord != R) {
        m_bill = std::make_unique<clsBill>(W, *R, *m_recovery, clsBill::CompactCashierTotal);
        m_billRecord = R;
        connect(m_bill.get(), &clsBill::RowsChanged, this, &frmWorkstationMenu::rtnShowBillRows);
    }
    return *m_bill;
}

void frmWorkstationMenu::rtnShowBillRows(int First, int Last)
{
    const clsPC& R = *m_billRecord;
    for (int i = First; i <= Last; ++i) {
        if (i > R.BillingCount()) {
            for (int c = 0; c < grdMinorPOS->Cols(); ++c)
                grdMinorPOS->setTextMatrix(i, c, QString());
            continue;
        }
        if (grdMinorPOS->Rows() <= i)
            grdMinorPOS->setRows(i + 1);
        const std::shared_ptr<clsBilling> line = R.PurchasedItem(i);
        grdMinorPOS->setTextMatrix(i, 0, line->Description());
        grdMinorPOS->setTextMatrix(i, 1, QString::number(line->Unit()));
    }
    m_lineCount = clsBill::LinesShown(m_lineCount, Last, R.BillingCount());
}

} // namespace marlbeck
