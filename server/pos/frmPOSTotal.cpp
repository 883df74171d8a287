#include "server/pos/frmPOSTotal.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/StockTotal.h"
#include "server/pos/frmPOS.h"
#include "server/shell/ProgramForms.h"

#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 2835, FormHeight = 3690;
constexpr OleColor Back = 0x00EFF7F7, Title = 0x00435567;
const QString Member = QStringLiteral("Stock");

frmPOS* catalogue()
{
    return forms::Loaded<frmPOS>();
}

QLabel* caption(QWidget* parent, const char* name, const char* text, int top, bool bold = false)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, 30, top, 1425, 330);
    return l;
}

void figureBox(QLineEdit* box, const char* name, int top, bool bold, bool framed)
{
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(StdFont(QStringLiteral("Arial"), 9.75, bold).toQFont());
    if (!framed) {
        box->setFrame(false);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QStringLiteral("background: #f7f7ef;"));
    }
    placeTwips(box, 1500, top, 1215, 330);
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
    setStyleSheet(QStringLiteral("QWidget#frmPOSTotal { border: 1px solid #404040; }"));

    picTitle = new PictureBox(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setStyleSheet(QStringLiteral("background: #675543;"));
    picTitle->setAutoFillBackground(true);
    QPalette palette = picTitle->palette();
    palette.setColor(QPalette::Window, toQColor(Title));
    picTitle->setPalette(palette);
    placeTwips(picTitle, 0, 0, FormWidth, 345);
    lblAction = new QLabel(QStringLiteral("Add Stock"), picTitle);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 120, 45, 1800, 255);
    dragBy(lblAction);
    cmdExit = new controls::advCommandButton(picTitle);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setCaption(QStringLiteral("r"));
    cmdExit->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    cmdExit->setBackColor(Title);
    cmdExit->setForeColor(0x00FFFFFF);
    cmdExit->setAlignment(2);
    cmdExit->setPlaySound(false);
    placeTwips(cmdExit, FormWidth - 345, 45, 270, 255);

    lblDescription = new BoundLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setText(QStringLiteral("Stock Description"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignCenter);
    lblDescription->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    placeTwips(lblDescription, 120, 480, FormWidth - 240, 660);

    auto* shape = new Shape(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setBorderColor(Title);
    placeTwips(shape, 60, 1230, FormWidth - 120, 1620);
    caption(this, "lblRemained", "Stock Remained  :", 1350);
    txtRemainded = new BoundTextBox(this);
    figureBox(txtRemainded, "txtRemainded", 1350, false, false);
    caption(this, "lblAdded", "Stock Added  :", 1800);
    txtAdded = new QLineEdit(this);
    figureBox(txtAdded, "txtAdded", 1800, false, true);
    auto* line = new Shape(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setBorderColor(Title);
    placeTwips(line, 1500, 2235, 1215, 15);
    caption(this, "lblTotal", "TOTAL  :", 2370, true);
    txtTotal = new QLineEdit(this);
    figureBox(txtTotal, "txtTotal", 2370, true, false);

    cmdAdd = new controls::advCommandButton(this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setCaption(QStringLiteral("En&ter"));
    cmdAdd->setBackColor(0x00CEDBDE);
    cmdAdd->setHighlightColor(0x00808080);
    cmdAdd->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    cmdAdd->setAlignment(2);
    cmdAdd->setPlaySound(false);
    placeTwips(cmdAdd, 960, 3090, 915, 285);

    connect(txtAdded, &QLineEdit::textChanged, this, &frmPOSTotal::txtAdded_Change);
    connect(KeyEvents::of(txtAdded), &KeyEvents::KeyPress, this, &frmPOSTotal::txtAdded_KeyPress);
    connect(cmdAdd, &controls::advCommandButton::Click, this, &frmPOSTotal::cmdAdd_Click);
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmPOSTotal::cmdExit_Click);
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
        txtRemainded->bind(pos->CoreCLS.get(), Member, QStringLiteral("Stock"));
        txtTotal->setText(txtRemainded->text());
    });
}

void frmPOSTotal::Form_Activate()
{
    common::trap(QStringLiteral("frmPOSTotal.Form_Activate"), [&] { txtAdded->setFocus(); });
}

void frmPOSTotal::txtAdded_Change()
{
    common::trap(QStringLiteral("frmPOSTotal.txtAdded_Change"),
                 [&] { txtTotal->setText(StockTotal::of(txtRemainded->text(), txtAdded->text()).text); });
}

bool frmPOSTotal::rtnUpdate()
{
    bool saved = false;
    common::trap(QStringLiteral("frmPOSTotal.rtnUpdate"), [&] {
        frmPOS* pos = catalogue();
        if (!pos || !pos->CoreCLS)
            return;
        const StockTotal total = StockTotal::of(txtRemainded->text(), txtAdded->text());
        if (!total.refusal.isEmpty()) {
            MsgBox(total.refusal, Msg::Information, QStringLiteral("Add Stock"));
            return;
        }
        clsDatabase& source = *pos->CoreCLS;
        const qint16 row = qint16(pos->grdStock->Row());
        if (total.changed) {
            // Only this product's stock is pending: the catalogue refuses the dialog while anything else is.
            source.setFields(Variant(QStringLiteral("Stock")), Variant(total.text.toInt()));
            source.Update();
            if (const qint32 failure = source.LastDllError(); failure != 0) {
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
