// The main window: its command map, sub-menu buttons, keys, tray and closing, driven through its own controls.
#include "tests/server/shell/ShellFixture.h"

#include "common/Trap.h"
#include "common/clsError.h"
#include "platform/net/Winsock.h"
#include "platform/ui/ControlHost.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmAnalyst.h"
#include "server/shell/clsCore.h"
#include "server/shell/frmToolBox.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>

using namespace marlbeck;
using namespace shell_tests;
using platform::twipsToPixels;

namespace {

using MainWindow = ShellFixture;

// The loaded window of a name, if any.
platform::Form* loadedWindow(const QString& name)
{
    for (platform::Form* f : platform::Form::loadedForms())
        if (f->objectName() == name)
            return f;
    return nullptr;
}

TEST_F(MainWindow, EveryMenuOpensItsWindowAtItsPlace)
{
    struct Case {
        int toolbarButton; // the tool bar button clicked, or the main menu's button before a sub-menu click
        int subButton;     // -1: the tool bar button alone
        qint32 menu;
        const char* window;
        bool options;
        const char* title;
    };
    const Case cases[] = {
        {3, -1, 21, "frmWorkstation", false, "Workstation"},
        {4, -1, 31, "frmPOS", false, "P.O.S"},
        {5, -1, 41, "frmMembership", false, "Membership"},
        {6, -1, 51, "frmReport", false, "Report"},
        {7, -1, 61, "frmSettingPolicy", false, "Setting"},
        {3, 0, 21, "frmWorkstation", false, "Workstation"},
        {3, 1, 22, "frmCashier", false, "Workstation"},
        {3, 2, 23, "frmWorkstationOptions", true, "Workstation"},
        {4, 0, 31, "frmPOS", false, "P.O.S"},
        {4, 1, 32, "frmPOSSupplier", false, "P.O.S"},
        {4, 2, 33, "frmPOSDepartment", false, "P.O.S"},
        {5, 0, 41, "frmMembership", false, "Membership"},
        {5, 1, 42, "frmMembershipOptions", true, "Membership"},
        {6, 0, 51, "frmReport", false, "Report"},
        {7, 0, 61, "frmSettingPolicy", false, "Setting"},
        {7, 1, 62, "frmSettingConfig", false, "Setting"},
        {7, 2, 63, "frmSettingPassword", false, "Setting"},
        {7, 3, 64, "frmSettingInfo", false, "Setting"},
    };
    frmContainer& main = startAndLogIn();
    // The main window stands at its designed place, so data windows stand at (2210, 1020).
    EXPECT_EQ(ChildFormLeft(), 2210.0f);
    EXPECT_EQ(ChildFormTop(), 1020.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        clickToolbar(main, c.toolbarButton);
        if (c.subButton >= 0)
            click(&main.cmdSubMenu(c.subButton));
        platform::Form* window = loadedWindow(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->owner(), &main);
        EXPECT_EQ(MenuState().SubMenuSelected(), c.menu);
        EXPECT_EQ(main.lblMain->text(), c.title);
        const QRect expected =
            c.options ? QRect(twipsToPixels(3165), twipsToPixels(1970), twipsToPixels(7795), twipsToPixels(5950))
                      : QRect(twipsToPixels(2210), twipsToPixels(1020), twipsToPixels(9795), twipsToPixels(7950));
        EXPECT_EQ(window->geometry(), expected);
        EXPECT_EQ(main.shpMain->FillColor(), window->control<platform::Shape>("shpBorder")->FillColor());
    }
}

TEST_F(MainWindow, AMenuChosenAgainOpensItsWindowFresh)
{
    frmContainer& main = startAndLogIn();
    QPointer<platform::Form> monitor = loadedWindow("frmWorkstation");
    clickToolbar(main, 4);
    QPointer<platform::Form> stock = loadedWindow("frmPOS");
    ASSERT_TRUE(stock);
    clickToolbar(main, 4);
    EXPECT_TRUE(!stock || !stock->isLoaded());
    ASSERT_NE(loadedWindow("frmPOS"), nullptr);
    EXPECT_NE(loadedWindow("frmPOS"), stock.data());

    // The monitor is never reloaded.
    clickToolbar(main, 3);
    clickToolbar(main, 3);
    EXPECT_EQ(loadedWindow("frmWorkstation"), monitor.data());

    // Windows of earlier choices stay open beneath the new one.
    clickToolbar(main, 7);
    clickToolbar(main, 4);
    ASSERT_NE(loadedWindow("frmSettingPolicy"), nullptr);
    EXPECT_TRUE(loadedWindow("frmSettingPolicy")->isVisible());
    EXPECT_TRUE(loadedWindow("frmPOS")->isVisible());
}

TEST_F(MainWindow, OptionsWindowsKeepTheirPlaceWhereverTheMainWindowIs)
{
    frmContainer& main = startAndLogIn();
    main.move(200, 150);
    clickToolbar(main, 3);
    click(&main.cmdSubMenu(2));
    EXPECT_EQ(loadedWindow("frmWorkstationOptions")->pos(), QPoint(twipsToPixels(3165), twipsToPixels(1970)));
    // Data windows keep the place computed at load.
    click(&main.cmdSubMenu(1));
    EXPECT_EQ(loadedWindow("frmCashier")->pos(), QPoint(twipsToPixels(2210), twipsToPixels(1020)));
}

TEST_F(MainWindow, SubMenuButtonsStandEdgeToEdge)
{
    frmContainer& main = startAndLogIn();
    clickToolbar(main, 6);
    EXPECT_TRUE(main.cmdSubMenu(0).isVisible());
    EXPECT_EQ(main.cmdSubMenu(0).Caption(), "General");
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(main.cmdSubMenu(i).isVisible());

    clickToolbar(main, 4);
    const QStringList captions = {"Stock", "Supplier", "Department"};
    const int tops[] = {1380, 1815, 2250};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(main.cmdSubMenu(i).isVisible());
        EXPECT_EQ(main.cmdSubMenu(i).Caption(), captions[i]);
        EXPECT_EQ(main.cmdSubMenu(i).y(), twipsToPixels(tops[i]));
        EXPECT_EQ(main.cmdSubMenu(i).x(), twipsToPixels(240));
    }
    EXPECT_FALSE(main.cmdSubMenu(3).isVisible());
    // A sub-menu click plays its sound and leaves the buttons as they are.
    player.clear();
    click(&main.cmdSubMenu(1));
    ASSERT_EQ(player.requests().size(), 1);
    EXPECT_TRUE(player.requests()[0].path.endsWith("/Others/Sound/Tabbing.wav"));
    EXPECT_EQ(main.cmdSubMenu(2).Caption(), "Department");
}

