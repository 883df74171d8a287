#pragma once

#include "controls/advCommandButton.h"
#include "controls/toolbar/advToolbar.h"
#include "platform/ui/ProgramRun.h"
#include "platform/net/PortMapping.h"
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"
#include "server/cashier/frmCashier.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/cTray.h"
#include "server/shell/frmContainer.h"
#include "server/shell/frmLogIn.h"
#include "tests/support/server/DataFolder.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/RecordingSystem.h"
#include "tests/support/ScriptedPrompts.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace shell_tests {

// The server started on a fresh default data folder, with scripted prompts, recorded sounds, a port of its own
// for "3114", a tray, and the program's end counted instead of leaving an event loop; reset afterwards.
class ShellFixture : public ::testing::Test {
protected:
    ShellFixture()
    {
        platform::setProgramEnd([this] { ++programEnds; });
        marlbeck::cTray::setTrayAvailableForTests(true);
    }
    ~ShellFixture() override
    {
        marlbeck::ReleaseProgram();
        marlbeck::cTray::setTrayAvailableForTests(std::nullopt);
        platform::setProgramEnd({});
    }

    // A level with the rights at the given menu numbers and an operator in it.
    void addOperator(const QString& user, const QString& password, std::initializer_list<int> menus)
    {
        QString rights(70, u'0');
        for (int m : menus)
            rights[m - 1] = u'1';
        data.exec("INSERT INTO [(Security Level)] (LevelID, Level, SecurityString) VALUES (7, 'Clerk', ?)", {rights});
        data.exec("INSERT INTO [SETTING Password] (ID, UserName, Password, LevelID) VALUES (7, ?, ?, 7)",
                  {user, password});
    }

    // Types into the log-in window and presses Enter with the mouse, as the operator does.
    void logIn(const QString& user, const QString& password)
    {
        marlbeck::frmLogIn& w = marlbeck::forms::frmLogIn();
        w.txtUserName->clear();
        w.txtPassword->clear();
        QTest::keyClicks(w.txtUserName, user);
        QTest::keyClicks(w.txtPassword, password);
        click(w.cmdEnter);
    }

    // Starts and logs in; the main window is loaded afterwards.
    marlbeck::frmContainer& startAndLogIn(const QString& user = "admin", const QString& password = "admin")
    {
        EXPECT_TRUE(marlbeck::Main());
        logIn(user, password);
        EXPECT_NE(marlbeck::forms::Loaded<marlbeck::frmContainer>(), nullptr);
        return marlbeck::forms::frmContainer();
    }

    static void click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // Clicks a tool bar button at its place on the bar.
    static void clickToolbar(marlbeck::frmContainer& main, int index)
    {
        controls::advToolbar* bar = main.tbrFunction;
        const QPoint at(platform::twipsToPixels(bar->ButtonClientLeft(index) + bar->ButtonClientWidth(index) / 2),
                        platform::twipsToPixels(bar->ButtonClientTop(index) + bar->ButtonClientHeight(index) / 2));
        QTest::mouseMove(bar, at);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
    }

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingPlayer player;
    testing_support::FakeInstance instance;
    platform::PortMapping ports;
    int programEnds = 0;
};

} // namespace shell_tests
