/*
 * Works the server's windows through X events and checks each step with Google Test assertions.
 * The steps build on each other: startServer runs the program, logIn fills `monitor`, openPanel
 * double-clicks in that monitor and fills `panel`, and chooseAction and the walk-in steps then
 * work in that panel. A fatal assertion leaves only the function it stands in, so steps made of
 * other steps wrap them in ASSERT_NO_FATAL_FAILURE to stop as well. Beside the windows, rows and
 * waitForQuery read the server's database through a connection of their own.
 */
#include "tests/support/e2e/ServerTest.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "tests/support/Screenshots.h"
#include "tests/support/e2e/InFront.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace e2e {

void ServerTest::SetUp()
{
    // The turn comes before the port check: the other way round, a server of another test run
    // would make the port look taken, and this test would be skipped instead of waiting.
    ASSERT_TRUE(server.takeTurn()) << "another run of an end-to-end test held the port for over 90 s";
    if (!ServerProgram::portIsFree())
        GTEST_SKIP() << "port 3114 is taken on this machine";
    ASSERT_FALSE(display.name().isEmpty()) << "no virtual display (is Xvfb installed?)";
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(server.valid()) << "build the Marlbeck target first";
}

void ServerTest::startWindowManager(std::unique_ptr<WindowManager>& wm)
{
    // A failure or skip in ServerTest::SetUp returns from that function alone, so a derived SetUp
    // still gets here; this check keeps it from starting a window manager for a test that will not
    // run.
    if (HasFatalFailure() || IsSkipped())
        return;
    wm = std::make_unique<WindowManager>(display.name());
    if (!wm->running())
        GTEST_SKIP() << "openbox is not installed";
}

void ServerTestOnDisplays::SetUp()
{
    ServerTest::SetUp();
    if (underWindowManager())
        startWindowManager(wm);
}

void ServerTest::startServer()
{
    ASSERT_TRUE(server.start(display.name())) << "Marlbeck did not start";
}

void ServerTest::logIn(const std::function<bool(const QColor&)>& pc1Is)
{
    if (!ServerProgram::logIn(x)) {
        const QString test = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name holds a slash, which would be read as a folder in the file
        // name: "Name/Openbox" becomes "Name-Openbox".
        saveScreenshot(x.capture(), QStringLiteral("e2e-failed-no-log-in-%1.png").arg(QString(test).replace('/', '-')));
        FAIL() << "no log-in window, or it took no typing; " << x.describe().toStdString() << "; the server "
               << (server.state() == QProcess::Running
                       ? std::string("runs")
                       : "ended with " + std::to_string(server.process().exitCode()) + " (" +
                             (server.process().exitStatus() == QProcess::CrashExit ? "crashed" : "exited") + ")");
    }
    // The monitor is looked for anew each time: a window manager puts it in a frame of its own once it has appeared.
    const bool shown = QTest::qWaitFor(
        [&] {
            monitor = x.findWindow(QStringLiteral("Workstation"));
            // While there is no monitor the colour is not asked for, so pc1Is sees only pixels of
            // a window that was found.
            return monitor && pc1Is(x.colourAt(*monitor, PC1Screen));
        },
        Wait);
    // A timeout has two causes, no monitor at all or one with the wrong picture on PC1; testing
    // the window first lets the message name the right one.
    ASSERT_TRUE(monitor) << "no monitor after the log-in";
    ASSERT_TRUE(shown) << "PC1's icon does not show what it should";
    // The log-in window goes at the very end of its Enter, after the main window and its monitor have loaded and
    // shown themselves: until then the program is still in that handler, and the monitor may be drawn already.
    ASSERT_TRUE(x.waitForGone(QStringLiteral("LOG IN"), Wait)) << "the log-in window stays";
}

void ServerTest::openPanel(QPoint icon)
{
    // Needs the monitor that logIn found; the icon's position is counted from that window's top
    // left.
    x.doubleClick(monitor->id, icon);
    panel = x.waitForDrawn(QStringLiteral("Workstation Menu"), QPoint(200, 5), QColor(41, 92, 91));
    if (!panel)
        saveScreenshot(x.capture(), QStringLiteral("e2e-failed-no-panel-%1.png")
                                        .arg(testing::UnitTest::GetInstance()->current_test_info()->name()));
    ASSERT_TRUE(panel) << "no action panel; " << x.describe().toStdString();
    // The first wait shows only that the title strip is drawn; this second look-up keeps the
    // window that opened() reports as the one before the operator.
    ASSERT_TRUE((panel = opened(QStringLiteral("Workstation Menu"))));
}

std::optional<ServerTest::Window> ServerTest::opened(const QString& title, const QString& pictureName)
{
    // The e2e:: is needed: inside the class the plain name finds this method, which takes no
    // session.
    return e2e::opened(x, title, pictureName);
}

