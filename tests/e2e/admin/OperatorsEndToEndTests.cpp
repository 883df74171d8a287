// The administrator's road to a new clerk: the real Marlbeck on a virtual display of its own, worked through X
// events. The default operator opens Operators and security levels from the Setting menu, adds a level that may use
// the reports only and an operator "clerk" of that level, and quits; at the next start "clerk" logs in through the
// LOG IN window, the Report window opens from the tool bar, and neither the Membership button nor either Space key
// (the cashier's) opens anything. A clerk of a level without the policy editor, the member register and the cashier
// gets the first window of each menu that is his from the tool bar, and nothing from the Space keys.
// Pictures of both tabs and of the rights panel go to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "common/clsINI.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Twips.h"
#include "tests/support/Screenshots.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;
using platform::twipsToPixels;

using e2e::middleOf;
using namespace e2e::operators;

// Places in the operators and security levels window besides those of every road: the rights panel at its two
// places.
// The first row of the rights tree on the levels tab, right of its tick and picture.
constexpr QPoint FirstNode{(5900 + 1500) / 15, (6150 + 135) / 15};
// The rights panel on the operators tab (3000, 720): a point of its own face, below the tree and left of Apply.
constexpr QPoint PanelFace = middleOf(3000 + 90, 720 + 3480, 1200, 285);
const QColor PanelColour(0xB5, 0xBE, 0xC6);

const QString ClerkPassword = QStringLiteral("till42");

using e2e::subMenuButton;
using e2e::toolbarButton;

class OperatorsRoad : public e2e::ServerTest {
protected:
    // A level "Counter" with every menu but those given, and its clerk as an older version stored him: the password
    // as typed.
    void addCounterClerk(std::initializer_list<int> forbidden)
    {
        QString rights(70, u'1');
        for (int p : forbidden)
            rights[p - 1] = u'0';
        platform::Connection db;
        db.Open(server.databaseConnection());
        db.Execute("INSERT INTO [(Security Level)] (Level, Description, SecurityString) VALUES ('Counter', '', ?)",
                   {rights});
        db.Execute("INSERT INTO [SETTING Password] (FullName, UserName, Password, LevelID) SELECT 'Counter Clerk', "
                   "'clerk', ?, LevelID FROM [(Security Level)] WHERE Level = 'Counter'",
                   {ClerkPassword});
    }

    // Logs "clerk" in through the LOG IN window; the main window that comes.
    std::optional<Window> logInAsClerk()
    {
        const std::optional<Window> logIn = e2e::ServerProgram::waitForLogInWindow(x);
        EXPECT_TRUE(logIn) << "no LOG IN window";
        if (!logIn || !x.waitForFocus(logIn->id, Wait))
            return std::nullopt;
        x.click(logIn->id, QPoint(150, 116));
        x.type(logIn->id, QStringLiteral("clerk"));
        x.click(logIn->id, QPoint(150, 146));
        x.type(logIn->id, ClerkPassword);
        e2e::ServerProgram::enter(x, *logIn);
        return x.waitForWindow(QStringLiteral("Cordavel Server System"));
    }

    // The cashier's two keys: Space at the monitor's list, then Space at the main window (its menu column).
    void pressSpaceAtMonitorAndMainWindow(const Window& main)
    {
        const std::optional<Window> list = x.waitForWindow(QStringLiteral("Workstation"));
        ASSERT_TRUE(list) << "no monitor";
        ASSERT_TRUE(x.clickToFocus(list->id, QPoint(400, 300))) << "the monitor takes no keys";
        x.key(list->id, QStringLiteral("space"));
        ASSERT_TRUE(x.clickToFocus(main.id, QPoint(3 + twipsToPixels(1000), 3 + twipsToPixels(6000))))
            << "the main window takes no keys";
        x.key(main.id, QStringLiteral("space"));
    }

