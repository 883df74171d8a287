// The action panel: its controls, the number box and the member detail's keys, the dispatch of the five
// actions and the windows that the actions open once the panel has closed.
#include "server/monitor/frmWorkstationMenu.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/clsSideBar.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "server/cashier/frmCashier.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmWorkstationChangePC.h"
#include "server/monitor/frmWorkstationMessage.h"
#include "server/monitor/frmWorkstationPrepaid.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/frmContainer.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPainter>

#include <algorithm>

namespace marlbeck {

namespace {
// A dialog of the panel opens where the panel stood, at the bottom-right corner of its workstation's icon, kept
// whole within the main window and on the screen, clear of the icon: where there is no room, it goes to the
// icon's left.
void rtnPlaceBesideTheIcon(platform::Form& dialog, qint16 W)
{
    frmWorkstation& monitor = forms::frmWorkstation();
    const platform::ListItem* icon = monitor.PCIcon(W);
    const QScreen* shown = dialog.screen();
    if (!icon || !shown)
        return;
    const QRect item = monitor.lvMain->itemRect(icon);
    const QRect iconRect(monitor.lvMain->viewport()->mapToGlobal(item.topLeft()), item.size());
    // Within the main window, which it belongs to, and on the screen.
    QRect area = shown->availableGeometry();
    if (const frmContainer* main = forms::Loaded<frmContainer>())
        area = area.intersected(main->frameGeometry());
    const QSize size = dialog.frameGeometry().size();
    int left = iconRect.right() + 1;
    if (left + size.width() > area.right() + 1)
        left = iconRect.left() - size.width();
    const int top =
        std::clamp(iconRect.bottom() + 1, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    dialog.move(std::max(area.left(), left), top);
}
} // namespace

using namespace platform;
using controls::advCommandButton;

namespace {

constexpr int FormWidth = 3510, FormHeight = 5160;
constexpr int StripWidth = 450; // the side bar
constexpr OleColor WindowColor = RGB(222, 219, 206);
constexpr OleColor TitleColor = RGB(41, 92, 91);
constexpr int FrameLeft = StripWidth, FrameTop = 1020, FrameWidth = FormWidth - StripWidth,
              FrameHeight = FormHeight - FrameTop;

const char* const kActionCaptions[5] = {"LOG IN", "Add Billing", "Add Deposit", "Change PC", "Message"};

// The picture of an action: a coloured tile with a white sign.
QPixmap actionPicture(int index)
{
    struct Look {
        QColor tile;
        const char* sign;
    };
    static const Look looks[5] = {{QColor(46, 139, 87), "\u279C"},
                                  {QColor(214, 120, 24), "\u2261"},
                                  {QColor(196, 160, 0), "$"},
                                  {QColor(40, 96, 176), "\u21C4"},
                                  {QColor(0, 128, 128), "\u2709"}};
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(looks[index].tile);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromUtf8(looks[index].sign));
    return picture;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}

advCommandButton* actionButton(QWidget* parent, const QString& caption)
{
    auto* b = new advCommandButton(parent);
    b->setCaption(caption);
    b->setFont(StdFont(QStringLiteral("Arial"), 9, true));
    b->setBackColor(RGB(64, 64, 64));
    b->setForeColor(RGB(255, 255, 255));
    b->setHighlightColor(RGB(255, 255, 0));
    b->setPlaySound(false); // the action plays its own sound
    return b;
}

QFrame* frame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true); // a frame in front hides the action rows
    placeTwips(f, FrameLeft, FrameTop, FrameWidth, FrameHeight);
    return f;
}

} // namespace

namespace {
// The window's thin border stays over a frame raised in front of the action rows.
void raiseFrameBorder(QWidget& panel)
{
    if (auto* border = panel.findChild<QWidget*>(QStringLiteral("shpFrame")))
        border->raise();
}
} // namespace

