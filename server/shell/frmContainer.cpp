#include "server/shell/frmContainer.h"

#include "common/Trap.h"
#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/toolbar/FunctionBar.h"
#include "controls/toolbar/advToolbar.h"
#include "platform/ui/ProgramRun.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OwnedWindows.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/PromptOwner.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypeAhead.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsPCs.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/frmAnalyst.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmWorkstationOptions.h"
#include "server/admin/frmReport.h"
#include "server/admin/frmReportOptions.h"
#include "server/admin/frmSettingInfo.h"
#include "server/admin/frmSettingPassword.h"
#include "server/membership/frmMembership.h"
#include "server/membership/frmMembershipOptions.h"
#include "server/pos/frmPOS.h"
#include "server/policyeditor/frmSettingPolicy.h"
#include "server/pos/frmPOSDepartment.h"
#include "server/pos/frmPOSOptions.h"
#include "server/pos/frmPOSSupplier.h"
#include "server/admin/frmSettingConfig.h"
#include "server/shell/frmLogOff.h"
#include "server/shell/frmToolBox.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ShellArt.h"
#include "server/shell/cTray.h"
#include "server/shell/clsCore.h"
#include "server/shell/MenuRights.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWindow>

#include <utility>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

// The inner area; the fixed dialog frame around it is 45 twips (3 pixels) on every side.
constexpr int FormWidth = 11910, FormHeight = 8880;
constexpr int DialogFrame = 45;
constexpr int DesignLeft = 45, DesignTop = 45;
constexpr qint32 WorkstationPort = 3114;
constexpr OleColor MenuHeadColor = RGB(20, 60, 112);

// One row of the command map: the window a menu opens, whether it stands at the options place and whether it has a
// close of its own (the options windows' OK and Cancel, the cashier's close glyph). A window without one refuses a
// window manager's close: the menu would go on naming a window that is gone, and the monitor would unload.
struct MapEntry {
    qint32 menu;
    FormAccessor window;
    Form* (*loaded)();
    bool asOptions;
    bool ownClose;
};

template <typename T> Form* loadedWindow()
{
    return forms::Loaded<T>();
}

template <typename T> constexpr MapEntry row(qint32 menu, bool asOptions, bool ownClose = false)
{
    return MapEntry{menu, forms::Window<T>, loadedWindow<T>, asOptions, asOptions || ownClose};
}

const MapEntry kCommandMap[] = {
    row<frmWorkstation>(21, false),   row<frmCashier>(22, false, true),   row<frmWorkstationOptions>(23, true),
    row<frmPOS>(31, false),           row<frmPOSSupplier>(32, false),     row<frmPOSDepartment>(33, false),
    row<frmPOSOptions>(34, true),     row<frmMembership>(41, false),      row<frmMembershipOptions>(42, true),
    row<frmReport>(51, false),        row<frmReportOptions>(52, true),    row<frmSettingPolicy>(61, false),
    row<frmSettingConfig>(62, false), row<frmSettingPassword>(63, false), row<frmSettingInfo>(64, false),
};

const MapEntry* mapEntry(qint32 menu)
{
    for (const MapEntry& e : kCommandMap)
        if (e.menu == menu)
            return &e;
    return nullptr;
}

// The sub-menu buttons of each main menu, in order; button i stands for menu main x 10 + i + 1.
QStringList subMenuCaptions(qint32 mainMenu)
{
    switch (mainMenu) {
    case 1:
        return {QStringLiteral("HOME"), QStringLiteral("Options")};
    case 2:
        return {QStringLiteral("Workstation"), QStringLiteral("Cashier"), QStringLiteral("Options")};
    case 3:
        return {QStringLiteral("Stock"), QStringLiteral("Supplier"), QStringLiteral("Department")};
    case 4:
        return {QStringLiteral("Member"), QStringLiteral("Options")};
    case 5:
        return {QStringLiteral("General")};
    case 6:
        return {QStringLiteral("Policy"), QStringLiteral("PC Configuration"), QStringLiteral("Password"),
                MenuTable()(23).Caption};
    default:
        return {};
    }
}

// The main menu of a tool bar key; 0 for "Main Menu", "Close" and any other key.
qint32 mainMenuOfKey(const QString& key)
{
    static const char* const keys[] = {"Workstation", "Point of Sales", "Membership", "Report", "Setting"};
    for (qint32 m = 2; m <= 6; ++m)
        if (key == QLatin1String(keys[m - 2]))
            return m;
    return 0;
}

