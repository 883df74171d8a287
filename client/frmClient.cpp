#include "client/frmClient.h"

#include "client/ClientConnection.h"
#include "client/basEnumWindows.h"
#include "client/clsClientProtocol.h"
#include "client/clsInfo.h"
#include "client/clsPassword.h"
#include "common/Trap.h"
#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "common/clsWinFunction.h"
#include "controls/advCommandButton.h"
#include "controls/clsSideBar.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"
#include "platform/system/WindowServices.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <exception>

namespace tallisk {

using namespace platform;

namespace {

// The lock screen as designed: 12000 x 9000 twips; the resize handling fits it to the screen.
constexpr int DesignWidth = 12000, DesignHeight = 9000;
constexpr OleColor Banner = 7355412; // &H703C14
constexpr OleColor PanelGrey = 0xB5BEC6;
constexpr OleColor AdminWhite = 0xEFF7F7;

std::optional<QSize>& screenOverride()
{
    static std::optional<QSize> size;
    return size;
}

// A step of the resize handling that fails is skipped and the next one runs.
template <typename Step> void skipOnError(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const StdFont& font, const QString& color)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font.toQFont());
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    placeTwips(b, left, top, 1215, 375);
    return b;
}

controls::ctlControlBox* panel(QWidget* parent, const char* name, OleColor color, bool closeBox)
{
    auto* p = new controls::ctlControlBox(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setBackColor(color);
    p->setCloseBox(closeBox);
    return p;
}

} // namespace

frmClient::frmClient()
    : lblPassword(QStringLiteral("lblPassword"), [this](int) { return new QLabel(ctlAdmin); }),
      txtPassword(QStringLiteral("txtPassword"), [this](int) { return new QLineEdit(ctlAdmin); })
{
    setObjectName(QStringLiteral("frmClient"));
    setCaption(QStringLiteral("Client"));
    setBorderless(true);
    setBackColor(0);
    setGeometry(0, 0, twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    // The persistent drawing surface: the background colour and picture, and the printed connection errors.
    m_canvas.resize(size());
    m_canvas.setAutoRedraw(true);
    m_canvas.setBackColor(0);
    m_canvas.setForeColor(0xFFFFFF);
    m_canvas.setFont(StdFont(QStringLiteral("Arial"), 9));
    m_canvas.setPicture(DefaultBackgroundPicture());

    picLogo = new PictureBox(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->surface().setBackColor(0x808000);
    picLogo->surface().setForeColor(0xFFFFFF); // the caption reads on the dark gradient
    picLogo->surface().setFont(StdFont(QStringLiteral("Arial"), 9.75, true));
    placeTwips(picLogo, 0, 0, 570, DesignHeight);
    picLogo->hide();

    buildStatusPanel();
    buildPanels();

    lblDesign = label(this, "lblDesign", QStringLiteral(" Pemberlin "), StdFont(QStringLiteral("Arial"), 8.25, true),
                      QStringLiteral("white"));
    lblDesign->setStyleSheet(QStringLiteral("color: white; background: rgb(20, 60, 112); border: 1px solid white;"));
    lblDesign->adjustSize();
    lblDesign->move(width() - lblDesign->width(), height() - lblDesign->height());
    lblDesign->hide();

    m_connection = std::make_unique<ClientConnection>(*this);
    tcpClient = m_connection->tcpClient;
    tmrGlobal = new platform::Timer(this, QStringLiteral("tmrGlobal"));
    tmrGlobal->setInterval(1000);
    tmrGlobal->setEnabled(false);
    Timer = new platform::Timer(this, QStringLiteral("Timer"));
    Timer->setInterval(1000);
    tmrHide = new platform::Timer(this, QStringLiteral("tmrHide"));
    tmrHide->setEnabled(false);
    connectHandlers();
    followScreens();
}

frmClient::~frmClient() = default;

void frmClient::followScreens()
{
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &frmClient::ScreenChanged);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        ScreenChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &frmClient::ScreenChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &frmClient::ScreenChanged);
}

void frmClient::ScreenChanged()
{
    // After the toolkit has taken the change in: the window, its panels and its banner follow the new screen, and
    // the hold puts it back over the whole of it.
    QTimer::singleShot(0, this, [this] {
        common::trap(QStringLiteral("frmClient.ScreenChanged"), [&] {
            Form_Resize();
            HoldScreen();
        });
    });
}