frmWorkstationMenu::frmWorkstationMenu()
    : cmdTransaction(QStringLiteral("cmdTransaction"), [this](int) { return new advCommandButton(this); }),
      lblNo(QStringLiteral("lblNo"), [this](int) { return new QLabel(this); }),
      imgTransaction(QStringLiteral("imgTransaction"), [this](int) { return new QLabel(this); }),
      lblLogin(QStringLiteral("lblLogin"), [this](int) { return new QLabel(this); }),
      txtLogin(QStringLiteral("txtLogin"), [this](int) { return new QLineEdit(this); })
{
    setObjectName(QStringLiteral("frmWorkstationMenu"));
    setCaption(QStringLiteral("Workstation Menu"));
    setBorderless(true);
    setBackColor(WindowColor);
    setFont(StdFont(QStringLiteral("Arial"), 9));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setFixedSize(size());

    picLogo = new PictureBox(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->surface().setFont(StdFont(QStringLiteral("Arial"), 12, true));
    picLogo->surface().setForeColor(RGB(255, 255, 255)); // the caption reads on the dark bands
    placeTwips(picLogo, 0, 0, StripWidth, FormHeight);

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleColor, StripWidth, 0, FormWidth - StripWidth, 345);

    lblAction = label(this, QStringLiteral("OPEN ..."), StripWidth + 90, 45, 2400, 255);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    dragBy(lblAction);
    cmdExit = closeBox(this, TitleColor, FormWidth - 375);

    imgPC = label(this, QString(), StripWidth + 150, 450, 480, 480);
    imgPC->setObjectName(QStringLiteral("imgPC"));
    lblPC = label(this, QString(), StripWidth + 750, 540, 2220, 300);
    lblPC->setObjectName(QStringLiteral("lblPC"));
    lblPC->setFont(StdFont(QStringLiteral("Arial"), 12, true).toQFont());

    rtnBuildActions();
    rtnBuildMemberDetail();

    fraPOS = frame(this, "fraPOS");
    rtnBuildPOS();
    fraPOS->hide();

    // A thin border around the whole window, over everything else.
    auto* border = new Shape(this);
    border->setObjectName(QStringLiteral("shpFrame"));
    border->setBorderColor(RGB(64, 64, 64));
    placeTwips(border, 0, 0, FormWidth, FormHeight);
    border->raise();

    connect(cmdExit, &advCommandButton::Click, this, &frmWorkstationMenu::cmdExit_Click);
    connect(cmdDone, &advCommandButton::Click, this, &frmWorkstationMenu::cmdDone_Click);
}

frmWorkstationMenu::~frmWorkstationMenu() = default;

void frmWorkstationMenu::rtnBuildActions()
{
    fraOpen = frame(this, "fraOpen");
    for (int i = 0; i < 5; ++i) {
        const int top = 150 + 600 * i;
        lblNo.Add(i, label(fraOpen, QString::number(i), 120, top + 90, 240, 285));
        lblNo(i).setFont(StdFont(QStringLiteral("Arial"), 9.75, true).toQFont());
        imgTransaction.Add(i, label(fraOpen, QString(), 420, top + 45, 360, 360));
        imgTransaction(i).setPixmap(actionPicture(i));
        cmdTransaction.Add(i, actionButton(fraOpen, QString::fromLatin1(kActionCaptions[i])));
        placeTwips(&cmdTransaction(i), 900, top, 1950, 450);
        connect(&cmdTransaction(i), &advCommandButton::Click, this, [this, i] { cmdTransaction_Click(qint16(i)); });
    }
    txtTransaction = new QLineEdit(QStringLiteral("0"), fraOpen);
    txtTransaction->setObjectName(QStringLiteral("txtTransaction"));
    txtTransaction->setAlignment(Qt::AlignRight);
    placeTwips(txtTransaction, 2160, 3240, 690, 360);
    txtTransaction->installEventFilter(this);
    // The number box is first in the tab order: it has the focus when the panel opens.
    setTabOrder(txtTransaction, &cmdTransaction(0));
    for (int i = 0; i < 4; ++i)
        setTabOrder(&cmdTransaction(i), &cmdTransaction(i + 1));
}

void frmWorkstationMenu::rtnBuildMemberDetail()
{
    fraOpenDetail = frame(this, "fraOpenDetail");
    const char* captions[2] = {"Member ID :", "Deposit :"};
    for (int i = 0; i < 2; ++i) {
        lblLogin.Add(i, label(fraOpenDetail, QString::fromLatin1(captions[i]), 180, 240 + 840 * i, 2700, 255));
        auto* box = new QLineEdit(fraOpenDetail);
        placeTwips(box, 180, 540 + 840 * i, 2700, 360);
        box->installEventFilter(this);
        txtLogin.Add(i, box);
    }
    txtLogin(1).setText(QStringLiteral("$0.00"));
    txtLogin(1).setAlignment(Qt::AlignRight);
    cmdDone = actionButton(fraOpenDetail, QStringLiteral("Enter"));
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    placeTwips(cmdDone, 1530, 2040, 1350, 450);
    setTabOrder(&txtLogin(0), &txtLogin(1));
    setTabOrder(&txtLogin(1), cmdDone);
    fraOpenDetail->hide();
}

void frmWorkstationMenu::Form_Load()
{
    common::trap(QStringLiteral("frmWorkstationMenu.Form_Load"), [&] {
        m_sideBar = std::make_unique<controls::clsSideBar>();
        m_sideBar->setDrawingObject(picLogo);
        m_sideBar->setCaption(QStringLiteral("Cordavel Management System"));
        m_sideBar->setStartColor(0);
        m_sideBar->setEndColor(7106610);
        m_sideBar->Draw();
        m_options = std::make_unique<clsOptions>();
        m_recovery = std::make_unique<clsRecovery>();
        txtTransaction->setFocus(); // the number box takes the keys when the panel opens
    });
}

