#include "server/cashier/frmCashierChange.h"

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
#include "server/foundation/basEnhanceControl.h"
#include "server/shell/DarkButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 4485, FormHeight = 5880;
constexpr OleColor Back = 0x00EFF7F7, TitleBand = 0x005B5C29;

QLineEdit* amountBox(QWidget* parent, const char* name, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(StdFont(QStringLiteral("Arial"), 24, true).toQFont());
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    placeTwips(box, 1680, top, 2640, 630);
    return box;
}

// An amount box shows its whole text: the font steps down from the design size until the text fits its width.
void fitAmount(QLineEdit* box)
{
    QFont font = box->font();
    font.setPointSizeF(24);
    const int room = box->width() - 8;
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(box->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 1);
    box->setFont(font);
}

void caption(QWidget* parent, const char* name, const QString& text, int top, int height)
{
    // A caption wider than its place takes a second line instead of running over the dialog's edge, its colon kept
    // with the last word.
    auto* l = new QLabel(QString(text).replace(QStringLiteral(" :"), QStringLiteral("\u00A0:")), parent);
    l->setWordWrap(true);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(l, 120, top, 1500, height);
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& text, int left)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(text);
    StyleDataButton(b, true);
    placeTwips(b, left, 4860, 1215, 375);
    return b;
}
} // namespace

frmCashierChange::frmCashierChange(frmCashier* cashier) : m_cashier(cashier)
{
    setObjectName(QStringLiteral("frmCashierChange"));
    setCaption(QStringLiteral("TOTAL :"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleBand, 0, 0, FormWidth, 345);
    lblAction = new QLabel(QStringLiteral("TOTAL :"), this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 120, 60, FormWidth - 240, 225);
    dragBy(lblAction);

    const int tops[] = {540, 1240, 1940, 2640, 3340};
    caption(this, "lblUsage", QStringLiteral("Computer Usage :"), tops[0], 630);
    txtUsage = amountBox(this, "txtUsage", tops[0]);
    caption(this, "lblBilling", QStringLiteral("P.O.S Billing :"), tops[1], 630);
    txtBilling = amountBox(this, "txtBilling", tops[1]);
    caption(this, "lblDeposit", QStringLiteral("Deposit :"), tops[2], 630);
    txtDeposit = amountBox(this, "txtDeposit", tops[2]);
    caption(this, "lblTotal", QStringLiteral("Total :"), tops[3], 630);
    txtTotal = amountBox(this, "txtTotal", tops[3]);
    caption(this, "lblPay", QStringLiteral("PAY AMOUNT :"), tops[4], 630);
    txtPay = amountBox(this, "txtPay", tops[4]);
    caption(this, "lblCash", QStringLiteral("Cash Received :"), 4140, 330);
    txtCash = new QLineEdit(this);
    txtCash->setObjectName(QStringLiteral("txtCash"));
    txtCash->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(txtCash, 1680, 4140, 2640, 330);

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), 1680);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"), 3105);
    setWindowManagerClose(cmdCancel);

    connect(KeyEvents::of(txtCash), &KeyEvents::KeyPress, this, &frmCashierChange::txtCash_KeyPress);
    connect(cmdOK, &controls::advCommandButton::Click, this, &frmCashierChange::ShowChange);
    connect(cmdCancel, &controls::advCommandButton::Click, this, &frmCashierChange::cmdCancel_Click);
}

void frmCashierChange::Form_Load()
{
    common::trap(QStringLiteral("frmCashierChange.Form_Load"), [&] {
        if (!m_cashier)
            return;
        // Over the cashier, where it stands at its design place.
        Move(m_cashier->Left() + 2925, m_cashier->Top() + 1635);
        m_cashier->setCashierStatus(csPaymentOpen);
    });
}

void frmCashierChange::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmCashierChange.Form_Unload(Cancel)"),
                 [&] {
                     if (m_cashier)
                         m_cashier->setCashierStatus(csSettlementPending);
                 },
                 {cancel});
}

