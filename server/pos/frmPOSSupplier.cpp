#include "server/pos/frmPOSSupplier.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"
#include "server/foundation/AddressBlock.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace marlbeck {

using namespace platform;

frmPOSSupplier::frmPOSSupplier()
    : frmCodeTable({QStringLiteral("frmPOSSupplier"),
                    QStringLiteral("Supplier"),
                    QStringLiteral("Supplier"),
                    QStringLiteral("[POS Supplier]"),
                    QStringLiteral("SUPPLIER"),
                    QStringLiteral("Supplier Code cannot be blank !"),
                    QStringLiteral("supplier"),
                    32,
                    {1000, 3000, 6000, 2000}})
{
    addField("Code :", "txtCode", 60, 990, 1320, 960, 2235, 330, txtCode);
    addField("Supplier :", "txtSupplier", 60, 1470, 1320, 1440, 2235, 330, txtName);
    addDescription(3930, 990, 5160, 960, 3075, 1230);
    auto* caption = new QLabel(QStringLiteral("Address : (Optional)  "), tabFrame);
    caption->setObjectName(QStringLiteral("lblMember_6"));
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    placeTwips(caption, 60, 1860, 1185, 465);
    auto* block = new QLabel(tabFrame);
    block->setObjectName(QStringLiteral("lblData_3"));
    block->setStyleSheet(QStringLiteral("background: transparent; border: none; font-weight: bold;"));
    block->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(block, 1320, 1920, 3075, 750);
    lblData << block;
    cmdShowAddress = new controls::advCommandButton(tabFrame);
    cmdShowAddress->setObjectName(QStringLiteral("cmdShowAddress"));
    cmdShowAddress->setCaption(QStringLiteral("Address..."));
    cmdShowAddress->setBackColor(0x00CEDBDE);
    cmdShowAddress->setAlignment(2);
    cmdShowAddress->setPlaySound(false);
    placeTwips(cmdShowAddress, 1320, 1920, 2235, 330);
    cmdShowAddress->hide();

    ctlAddress = new QFrame(this);
    ctlAddress->setObjectName(QStringLiteral("ctlAddress"));
    ctlAddress->setStyleSheet(QStringLiteral("QFrame#ctlAddress { background: #C6BEB5; border: 1px solid #435567; }"));
    placeTwips(ctlAddress, 0, 0, 4635, 2835);
    ctlAddress->hide();
    auto* title = new QLabel(QStringLiteral("Address"), ctlAddress);
    title->setObjectName(QStringLiteral("lblAddressTitle"));
    title->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    placeTwips(title, 270, 120, 1500, 255);
    cmdCloseBox = new controls::advCommandButton(ctlAddress);
    cmdCloseBox->setObjectName(QStringLiteral("cmdCloseBox"));
    cmdCloseBox->setCaption(QStringLiteral("r"));
    cmdCloseBox->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    cmdCloseBox->setBackColor(0x00B5BEC6);
    cmdCloseBox->setAlignment(2);
    placeTwips(cmdCloseBox, 4290, 60, 270, 255);
    struct Row {
        const char* caption;
        const char* name;
        int top;
        int width;
        BoundTextBox** box;
    };
    const Row rows[] = {
        {"Name :", "txtStreet", 510, 3390, &txtStreet}, {"Area :", "txtArea", 870, 3390, &txtArea},
        {"City :", "txtCity", 1230, 3390, &txtCity},    {"Poscode :", "txtPoscode", 1590, 1230, &txtPoscode},
        {"State :", "txtState", 1950, 1785, &txtState}, {"Country :", "txtCountry", 2310, 1785, &txtCountry}};
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption), ctlAddress);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        placeTwips(label, 30, row.top, 930, 330);
        *row.box = new BoundTextBox(ctlAddress);
        (*row.box)->setObjectName(QString::fromLatin1(row.name));
        placeTwips(*row.box, 990, row.top, row.width, 330);
    }
    cmdOK = new controls::advCommandButton(ctlAddress);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setBackColor(0x00CEDBDE);
    cmdOK->setAlignment(2);
    placeTwips(cmdOK, 3330, 2340, 915, 285);

    m_boxes = {{txtCode, QStringLiteral("Code")},     {txtName, QStringLiteral("Supplier")},
               {txtStreet, QStringLiteral("Street")}, {txtArea, QStringLiteral("Area")},
               {txtCity, QStringLiteral("City")},     {txtPoscode, QStringLiteral("Poscode")},
               {txtState, QStringLiteral("State")},   {txtCountry, QStringLiteral("Country")}};

    connect(cmdShowAddress, &controls::advCommandButton::Click, this, &frmPOSSupplier::cmdShowAddress_Click);
    connect(cmdOK, &controls::advCommandButton::Click, this, &frmPOSSupplier::cmdOK_Click);
    connect(cmdCloseBox, &controls::advCommandButton::Click, this,
            [this] { common::trap(QStringLiteral("frmPOSSupplier.ctlAddress_CloseBox"), [&] { rtnHideAddress(); }); });
    connectGrid(false);
}

void frmPOSSupplier::rtnShowOnLabel()
{
    frmCodeTable::rtnShowOnLabel();
    common::trap(QStringLiteral("frmPOSSupplier.rtnShowOnLabel"), [&] {
        lblData[3]->setText(AddressBlock({txtStreet->text(), txtArea->text(), txtPoscode->text(), txtCity->text(),
                                          txtState->text(), txtCountry->text()}));
    });
}

void frmPOSSupplier::rtnEditMode(bool bol)
{
    frmCodeTable::rtnEditMode(bol);
    cmdShowAddress->setVisible(bol);
}

void frmPOSSupplier::cmdShowAddress_Click()
{
    common::trap(QStringLiteral("frmPOSSupplier.cmdShowAddress_Click"), [&] {
        if (!ctlAddress->isVisible()) {
            common::SoundPlayer().PlaySound(common::SoundEnum::Combo);
            const QPoint at = cmdShowAddress->mapTo(this, QPoint(0, 0));
            ctlAddress->move(at.x(), at.y() - ctlAddress->height());
            ctlAddress->raise();
            ctlAddress->show();
            txtStreet->setFocus();
            return;
        }
        rtnHideAddress();
    });
}

void frmPOSSupplier::cmdOK_Click()
{
    common::trap(QStringLiteral("frmPOSSupplier.cmdOK_Click"), [&] { rtnHideAddress(); });
}

void frmPOSSupplier::rtnHideAddress()
{
    // The focus held inside the panel goes back to the "Address..." button: passed on along the window it would
    // reach the grid, whose getting it drops the supplier being entered.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && ctlAddress->isAncestorOf(focus)) {
        QWidget* back = cmdShowAddress->isVisible() ? static_cast<QWidget*>(cmdShowAddress) : txtName;
        if (back->isVisible() && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
    }
    ctlAddress->hide();
}

void frmPOSSupplier::entryEnded()
{
    rtnHideAddress();
}

} // namespace marlbeck