// The tool bar button of each main menu 1 to 6.
constexpr qint16 kMainMenuButton[] = {0, 1, 3, 4, 5, 6, 7};

Shape* filledShape(QWidget* parent, const char* name, OleColor color)
{
    auto* s = new Shape(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setBorderStyle(0);
    s->setFillStyle(Fill::Solid);
    s->setFillColor(color);
    return s;
}

} // namespace

frmContainer::frmContainer()
    : cmdSubMenu(QStringLiteral("cmdSubMenu"), [this](int) { return new advCommandButton(m_client); })
{
    setObjectName(QStringLiteral("frmContainer"));
    setCaption(QString::fromUtf8(ApplicationTitle));
    setWindowIcon(ShellArt::programIcon());
    setBorderless(true);
    setBackColor(RGB(0, 0, 0));
    setKeyPreview(true);
    setGeometry(twipsToPixels(DesignLeft), twipsToPixels(DesignTop), twipsToPixels(FormWidth + 2 * DialogFrame),
                twipsToPixels(FormHeight + 2 * DialogFrame));
    setFixedSize(size());
    // The controls stand in the inner area, inside the frame: the data windows placed beside the menu column fill
    // the data area up to the inner edges.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("InnerArea"));
    placeTwips(m_client, DialogFrame, DialogFrame, FormWidth, FormHeight);

    buildDataArea();
    buildToolBar();
    buildSubMenus();
    buildTrayMenu();
    m_connections = new WorkstationConnections(this);
    rtnCreateConnections();
    connectEvents();
}

void frmContainer::buildDataArea()
{
    // The data area first: the shapes lie beneath the controls placed over them.
    shpContainer = new Shape(m_client);
    shpContainer->setObjectName(QStringLiteral("shpContainer"));
    shpContainer->setBorderColor(RGB(64, 64, 64));
    placeTwips(shpContainer, 2130, 930, 9795, 7965);

    Image1 = new QLabel(m_client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(ShellArt::banner());
    placeTwips(Image1, 2130, 1260, 9795, 2415);

    shpBorder = filledShape(m_client, "shpBorder", MenuHeadColor);
    placeTwips(shpBorder, 2130, 930, 9795, 345);

    shpMain = filledShape(m_client, "shpMain", MenuHeadColor);
    placeTwips(shpMain, 0, 330, 2145, 615);

    lblMain = new QLabel(QStringLiteral("Main Menu"), m_client);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    lblMain->setFont(StdFont(QStringLiteral("Arial"), 15.75, true).toQFont());
    lblMain->setAlignment(Qt::AlignCenter);
    lblMain->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblMain, 60, 480, 2025, 435);
}

void frmContainer::buildToolBar()
{
    tbrFunction = new controls::advToolbar(m_client);
    tbrFunction->setObjectName(QStringLiteral("tbrFunction"));
    placeTwips(tbrFunction, 0, 0, FormWidth, 375);
    tbrFunction->setAlign(Align::Top);
    tbrFunction->Load(controls::tbrFunctionProperties());

    cmdToolBar = glyphButton(tbrFunction, "cmdToolBar", QStringLiteral("6"), 12, RGB(0, 0, 0));
    cmdToolBar->setPlaySound(false);
    cmdToolBar->setToolTipText(QStringLiteral("System Tray"));
    placeTwips(cmdToolBar, 10560, 60, 375, 285);

    cmdFunction = glyphButton(m_client, "cmdFunction", QStringLiteral("@"), 14.25, RGB(0, 0, 0));
    cmdFunction->setToolTipText(QStringLiteral("Quick Functions"));
    placeTwips(cmdFunction, 11430, 480, 375, 345);
}

void frmContainer::buildSubMenus()
{
    for (int i = 0; i < 5; ++i) {
        auto* b = new advCommandButton(m_client);
        b->setFont(StdFont(QStringLiteral("Arial"), 9));
        b->setBackColor(RGB(0, 0, 0));
        b->setForeColor(RGB(255, 255, 255));
        b->setHighlightColor(RGB(255, 255, 0));
        b->setPlaySound(false);
        b->setCaption(QString());
        placeTwips(b, 240, 1380 + 420 * i, 1635, 435);
        b->hide();
        cmdSubMenu.Add(i, b);
        connect(b, &advCommandButton::Click, this, [this, i] { cmdSubMenu_Click(qint16(i)); });
        connect(b, &advCommandButton::KeyDown, this,
                [this, i](int keyCode, int shift) { cmdSubMenu_KeyDown(qint16(i), keyCode, shift); });
    }
}