void frmCashierChange::rtnFill(Currency billing, Currency usage, Currency prepaid)
{
    common::trap(QStringLiteral("frmCashierChange.rtnFill"), [&] {
        // Opened again over a payment being typed: the cash typed stays, unless what is to be paid has changed.
        if (m_filled && billing == m_billing && usage == m_usage && prepaid == m_prepaid) {
            txtCash->setFocus();
            return;
        }
        m_filled = true;
        rtnShowAmounts(billing, usage, prepaid);
        txtCash->setText(txtPay->text());
        txtCash->setFocus();
        basEnhanceControl::SelectAllText(txtCash);
    });
}

void frmCashierChange::rtnShowAmounts(Currency billing, Currency usage, Currency prepaid)
{
    m_billing = billing;
    m_usage = usage;
    m_prepaid = prepaid;
    txtBilling->setText(CurrencyText(billing));
    txtUsage->setText(CurrencyText(usage));
    txtDeposit->setText(QStringLiteral(" - ") + CurrencyText(prepaid));
    // Summed from the texts as shown, so each addend has the decimals the operator sees.
    txtTotal->setText(CurrencyText(AmountOfText(txtBilling->text()) + AmountOfText(txtUsage->text())));
    txtPay->setText(CurrencyText(AmountOfText(txtTotal->text()) + AmountOfText(txtDeposit->text())));
    for (QLineEdit* box : {txtBilling, txtUsage, txtDeposit, txtTotal, txtPay})
        fitAmount(box);
}

Currency frmCashierChange::AmountDue() const
{
    if (!m_cashier)
        return AmountOfText(txtPay->text());
    return clsSettlement::AmountDue(m_cashier->rtnPaymentAmounts());
}

void frmCashierChange::ShowChange()
{
    common::trap(QStringLiteral("frmCashierChange.ShowChange"), [&] {
        const QPointer<frmCashier> cashier = m_cashier;
        // The record changed under the dialog (a deposit, a line): the operator sees the new amounts first, and the
        // cash the customer gave stays in its box for the next Enter.
        if (cashier) {
            const frmCashier::PaymentAmounts now = cashier->rtnPaymentAmounts();
            if (!(now == frmCashier::PaymentAmounts{m_billing, m_usage, m_prepaid})) {
                rtnShowAmounts(now.billing, now.usage, now.prepaid);
                rtnRetype();
                return;
            }
        }
        if (!txtCash->text().isEmpty()) {
            const std::optional<Currency> cash = TypedAmount(txtCash->text());
            const Currency due = AmountDue();
            // The change is reckoned before anything is booked: cash too large for it is no amount either.
            std::optional<Currency> change;
            try {
                if (cash)
                    change = *cash - due;
            } catch (const Error&) {
            }
            if (!change) {
                MsgBox(QStringLiteral("Cash received is not a valid amount !"), Msg::Information,
                       QStringLiteral("Invalid"));
                rtnRetype();
                return;
            }
            if (*cash < due) {
                MsgBox(QStringLiteral("Cash received is not sufficient for payment !"), Msg::Information,
                       QStringLiteral("Insufficient"));
                rtnRetype();
                return;
            }
            // A refused booking keeps the dialog: the same payment can be taken again.
            if (!cashier || !cashier->rtnEndSession()) {
                rtnRetype();
                return;
            }
            rtnClose();
            cashier->rtnShowChange(*change);
            common::SoundPlayer().PlaySound(common::SoundEnum::CashReg);
        } else {
            rtnClose();
        }
        if (cashier)
            cashier->rtnShowPaidState();
    });
}

void frmCashierChange::rtnClose()
{
    const QPointer<frmCashier> cashier = m_cashier;
    Unload();
    // The keyboard goes back to the cashier: else it would go nowhere, or to whatever window the window manager
    // picks, and the cashier out of sight.
    if (cashier && cashier->isLoaded())
        cashier->Show();
}

void frmCashierChange::rtnRetype()
{
    // What the operator types next replaces the cash refused, whichever control held the focus.
    txtCash->setFocus();
    basEnhanceControl::SelectAllText(txtCash);
}

void frmCashierChange::txtCash_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmCashierChange.txtCash_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         KeyAscii = 0;
                         ShowChange();
                     } else if (KeyAscii == 27) {
                         KeyAscii = 0;
                         rtnClose();
                     }
                 },
                 {KeyAscii});
}

void frmCashierChange::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmCashierChange.cmdCancel_Click"), [&] { rtnClose(); });
}

} // namespace marlbeck