TEST_F(MainWindow, SpaceOpensACounterSaleUnderTheWorkstationMenuOnly)
{
    frmContainer& main = startAndLogIn();
    clickToolbar(main, 4);
    QTest::keyClick(&main, Qt::Key_Space);
    EXPECT_EQ(loadedWindow("frmCashier"), nullptr);

    clickToolbar(main, 3);
    QTest::keyClick(&main, Qt::Key_Space);
    ASSERT_NE(loadedWindow("frmCashier"), nullptr);
    frmCashier& cashier = forms::frmCashier();
    EXPECT_EQ(cashier.CashierAction(), caSaleOfGoods);
    EXPECT_EQ(cashier.CashierType(), ctCounterSale);
    EXPECT_EQ(cashier.CashierStatus(), csEntering);
    EXPECT_EQ(MenuState().SubMenuSelected(), 22);
}

TEST_F(MainWindow, TheBackQuoteSlidesTheEchoConsoleIn)
{
    frmContainer& main = startAndLogIn();
    QTest::keyClick(&main, '`');
    frmAnalyst* console = forms::Loaded<frmAnalyst>();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());
    EXPECT_GE(console->Top(), 0);
    EXPECT_LT(console->Top(), 30 + platform::TwipsPerPixelY);
    // While it shows, the key does nothing.
    console->setTop(600);
    QTest::keyClick(&main, '`');
    EXPECT_EQ(forms::Loaded<frmAnalyst>(), console);
    EXPECT_EQ(console->Top(), 600);
}

