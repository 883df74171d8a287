/*
 * Runs the borderless window where one catalogue product is typed in, its boxes bound to the
 * catalogue form's own data source. The constructor builds the widgets from a table and wires
 * them; loading switches the catalogue's buttons to editing, binds the boxes, blanks them for a
 * new record and applies the service tick. Nothing is saved here: Enter, Cancel and the Return key
 * in the stock box are handed on to the catalogue. That form is looked up when needed and may be
 * gone, so its pointer is tested before use. Unloading puts the buttons back and unbinds the
 * boxes.
 */
#include "server/pos/frmPOSStock.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/frmPOS.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/DarkButton.h"

#include <QLabel>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {
// In twips, like the rows of the field table. The frame in Shape1 has to fit inside: it ends at
// 150 + 9495 = 9645 across and 90 + 5535 = 5625 down, which leaves a margin of 90 and 75.
constexpr int FormWidth = 9735, FormHeight = 5700;
// An OLE colour holds blue, green, red from the high byte down, so 0x00EFF7F7 is #f7f7ef in a
// style sheet. chkServiceType_Click paints closed boxes in that same colour; change the two
// together.
constexpr OleColor Back = 0x00EFF7F7;
const QString Member = QStringLiteral("Stock");

QFont stockArial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

// The settings of the editor's rows that their kinds do not say.
void stockFrame(QWidget* control)
{
    // The cast is unchecked, here and in the setters below: a setter may only stand in a table row
    // whose kind is the type it casts to.
    static_cast<Shape*>(control)->setBorderColor(0x00435567);
}
void stockFont(QWidget* control)
{
    control->setFont(stockArial());
}
void stockCaption(QWidget* control)
{
    auto* caption = static_cast<QLabel*>(control);
    caption->setFont(stockArial());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The disabled colour matters for the captions that chkServiceType_Click switches off: they
    // turn grey through this rule, with no styling of their own there.
    caption->setStyleSheet(QStringLiteral("QLabel { background: transparent; } QLabel:disabled { color: #a0a0a0; }"));
}
void stockBoldCaption(QWidget* control)
{
    // The shared caption settings go first because they set the plain font; the bold one then
    // replaces it.
    stockCaption(control);
    control->setFont(stockArial(8.25, true));
}
void stockDate(QWidget* control)
{
    control->setFont(stockArial());
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
void stockList(QWidget* control)
{
    control->setFont(stockArial());
    static_cast<BoundCombo*>(control)->setDeleteEmpties(true);
}
void stockNote(QWidget* control)
{
    auto* note = static_cast<QLabel*>(control);
    // The note is a long sentence in a box 6510 wide, so it has to wrap and start at the top.
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setFont(stockArial());
}
void stockWatermark(QWidget* control)
{
    control->setFont(stockArial(15.75, true));
    control->setStyleSheet(QStringLiteral("color: #c6beb5; background: transparent;"));
}

// The catalogue the editor works for, when it is open.
frmPOS* catalogue()
{
    // Null when the catalogue is not loaded. The pointer is fetched again for each use and not
    // kept, so a catalogue that has closed in the meantime is not reached through a stale one.
    return forms::Loaded<frmPOS>();
}
} // namespace