void frmClient::buildStatusPanel()
{
    fraPanel = new QFrame(this);
    fraPanel->setObjectName(QStringLiteral("fraPanel"));
    fraPanel->setFrameShape(QFrame::NoFrame);
    placeTwips(fraPanel, DesignWidth - 2600 - 200, 120, 2600, 680);

    // The focus box lies under the status panel, out of sight.
    txtFocus = new QLineEdit(QStringLiteral("FOCUS"), fraPanel);
    txtFocus->setObjectName(QStringLiteral("txtFocus"));
    placeTwips(txtFocus, 5, 0, 2595, 435);

    ctlStatus = panel(fraPanel, "ctlStatus", Banner, false);
    placeTwips(ctlStatus, 5, 0, 2595, 435);
    shpStatus = new Shape(ctlStatus);
    shpStatus->setObjectName(QStringLiteral("shpStatus"));
    shpStatus->setShape(Shape::Circle);
    shpStatus->setFillStyle(Fill::Solid);
    shpStatus->setFillColor(0x0000FF);
    shpStatus->setBorderColor(0);
    placeTwips(shpStatus, 90, 90, 255, 225);
    lblStatus = label(ctlStatus, "lblStatus", QStringLiteral("Initialize..."), StdFont(QStringLiteral("Arial"), 9),
                      QStringLiteral("white"));
    placeTwips(lblStatus, 570, 90, 1935, 255);

    fsbDown = new QToolButton(fraPanel);
    fsbDown->setObjectName(QStringLiteral("fsbDown"));
    fsbDown->setArrowType(Qt::DownArrow);
    placeTwips(fsbDown, 5, 450, 2595, 225);
    fsbUp = new QToolButton(fraPanel);
    fsbUp->setObjectName(QStringLiteral("fsbUp"));
    fsbUp->setArrowType(Qt::UpArrow);
    placeTwips(fsbUp, 5, 450, 2595, 225);
    fsbUp->hide();
}

void frmClient::buildAdminPanel()
{
    ctlAdmin = panel(this, "ctlAdmin", AdminWhite, false);
    placeTwips(ctlAdmin, DesignWidth - 2600 - 200, 810, 2595, 7395);
    const QString grey = QStringLiteral("rgb(198, 190, 181)"); // &HB5BEC6
    Label2 = label(ctlAdmin, "Label2", QStringLiteral("FOR INTERNAL USE ONLY"),
                   StdFont(QStringLiteral("Arial"), 9, true), grey);
    placeTwips(Label2, 120, 150, 2355, 255);
    const char* captions[] = {"Admin  Password :", "Restart  Password :", "Exit  Password :"};
    for (int i = 0; i < 3; ++i) {
        const int top = 720 + i * 750;
        QLabel* caption = label(ctlAdmin, "lblPassword", QString::fromLatin1(captions[i]),
                                StdFont(QStringLiteral("Arial"), 8.25, true), QStringLiteral("black"));
        placeTwips(caption, 120, top, 2355, 255);
        lblPassword.Add(i, caption);
        auto* box = new QLineEdit(ctlAdmin);
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*" for every character
        placeTwips(box, 120, top + 270, 2355, 315);
        txtPassword.Add(i, box);
    }
    lblBack = label(ctlAdmin, "lblBack", QStringLiteral("ADMIN"), StdFont(QStringLiteral("Arial"), 15.75, true), grey);
    lblBack->setAlignment(Qt::AlignCenter);
    placeTwips(lblBack, 120, 6360, 2355, 450);
    lblVersion =
        label(ctlAdmin, "lblVersion", QStringLiteral("Version : "), StdFont(QStringLiteral("Arial"), 8.25, true), grey);
    lblVersion->setAlignment(Qt::AlignCenter);
    placeTwips(lblVersion, 120, 6900, 2355, 255);
    ctlAdmin->hide();
}