void frmContainer::buildTrayMenu()
{
    mnuSystemTray = new QMenu(this);
    mnuSystemTray->setObjectName(QStringLiteral("mnuSystemTray"));
    mnuOpen = mnuSystemTray->addAction(QStringLiteral("&Restore Cordavel Server System"));
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    mnuSystemTray->addSeparator();
    mnuExit = mnuSystemTray->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
}

void frmContainer::connectEvents()
{
    connect(tbrFunction, &controls::advToolbar::ButtonClick, this,
            [this](qint16 index, const QString& key) { tbrFunction_ButtonClick(index, key); });
    connect(cmdToolBar, &advCommandButton::Click, this, &frmContainer::cmdToolBar_Click);
    connect(cmdFunction, &advCommandButton::Click, this, &frmContainer::cmdFunction_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmContainer::mnuOpen_Click);
    connect(mnuExit, &QAction::triggered, this, &frmContainer::mnuExit_Click);
    // Closing the main window ends the server.
    connect(this, &Form::unloaded, qApp, [] { platform::EndProgramWhenNoWindowIsLeft(); });
}

frmContainer::~frmContainer() = default;

void frmContainer::Form_Load()
{
    common::trap(QStringLiteral("frmContainer.Form_Load"), [&] {
        Screen::setMousePointer(Pointer::Hourglass);
        InitFormGeometry(*this);

        m_tray = new cTray(this);
        m_tray->Init(this, mnuSystemTray, 2, 64, windowIcon(), 0, 3);

        rtnListen();

        // The sound switch stored in the settings file holds from the start.
        common::SoundPlayer().setSoundEnabled(AppOptions().WSTSoundEnabled());

        // The monitor opens at every start, whatever the operator's rights, with the workstation menu's buttons.
        rtnDisplayMenu(21);
        rtnShowSubMenu(MenuState().MainMenuSelected());
        rtnLockMainMenu();
        if (frmWorkstation* monitor = forms::Loaded<frmWorkstation>())
            monitor->lvMain->setFocus();
        Screen::setMousePointer(Pointer::Default);
    });
}