frmPOSStock::frmPOSStock()
{
    setObjectName(QStringLiteral("frmPOSStock"));
    setCaption(QStringLiteral("Product"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    // Nothing places it when it opens: it stands at its design place, clear of the catalogue's Enter and Cancel.
    Move(2190, 2025, FormWidth, FormHeight);
    // The selector goes by the object name set above and so keeps the border off the child
    // widgets. Renaming the form without changing it here would lose the border.
    setStyleSheet(QStringLiteral("QWidget#frmPOSStock { border: 1px solid #404040; }"));
    // The fields must exist before the handlers are connected, as connectHandlers uses the widget
    // pointers that buildFields fills in.
    buildFields();
    connectHandlers();
}

// Each row gives kind, name, text, left, top, width, height, parent and setter; the names are then
// looked up to fill the members, so a renamed row needs its lookup renamed too. Captions end 60
// twips before their box: the one for the code ends at 120 + 1800 = 1920 and txtCode starts at
// 1980.
void frmPOSStock::buildFields()
{
    // The field captions stand right-aligned just left of their boxes, so each colon sits by its box.
    const ControlTable table(
        this,
        {
            {kind<Shape>, "Shape1", nullptr, 150, 90, 9495, 5535, nullptr, stockFrame},
            {kind<QLabel>, "lblStock", "Product Code  :", 120, 960, 1800, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_1", "Product Description  :", 30, 1350, 1890, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_2", "Supplier  :", 120, 1920, 1800, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_3", "Department  :", 120, 2310, 1800, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_4", "Selling Price  :", 120, 3480, 1800, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_5", "Cost Price  :", 120, 3090, 1800, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_6", "Stock  :", 4290, 3480, 1440, 330, nullptr, stockBoldCaption},
            {kind<QLabel>, "lblStock_7", "Reminder  :", 4290, 3090, 1440, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_8", "Created Date  :", 6360, 270, 1440, 330, nullptr, stockCaption},
            {kind<QLabel>, "lblStock_9", "Updated Date  :", 6360, 570, 1440, 330, nullptr, stockCaption},
            {kind<BoundLabel>, "lblCreatedDate", nullptr, 7860, 270, 1335, 330, nullptr, stockDate},
            {kind<BoundLabel>, "lblUpdatedDate", nullptr, 7860, 570, 1335, 330, nullptr, stockDate},
            {kind<BoundTextBox>, "txtCode", nullptr, 1980, 930, 2235, 330, nullptr, stockFont},
            {kind<BoundTextBox>, "txtDescription", nullptr, 1980, 1320, 5010, 330, nullptr, stockFont},
            {kind<BoundTextBox>, "txtCost", nullptr, 1980, 3060, 1335, 330, nullptr, stockFont},
            {kind<BoundTextBox>, "txtSell", nullptr, 1980, 3450, 1335, 330, nullptr, stockFont},
            {kind<BoundTextBox>, "txtReminder", nullptr, 5790, 3060, 1335, 330, nullptr, stockFont},
            {kind<BoundTextBox>, "txtStock", nullptr, 5790, 3450, 1335, 330, nullptr, stockFont},
            {kind<BoundCombo>, "cboSupplier", nullptr, 1980, 1890, 3915, 330, nullptr, stockList},
            {kind<BoundCombo>, "cboDepartment", nullptr, 1980, 2280, 3915, 330, nullptr, stockList},
            {kind<advCommandButton>, "cmdEnter", "En&ter", 7080, 1350, 915, 285, nullptr, QuietDataButtonSetting},
            {kind<advCommandButton>, "cmdCancel", "&Cancel", 8070, 1350, 915, 285, nullptr, QuietDataButtonSetting},
            {kind<BoundCheckBox>, "chkServiceType", "Service Type", 660, 4290, 1335, 375, nullptr, stockFont},
            {kind<QLabel>, "lblServiceType",
             "Check this option if you are entering a product which work as serving type, such as Printing "
             "Service, Document Scanning or Hardware Repairing.",
             660, 4680, 6510, 735, nullptr, stockNote},
            {kind<QLabel>, "lblBack", "STOCK", 8130, 5010, 1215, 405, nullptr, stockWatermark},
        });
    Shape1 = table.get<Shape>("Shape1");
    // The first caption has no number in its name, the others run from lblStock_1 to lblStock_9.
    // The index equals that number, and chkServiceType_Click picks captions 5, 6 and 7 by it, so
    // rows cannot be renumbered freely.
    lblStock[0] = table.get<QLabel>("lblStock");
    for (size_t i = 1; i < lblStock.size(); ++i)
        lblStock[i] = table.get<QLabel>(QStringLiteral("lblStock_%1").arg(i));
    lblCreatedDate = table.get<BoundLabel>("lblCreatedDate");
    lblUpdatedDate = table.get<BoundLabel>("lblUpdatedDate");
    txtCode = table.get<BoundTextBox>("txtCode");
    txtDescription = table.get<BoundTextBox>("txtDescription");
    txtCost = table.get<BoundTextBox>("txtCost");
    txtSell = table.get<BoundTextBox>("txtSell");
    txtReminder = table.get<BoundTextBox>("txtReminder");
    txtStock = table.get<BoundTextBox>("txtStock");
    cboSupplier = table.get<BoundCombo>("cboSupplier");
    cboDepartment = table.get<BoundCombo>("cboDepartment");
    cmdEnter = table.get<advCommandButton>("cmdEnter");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    // No close of its own: a window manager's close is its Cancel, so nothing typed outlives it.
    setWindowManagerClose(cmdCancel);
    chkServiceType = table.get<BoundCheckBox>("chkServiceType");
    lblServiceType = table.get<QLabel>("lblServiceType");
    lblBack = table.get<QLabel>("lblBack");

    // Tab goes through the fields as they stand, top to bottom.
    QWidget* order[] = {txtCode, txtDescription, cboSupplier, cboDepartment, txtCost, txtSell, txtReminder, txtStock};
    // Chains neighbours pair by pair, eight fields giving seven pairs. Each call places the second
    // widget after the first, so the pairs have to be set from the front.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmPOSStock::connectHandlers()
{
    using controls::advCommandButton;
    // The button has no save of its own; it runs the catalogue's Enter, and does nothing when the
    // catalogue is not loaded.
    connect(cmdEnter, &advCommandButton::Click, this, [] {
        common::trap(QStringLiteral("frmPOSStock.cmdEnter_Click"), [] {
            if (frmPOS* pos = catalogue())
                pos->cmdEnter_Click();
        });
    });
    connect(cmdCancel, &advCommandButton::Click, this, [] {
        common::trap(QStringLiteral("frmPOSStock.cmdCancel_Click"), [] {
            if (frmPOS* pos = catalogue())
                pos->cmdCancel_Click();
        });
    });
    // Stock is the last field in the tab order, so Return there finishes the entry. The key
    // arrives by reference: 13 is overwritten with 0 before the save is called, so the sender sees
    // no Return left to act on. Other keys pass unchanged.
    connect(KeyEvents::of(txtStock), &KeyEvents::KeyPress, this, [](int& KeyAscii) {
        common::trap(QStringLiteral("frmPOSStock.txtStock_KeyPress(KeyAscii)"),
                     [&] {
                         if (KeyAscii != 13)
                             return;
                         KeyAscii = 0;
                         if (frmPOS* pos = catalogue())
                             pos->cmdEnter_Click();
                     },
                     {KeyAscii});
    });
    // The signal comes on a change of state, whether by the operator or by code. A tick that stays
    // as it was sends nothing, which is why Form_Load also calls the handler itself.
    connect(chkServiceType, &QCheckBox::toggled, this, &frmPOSStock::chkServiceType_Click);
    // The pointer is captured by value because the loop variable is gone by the time the signal
    // arrives.
    for (BoundCombo* list : {cboSupplier, cboDepartment})
        connect(list, &BoundCombo::Click, this, [list] {
            common::trap(QStringLiteral("frmPOSStock.%1_Click(Area)").arg(list->objectName()),
                         [] { common::SoundPlayer().PlaySound(common::SoundEnum::Combo); });
        });
    for (BoundTextBox* box : {txtCode, txtDescription, txtCost, txtSell, txtReminder, txtStock})
        connect(box, &BoundTextBox::GotFocus, this, [box] {
            common::trap(QStringLiteral("frmPOSStock.%1_GotFocus").arg(box->objectName()),
                         [box] { basEnhanceControl::SelectAllText(box); });
        });
}

// The names shown to the operator differ from the bound fields: "Product Code" here is the field
// "Code" in rtnBindingControls, so they cannot serve as column names. The two combos and the
// service tick are not in the list, so a check that walks it has to look at them separately.
QList<QPair<BoundTextBox*, QString>> frmPOSStock::typedFields() const
{
    return {{txtCode, QStringLiteral("Product Code")}, {txtDescription, QStringLiteral("Product Description")},
            {txtCost, QStringLiteral("Cost Price")},   {txtSell, QStringLiteral("Selling Price")},
            {txtReminder, QStringLiteral("Reminder")}, {txtStock, QStringLiteral("Stock")}};
}

// Tells boxes apart by their pointers. Whatever is not matched, which today means Reminder and
// Stock, counts as a Count, so a new text or money box needs its own test here.
ProductText frmPOSStock::textKind(const BoundTextBox* box) const
{
    if (box == txtCode)
        return ProductText::Code;
    if (box == txtDescription)
        return ProductText::Description;
    if (box == txtCost || box == txtSell)
        return ProductText::Money;
    return ProductText::Count;
}

void frmPOSStock::Form_Load()
{
    common::trap(QStringLiteral("frmPOSStock.Form_Load"), [&] {
        // The order counts: the catalogue's buttons switch first, then the boxes are bound, and a
        // new record is blanked last so that the blanks win over whatever the binding put in the
        // boxes.
        rtnEditMode(true);
        rtnBindingControls();
        frmPOS* pos = catalogue();
        if (RecordEditing().AddingRecord())
            rtnClearTextbox();
        // Add Stock waits while the editor holds the product: its Enter would save the editor's change with it.
        if (pos)
            pos->cmdAdd->setEnabled(false);
        // Brings the boxes in line with the tick even if binding did not change it. For an
        // ordinary product the box starts unticked and stays so, and no toggled signal comes.
        chkServiceType_Click();
    });
}

void frmPOSStock::rtnBindingControls()
{
    frmPOS* pos = catalogue();
    // Without a catalogue or its data source the boxes simply stay unbound.
    if (!pos || !pos->CoreCLS)
        return;
    // A borrowed pointer: the catalogue owns the object, so Form_Unload has to unbind the boxes
    // again.
    clsDatabase* source = pos->CoreCLS.get();
    txtCode->bind(source, Member, QStringLiteral("Code"));
    txtDescription->bind(source, Member, QStringLiteral("Description"));
    txtCost->bind(source, Member, QStringLiteral("Cost Price"));
    txtCost->setDataFormat(QStringLiteral("Currency"));
    txtSell->bind(source, Member, QStringLiteral("Selling Price"));
    txtSell->setDataFormat(QStringLiteral("Currency"));
    txtReminder->bind(source, Member, QStringLiteral("Reminder"));
    txtStock->bind(source, Member, QStringLiteral("Stock"));
    chkServiceType->bind(source, Member, QStringLiteral("Service Type"));
    lblCreatedDate->bind(source, Member, QStringLiteral("Created Date"));
    lblCreatedDate->setDataFormat(QStringLiteral("Short Date"));
    lblUpdatedDate->bind(source, Member, QStringLiteral("Updated Date"));
    lblUpdatedDate->setDataFormat(QStringLiteral("Short Date"));
    // A combo works with two sources: its rows come from the supplier list, while the choice
    // belongs to the Supplier field of the product. The department combo below is set up the same
    // way.
    cboSupplier->setRowSource(pos->SupplierTypeCLS.get(), QStringLiteral("SupplierType"), QStringLiteral("Supplier"),
                              QStringLiteral("Code"));
    cboSupplier->bind(source, Member, QStringLiteral("Supplier"));
    cboDepartment->setRowSource(pos->DepartmentTypeCLS.get(), QStringLiteral("DepartmentType"),
                                QStringLiteral("Department"), QStringLiteral("Code"));
    cboDepartment->bind(source, Member, QStringLiteral("Department"));
}

void frmPOSStock::rtnClearTextbox()
{
    for (BoundTextBox* box : {txtCode, txtDescription, txtCost, txtSell, txtReminder, txtStock})
        box->setText(QString());
    // An index of -1 means that no row is chosen. The service tick is not touched by this method.
    cboSupplier->setListIndex(-1);
    cboDepartment->setListIndex(-1);
}

void frmPOSStock::chkServiceType_Click()
{
    common::trap(QStringLiteral("frmPOSStock.chkServiceType_Click"), [&] {
        // Only the value 1 counts as a service; any other leaves the boxes open for typing.
        const bool service = chkServiceType->Value() == 1;
        // Every setting is written for both cases, so the method can run again at will and
        // unticking restores the boxes. Selling Price is not in the list, since a service is still
        // sold at a price.
        for (BoundTextBox* box : {txtCost, txtReminder, txtStock}) {
            box->setEnabled(!service);
            box->setFrame(!service);
            box->setStyleSheet(service ? QStringLiteral("background: #f7f7ef; border: none;")
                                       : QStringLiteral("background: white;"));
        }
        // Cost Price, Stock and Reminder.
        for (int i : {5, 6, 7})
            lblStock[size_t(i)]->setEnabled(!service);
    });
}

// Called with true on load and false on unload. It changes two forms at once: the catalogue's
// buttons, if that form is there, and the visibility of this editor's fields.
void frmPOSStock::rtnEditMode(bool bol)
{
    common::trap(QStringLiteral("frmPOSStock.rtnEditMode(bol)"),
                 [&] {
                     if (frmPOS* pos = catalogue()) {
                         // All five are shown, but cmdAdd is not enabled or disabled below;
                         // Form_Load does that separately after this call.
                         for (auto* b : {pos->cmdNew, pos->cmdEdit, pos->cmdEnter, pos->cmdCancel, pos->cmdAdd})
                             b->setVisible(true);
                         pos->cmdNew->setEnabled(!bol);
                         pos->cmdEdit->setEnabled(!bol);
                         pos->cmdEnter->setEnabled(bol);
                         pos->cmdCancel->setEnabled(bol);
                         // Exactly one of the two is asked to be the default button: Enter while
                         // editing, Edit while browsing.
                         pos->cmdEnter->setDefault(bol);
                         pos->cmdEdit->setDefault(!bol);
                     }
                     // The list type is spelled out because the members are of different widget
                     // classes, from which the compiler cannot deduce one element type.
                     for (QWidget* w : std::initializer_list<QWidget*>{txtCode, txtDescription, txtCost, txtSell,
                                                                       txtReminder, txtStock, cboSupplier,
                                                                       cboDepartment, lblCreatedDate, lblUpdatedDate})
                         w->setVisible(bol);
                 },
                 {bol});
}

// Leaves cancel as it came, so this form does not itself refuse to close.
void frmPOSStock::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmPOSStock.Form_Unload(Cancel)"),
                 [&] {
                     rtnEditMode(false);
                     // The boxes let go of the catalogue's data source, which may go before they do.
                     for (BoundTextBox* box : {txtCode, txtDescription, txtCost, txtSell, txtReminder, txtStock})
                         box->bind(nullptr, QString(), QString());
                     for (BoundLabel* l : {lblCreatedDate, lblUpdatedDate})
                         l->bind(nullptr, QString(), QString());
                     chkServiceType->bind(nullptr, QString(), QString());
                     cboSupplier->bind(nullptr, QString(), QString());
                     cboDepartment->bind(nullptr, QString(), QString());
                     // The grid gets the focus back only if the catalogue is still loaded and on
                     // screen; it may be closing as well.
                     if (frmPOS* pos = catalogue(); pos && pos->isVisible())
                         pos->grdStock->setFocus();
                 },
                 {cancel});
}

} // namespace marlbeck
