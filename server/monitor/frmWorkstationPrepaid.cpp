#include "server/monitor/frmWorkstationPrepaid.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/cashier/CashierText.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/GlyphButton.h"

#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 4500, FormHeight = 3000;
constexpr OleColor WindowColor = RGB(222, 219, 206);
constexpr OleColor TitleColor = RGB(41, 92, 91);

QLabel* label(QWidget* parent, const char* name, const QString& text, const StdFont& font)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font.toQFont());
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    return l;
}

} // namespace

frmWorkstationPrepaid::frmWorkstationPrepaid()
{
    setObjectName(QStringLiteral("frmWorkstationPrepaid"));
    setCaption(QStringLiteral("Add Deposit"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleColor, 0, 0, FormWidth, 345);
    lblAction = label(this, "lblAction", QStringLiteral(" Add Deposit"), StdFont(QStringLiteral("Arial"), 9, true));
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 60, 45, FormWidth - 500, 255);
    dragBy(lblAction);
    cmdExit = closeBox(this, TitleColor, FormWidth - 375);

    lblPrepaid = label(this, "lblPrepaid", QString(), StdFont(QStringLiteral("Arial"), 18, true));
    lblPrepaid->setAlignment(Qt::AlignCenter);
    placeTwips(lblPrepaid, 240, 540, FormWidth - 480, 600);
    lblAmount = label(this, "lblAmount", QStringLiteral("Add Deposit :"), StdFont(QStringLiteral("Arial"), 9, true));
    placeTwips(lblAmount, 240, 1410, 1440, 255);
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignRight);
    txtAmount->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    placeTwips(txtAmount, 1740, 1350, 2520, 360);
    cmdEnter = new advCommandButton(this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setCaption(QStringLiteral("En&ter"));
    cmdEnter->setFont(StdFont(QStringLiteral("Arial"), 9, true));
    cmdEnter->setBackColor(RGB(64, 64, 64));
    cmdEnter->setForeColor(RGB(255, 255, 255));
    cmdEnter->setHighlightColor(RGB(255, 255, 0));
    cmdEnter->setAlignment(2);     // centred
    cmdEnter->setPlaySound(false); // the deposit plays its own sound
    placeTwips(cmdEnter, 3060, 1860, 1200, 375);
    lblBack = label(this, "lblBack", QStringLiteral("DEPOSIT"), StdFont(QStringLiteral("Arial"), 20.25, true));
    lblBack->setStyleSheet(QStringLiteral("color: #c6beb5; background: transparent;"));
    lblBack->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    placeTwips(lblBack, 1500, 2310, 2880, 600);
    lblBack->lower();

    // A thin border around the whole window.
    auto* border = new Shape(this);
    border->setObjectName(QStringLiteral("shpFrame"));
    border->setBorderColor(RGB(64, 64, 64));
    placeTwips(border, 0, 0, FormWidth, FormHeight);
    border->raise();

    setTabOrder(txtAmount, cmdEnter);
    // Return in the amount box adds it, as Enter does: typed again, the amount would run on after the old text.
    connect(KeyEvents::of(txtAmount), &KeyEvents::KeyPress, this, &frmWorkstationPrepaid::txtAmount_KeyPress);
    connect(cmdEnter, &advCommandButton::Click, this, &frmWorkstationPrepaid::cmdEnter_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmWorkstationPrepaid::cmdExit_Click);
}

// The credit of the workstation selected when the dialog opens; Enter books on the one selected then.
void frmWorkstationPrepaid::Form_Load()
{
    common::trap(QStringLiteral("frmWorkstationPrepaid.Form_Load"), [&] {
        lblPrepaid->setText(CurrencyText(PCs().Item(SelectedPC()(1))->PrepaidedCredit()));
        txtAmount->setFocus();
    });
}

void frmWorkstationPrepaid::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmWorkstationPrepaid.cmdEnter_Click"), [&] {
        const QString text = txtAmount->text();
        if (text.isEmpty()) {
            Unload();
            return;
        }
        const qint16 n = SelectedPC()(1);
        const std::shared_ptr<clsPC> R = PCs().Item(n);
        // A selection moved meanwhile to a workstation without a session (or to the counter) would leave the
        // credit to whoever opens the next session there.
        if (R->Status() != pcInUseMember && R->Status() != pcInUseNonMember) {
            MsgBox(QStringLiteral("You must LOG IN before you can use this functions."), Msg::Information,
                   QStringLiteral("Log In"));
            return;
        }
        if (frmCashier::Serving(n)) {
            MsgBox(
                HeldOpenText(QStringLiteral("The deposit could not be added"), QStringLiteral("cashier"), R->Caption()),
                Msg::Exclamation | Msg::OKOnly, QStringLiteral("Deposit"));
            txtAmount->setFocus();
            return;
        }
        const Currency c = R->PrepaidedCredit();
        // Text the locale cannot read as an amount, or a credit beyond the currency's range, is refused before
        // anything is written.
        Currency stored, shown;
        try {
            const Currency amount = AmountOfText(text);
            stored = c + amount;
            shown = c + RoundedAsShown(amount);
        } catch (const Error&) {
            MsgBox(QStringLiteral("The deposit is not a valid amount !"), Msg::Information, QStringLiteral("Invalid"));
            rtnRetype();
            return;
        }
        // A write the file refuses (traced) books nothing: the credit a restart would read stays the credit, and the
        // operator is told as the bill changes tell.
        clsRecovery recovery;
        if (!clsBill(n, *R, recovery).setDeposit(stored, shown)) {
            MsgBox(RecoveryRefusedText(), Msg::Information, QStringLiteral("Update"));
            rtnRetype();
            return;
        }
        lblPrepaid->setText(CurrencyText(shown));
        common::SoundPlayer().PlaySound(common::SoundEnum::Update);
        Unload();
    });
}

void frmWorkstationPrepaid::rtnRetype()
{
    // What the operator types next replaces the refused text.
    txtAmount->setFocus();
    txtAmount->selectAll();
}

void frmWorkstationPrepaid::txtAmount_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationPrepaid.txtAmount_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         KeyAscii = 0;
                         cmdEnter_Click();
                     }
                 },
                 {KeyAscii});
}

void frmWorkstationPrepaid::cmdExit_Click()
{
    common::trap(QStringLiteral("frmWorkstationPrepaid.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