void frmContainer::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    // The fixed dialog frame: a raised edge of two lines and a line of the button face.
    QPainter p(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    auto edge = [&](const QRect& r, OleColor topLeft, OleColor bottomRight) {
        p.setPen(toQColor(topLeft));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(toQColor(bottomRight));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    edge(outer, SysColor::Light3D, SysColor::DarkShadow3D);
    edge(outer.adjusted(1, 1, -1, -1), SysColor::Highlight3D, SysColor::ButtonShadow);
    edge(outer.adjusted(2, 2, -2, -2), SysColor::ButtonFace, SysColor::ButtonFace);
}

void frmContainer::rtnListen()
{
    // A port taken by another program must not keep the operator from working: the failure is traced, told
    // once, and the load goes on.
    long number = 0;
    const bool listening = common::trap(QStringLiteral("frmContainer.Form_Load"), [&] {
        try {
            m_connections->Listen(WorkstationPort);
        } catch (const Error& e) {
            number = e.number();
            throw;
        }
    });
    if (listening)
        return;
    const int pointer = Screen::MousePointer();
    Screen::setMousePointer(Pointer::Default);
    const QString text =
        number == ErrNo::AddressInUse
            ? QStringLiteral("Port %1 is already in use by another program.\r\nWorkstations cannot connect to this "
                             "server until the port is free and Cordavel Server System is started again.")
                  .arg(WorkstationPort)
            : QStringLiteral("Cordavel Server System cannot listen on port %1.\r\nWorkstations cannot connect to "
                             "this server.")
                  .arg(WorkstationPort);
    MsgBox(text, Msg::Exclamation, QStringLiteral("Network"));
    Screen::setMousePointer(pointer);
}

void frmContainer::tbrFunction_ButtonClick(qint16 ButtonIndex, const QString& ButtonKey)
{
    common::trap(QStringLiteral("frmContainer.tbrFunction_ButtonClick(ButtonIndex,ButtonKey)"),
                 [&] {
                     Screen::setMousePointer(Pointer::Hourglass);
                     if (ButtonKey == QLatin1String("Close")) {
                         Screen::setMousePointer(Pointer::Default);
                         if (ConfirmQuit()) {
                             if (MsgBox(QStringLiteral("Do you really want to quit Cordavel Server System ?"),
                                        Msg::YesNo | Msg::Question, QStringLiteral("Exit")) == Msg::Yes) {
                                 Screen::setMousePointer(Pointer::Hourglass);
                                 Unload();
                                 Screen::setMousePointer(Pointer::Default);
                             }
                         } else {
                             forms::frmLogOff().Show(ShowStyle::Modal, this);
                         }
                         return;
                     }
                     // The first of the main menu's windows that is the operator's, or none.
                     const qint32 mainMenu = mainMenuOfKey(ButtonKey);
                     const int buttons = int(subMenuCaptions(mainMenu).size());
                     if (const qint32 menu = MenuRights::FirstOpenable(mainMenu, buttons))
                         rtnOpenMenu(menu);
                     rtnShowSubMenu(MenuState().MainMenuSelected());
                     Screen::setMousePointer(Pointer::Default);
                 },
                 {ButtonIndex, ButtonKey});
}

bool frmContainer::rtnOpenMenu(qint32 menu)
{
    if (!MenuRights::MayOpen(menu))
        return false;
    return rtnDisplayMenu(menu);
}

bool frmContainer::rtnDisplayMenu(qint32 menu)
{
    const MapEntry* entry = mapEntry(menu);
    if (!entry)
        return false;
    // The cashier opens afresh for a counter sale, but a settlement still to be paid in it comes to the front.
    if (frmCashier* pending = menu == 22 ? frmCashier::HoldingSettlement() : nullptr) {
        pending->rtnShowInPlaceOfAnother();
        return true;
    }
    MenuState().setSubMenuSelected(menu);
    DisplayForm(entry->window, entry->asOptions);
    if (Form* shown = entry->loaded())
        shown->setWindowManagerCloses(entry->ownClose);
    if (menu == 22) { // a counter sale
        frmCashier& cashier = forms::frmCashier();
        cashier.setCashierAction(caSaleOfGoods);
        cashier.setCashierType(ctCounterSale);
        cashier.setCashierStatus(csEntering);
    }
    return true;
}

void frmContainer::cmdSubMenu_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmContainer.cmdSubMenu_Click(Index)"),
                 [&] {
                     const qint32 mainMenu = MenuState().MainMenuSelected();
                     // A menu that is not the operator's answers neither its button nor its key.
                     if (mainMenu != 1 && !MenuRights::MayOpen(mainMenu * 10 + Index + 1))
                         return;
                     common::SoundPlayer().PlaySound(common::SoundEnum::Tabbing);
                     if (mainMenu == 1)
                         return; // "HOME" and "Options" of the main menu open nothing
                     rtnOpenMenu(mainMenu * 10 + Index + 1);
                 },
                 {Index});
}

void frmContainer::cmdSubMenu_KeyDown(qint16 Index, int KeyCode, int Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
}

void frmContainer::rtnShowSubMenu(qint32 sMenu)
{
    common::trap(QStringLiteral("frmContainer.rtnShowSubMenu(sMenu)"),
                 [&] {
                     for (int i = 0; i < 5; ++i)
                         cmdSubMenu(i).hide();
                     const QStringList captions = subMenuCaptions(sMenu);
                     for (int i = 0; i < captions.size(); ++i) {
                         cmdSubMenu(i).show();
                         cmdSubMenu(i).setEnabled(MenuRights::MayOpen(sMenu * 10 + i + 1));
                     }
                     for (int i = 0; i < captions.size(); ++i)
                         cmdSubMenu(i).setCaption(captions.at(i));
                     // Edge to edge under the first button.
                     for (int i = 1; i < captions.size(); ++i) {
                         advCommandButton& b = cmdSubMenu(i);
                         setLeftTwips(&b, leftTwips(&cmdSubMenu(0)));
                         setTopTwips(&b, topTwips(&cmdSubMenu(i - 1)) + heightTwips(&b));
                     }
                 },
                 {sMenu});
}

void frmContainer::rtnLockMainMenu()
{
    common::trap(QStringLiteral("frmContainer.rtnLockMainMenu"), [&] {
        for (qint32 m = 1; m <= 6; ++m)
            if (!MenuRights::MayChoose(m))
                tbrFunction->setButtonEnabled(Variant(kMainMenuButton[m]), false);
    });
}