    bool shows(const Window& w, QPoint at, const QColor& colour)
    {
        return QTest::qWaitFor([&] { return x.colourAt(w, at) == colour; }, Wait);
    }
    // The level after the one the level box shows: its list pops up at a click, Down moves to the next level
    // (the list keeps the levels' order: Administrator, Custom…, Reports), Return takes it. Not by its first letter:
    // the list would join a letter typed within a moment of the last one to it and look for both.
    bool chooseNextLevel(const Window& w)
    {
        x.click(w.id, LevelBox);
        const QPoint below = w.geometry.topLeft() + LevelBox + QPoint(0, 30);
        if (!QTest::qWaitFor(
                [&] {
                    const auto top = x.windowAt(below);
                    return top && top->id != w.id;
                },
                Wait))
            return false;
        x.key(w.id, QStringLiteral("Down"));
        x.key(w.id, QStringLiteral("Return"));
        return QTest::qWaitFor(
            [&] {
                const auto top = x.windowAt(below);
                return top && top->id == w.id;
            },
            Wait);
    }

    // The operators and security levels window from the Setting menu.
    void openOperatorsWindow(const Window& main, std::optional<Window>& window)
    {
        ASSERT_TRUE(x.clickUntil(main.id, toolbarButton(7), [&] {
            return x.findWindow(QStringLiteral("Policy")).has_value();
        })) << "no Setting menu";
        ASSERT_TRUE(x.clickUntil(main.id, subMenuButton(2), [&] {
            return (window = x.waitForDrawn(QStringLiteral("Password"), QPoint(5, 5), QColor(0x2C, 0x59, 0x92), 2000))
                .has_value();
        })) << "no operators window from the Setting menu";
        ASSERT_TRUE((window = opened(QStringLiteral("Password"))));
    }

    // A level that may use the reports only: New on the levels tab, its name, the Report node ticked (its two
    // sub-menus with it) and Enter. Its LevelID.
    void addReportsLevel(const Window& window, QString& levelId)
    {
        x.click(window.id, LevelTab);
        x.click(window.id, NewButton);
        ASSERT_TRUE(shows(window, FirstNode + QPoint(0, 4), Qt::white)) << "no rights tree on the levels tab";
        x.click(window.id, LevelNameBox);
        x.type(window.id, QStringLiteral("Reports"));
        x.click(window.id, FirstNode);
        x.type(window.id, QStringLiteral("R"));
        x.key(window.id, QStringLiteral("space"));
        picture(window, "e2e-operators-levels-new.png");
        x.click(window.id, EnterButton);
        QString rights(70, u'0');
        for (int p : {5, 51, 52})
            rights[p - 1] = u'1';
        ASSERT_TRUE(waitForQuery("SELECT SecurityString FROM [(Security Level)] WHERE Level = 'Reports'", rights))
            << query("SELECT Level, SecurityString FROM [(Security Level)]").toStdString();
        levelId = query("SELECT LevelID FROM [(Security Level)] WHERE Level = 'Reports'");
        picture(window, "e2e-operators-levels.png");
    }

    // The operator "clerk" of that level, on the operators tab; "Custom…" in the level box opens the rights panel on
    // the way, with the ticks of the level just saved.
    void addClerk(const Window& window, const QString& levelId)
    {
        x.click(window.id, UserTab);
        x.click(window.id, NewButton);
        ASSERT_TRUE(shows(window, PasswordBox, Qt::white)) << "no operator boxes";
        x.click(window.id, FullNameBox);
        x.type(window.id, QStringLiteral("Counter Clerk"));
        x.click(window.id, UserBox);
        x.type(window.id, QStringLiteral("clerk"));
        x.click(window.id, PasswordBox);
        x.type(window.id, ClerkPassword);
        ASSERT_TRUE(chooseNextLevel(window));
        ASSERT_TRUE(shows(window, PanelFace, PanelColour)) << "no rights panel for Custom...";
        picture(window, "e2e-operators-rights-panel.png");
        ASSERT_TRUE(chooseNextLevel(window));
        picture(window, "e2e-operators-users-new.png");
        x.click(window.id, EnterButton);
        ASSERT_TRUE(waitForQuery("SELECT FullName, LevelID FROM [SETTING Password] WHERE UserName = 'clerk'",
                                 "Counter Clerk|" + levelId))
            << query("SELECT FullName, UserName, LevelID FROM [SETTING Password]").toStdString();
        // What is stored is the hash, never what was typed.
        const QString stored = query("SELECT Password FROM [SETTING Password] WHERE UserName = 'clerk'");
        EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
        picture(window, "e2e-operators-users.png");
    }