TEST_F(MainWindow, TheTrayHidesAndRestoresTheMainWindowWithTheWindowsItOwns)
{
    frmContainer& main = startAndLogIn();
    // The monitor, the main window's own window, goes to the tray with it and comes back with it.
    frmWorkstation* monitor = forms::Loaded<frmWorkstation>();
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->isVisible());

    click(main.cmdToolBar);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(monitor->isVisible()); // it goes to the tray with the main window
    EXPECT_TRUE(main.isLoaded());
    EXPECT_TRUE(monitor->isLoaded());
    main.mnuOpen->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(monitor->isVisible());

    // Without a tray on the desktop the counter stays where it is, with its monitor: a window manager alone may offer
    // no way back from a minimise.
    cTray::setTrayAvailableForTests(false);
    click(main.cmdToolBar);
    EXPECT_EQ(main.WindowState(), platform::WindowStateValue::Normal);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(monitor->isVisible());
}

TEST_F(MainWindow, QuittingAsksAndNoLeavesEverythingAsItWas)
{
    frmContainer& main = startAndLogIn();
    clickToolbar(main, 4);
    prompts.answerMsgBox(platform::Msg::No);
    clickToolbar(main, 9);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Do you really want to quit Cordavel Server System ?");
    EXPECT_EQ(prompts.messages()[0].title, "Exit");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::YesNo | platform::Msg::Question);
    EXPECT_TRUE(main.isLoaded());
    EXPECT_EQ(main.cmdSubMenu(0).Caption(), "Stock");
    EXPECT_EQ(programEnds, 0);

    // The tray menu's exit asks the same; Yes closes every window and ends the server.
    auto workstation = platform::Winsock::create();
    prompts.answerMsgBox(platform::Msg::Yes);
    main.mnuExit->trigger();
    EXPECT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(MenuState().SubMenuSelected(), 0);
}