void frmClient::buildPanels()
{
    buildAdminPanel();

    ctlMessage = panel(this, "ctlMessage", PanelGrey, true);
    placeTwips(ctlMessage, 2730, 2970, 6315, 3375);
    Label12 = label(ctlMessage, "Label12", QStringLiteral("Message to Counter :"),
                    StdFont(QStringLiteral("Arial"), 9, true), QStringLiteral("black"));
    placeTwips(Label12, 120, 120, 4000, 255);
    txtReceive = new ChatTextBox(ctlMessage);
    txtReceive->setObjectName(QStringLiteral("txtReceive"));
    txtReceive->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtReceive, 120, 420, 6075, 2280);
    cmdSend = button(ctlMessage, "cmdSend", QStringLiteral("Send"), 3600, 2850);
    cmdReply = button(ctlMessage, "cmdReply", QStringLiteral("Reply"), 3600, 2850);
    cmdCancel = button(ctlMessage, "cmdCancel", QStringLiteral("Cancel"), 4920, 2850);
    BringToFront(cmdSend); // the panel opens for writing
    ctlMessage->hide();

    ctlReconnect = panel(this, "ctlReconnect", PanelGrey, false);
    placeTwips(ctlReconnect, 3120, 750, 5505, 1845);
    lblTitle = label(ctlReconnect, "lblTitle", QStringLiteral("Reconnect..."),
                     StdFont(QStringLiteral("Arial"), 9, true), QStringLiteral("black"));
    placeTwips(lblTitle, 120, 120, 5265, 255);
    lblReconnect = label(ctlReconnect, "lblReconnect",
                         QStringLiteral("Network has disconnected. This computer will reconnect automatically. "),
                         StdFont(QStringLiteral("Arial"), 9), QStringLiteral("black"));
    lblReconnect->setWordWrap(true);
    placeTwips(lblReconnect, 120, 450, 5265, 495);
    pbrReconnect = new QProgressBar(ctlReconnect);
    pbrReconnect->setObjectName(QStringLiteral("pbrReconnect"));
    pbrReconnect->setTextVisible(false);
    placeTwips(pbrReconnect, 120, 1140, 3900, 285);
    cmdReconnect = button(ctlReconnect, "cmdReconnect", QStringLiteral("Reconnect"), 4170, 1095);
    ctlReconnect->hide();
}

void frmClient::connectHandlers()
{
    connect(tmrGlobal, &platform::Timer::timer, this, &frmClient::tmrGlobal_Timer);
    connect(Timer, &platform::Timer::timer, this, &frmClient::Timer_Timer);
    connect(tmrHide, &platform::Timer::timer, this, &frmClient::tmrHide_Timer);
    connect(cmdReconnect, &controls::advCommandButton::Click, this, &frmClient::cmdReconnect_Click);
    connectPanelHandlers();
}

QSize frmClient::ScreenSize()
{
    if (screenOverride())
        return *screenOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
}

void frmClient::setScreenSizeForTests(std::optional<QSize> pixels)
{
    screenOverride() = pixels;
}

void frmClient::Form_Load()
{
    common::trap(QStringLiteral("frmClient.Form_Load"), [&] {
        lblVersion->setText("Version : " + Info().Version());
        common::SoundPlayer().setSoundEnabled(Info().SoundEnabled());
    });
    // The first connection starts once the lock screen is on the screen (ConnectOnceShown).
}

void frmClient::ConnectOnceShown()
{
    // A box that starting to connect raises (an address that is none, a setting that does not read) must stand in
    // front of the lock screen, never on a desktop still uncovered: the start waits for the window's first exposure,
    // and runs from the event loop, out of the showing.
    if (m_firstConnection)
        return;
    if (QWindow* native = windowHandle(); native && !native->isExposed()) {
        native->installEventFilter(this);
        return;
    }
    m_firstConnection = true;
    QTimer::singleShot(0, this,
                       [this] { common::trap(QStringLiteral("frmClient.Form_Load"), [&] { m_connection->Start(); }); });
}

bool frmClient::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        ConnectOnceShown();
    }
    return Form::eventFilter(watched, event);
}

void frmClient::SizeToScreen()
{
    const QSize screen = ScreenSize();
    if (size() != screen)
        resize(screen);
}

void frmClient::Form_Resize()
{
    // Sizing the window to the screen resizes it again: the outer call finishes the work.
    if (m_resizing)
        return;
    m_resizing = true;
    skipOnError([&] { SizeToScreen(); });
    m_canvas.resize(size());
    skipOnError([&] { setHeightTwips(picLogo, Height()); });
    skipOnError([&] { setLeftTwips(fraPanel, Width() - widthTwips(fraPanel) - 200); });
    skipOnError([&] { setLeftTwips(ctlAdmin, leftTwips(fraPanel)); });
    skipOnError([&] { lblDesign->move(width() - lblDesign->width(), height() - lblDesign->height()); });
    skipOnError([&] {
        controls::clsSideBar sideBar;
        sideBar.setDrawingObject(picLogo);
        sideBar.setCaption(QStringLiteral("Cordavel Management System"));
        sideBar.setStartColor(0);
        sideBar.setEndColor(Banner);
        sideBar.Draw();
    });
    skipOnError([&] { setBackgroundColor(OleColor(Info().BackgroundColor())); });
    skipOnError([&] { setBackgroundPicture(Info().BackgroundPicture()); });
    skipOnError([&] {
        if (Info().ShowSideBanner())
            setSideBannerVisible(true);
    });
    m_laidOutFor = size();
    update();
    m_resizing = false;
}