void frmContainer::DisplayForm(FormAccessor frm, bool DisplayAsOptions)
{
    common::trap(QStringLiteral("frmContainer.DisplayForm(frm,DisplayAsOptions)"),
                 [&] {
                     // The window of the menu just chosen opens fresh; the monitor keeps its state.
                     const qint32 chosen = MenuState().SubMenuSelected();
                     if (chosen != 21)
                         if (const MapEntry* entry = mapEntry(chosen))
                             if (Form* old = entry->loaded())
                                 old->Unload();

                     Form& window = frm();
                     // The monitor keeps its size for the run: chosen again while maximised, it stays so, with
                     // its restore button in reach.
                     const auto* monitor = qobject_cast<const frmWorkstation*>(&window);
                     auto place = [&] {
                         if (monitor && monitor->BigWindows)
                             return;
                         if (DisplayAsOptions)
                             window.Move(OptionFormLeft(), OptionFormTop(), OptionFormWidth(), OptionFormHeight());
                         else
                             window.Move(int(ChildFormLeft()), int(ChildFormTop()), ChildFormWidth(),
                                         ChildFormHeight());
                     };
                     place();
                     auto* border = window.control<Shape>(QStringLiteral("shpBorder"));
                     if (!border)
                         Error::raise(ErrNo::ObjectVariableNotSet);
                     shpMain->setFillColor(border->FillColor());
                     window.Show(ShowStyle::Modeless, this);
                     place(); // taking the main window as owner must not move it

                     switch (MenuState().MainMenuSelected()) {
                     case 1:
                         lblMain->setText(QStringLiteral("Main Menu"));
                         break;
                     case 2:
                         lblMain->setText(QStringLiteral("Workstation"));
                         break;
                     case 3:
                         lblMain->setText(QStringLiteral("P.O.S"));
                         break;
                     case 4:
                         lblMain->setText(QStringLiteral("Membership"));
                         break;
                     case 5:
                         lblMain->setText(QStringLiteral("Report"));
                         break;
                     case 6:
                         lblMain->setText(QStringLiteral("Setting"));
                         break;
                     default:
                         break;
                     }
                 },
                 {DisplayAsOptions});
}

void frmContainer::rtnHideOtherMenus(qint32 menu)
{
    for (const MapEntry& entry : kCommandMap)
        if (Form* shown = entry.menu == menu ? nullptr : entry.loaded(); shown && shown->isVisible()) {
            // Put away for good: nothing brings them back before the restart.
            OwnedWindows().putAway(*shown);
            shown->Hide();
        }
}

void frmContainer::Form_KeyPress(int& keyAscii)
{
    common::trap(QStringLiteral("frmContainer.Form_KeyPress(KeyAscii)"),
                 [&] {
                     if (keyAscii == 96) // the back-quote
                         rtnShowEchoConsole();
                 },
                 {keyAscii});
}

void frmContainer::rtnShowEchoConsole()
{
    if (frmAnalyst* open = forms::Loaded<frmAnalyst>(); open && open->isVisible())
        return;
    QPointer<frmAnalyst> console = &forms::frmAnalyst();
    console->setTop(-console->Height());
    console->Show(ShowStyle::Modeless, this);
    // It slides down from above the screen; a desktop that will not place it above the screen ends the slide.
    int steps = console->Height() / 30 + 2;
    while (console && console->Top() < 0 && steps-- > 0) {
        console->setTop(console->Top() + 30);
        Clock::current().doEvents();
    }
}

void frmContainer::Form_KeyDown(int& keyCode, int shift)
{
    common::trap(QStringLiteral("frmContainer.Form_KeyDown(KeyCode,Shift)"),
                 [&] {
                     if (keyCode == 32 && MenuState().MainMenuSelected() == 2) {
                         keyCode = 0; // the counter sale only: the focused button does not take the key too
                         cmdSubMenu_Click(1);
                     }
                 },
                 {keyCode, shift});
}

void frmContainer::cmdFunction_Click()
{
    common::trap(QStringLiteral("frmContainer.cmdFunction_Click"),
                 [&] { forms::frmToolBox().Show(ShowStyle::Modeless, this); });
}

void frmContainer::cmdToolBar_Click()
{
    common::trap(QStringLiteral("frmContainer.cmdToolBar_Click"), [&] {
        if (m_tray)
            m_tray->Hide();
    });
}

