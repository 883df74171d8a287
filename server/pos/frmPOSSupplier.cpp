/*
 * Adds a postal address to the shared code-table form for suppliers. The constructor passes the
 * table's names and messages to the base class, adds the fields, and registers the boxes with
 * their column names and length limits. While browsing, the address appears as one block of text;
 * during entry a button in the same spot opens a panel of six boxes. The panel is opened through
 * rtnPlaceAddress and closed through rtnHideAddress, whether by OK, its close box, a second press
 * of the button or the end of the entry.
 */
#include "server/pos/frmPOSSupplier.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Twips.h"
#include "server/foundation/AddressBlock.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {
// The settings of the address rows that their kinds do not say.
void supplierAddressCaption(QWidget* control)
{
    static_cast<QLabel*>(control)->setWordWrap(true);
    control->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
}
void supplierAddressBlock(QWidget* control)
{
    control->setStyleSheet(QStringLiteral("background: transparent; border: none; font-weight: bold;"));
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
// Starts hidden because it shares its place with the address block; rtnEditMode shows it for
// entry. Its built-in sound is off since cmdShowAddress_Click plays one itself, and only on
// opening.
void supplierShowAddressButton(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setBackColor(0x00CEDBDE);
    b->setAlignment(2);
    b->setPlaySound(false);
    b->hide();
}
void supplierAddressPanel(QWidget* control)
{
    // The selector names the panel itself. A QLabel is also a QFrame, so a rule for plain QFrame
    // would draw the border and background around each label inside too.
    control->setStyleSheet(QStringLiteral("QFrame#ctlAddress { background: #C6BEB5; border: 1px solid #435567; }"));
    control->hide();
}
void supplierPanelTitle(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
}
void supplierCloseBox(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    // The button's text "r" is drawn in Webdings, where it is a symbol and not a letter, so font
    // and text belong together.
    b->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    // In blue, green, red order this is #C6BEB5, the background of the panel, so the close box
    // blends into it.
    b->setBackColor(0x00B5BEC6);
    b->setAlignment(2);
}
void supplierAddressLabel(QWidget* control)
{
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
}
void supplierOKButton(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setBackColor(0x00CEDBDE);
    b->setAlignment(2);
}
} // namespace

// The base class takes its settings by position, so their order has to be kept.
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
    // Has to come after the fields above, whose labels fill the first places of lblData, and
    // before the lists below, which copy the box pointers: until it has run, the address boxes are
    // still null.
    buildAddress();

    // Pairs each box with its column. The name box goes with the column "Supplier", not with one
    // called Name.
    m_boxes = {{txtCode, QStringLiteral("Code")},     {txtName, QStringLiteral("Supplier")},
               {txtStreet, QStringLiteral("Street")}, {txtArea, QStringLiteral("Area")},
               {txtCity, QStringLiteral("City")},     {txtPoscode, QStringLiteral("Poscode")},
               {txtState, QStringLiteral("State")},   {txtCountry, QStringLiteral("Country")}};
    // The address columns' widths: a longer line is refused as typed, as a code or a name is.
    m_limits = {{txtStreet, "Street", 50}, {txtArea, "Area", 50},   {txtPoscode, "Poscode", 10},
                {txtCity, "City", 50},     {txtState, "State", 50}, {txtCountry, "Country", 50}};

    connect(cmdShowAddress, &controls::advCommandButton::Click, this, &frmPOSSupplier::cmdShowAddress_Click);
    connect(cmdOK, &controls::advCommandButton::Click, this, &frmPOSSupplier::cmdOK_Click);
    // rtnHideAddress has no trap of its own, so the handler wraps it, as cmdOK_Click does.
    connect(cmdCloseBox, &controls::advCommandButton::Click, this,
            [this] { common::trap(QStringLiteral("frmPOSSupplier.ctlAddress_CloseBox"), [&] { rtnHideAddress(); }); });
    connectGrid(false);
}