void frmWorkstationMenu::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmWorkstationMenu.Form_Unload(Cancel)"),
                 [&] {
                     m_options.reset();
                     m_bill.reset();
                     m_billRecord.reset();
                     m_recovery.reset();
                 },
                 {cancel});
}

void frmWorkstationMenu::rtnClose()
{
    Unload();
}

bool frmWorkstationMenu::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress;
    const bool focus = event->type() == QEvent::FocusIn;
    if (watched == txtTransaction && (key || focus)) {
        if (focus) {
            txtTransaction_GotFocus();
            return false;
        }
        int ascii = keyAscii(static_cast<QKeyEvent*>(event));
        txtTransaction->selectAll(); // a typed character replaces the box's content
        if (ascii == 0)
            return false;
        txtTransaction_KeyPress(ascii);
        return ascii == 0;
    }
    for (qint16 i = 0; i < 2; ++i) {
        if (watched != txtLogin.item(i) || !(key || focus))
            continue;
        if (focus) {
            txtLogin_GotFocus(i);
            return false;
        }
        int ascii = keyAscii(static_cast<QKeyEvent*>(event));
        if (ascii == 0)
            return false;
        txtLogin_KeyPress(i, ascii);
        return ascii == 0;
    }
    return Form::eventFilter(watched, event);
}

void frmWorkstationMenu::txtTransaction_GotFocus()
{
    common::trap(QStringLiteral("frmWorkstationMenu.txtTransaction_GotFocus"),
                 [&] { basEnhanceControl::SelectAllText(txtTransaction); });
}

void frmWorkstationMenu::txtTransaction_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationMenu.txtTransaction_KeyPress(KeyAscii)"),
                 [&] {
                     basEnhanceControl::SelectAllText(txtTransaction);
                     if (KeyAscii == 27) {
                         KeyAscii = 0;
                         rtnClose();
                     } else if (KeyAscii == 13) {
                         KeyAscii = 0;
                         rtnRunNumber();
                     }
                 },
                 {KeyAscii});
}

void frmWorkstationMenu::rtnRunNumber()
{
    const QString text = txtTransaction->text();
    if (text == QLatin1String("0")) {
        cmdTransaction_Click(0);
        return;
    }
    static const QStringList numbered = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4")};
    if (!numbered.contains(text))
        return;
    const qint16 index = qint16(text.toInt());
    if (cmdTransaction(index).Enabled())
        cmdTransaction_Click(index);
    else
        MsgBox(QStringLiteral("You must LOG IN before you can use this functions."), Msg::Information,
               QStringLiteral("Log In"));
}

void frmWorkstationMenu::txtLogin_GotFocus(qint16 Index)
{
    common::trap(QStringLiteral("frmWorkstationMenu.txtLogin_GotFocus(Index)"),
                 [&] { basEnhanceControl::SelectAllText(&txtLogin(Index)); }, {Index});
}

void frmWorkstationMenu::txtLogin_KeyPress(qint16 Index, int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstationMenu.txtLogin_KeyPress(Index,KeyAscii)"),
                 [&] {
                     if (KeyAscii == 27) {
                         KeyAscii = 0;
                         rtnClose();
                     } else if (KeyAscii == 13) {
                         KeyAscii = 0;
                         if (Index == 0 && !txtLogin(1).isHidden())
                             txtLogin(1).setFocus(); // on to the advance amount first
                         else
                             rtnLogin();
                     }
                 },
                 {Index, KeyAscii});
}

void frmWorkstationMenu::cmdDone_Click()
{
    common::trap(QStringLiteral("frmWorkstationMenu.cmdDone_Click"), [&] { rtnLogin(); });
}

void frmWorkstationMenu::cmdExit_Click()
{
    common::trap(QStringLiteral("frmWorkstationMenu.cmdExit_Click"), [&] { rtnClose(); });
}