void frmContainer::mnuOpen_Click()
{
    if (m_tray)
        m_tray->Restore();
}

void frmContainer::mnuExit_Click()
{
    tbrFunction_ButtonClick(9, QStringLiteral("Close"));
}

void frmContainer::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // Its first activation comes once it is on the screen, after the monitor it opened has asked for the keyboard,
    // and a window manager activates it when it is restored, before or after its windows are shown again: the
    // keyboard goes on to the window in front of it, the monitor, whose list the operator works with the arrows
    // and Enter.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && (!m_activatedOnce || m_handOnAtActivation)) {
        m_activatedOnce = true;
        rtnHandKeyboardOn();
        return;
    }
    if (event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(this, &frmContainer::rtnFollowWindowState, Qt::QueuedConnection);
}

void frmContainer::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // A window manager need not activate it at the start (another window of the program may have the keyboard
    // already): the start's keyboard goes on to the monitor once it is on the screen all the same, and a later
    // activation, the operator's own click, leaves the keyboard where he put it.
    if (m_activatedOnce)
        return;
    whenExposed(this, [this] {
        if (m_activatedOnce)
            return;
        m_activatedOnce = true;
        rtnHandKeyboardOn();
    });
}

void frmContainer::rtnFollowWindowState()
{
    if (isMinimized()) {
        // Its monitor, member register, catalogue, cashier or report would stay on the desktop without their owner.
        m_minimisedWindows.putAway(*this);
        return;
    }
    if (m_minimisedWindows.isEmpty())
        return;
    m_keyboardAfterRestore = m_minimisedWindows.bringBack();
    // The window manager activates the restored window itself, before or after its windows are mapped again, maybe
    // more than once: until the operator's first press of a key or a button, each activation hands the keyboard on.
    if (!m_handOnAtActivation) {
        m_handOnAtActivation = true;
        qApp->installEventFilter(this);
    }
    rtnHandKeyboardOn();
}

void frmContainer::rtnHandKeyboardOn(QWidget* fallback)
{
    // Restored, the window that held the keyboard before gets it back, wherever the window manager stacked it.
    QWidget* front = m_handOnAtActivation && m_keyboardAfterRestore && m_keyboardAfterRestore->isVisible()
                         ? m_keyboardAfterRestore.data()
                         : PromptOwner::front(this, fallback);
    if (!front)
        return;
    // A window manager gives the keyboard only to a window it shows: asked for once the window is on the screen.
    whenExposed(front, [front] { TypeAhead::activate(front); });
}

bool frmContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (m_handOnAtActivation && event->spontaneous() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        m_handOnAtActivation = false;
        qApp->removeEventFilter(this);
    }
    return Form::eventFilter(watched, event);
}

void frmContainer::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The money of a bill paid in the cashier is booked before the counter closes: a booking refused keeps the
    // counter, with that bill in front.
    if (unloadMode == UnloadMode::FormCode)
        if (const frmCashier* holding = frmCashier::HoldingSettlement(); holding && holding->CashierStatus() == csPaid)
            cancel = 1;
    // The window manager's close (Alt+F4) asks the quit question as "Close" does: every workstation depends on
    // the counter. It is asked once the close request has returned.
    if (unloadMode != UnloadMode::FormControlMenu)
        return;
    cancel = 1;
    QMetaObject::invokeMethod(
        this, [this] { tbrFunction_ButtonClick(9, QStringLiteral("Close")); }, Qt::QueuedConnection);
}

void frmContainer::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmContainer.Form_Unload(Cancel)"),
                 [&] {
                     m_connections->CloseAccepted();
                     ReleaseMenuState();
                     ReleaseCurrentPolicy();
                     ReleaseAppOptions();
                     m_connections->ReleaseClientSide();
                     ReleasePCs();
                     // Every other window goes, the last loaded first; the monitor saves its view on the way.
                     const QList<Form*> loaded = Form::loadedForms();
                     for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
                         QPointer<Form> form(*it);
                         if (form && form != this && form->isLoaded())
                             form->Unload(UnloadMode::AppWindows);
                     }
                     if (m_tray)
                         m_tray->Remove();
                 },
                 {cancel});
    // Released last, so that a failure while the windows unload is still traced as the settings file says.
    common::ReleaseErrorHandler();
}

} // namespace marlbeck