// Uses two tables because the parents differ. The panel belongs to the form, not the tab frame:
// with the button at 1920 and a height of 2835 it would start at 1920 - 2835 = -915 in the frame,
// and Qt would clip what lies above the frame's top. The rows after the panel's name it as parent,
// so their positions count from its corner.
void frmPOSSupplier::buildAddress()
{
    using controls::advCommandButton;
    // On the tab frame, in one place: the address block in display mode, the button that opens the panel in entry
    // mode.
    const ControlTable onTab(
        tabFrame, {
                      {kind<QLabel>, "lblMember_6", "Address : (Optional)  ", 60, 1860, 1185, 465, nullptr,
                       supplierAddressCaption},
                      {kind<QLabel>, "lblData_3", nullptr, 1320, 1920, 3075, 750, nullptr, supplierAddressBlock},
                      {kind<advCommandButton>, "cmdShowAddress", "Address...", 1320, 1920, 2235, 330, nullptr,
                       supplierShowAddressButton},
                  });
    // Appended as the fourth label; rtnShowOnLabel reaches it as lblData[3], so the order in which
    // labels are added matters.
    lblData << onTab.get<QLabel>("lblData_3");
    cmdShowAddress = onTab.get<advCommandButton>("cmdShowAddress");

    // The address panel, hidden until the button places and opens it.
    const ControlTable panel(
        this, {
                  {kind<QFrame>, "ctlAddress", nullptr, 0, 0, 4635, 2835, nullptr, supplierAddressPanel},
                  {kind<QLabel>, "lblAddressTitle", "Address", 270, 120, 1500, 255, "ctlAddress", supplierPanelTitle},
                  {kind<advCommandButton>, "cmdCloseBox", "r", 4290, 60, 270, 255, "ctlAddress", supplierCloseBox},
                  {kind<QLabel>, "lblAddress_0", "Name :", 30, 510, 930, 330, "ctlAddress", supplierAddressLabel},
                  {kind<BoundTextBox>, "txtStreet", nullptr, 990, 510, 3390, 330, "ctlAddress"},
                  {kind<QLabel>, "lblAddress_1", "Area :", 30, 870, 930, 330, "ctlAddress", supplierAddressLabel},
                  {kind<BoundTextBox>, "txtArea", nullptr, 990, 870, 3390, 330, "ctlAddress"},
                  {kind<QLabel>, "lblAddress_2", "City :", 30, 1230, 930, 330, "ctlAddress", supplierAddressLabel},
                  {kind<BoundTextBox>, "txtCity", nullptr, 990, 1230, 3390, 330, "ctlAddress"},
                  {kind<QLabel>, "lblAddress_3", "Poscode :", 30, 1590, 930, 330, "ctlAddress", supplierAddressLabel},
                  {kind<BoundTextBox>, "txtPoscode", nullptr, 990, 1590, 1230, 330, "ctlAddress"},
                  {kind<QLabel>, "lblAddress_4", "State :", 30, 1950, 930, 330, "ctlAddress", supplierAddressLabel},
                  {kind<BoundTextBox>, "txtState", nullptr, 990, 1950, 1785, 330, "ctlAddress"},
                  {kind<QLabel>, "lblAddress_5", "Country :", 30, 2310, 930, 330, "ctlAddress", supplierAddressLabel},
                  {kind<BoundTextBox>, "txtCountry", nullptr, 990, 2310, 1785, 330, "ctlAddress"},
                  {kind<advCommandButton>, "cmdOK", "OK", 3330, 2340, 915, 285, "ctlAddress", supplierOKButton},
              });
    ctlAddress = panel.get<QFrame>("ctlAddress");
    cmdCloseBox = panel.get<advCommandButton>("cmdCloseBox");
    txtStreet = panel.get<BoundTextBox>("txtStreet");
    txtArea = panel.get<BoundTextBox>("txtArea");
    txtCity = panel.get<BoundTextBox>("txtCity");
    txtPoscode = panel.get<BoundTextBox>("txtPoscode");
    txtState = panel.get<BoundTextBox>("txtState");
    txtCountry = panel.get<BoundTextBox>("txtCountry");
    cmdOK = panel.get<advCommandButton>("cmdOK");
}