void frmWorkstationMenu::cmdTransaction_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmWorkstationMenu.cmdTransaction_Click(Index)"),
                 [&] {
                     common::SoundPlayer().PlaySound(common::SoundEnum::Chimes);
                     const qint16 W = SelectedPC()(1);
                     // A paid settlement of this workstation is booked first: the action meets the workstation as
                     // the payment left it.
                     if (!frmCashier::rtnBookPaidSettlement(W)) {
                         // Refused, the paid settlement stays: it comes to the front once this panel has gone, which
                         // hands the keyboard on to its owner.
                         rtnClose();
                         if (frmCashier* paid = forms::Loaded<frmCashier>())
                             paid->rtnShowInFront();
                         return;
                     }
                     const std::shared_ptr<clsPC> R = PCs().Item(W);
                     // The panel was opened for a session that has ended since: nothing opens on a free workstation.
                     if (Index <= 3 && cmdTransaction(1).Enabled() && R->Status() == pcAvailable) {
                         MsgBox(QStringLiteral("You must LOG IN before you can use this functions."), Msg::Information,
                                QStringLiteral("Log In"));
                         rtnClose();
                         return;
                     }
                     switch (Index) {
                     case 0:
                         if (R->Status() == pcAvailable) {
                             // LOG IN acts only while the number box reads 0; text that is no number fails here.
                             if (Variant(txtTransaction->text()).toDouble() != 0)
                                 return;
                             if (m_options->MBSActivateMembership()) {
                                 fraOpenDetail->show();
                                 fraOpenDetail->raise();
                                 raiseFrameBorder(*this);
                                 txtLogin(0).setFocus();
                             } else {
                                 rtnLogin();
                             }
                         } else if (R->Status() >= pcDamaged && R->Status() <= pcInUseNonMember) {
                             rtnLogOut();
                         }
                         break;
                     case 1:
                         rtnAddBilling(W);
                         break;
                     case 2: {
                         rtnClose();
                         // A dialog left open for another workstation starts again, its box empty.
                         frmWorkstationPrepaid& deposit = forms::Fresh<frmWorkstationPrepaid>();
                         deposit.Show(ShowStyle::Modeless, &forms::frmWorkstation());
                         rtnPlaceBesideTheIcon(deposit, W);
                         break;
                     }
                     case 3:
                         rtnChangePC(W);
                         break;
                     case 4: {
                         rtnClose();
                         frmWorkstationMessage& chat = forms::frmWorkstationMessage();
                         const bool leftOpen = chat.isLoaded();
                         chat.Show(ShowStyle::Modeless, &forms::frmWorkstation());
                         // A text left in it is selected, so that what is typed now replaces it.
                         if (leftOpen && chat.txtMessage->isEnabled()) {
                             chat.txtMessage->setFocus();
                             chat.txtMessage->selectAll();
                         }
                         // The chat window writes to the selected workstation, not to the last sender.
                         forms::frmContainer().bReply = false;
                         break;
                     }
                     default:
                         break;
                     }
                 },
                 {Index});
}

void frmWorkstationMenu::rtnAddBilling(qint16 W)
{
    // Either cashier sells: both are the Cashier menu's.
    if (!MayOpenWindow(forms::Window<frmCashier>, true))
        return;
    // A settlement still to be paid would be dropped by a cashier of its own, or by the compact cashier of its
    // workstation: it comes to the front instead.
    if (frmCashier* pending = frmCashier::HoldingSettlement();
        pending && (m_options->WSTMenuSizeCashier() == 1 || pending->HeldPC() == W)) {
        rtnClose();
        pending->rtnShowInPlaceOfAnother();
        return;
    }
    if (m_options->WSTMenuSizeCashier() != 1) {
        // The compact cashier, inside this panel. A cashier window serving this workstation ends its use first,
        // as a cashier window of its own would make it: a settlement's usage line lives in the record only, and
        // the panel's bill, the record and the file must agree line for line.
        if (frmCashier* open = forms::Loaded<frmCashier>(); open && open->HeldPC() == W && !open->SessionEnded())
            open->Unload();
        rtnBindingPOS();
        lblAction->setText(QStringLiteral("CASHIER"));
        fraPOS->show();
        fraPOS->raise();
        raiseFrameBorder(*this);
        txtProduct->setFocus();
        return;
    }
    rtnClose();
    // A cashier of its own for these goods: an open one ends its use first.
    frmCashier& cashier = forms::Fresh<frmCashier>();
    cashier.setCashierAction(caSaleOfGoods);
    cashier.setCashierStatus(csEntering);
    cashier.setCashierType(ctWorkstation);
    cashier.Show(ShowStyle::Modeless, &forms::frmWorkstation());
    if (const ListItem* icon = forms::frmWorkstation().PCIcon(W))
        cashier.lblCompName->setText(icon->Text());
}

void frmWorkstationMenu::rtnChangePC(qint16 W)
{
    rtnClose();
    frmWorkstation& monitor = forms::frmWorkstation();
    frmWorkstationChangePC& change = forms::frmWorkstationChangePC();
    if (const ListItem* icon = monitor.PCIcon(W)) {
        change.lblPC->setText(icon->Text());
        change.imgPC->setPixmap(monitor.imgLarge->pixmap(icon->Icon()));
    }
    change.Show(ShowStyle::Modeless, &forms::frmContainer());
    rtnPlaceBesideTheIcon(change, W);
}

} // namespace marlbeck
