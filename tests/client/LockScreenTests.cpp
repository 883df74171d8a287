// The start routine and the lock screen's own behaviour: first run, a second start, the status light, the
// resize handling, the slides, and a picture of it for a person to look at.
#include "tests/client/ClientFixture.h"

#include "client/frmSetupWizard.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/Twips.h"
#include "tests/support/Screenshots.h"

#include <QDialog>
#include <QFrame>
#include <QPainter>

namespace client_tests {

namespace {

class LockScreen : public ClientFixture {};

TEST_F(LockScreen, AFirstRunShowsOnlyTheWizardsPlaceAndConnectsToNothing)
{
    settings("ServerIP=127.0.0.1\r\nPort=3114"); // no "FirstRun": a first run
    ASSERT_TRUE(tallisk::Main());
    ASSERT_NE(tallisk::forms::LoadedSetupWizard(), nullptr);
    EXPECT_TRUE(tallisk::forms::LoadedSetupWizard()->isVisible());
    EXPECT_EQ(tallisk::forms::LoadedClient(), nullptr);
    EXPECT_FALSE(platform::ProgramWide::alive().contains(QStringLiteral("ClientProtocol")));
    EXPECT_TRUE(keyboard.calls.isEmpty());

    tallisk::forms::LoadedSetupWizard()->Unload(); // closing it ends the client
    EXPECT_EQ(programEnds, 1);
}

TEST_F(LockScreen, ASecondStartBringsTheFirstForwardAndEnds)
{
    installed();
    instance.otherRunning = true;
    EXPECT_FALSE(tallisk::Main());
    EXPECT_EQ(instance.activations, QStringList{QStringLiteral("Pemberlin")});
    EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
    EXPECT_EQ(counter.accepted(), 0);
}

TEST_F(LockScreen, ACloseAskedOfTheWindowLeavesTheWorkstationLocked)
{
    installed();
    tallisk::frmClient& form = startConnected();
    form.close(); // Alt+F4, or the window manager's close
    EXPECT_TRUE(form.isLoaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(keyboard.calls.last(), true);
    EXPECT_TRUE(roundTrip()); // still connected
}

TEST_F(LockScreen, CoversTheScreenAndFollowsItsSizeWithTheStatusPanelAtTheRightEdge)
{
    installed();
    tallisk::frmClient& form = startConnected();
    EXPECT_EQ(form.geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(form.Caption(), QStringLiteral("Client"));
    EXPECT_NEAR(platform::leftTwips(form.fraPanel), 1024 * 15 - 2600 - 200, 15); // in whole pixels
    EXPECT_EQ(form.lblVersion->text(), QStringLiteral("Version : 1.0.0"));

    tallisk::frmClient::setScreenSizeForTests(QSize(1280, 800)); // the resolution changes while locked
    form.tmrGlobal->Tick();
    EXPECT_EQ(form.size(), QSize(1280, 800));
    EXPECT_NEAR(platform::leftTwips(form.fraPanel), 1280 * 15 - 2600 - 200, 15);
    EXPECT_EQ(platform::leftTwips(form.ctlAdmin), platform::leftTwips(form.fraPanel));
    EXPECT_EQ(form.picLogo->height(), 800);
    EXPECT_EQ(form.lblDesign->geometry().bottomRight(), QPoint(1279, 799));
}

// The keep-on-top raises the lock screen under its own open box, never over it; other windows stay beneath.
TEST_F(LockScreen, ItsOwnOpenBoxStaysAboveItAtEveryTick)
{
    installed();
    tallisk::frmClient& form = startConnected();
    QDialog box(&form);
    box.setModal(true);
    box.show();
    QDialog modeless(&form), stranger;
    modeless.show();
    stranger.setModal(true);
    stranger.show();
    windowStack.onTop.clear();
    form.tmrGlobal->Tick();
    ASSERT_EQ(windowStack.onTop.size(), 2);
    EXPECT_EQ(windowStack.onTop.at(0), &form);
    EXPECT_EQ(windowStack.onTop.at(1), &box);

    box.hide(); // answered: the lock screen alone goes on top again
    windowStack.onTop.clear();
    form.tmrGlobal->Tick();
    ASSERT_EQ(windowStack.onTop.size(), 1);
    EXPECT_EQ(windowStack.onTop.at(0), &form);
}

TEST_F(LockScreen, TheBannerAndTheBackgroundFollowTheSettings)
{
    installed();
    {
        tallisk::frmClient& form = startConnected();
        EXPECT_TRUE(form.picLogo->isVisible()); // "ShowSideBar" missing reads True
        EXPECT_TRUE(form.lblDesign->isVisible());
        EXPECT_EQ(form.Canvas().image().pixel(500, 400), qRgb(0, 0, 0)); // no picture: the colour alone
    }
    tallisk::ReleaseClient();

    // A picture file that cannot be loaded leaves the built-in picture.
    const QImage builtIn = tallisk::frmClient::DefaultBackgroundPicture().image();
    settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0.1", "Picture=" + folder.file("Data/none.png"));
    {
        tallisk::frmClient& form = startConnected();
        EXPECT_EQ(form.Canvas().image().pixel(230, 220), builtIn.pixel(230, 220)); // the cup
        EXPECT_EQ(form.Canvas().image().pixel(10, 10), builtIn.pixel(10, 10));
        EXPECT_NE(builtIn.pixel(10, 10), qRgb(0, 0, 0));
        EXPECT_EQ(form.Canvas().image().pixel(800, 600), qRgb(0, 0, 0)); // the colour around it
        form.grab().save(testing_support::screenshotFolder() + "/client-lock-screen-built-in-picture.png");
    }
    tallisk::ReleaseClient();

    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(picture.save(folder.file("Data/back.png")));
    installed();
    settings("FirstRun=False\r\nConnectionType=0\r\nServerIP=127.0.0.1",
             "ShowSideBar=False\r\nColor=" + QString::number(0x804000) + "\r\nPicture=" + folder.file("Data/back.png"));
    tallisk::frmClient& form = startConnected();
    EXPECT_FALSE(form.picLogo->isVisible());
    EXPECT_FALSE(form.lblDesign->isVisible());
    EXPECT_EQ(form.Canvas().image().pixel(10, 10), qRgb(200, 30, 30));  // the picture at the top left
    EXPECT_EQ(form.Canvas().image().pixel(500, 400), qRgb(0, 64, 128)); // the colour around it

    // A picture that cannot be read leaves the one shown.
    folder.write("Data/back.png", "no picture");
    form.tmrGlobal->Tick();
    tallisk::frmClient::setScreenSizeForTests(QSize(800, 600));
    form.tmrGlobal->Tick();
    EXPECT_EQ(form.Canvas().image().pixel(10, 10), qRgb(200, 30, 30));
}

TEST_F(LockScreen, TheStatusLightTurnsGreenOnceConnected)
{
    installed();
    tallisk::frmClient& form = start();
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("Initialize..."));
    EXPECT_EQ(form.shpStatus->FillColor(), 0x0000FFu); // red
    ASSERT_TRUE(waitFor([&] { return form.tcpClient->State() == platform::sck::Connected; }));
    form.Timer->Tick();
    EXPECT_EQ(form.lblStatus->text(), QStringLiteral("7 - sckConnected !"));
    EXPECT_EQ(form.shpStatus->FillColor(), 0x00FF00u);

    // A picture for a person to look at: the locked screen with its banner and status panel.
    QImage shot = form.grab().toImage();
    EXPECT_TRUE(shot.save(testing_support::screenshotFolder() + "/client-lock-screen.png"));
}

TEST_F(LockScreen, TheExitSlideMovesOutToTheRightAndEndsTheClient)
{
    installed();
    tallisk::frmClient& form = startConnected();
    const int sleepsBefore = clock.sleeps();
    QPointer<tallisk::frmClient> alive(&form);
    form.ExitSlide();
    // 100 twips (7 whole pixels) a step, 15 ms each, until the left edge reaches the width of 1024 pixels.
    EXPECT_EQ(clock.sleeps() - sleepsBefore, (1024 + 6) / 7);
    ASSERT_TRUE(alive);
    EXPECT_GE(alive->x(), 1024);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(keyboard.calls.last(), false);
}

} // namespace

} // namespace client_tests