void frmPOSSupplier::rtnShowOnLabel()
{
    frmCodeTable::rtnShowOnLabel();
    common::trap(QStringLiteral("frmPOSSupplier.rtnShowOnLabel"), [&] {
        // Reads the address boxes, which hold their text even while the panel is hidden. Poscode
        // goes before City here, although the panel lists City first.
        lblData[3]->setText(AddressBlock({txtStreet->text(), txtArea->text(), txtPoscode->text(), txtCity->text(),
                                          txtState->text(), txtCountry->text()}));
    });
}

void frmPOSSupplier::rtnEditMode(bool bol)
{
    frmCodeTable::rtnEditMode(bol);
    // Follows the mode after the base class has switched its own controls.
    cmdShowAddress->setVisible(bol);
}

// Works as a switch: the first press opens the panel and puts the cursor in Street, the next one
// closes it.
void frmPOSSupplier::cmdShowAddress_Click()
{
    common::trap(QStringLiteral("frmPOSSupplier.cmdShowAddress_Click"), [&] {
        if (!ctlAddress->isVisible()) {
            common::SoundPlayer().PlaySound(common::SoundEnum::Combo);
            rtnPlaceAddress();
            txtStreet->setFocus();
            return;
        }
        rtnHideAddress();
    });
}

void frmPOSSupplier::rtnPlaceAddress()
{
    // The button's position counts from the tab frame but the panel's from the form, so it is
    // converted first. It is worked out at each opening, so a moved button is followed.
    const QPoint at = cmdShowAddress->mapTo(this, QPoint(0, 0));
    // The panel's bottom edge meets the button's top, leaving the button free for closing it. With
    // the button at 300 pixels and a panel 189 high, the panel starts at 111.
    ctlAddress->move(at.x(), at.y() - ctlAddress->height());
    ctlAddress->raise();
    ctlAddress->show();
}

void frmPOSSupplier::rtnShowRefused(QWidget* box)
{
    // A refused address box may sit in the closed panel, so that is opened first and the operator
    // can see the box. cmdShowAddress_Click would not do here: it moves the focus to Street and
    // closes an open panel. For boxes outside the panel only the focus moves.
    if (ctlAddress->isAncestorOf(box) && !ctlAddress->isVisible())
        rtnPlaceAddress();
    box->setFocus();
}

// OK only closes the panel. The text stays in the boxes and nothing is stored at this point.
void frmPOSSupplier::cmdOK_Click()
{
    common::trap(QStringLiteral("frmPOSSupplier.cmdOK_Click"), [&] { rtnHideAddress(); });
}

void frmPOSSupplier::rtnHideAddress()
{
    // The focus held inside the panel goes back to the "Address..." button: passed on along the window it would
    // reach the grid, whose getting it drops the supplier being entered.
    const QWidget* focus = QApplication::focusWidget();
    // A null focus, or one outside the panel, is left alone. The move must come before the hide
    // below, while the panel still holds the focus.
    if (focus && ctlAddress->isAncestorOf(focus)) {
        // The name box stands in when the button is already hidden, as it is after
        // rtnEditMode(false). The cast gives both choices one common pointer type.
        QWidget* back = cmdShowAddress->isVisible() ? static_cast<QWidget*>(cmdShowAddress) : txtName;
        // If the chosen widget is hidden or disabled, the focus is not moved here.
        if (back->isVisible() && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
    }
    ctlAddress->hide();
}

void frmPOSSupplier::entryEnded()
{
    // Does no harm when the panel was not open: hiding a hidden widget changes nothing.
    rtnHideAddress();
}

} // namespace marlbeck