// The operator asks to quit with the tool bar's Close and, while that box is open, quits from the tray: the second
// question closes the server, and the first handler, when its box returns, still runs on its window to its end.
TEST_F(MainWindow, QuittingFromTheTrayWhileAHandlersBoxIsOpenLetsTheHandlerEndNormally)
{
    frmContainer& main = startAndLogIn();
    QPointer<frmContainer> window(&main);
    bool aliveWhenTheBoxReturned = false;
    prompts.answerMsgBoxAfter(
        [&] {
            main.mnuExit->trigger(); // the tray menu's exit, answered Yes below
            aliveWhenTheBoxReturned = !window.isNull();
            EXPECT_FALSE(window && window->isLoaded());
        },
        platform::Msg::Yes);
    prompts.answerMsgBox(platform::Msg::Yes);
    clickToolbar(main, 9);
    EXPECT_TRUE(aliveWhenTheBoxReturned);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(programEnds, 1); // the first handler's Yes finds the window closed already
    EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
    EXPECT_EQ(platform::Screen::MousePointer(), platform::Pointer::Default); // the handler's last step ran
    EXPECT_FALSE(QFileInfo::exists(data.dataPath() + "Error.log"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()); // released once the handler had returned
}

// A window whose unloading fails in a trapped procedure.
class frmProbe : public platform::Form {
protected:
    void Form_Unload(int&) override
    {
        common::trap("frmProbe.Form_Unload(Cancel)", [] { platform::Error::raise(platform::ErrNo::FileNotFound); });
    }
};

TEST_F(MainWindow, ErrorsWhileTheWindowsUnloadAreStillTraced)
{
    frmContainer& main = startAndLogIn();
    auto* probe = new frmProbe;
    probe->setDeleteOnUnload(true);
    probe->Show(platform::ShowStyle::Modeless, &main);
    prompts.answerMsgBox(platform::Msg::Yes);
    EXPECT_NO_THROW(clickToolbar(main, 9));
    EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
    EXPECT_TRUE(QString::fromLatin1(data.read("Data/Error.log")).contains("frmProbe.Form_Unload(Cancel)"));
}

// Pictures of the windows for a person to look at: <build>/screenshots/.
TEST_F(MainWindow, SavesScreenshotsOfTheLogInAndMainWindowsAndTheQuickFunctionBox)
{
    const QString folder = testing_support::screenshotFolder();
    ASSERT_TRUE(Main());
    frmLogIn& logInWindow = forms::frmLogIn();
    QTest::keyClicks(logInWindow.txtUserName, "admin");
    QTest::keyClicks(logInWindow.txtPassword, "admin");
    const QImage logIn = logInWindow.grab().toImage();
    EXPECT_EQ(logIn.size(), QSize(twipsToPixels(5280), twipsToPixels(3300)));
    EXPECT_TRUE(logIn.save(folder + "/login-window.png"));
    // The "LOG IN" watermark stands whole inside its label, and the label inside the window.
    const QLabel& watermark = *logInWindow.lblBack;
    EXPECT_LE(QFontMetrics(watermark.font()).boundingRect(watermark.text()).width(), watermark.width());
    EXPECT_TRUE(logInWindow.rect().contains(watermark.geometry()));

    click(logInWindow.cmdEnter);
    frmContainer& main = forms::frmContainer();
    // The main window with the windows it owns drawn at their places over it.
    QImage shot(main.size(), QImage::Format_RGB32);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, main.grab());
    for (platform::Form* f : platform::Form::loadedForms())
        if (f != &main && f->isVisible())
            painter.drawPixmap(f->pos() - main.pos(), f->grab());
    painter.end();
    // The menu head takes the colour of the monitor's title strip.
    EXPECT_EQ(shot.pixelColor(main.shpMain->mapTo(&main, QPoint(twipsToPixels(1000), twipsToPixels(100)))),
              QColor(41, 92, 91));
    EXPECT_TRUE(shot.save(folder + "/main-window.png"));
    // Nothing stands past the inner area of the window, inside its dialog frame of 3 pixels: not the data windows
    // placed beside the menu column, not the tool bar's last button.
    const QRect inner = main.rect().adjusted(3, 3, -3, -3);
    EXPECT_EQ(main.size(), QSize(twipsToPixels(11910 + 90), twipsToPixels(8880 + 90)));
    for (platform::Form* f : platform::Form::loadedForms()) {
        if (f != &main && f->isVisible()) {
            EXPECT_TRUE(inner.contains(QRect(f->pos() - main.pos(), f->size()))) << f->objectName().toStdString();
        }
    }
    EXPECT_TRUE(inner.contains(QRect(main.tbrFunction->mapTo(&main, QPoint(0, 0)), main.tbrFunction->size())));
    EXPECT_LE(main.tbrFunction->ButtonClientLeft(9) + main.tbrFunction->ButtonClientWidth(9),
              platform::pixelsToTwips(main.tbrFunction->width()));

    // The quick-function box with its switches on, then off: the bullhorn with sound waves, the bullhorn, no
    // glyph and the blocked sign.
    click(main.cmdFunction);
    frmToolBox& box = forms::frmToolBox();
    const QImage on = box.grab().toImage();
    for (int i = 0; i < 3; ++i)
        click(&box.cmdTrue(i));
    const QImage off = box.grab().toImage();
    QImage both(on.width() * 2 + 10, on.height(), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter boxes(&both);
    boxes.drawImage(0, 0, on);
    boxes.drawImage(on.width() + 10, 0, off);
    boxes.end();
    EXPECT_TRUE(both.save(folder + "/quick-function-box.png"));
}

} // namespace
