#include "server/pos/frmPOSStock.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/frmPOS.h"
#include "server/shell/ProgramForms.h"

#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 9735, FormHeight = 5700;
constexpr OleColor Back = 0x00EFF7F7;
const QString Member = QStringLiteral("Stock");

// The catalogue the editor works for, when it is open.
frmPOS* catalogue()
{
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
    setStyleSheet(QStringLiteral("QWidget#frmPOSStock { border: 1px solid #404040; }"));
    buildFields();
    connectHandlers();
}

void frmPOSStock::buildFields()
{
    Shape1 = new Shape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setBorderColor(0x00435567);
    placeTwips(Shape1, 150, 90, 9495, 5535);

    struct Caption {
        const char* text;
        int left, top;
    };
    // The field labels, right-aligned so each colon stands just left of its box.
    const Caption captions[10] = {{"Product Code  :", 420, 960},   {"Product Description  :", 330, 1350},
                                  {"Supplier  :", 420, 1920},      {"Department  :", 420, 2310},
                                  {"Selling Price  :", 420, 3480}, {"Cost Price  :", 420, 3090},
                                  {"Stock  :", 4590, 3480},        {"Reminder  :", 4590, 3090},
                                  {"Created Date  :", 6660, 270},  {"Updated Date  :", 6660, 570}};
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i].text), this);
        l->setObjectName(i == 0 ? QStringLiteral("lblStock") : QStringLiteral("lblStock_%1").arg(i));
        l->setFont(StdFont(QStringLiteral("Arial"), 8.25, i == 6).toQFont());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("QLabel { background: transparent; } QLabel:disabled { color: #a0a0a0; }"));
        const int boxLeft = captions[i].left >= 6660 ? 7860 : captions[i].left >= 4590 ? 5790 : 1980;
        placeTwips(l, captions[i].left - 300, captions[i].top, boxLeft - captions[i].left + 300 - 60, 330);
        lblStock[size_t(i)] = l;
    }

    auto dateLabel = [this](const char* name, int top) {
        auto* l = new BoundLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        placeTwips(l, 7860, top, 1335, 330);
        return l;
    };
    lblCreatedDate = dateLabel("lblCreatedDate", 270);
    lblUpdatedDate = dateLabel("lblUpdatedDate", 570);

    auto box = [this](const char* name, int left, int top, int width) {
        auto* b = new BoundTextBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        placeTwips(b, left, top, width, 330);
        return b;
    };
    txtCode = box("txtCode", 1980, 930, 2235);
    txtDescription = box("txtDescription", 1980, 1320, 5010);
    txtCost = box("txtCost", 1980, 3060, 1335);
    txtSell = box("txtSell", 1980, 3450, 1335);
    txtReminder = box("txtReminder", 5790, 3060, 1335);
    txtStock = box("txtStock", 5790, 3450, 1335);

    auto list = [this](const char* name, int top) {
        auto* c = new BoundCombo(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        c->setDeleteEmpties(true);
        placeTwips(c, 1980, top, 3915, 330);
        return c;
    };
    cboSupplier = list("cboSupplier", 1890);
    cboDepartment = list("cboDepartment", 2280);

    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new controls::advCommandButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setBackColor(0x00CEDBDE);
        b->setHighlightColor(0x00808080);
        b->setFont(StdFont(QStringLiteral("Arial"), 8.25));
        b->setAlignment(2);
        b->setPlaySound(false);
        placeTwips(b, left, 1350, 915, 285);
        return b;
    };
    cmdEnter = button("cmdEnter", QStringLiteral("En&ter"), 7080);
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"), 8070);

    chkServiceType = new BoundCheckBox(this);
    chkServiceType->setObjectName(QStringLiteral("chkServiceType"));
    chkServiceType->setText(QStringLiteral("Service Type"));
    chkServiceType->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(chkServiceType, 660, 4290, 1335, 375);
    lblServiceType = new QLabel(
        QStringLiteral("Check this option if you are entering a product which work as serving type, such as Printing "
                       "Service, Document Scanning or Hardware Repairing."),
        this);
    lblServiceType->setObjectName(QStringLiteral("lblServiceType"));
    lblServiceType->setWordWrap(true);
    lblServiceType->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblServiceType->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(lblServiceType, 660, 4680, 6510, 735);
    // Tab goes through the fields as they stand, top to bottom.
    QWidget* order[] = {txtCode, txtDescription, cboSupplier, cboDepartment, txtCost, txtSell, txtReminder, txtStock};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    lblBack = new QLabel(QStringLiteral("STOCK"), this);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 15.75, true).toQFont());
    lblBack->setStyleSheet(QStringLiteral("color: #c6beb5; background: transparent;"));
    placeTwips(lblBack, 8130, 5010, 1215, 405);
}

void frmPOSStock::connectHandlers()
{
    using controls::advCommandButton;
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
    connect(chkServiceType, &QCheckBox::toggled, this, &frmPOSStock::chkServiceType_Click);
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

QList<QPair<BoundTextBox*, QString>> frmPOSStock::typedFields() const
{
    return {{txtCode, QStringLiteral("Product Code")}, {txtDescription, QStringLiteral("Product Description")},
            {txtCost, QStringLiteral("Cost Price")},   {txtSell, QStringLiteral("Selling Price")},
            {txtReminder, QStringLiteral("Reminder")}, {txtStock, QStringLiteral("Stock")}};
}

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
        rtnEditMode(true);
        rtnBindingControls();
        frmPOS* pos = catalogue();
        if (RecordEditing().AddingRecord())
            rtnClearTextbox();
        // Add Stock waits while the editor holds the product: its Enter would save the editor's change with it.
        if (pos)
            pos->cmdAdd->setEnabled(false);
        chkServiceType_Click();
    });
}

void frmPOSStock::rtnBindingControls()
{
    frmPOS* pos = catalogue();
    if (!pos || !pos->CoreCLS)
        return;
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
    cboSupplier->setListIndex(-1);
    cboDepartment->setListIndex(-1);
}

void frmPOSStock::chkServiceType_Click()
{
    common::trap(QStringLiteral("frmPOSStock.chkServiceType_Click"), [&] {
        const bool service = chkServiceType->Value() == 1;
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

void frmPOSStock::rtnEditMode(bool bol)
{
    common::trap(QStringLiteral("frmPOSStock.rtnEditMode(bol)"),
                 [&] {
                     if (frmPOS* pos = catalogue()) {
                         for (auto* b : {pos->cmdNew, pos->cmdEdit, pos->cmdEnter, pos->cmdCancel, pos->cmdAdd})
                             b->setVisible(true);
                         pos->cmdNew->setEnabled(!bol);
                         pos->cmdEdit->setEnabled(!bol);
                         pos->cmdEnter->setEnabled(bol);
                         pos->cmdCancel->setEnabled(bol);
                         pos->cmdEnter->setDefault(bol);
                         pos->cmdEdit->setDefault(!bol);
                     }
                     for (QWidget* w : std::initializer_list<QWidget*>{txtCode, txtDescription, txtCost, txtSell,
                                                                       txtReminder, txtStock, cboSupplier,
                                                                       cboDepartment, lblCreatedDate, lblUpdatedDate})
                         w->setVisible(bol);
                 },
                 {bol});
}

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
                     if (frmPOS* pos = catalogue(); pos && pos->isVisible())
                         pos->grdStock->setFocus();
                 },
                 {cancel});
}

} // namespace marlbeck