void ServerTest::chooseAction(const QString& number, const std::function<bool()>& done)
{
    // The click puts the typing into the number box; `panel` must be set by openPanel before this.
    x.click(panel->id, NumberBox);
    if (number != "0")
        x.type(panel->id, number);
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Return"), done)) << "action " << number.toStdString();
}

void ServerTest::runAction(const QString& number, const std::function<bool()>& done, QPoint icon)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(icon));
    ASSERT_NO_FATAL_FAILURE(chooseAction(number, done));
}

void ServerTest::openWalkInOnPanel()
{
    // The pixel at the member ID box turning white is the sign that action 0 has brought up the
    // log-in part of the panel, and only then is the box clicked.
    ASSERT_NO_FATAL_FAILURE(chooseAction("0", [&] { return x.colourAt(*panel, MemberIDBox) == QColor(Qt::white); }));
    x.click(panel->id, MemberIDBox);
    ASSERT_TRUE(x.press(panel->id, QStringLiteral("Return"),
                        [&] { return x.findWindow(QStringLiteral("Confirm...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Confirm...")));
}

void ServerTest::openWalkIn(QPoint icon)
{
    ASSERT_NO_FATAL_FAILURE(openPanel(icon));
    ASSERT_NO_FATAL_FAILURE(openWalkInOnPanel());
}

void ServerTest::monitorCommand(QPoint icon, int downs)
{
    ASSERT_TRUE(monitor);
    x.movePointer(monitor->id, icon);
    x.click(monitor->id, icon, 3);
    // The menu pops up at the pointer: wait for it before a key can reach it, or the keys would move the monitor's
    // own selection.
    const QPoint inMenu = monitor->geometry.topLeft() + icon + QPoint(8, 8);
    std::optional<Window> menu;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            menu = x.windowAt(inMenu);
            // Until the menu is up, the window at this point is the monitor itself, so a different
            // id means the menu has come. The point lies 8 pixels right of and below the click:
            // with the monitor at (100, 50) and the icon at (46, 42) it is (154, 100).
            return menu && menu->id != monitor->id;
        },
        Wait))
        << "no command menu";
    for (int i = 0; i < downs; ++i)
        x.key(menu->id, QStringLiteral("Down"));
    x.key(menu->id, QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<Window> top = x.windowAt(inMenu);
            // Either nothing or another window at the point, such as the monitor showing again,
            // counts as the menu being gone.
            return !top || top->id != menu->id;
        },
        Wait))
        << "the command menu stayed";
}

void ServerTest::answer(const QString& title)
{
    ASSERT_TRUE(x.answer(title)) << "no message " << title.toStdString() << ", or Enter did not answer it";
}

std::optional<ServerTest::Window> ServerTest::openQuickFunctions(const Window& main)
{
    std::optional<Window> box;
    // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value. On failure the caller gets an empty box and must check it.
    EXPECT_TRUE(x.clickUntil(main.id, QPoint(765, 35), [&] {
        // The condition also stores what it finds, so the box returned is the one from the last
        // look.
        return (box = x.findWindow(QStringLiteral("Quick Function"))).has_value();
    })) << "the quick-functions button opened nothing";
    return box;
}

void ServerTest::saveScreenshot(const QImage& picture, const QString& name)
{
    // A run under the window manager keeps its pictures beside the bare run's, under names of their own.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString file = name;
    // "panel.png" becomes "panel-openbox.png"; a name that already mentions openbox, in either
    // case, stays as it is.
    if (test && QByteArray(test->name()).endsWith("Openbox") && !file.contains("openbox", Qt::CaseInsensitive))
        file.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral("-openbox.png"));
    EXPECT_TRUE(picture.save(testing_support::screenshotFolder() + "/" + file));
}

void ServerTest::picture(const Window& w, const QString& name)
{
    QImage shown;
    EXPECT_TRUE(x.captureSettled(shown, w.geometry));
    saveScreenshot(shown, name);
}

// Two rows of two fields come back as "1|a" and "2|b". A query without rows gives an empty list,
// which query() turns into an empty string.
QStringList ServerTest::rows(const QString& sql)
{
    platform::ConnectionPtr db = std::make_shared<platform::Connection>();
    db->Open(server.databaseConnection());
    platform::Recordset rs;
    rs.Open(sql, db, platform::adOpenStatic, platform::adLockReadOnly);
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList fields;
        for (int f = 0; f < rs.fieldCount(); ++f)
            fields << platform::displayText(rs.Fields(f).Value());
        out << fields.join('|');
    }
    return out;
}

bool ServerTest::waitForQuery(const QString& sql, const QString& expected)
{
    // The query runs afresh at each poll until its whole text equals `expected`, so that must be
    // written as query() joins it: fields by "|", rows by a line break, in the order the SQL gives
    // them.
    return QTest::qWaitFor([&] { return query(sql) == expected; }, Wait);
}

} // namespace e2e