    // Close, and Yes to the quit question: the server ends.
    void quitTheServer(const Window& main)
    {
        x.click(main.id, toolbarButton(9));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Exit")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.state() == QProcess::NotRunning; }, Wait)) << "did not quit";
        EXPECT_EQ(server.process().exitCode(), 0);
    }

    // The cashier is not the clerk's: neither Space key opens it. Membership is not his either: its button opens
    // nothing. The click on Report after them is handled after them, so once the Report window shows, the keys and
    // the Membership click have been handled too.
    void clerkReachesTheReportsOnly(const Window& clerksMain)
    {
        ASSERT_NO_FATAL_FAILURE(pressSpaceAtMonitorAndMainWindow(clerksMain));
        x.click(clerksMain.id, toolbarButton(5));
        std::optional<Window> report;
        ASSERT_TRUE(x.clickUntil(clerksMain.id, toolbarButton(6), [&] {
            return (report = x.findWindow(QStringLiteral("Report"))).has_value();
        })) << "no Report window for the clerk";
        EXPECT_FALSE(x.findWindow(QStringLiteral("Member")).has_value());
        EXPECT_FALSE(x.findWindow(QStringLiteral("Cashier")).has_value());
        picture(clerksMain, "e2e-operators-clerk.png");
    }
};

TEST_F(OperatorsRoad, AClerkOfAReportsLevelLogsInWithTheReportsOnly)
{
    {
        // The level whose choice opens the rights panel on the operators tab.
        platform::Connection db;
        db.Open(server.databaseConnection());
        db.Execute("INSERT INTO [(Security Level)] (Level, Description, SecurityString) VALUES (?, 'Looked at', ?)",
                   {QStringLiteral("Custom") + QChar(0x2026), QString(70, u'0')});
    }
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    std::optional<Window> window;
    ASSERT_NO_FATAL_FAILURE(openOperatorsWindow(*main, window));
    QString reports;
    ASSERT_NO_FATAL_FAILURE(addReportsLevel(*window, reports));
    ASSERT_NO_FATAL_FAILURE(addClerk(*window, reports));
    ASSERT_NO_FATAL_FAILURE(quitTheServer(*main));

    // Started again, "clerk" logs in.
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::optional<Window> clerksMain = logInAsClerk();
    ASSERT_TRUE(clerksMain) << "clerk did not log in";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x.colourAt(*clerksMain, QPoint(3 + 66, 3 + 26)) == QColor(41, 92, 91); }, Wait));
    ASSERT_NO_FATAL_FAILURE(clerkReachesTheReportsOnly(*clerksMain));
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

