/*
 * Shows a small dialog in which a delivered quantity is added to the stock of the catalogue's
 * current product. The constructor builds the controls from a table and connects their signals;
 * loading then binds the description and present stock to the data source held by frmPOS. Each
 * edit of the quantity runs StockTotal::of to refresh the total shown, and Enter runs it again in
 * rtnUpdate, which writes a changed total through the same source. The controls are then unbound
 * and the catalogue grid is bound again. frmPOS must be loaded, with its CoreCLS made, before
 * anything can be bound or stored.
 */
#include "server/pos/frmPOSTotal.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/StockTotal.h"
#include "server/pos/frmPOS.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/DarkButton.h"

#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 2835, FormHeight = 3690;
// OLE colours keep red in the lowest byte: 0x00EFF7F7 is red F7, green F7, blue EF, the same shade
// as the #f7f7ef style of the read-only figures. Change the two together, or those boxes stand out
// from the form.
constexpr OleColor Back = 0x00EFF7F7, Title = 0x00435567;
const QString Member = QStringLiteral("Stock");

// The result is null when no catalogue is loaded, so callers test it before reaching for CoreCLS.
frmPOS* catalogue()
{
    return forms::Loaded<frmPOS>();
}

// The settings of the dialog's rows that their kinds do not say.
void totalTitleBand(QWidget* control)
{
    // A picture box shows its drawing surface: the band is the surface cleared to the dark colour.
    static_cast<PictureBox*>(control)->surface().setBackColor(Title);
}
void totalTitle(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    control->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}
// Webdings draws the letter r as a cross, which is why the table gives cmdExit the caption "r"; in
// another font the letter itself would show.
void totalCloseButton(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    b->setBackColor(Title);
    b->setForeColor(0x00FFFFFF);
    b->setAlignment(2);
    b->setPlaySound(false);
}
void totalDescription(QWidget* control)
{
    auto* description = static_cast<QLabel*>(control);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    description->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
}
// Serves both the box and the rule above the total: Line1 is a Shape 15 twips high, one pixel at
// 96 dpi, so it reads as a line.
void totalFrame(QWidget* control)
{
    static_cast<Shape*>(control)->setBorderColor(Title);
}
// A table row takes a setting function whose one argument is the control, so the two wrappers
// below supply the value of bold.
void totalCaptionIn(QWidget* control, bool bold)
{
    auto* l = static_cast<QLabel*>(control);
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
}
void totalCaption(QWidget* control)
{
    totalCaptionIn(control, false);
}
void totalBoldCaption(QWidget* control)
{
    totalCaptionIn(control, true);
}
// A figure the operator types in has a frame; the others are read-only, without a frame or the focus.
void totalFigureIn(QWidget* control, bool bold, bool framed)
{
    auto* box = static_cast<QLineEdit*>(control);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(StdFont(QStringLiteral("Arial"), 9.75, bold).toQFont());
    if (!framed) {
        box->setFrame(false);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QStringLiteral("background: #f7f7ef;"));
    }
}
void totalFigure(QWidget* control)
{
    totalFigureIn(control, false, false);
}
void totalEntry(QWidget* control)
{
    totalFigureIn(control, false, true);
}
void totalBoldFigure(QWidget* control)
{
    totalFigureIn(control, true, false);
}
} // namespace