void frmClient::Form_Activate()
{
    common::trap(QStringLiteral("frmClient.Form_Activate"), [&] {
        basEnumWindows::DemoteOtherWindows();
        common::WinHelper().DisabledCtrlAltDel(true);
        common::WinHelper().OnTopMost(this);
        tmrGlobal->setEnabled(true);
    });
}

void frmClient::Form_Deactivate()
{
    tmrGlobal->setEnabled(false);
}

void frmClient::tmrGlobal_Timer()
{
    common::trap(QStringLiteral("frmClient.tmrGlobal_Timer"), [&] {
        SizeToScreen();
        // A size the window took while its resize handling could not follow it (a change of screen under way).
        if (size() != m_laidOutFor)
            Form_Resize();
        common::WinHelper().DisabledCtrlAltDel(true);
        common::WinHelper().OnTopMost(this);
        // The lock screen goes on top under its own boxes, never over them: a box it shows stays in sight and
        // keeps the keys until it is answered.
        for (QWidget* box : QApplication::topLevelWidgets()) {
            if (box != this && box->isVisible() && box->isModal() && box->parentWidget() &&
                box->parentWidget()->window() == this)
                common::WinHelper().OnTopMost(box);
        }
    });
}

void frmClient::ShowLockScreen(qint32 Mode)
{
    tmrHide->setEnabled(false);
    if (Mode == 0 || Mode == 1) {
        setLeft(0);
        Show();
        // Shown already, it may have been iconified, lowered or sent away: the hold puts it back.
        HoldScreen();
    }
}

void frmClient::HideLockScreen(qint32 Mode)
{
    if (Mode == 0) {
        Hide();
    } else if (Mode == 1) {
        ReleaseScreen(); // unlocked from the slide's first step on
        tmrHide->setInterval(100);
        tmrHide->setEnabled(true);
    }
}

void frmClient::tmrHide_Timer()
{
    if (Left() > Width()) {
        tmrHide->setEnabled(false);
        return;
    }
    setWindowState(WindowStateValue::Normal);
    setLeft(Left() + 700);
}

void frmClient::ExitSlide()
{
    while (Left() < Width()) {
        common::WinHelper().Delay(15);
        setLeft(Left() + 100);
    }
    Unload();
}

void frmClient::ShowReconnectPanel(bool shown, int maximum)
{
    if (shown) {
        pbrReconnect->setMaximum(maximum);
        pbrReconnect->setValue(0);
    }
    ctlReconnect->setVisible(shown);
}

void frmClient::SetReconnectProgress(int value)
{
    pbrReconnect->setValue(value);
}

void frmClient::ShowLock()
{
    Show();
    HoldScreen();
}

void frmClient::HoldScreen()
{
    if (!isVisible())
        return;
    // A return of the focus from another program activates the lock screen again, as a switch between its own
    // windows does: the other windows are pushed aside once more.
    platform::system::screenLock().hold(this, [this] {
        if (isVisible())
            Form_Activate();
    });
}

void frmClient::ReleaseScreen()
{
    if (platform::system::screenLock().holding())
        platform::system::screenLock().release();
}

void frmClient::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    if (!tmrHide->Enabled())
        HoldScreen();
    ConnectOnceShown();
}

void frmClient::hideEvent(QHideEvent* event)
{
    Form::hideEvent(event);
    if (!event->spontaneous())
        ReleaseScreen();
}

void frmClient::HideLock()
{
    Hide();
}

void frmClient::Form_QueryUnload(int& cancel, int unloadMode)
{
    // A close asked of the window itself (Alt+F4, the window manager) would end the lock without a password:
    // only the Exit password ends the client. The desktop's own log-off still closes it.
    if (unloadMode == UnloadMode::FormControlMenu && !qApp->isSavingSession())
        cancel = 1;
}

void frmClient::Form_Unload(int& cancel)
{
    ReleaseScreen();
    common::WinHelper().DisabledCtrlAltDel(false);
    tcpClient->Close();
    // The client's objects end with its lock screen, in this order; the window itself goes once it is unloaded.
    ReleaseInfo();
    ReleaseClientProtocol();
    common::ReleaseSoundPlayer();
    ReleasePasswords();
    common::ReleaseWinHelper();
    common::ReleaseErrorHandler();
}

void frmClient::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas.image());
}

void frmClient::PrintLine(const QString& text)
{
    m_canvas.Print(text);
    m_printed << text;
    update();
}

void frmClient::ClearPrinted()
{
    m_canvas.Cls();
    m_printed.clear();
    update();
}

} // namespace tallisk