TEST_F(OperatorsRoad, AClerkWithoutThePolicyTheMembersAndTheCashierReachesNoneOfThemByAnyDoor)
{
    // A level that keeps every menu but the rate policy editor, the member register and the cashier.
    addCounterClerk({22, 41, 61});
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::optional<Window> main = logInAsClerk();
    ASSERT_TRUE(main) << "clerk did not log in";
    // Logged in, the clear password is stored as its hash.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return query("SELECT Password FROM [SETTING Password] WHERE UserName = 'clerk'")
                .startsWith(QStringLiteral("$argon2id$"));
        },
        Wait));

    ASSERT_NO_FATAL_FAILURE(pressSpaceAtMonitorAndMainWindow(*main));
    // Setting opens its first window that is the clerk's, the workstation configuration; Membership its options.
    // Handled after the keys: once they show, the keys have been handled too.
    ASSERT_TRUE(x.clickUntil(main->id, toolbarButton(7), [&] {
        return x.findWindow(QStringLiteral("PC Configuration")).has_value();
    })) << "no workstation configuration from Setting";
    ASSERT_TRUE(x.clickUntil(main->id, toolbarButton(5), [&] {
        return x.findWindow(QStringLiteral("Membership Options")).has_value();
    })) << "no membership options from Membership";
    for (const char* title : {"Policy", "Member", "Cashier"})
        EXPECT_FALSE(x.findWindow(QString::fromLatin1(title)).has_value()) << title;
    picture(*main, "e2e-operators-counter-clerk.png");
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

// A clerk without the cashier and the workstation configuration, stored as an older version stored him, at a counter
// with the compact cashier: his password is a hash from the start, before anyone logs in; Add Billing on PC1's
// panel tells him the cashier is not his, and the quick-function box's detection switch, greyed, holds.
TEST_F(OperatorsRoad, AClerkWithoutTheCashierAndTheConfigurationGetsNeitherTheCompactCashierNorTheDetectionSwitch)
{
    addCounterClerk({22, 62});
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_TRUE(server.setOption(QStringLiteral("Workstation Options"), QStringLiteral("CashierMenu"), "0"));
    ASSERT_TRUE(server.writeRecovery("[Status]\r\n1=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    // Hashed by the start itself: the LOG IN window is up and nobody has typed.
    ASSERT_TRUE(e2e::ServerProgram::waitForLogInWindow(x));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return query("SELECT Password FROM [SETTING Password] WHERE UserName = 'clerk'")
                .startsWith(QStringLiteral("$argon2id$"));
        },
        Wait));
    const std::optional<Window> main = logInAsClerk();
    ASSERT_TRUE(main) << "clerk did not log in";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (monitor = x.findWindow(QStringLiteral("Workstation"))).has_value(); }, Wait));

    // Add Billing: told, and the panel keeps its action rows (its number box, white) instead of the cashier's.
    ASSERT_NO_FATAL_FAILURE(runAction("1", [&] { return x.findWindow(QStringLiteral("Login")).has_value(); }));
    QImage screen;
    EXPECT_TRUE(x.captureSettled(screen));
    saveScreenshot(screen, QStringLiteral("e2e-operators-clerk-add-billing.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Login")));
    EXPECT_EQ(x.colourAt(*panel, NumberBox), QColor(Qt::white));
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Escape"),
                        [&] { return !x.findWindow(QStringLiteral("Workstation Menu")).has_value(); }));
    EXPECT_EQ(server.recovery(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("(none)")), "(none)");

    // The quick functions: the detection switch refuses his click; the sound switch, his, takes the next one.
    const std::optional<Window> box = openQuickFunctions(*main);
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qGray(x.colourAt(*box, QPoint(3, 3)).rgb()) < 100; }, Wait));
    const QString ini = server.dataPath() + QStringLiteral("/Corda.ini");
    auto stored = [&](const char* section, const char* key) {
        return common::IniFile().ReadINI(ini, QString::fromLatin1(section), QString::fromLatin1(key), "(none)");
    };
    const QString detection = stored("Setting Options", "AutoDetect");
    x.click(box->id, QPoint(twipsToPixels(45 + 705 * 2 + 337), twipsToPixels(802)));
    x.click(box->id, QPoint(twipsToPixels(45 + 337), twipsToPixels(802)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("Workstation Options", "SoundEnabled") == "False"; }, Wait));
    EXPECT_EQ(stored("Setting Options", "AutoDetect"), detection);
    picture(*box, "e2e-operators-clerk-quick-functions.png");
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

} // namespace