frmPOSTotal::frmPOSTotal()
{
    setObjectName(QStringLiteral("frmPOSTotal"));
    setCaption(QStringLiteral("Add Stock"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // The selector names the object, so the border falls on the form and not on its child widgets;
    // it must match the objectName set above.
    setStyleSheet(QStringLiteral("QWidget#frmPOSTotal { border: 1px solid #404040; }"));

    // Has to come before the connections, since the control pointers are null until the table has
    // made them.
    buildControls();

    connect(txtAdded, &QLineEdit::textChanged, this, &frmPOSTotal::txtAdded_Change);
    connect(KeyEvents::of(txtAdded), &KeyEvents::KeyPress, this, &frmPOSTotal::txtAdded_KeyPress);
    connect(cmdAdd, &controls::advCommandButton::Click, this, &frmPOSTotal::cmdAdd_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmPOSTotal::cmdExit_Click);
}

void frmPOSTotal::buildControls()
{
    using controls::advCommandButton;
    // The four numbers of a row are left, top, width and height in twips, followed by the parent's
    // name and the setting function. At 15 twips to a pixel (96 dpi), a figure box of 1215 by 330
    // comes out at 81 by 22 pixels.
    const ControlTable table(
        this,
        {
            {kind<PictureBox>, "picTitle", nullptr, 0, 0, 2835, 345, nullptr, totalTitleBand},
            {kind<QLabel>, "lblAction", "Add Stock", 120, 45, 1800, 255, "picTitle", totalTitle},
            {kind<advCommandButton>, "cmdExit", "r", 2490, 45, 270, 255, "picTitle", totalCloseButton},
            {kind<BoundLabel>, "lblDescription", "Stock Description", 120, 480, 2595, 660, nullptr, totalDescription},
            {kind<Shape>, "Shape1", nullptr, 60, 1230, 2715, 1620, nullptr, totalFrame},
            {kind<QLabel>, "lblRemained", "Stock Remained  :", 30, 1350, 1425, 330, nullptr, totalCaption},
            {kind<BoundTextBox>, "txtRemainded", nullptr, 1500, 1350, 1215, 330, nullptr, totalFigure},
            {kind<QLabel>, "lblAdded", "Stock Added  :", 30, 1800, 1425, 330, nullptr, totalCaption},
            {kind<QLineEdit>, "txtAdded", nullptr, 1500, 1800, 1215, 330, nullptr, totalEntry},
            {kind<Shape>, "Line1", nullptr, 1500, 2235, 1215, 15, nullptr, totalFrame},
            {kind<QLabel>, "lblTotal", "TOTAL  :", 30, 2370, 1425, 330, nullptr, totalBoldCaption},
            {kind<QLineEdit>, "txtTotal", nullptr, 1500, 2370, 1215, 330, nullptr, totalBoldFigure},
            {kind<advCommandButton>, "cmdAdd", "En&ter", 960, 3090, 915, 285, nullptr, QuietDataButtonSetting},
        });
    picTitle = table.get<PictureBox>("picTitle");
    lblAction = table.get<QLabel>("lblAction");
    // The form is borderless and so has no system title bar; this label takes over as the handle
    // to drag it by.
    dragBy(lblAction);
    cmdExit = table.get<advCommandButton>("cmdExit");
    lblDescription = table.get<BoundLabel>("lblDescription");
    txtRemainded = table.get<BoundTextBox>("txtRemainded");
    txtAdded = table.get<QLineEdit>("txtAdded");
    txtTotal = table.get<QLineEdit>("txtTotal");
    cmdAdd = table.get<advCommandButton>("cmdAdd");
}

void frmPOSTotal::Form_Load()
{
    common::trap(QStringLiteral("frmPOSTotal.Form_Load"), [&] {
        Move(4740, 2565);
        rtnBindingControls();
    });
}

void frmPOSTotal::rtnBindingControls()
{
    common::trap(QStringLiteral("frmPOSTotal.rtnBindingControls"), [&] {
        frmPOS* pos = catalogue();
        if (!pos || !pos->CoreCLS)
            return;
        lblDescription->bind(pos->CoreCLS.get(), Member, QStringLiteral("Description"));
        // Member names the data member and the last argument the field; here both read "Stock",
        // but they are separate names.
        txtRemainded->bind(pos->CoreCLS.get(), Member, QStringLiteral("Stock"));
        // No edit has run txtAdded_Change yet, so the total starts as a copy of the stock. This
        // has to follow the bind that fills txtRemainded.
        txtTotal->setText(txtRemainded->text());
    });
}

void frmPOSTotal::Form_Activate()
{
    common::trap(QStringLiteral("frmPOSTotal.Form_Activate"), [&] { txtAdded->setFocus(); });
}

// Runs on half-typed quantities too, so it shows the text of the result and leaves any refusal for
// rtnUpdate to report.
void frmPOSTotal::txtAdded_Change()
{
    common::trap(QStringLiteral("frmPOSTotal.txtAdded_Change"),
                 [&] { txtTotal->setText(StockTotal::of(txtRemainded->text(), txtAdded->text()).text); });
}

// Recomputes the total from the two boxes instead of reading txtTotal back. A return inside the
// lambda leaves only the lambda, so saved is declared outside it and is still false after the
// early exits.
bool frmPOSTotal::rtnUpdate()
{
    bool saved = false;
    common::trap(QStringLiteral("frmPOSTotal.rtnUpdate"), [&] {
        frmPOS* pos = catalogue();
        if (!pos || !pos->CoreCLS)
            return;
        const StockTotal total = StockTotal::of(txtRemainded->text(), txtAdded->text());
        if (!total.refusal.isEmpty()) {
            MsgBox(total.refusal, Msg::Information, total.title);
            txtAdded->setFocus();
            return;
        }
        clsDatabase& source = *pos->CoreCLS;
        // Noted before the grid is bound again below, so that the operator's row can be selected
        // afterwards.
        const qint16 row = qint16(pos->grdStock->Row());
        // An unchanged total skips the database and counts as saved. For a changed one, toInt
        // gives 0 for text it cannot read, so the write relies on the refusal test above having
        // stopped such totals.
        if (total.changed) {
            // Only this product's stock is pending: the catalogue refuses the dialog while anything else is.
            source.setFields(Variant(QStringLiteral("Stock")), Variant(total.text.toInt()));
            source.Update();
            if (const qint32 failure = source.LastDllError(); failure != 0) {
                // A general failure gets no message here, but Cancel follows every failure so that
                // the edit does not stay pending in the shared source.
                if (failure != ErrNo::GeneralFailure)
                    MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
                source.Cancel();
            } else {
                saved = true;
            }
        } else {
            saved = true;
        }
        if (!txtAdded->text().isEmpty() && saved)
            common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        // Both controls let go of the source before the catalogue binds its grid to it again. The
        // total had to be computed earlier, while txtRemainded was still bound to the stock.
        lblDescription->bind(nullptr, QString(), QString());
        txtRemainded->bind(nullptr, QString(), QString());
        pos->rtnBindingGrid();
        qint16 again = row;
        pos->grid().SelectRow(again);
        pos->rtnAddStockState();
        saved = true;
    });
    return saved;
}

void frmPOSTotal::cmdAdd_Click()
{
    common::trap(QStringLiteral("frmPOSTotal.cmdAdd_Click"), [&] {
        if (rtnUpdate())
            Unload();
    });
}

void frmPOSTotal::cmdExit_Click()
{
    common::trap(QStringLiteral("frmPOSTotal.cmdExit_Click"), [&] { Unload(); });
}

void frmPOSTotal::txtAdded_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmPOSTotal.txtAdded_KeyPress(KeyAscii)"),
                 [&] {
                     // 13 is Enter and 27 is Escape. KeyAscii is a reference, so setting it to 0
                     // tells the sender that the key has been used up.
                     if (KeyAscii == 13) {
                         KeyAscii = 0;
                         cmdAdd_Click();
                     } else if (KeyAscii == 27) {
                         KeyAscii = 0;
                         Unload();
                     }
                 },
                 {KeyAscii});
}

} // namespace marlbeck
