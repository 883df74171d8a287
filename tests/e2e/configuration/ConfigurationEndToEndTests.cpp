// The workstation configuration as the operator works it: the real Marlbeck on a virtual display of its own, driven
// through X events. Workstation 1 is removed from the configuration list while sessions run on workstations 2 and 3,
// the program is left through "Exit System" and started again: the sessions are on the same captions, in the
// monitor and in the recovery file. An Auto Detect lists a simulated workstation that the table does not know. A
// removal asked while a cashier serves another workstation by its number is refused, and goes on once it is closed.
// Pictures of the list, the entry dialog and the new-workstation window go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "tests/support/Screenshots.h"
#include "tools/wsim/Workstation.h"

#include <QFile>
#include <QTest>

namespace {

using e2e::Wait;

// A walk-in's session on PC2 with a bill line, a member's session on PC3, PC1 free.
const QString kWalkIn = QStringLiteral("|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||");
const QString kMember = QStringLiteral("|2|12/12/2026 9:10:00 AM|12:00:00 AM|M-0042|0||");
const QString kBillLine = QStringLiteral("|A1|Cola can|0.8|1.5|1||");

class ConfigurationRoad : public e2e::ServerTest {
protected:
    // The captions of the workstation table, in PC-number order, as the program saved them.
    QStringList savedCaptions()
    {
        return rows(QStringLiteral("Select [Caption] from [SETTING Workstation] ORDER BY [ID]"));
    }

    // In the main window: the Setting button of the tool bar, and the second sub-menu button under it.
    static constexpr QPoint SettingButton{600, 15}, ConfigurationMenu{70, 138};
    // In the configuration window, its entry dialog and the new-workstation window.
    static constexpr QPoint FirstRow = e2e::configuration::FirstRow, EditButton = e2e::configuration::EditButton,
                            DeleteButton = e2e::configuration::DeleteButton,
                            ExitButton = e2e::configuration::ExitButton,
                            AutoDetectButton = e2e::configuration::AutoDetectButton,
                            CancelButton = e2e::configuration::CancelButton, AddNewPC = e2e::configuration::AddNewPC;
    // The configuration window's title band (0x92592C).
    static inline const QColor Band{44, 89, 146};

    // The cell of the monitor's n-th icon, its picture and its caption: alike only for the same caption in the same
    // state.
    static QRect cell(int n) { return QRect(5 + 84 * (n - 1), 24, 80, 50); }

    QString recovery(const QString& section, const QString& key) const
    {
        return server.recovery(section, key, QStringLiteral("(none)"));
    }

    // The monitor with no icon selected, once drawn.
    QImage monitorPicture()
    {
        x.click(monitor->id, QPoint(400, 400));
        QImage shown;
        EXPECT_TRUE(x.captureSettled(shown, monitor->geometry));
        return shown;
    }

    // The Setting menu of the tool bar, then its "PC Configuration" button: the window, drawn.
    void openConfiguration()
    {
        const auto main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return x.captureArea(main->geometry).pixelColor(3 + 66, 3 + 26) == QColor(41, 92, 91); }, Wait));
        ASSERT_TRUE(x.clickUntil(main->id, SettingButton, [&] {
            return x.findWindow(QStringLiteral("Policy")).has_value();
        })) << "no Setting menu";
        ASSERT_TRUE(x.clickUntil(main->id, ConfigurationMenu, [&] {
            return x.findWindow(QStringLiteral("PC Configuration")).has_value();
        })) << "no configuration window";
        config = x.waitForDrawn(QStringLiteral("PC Configuration"), QPoint(300, 5), Band);
        ASSERT_TRUE(config) << "the configuration window is not drawn";
        ASSERT_TRUE((config = opened(QStringLiteral("PC Configuration"))));
    }

    // A picture of the screen with the message box of that title, once its text is drawn.
    void pictureTheBox(const QString& title, const char* name)
    {
        const std::optional<Window> box = x.waitForFront(title);
        ASSERT_TRUE(box) << "no message " << title.toStdString() << " before the operator";
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.showsText(box->geometry); }, Wait))
            << "the message " << title.toStdString() << " is not drawn";
        saveScreenshot(x.capture(), name);
    }

    // The dialog, centred over the list, drawn with its title band; a picture of it; Cancel closes it.
    void pictureTheEntryDialog(const QString& picturePrefix = QStringLiteral("e2e-config"))
    {
        const QPoint middle = config->geometry.center();
        std::optional<Window> entry;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                entry = x.windowAt(middle);
                return entry && entry->id != config->id && x.colourAt(*entry, QPoint(200, 5)) == Band;
            },
            Wait))
            << "no entry dialog";
        QImage shown;
        ASSERT_TRUE(x.captureSettled(shown, entry->geometry));
        saveScreenshot(shown, picturePrefix + "-entry-dialog.png");
        saveScreenshot(x.capture(), picturePrefix + "-entry-screen.png");
        ASSERT_TRUE(x.clickUntil(entry->id, CancelButton, [&] {
            const std::optional<Window> top = x.windowAt(middle);
            return top && top->id == config->id;
        })) << "Cancel did not close the dialog";
    }

    // The removal question, asked when no window was active (the entry dialog had just closed), belongs to the list
    // all the same: it stands in front of it, centred over it. A window manager's frames may differ by a few pixels.
    void expectTheQuestionOverTheList(int tolerance)
    {
        const std::optional<Window> question = x.findWindow(QStringLiteral("Delete"));
        ASSERT_TRUE(question);
        const std::optional<Window> front = x.windowAt(question->geometry.center());
        EXPECT_TRUE(front && front->id == question->id) << "the question is not in front";
        EXPECT_LE((question->geometry.center() - config->geometry.center()).manhattanLength(), tolerance)
            << "the question is not centred over the list";
    }

    // Selects the list's n-th row (rows as high as the first one's highlight).
    void selectRow(int n)
    {
        const QColor highlight(10, 36, 106);
        ASSERT_TRUE(x.clickUntil(config->id, FirstRow, [&] {
            return x.colourAt(*config, QPoint(39, 200)) == highlight;
        })) << "the first row is not selected";
        const QImage shown = x.capture(config->id);
        int height = 0;
        while (shown.pixelColor(39, FirstRow.y() + height) == highlight)
            ++height;
        for (int up = 1; shown.pixelColor(39, FirstRow.y() - up) == highlight; ++up)
            ++height;
        const QPoint row = FirstRow + QPoint(0, height * (n - 1));
        ASSERT_TRUE(
            x.clickUntil(config->id, row, [&] { return x.colourAt(*config, QPoint(39, row.y())) == highlight; }))
            << "row " << n << " is not selected";
    }

    // Delete on the selected row and Yes to the question (after Yes to the restart question, when it is asked); with
    // `refused`, the message box that says why at once, no question asked before it.
    std::optional<Window> deleteSelectedRow(bool refused)
    {
        EXPECT_TRUE(x.clickUntil(config->id, DeleteButton, [&] {
            return x.findWindow(QStringLiteral("Delete")) || x.findWindow(QStringLiteral("Configuration"));
        })) << "no removal question";
        if (refused) {
            EXPECT_FALSE(x.findWindow(QStringLiteral("Configuration")).has_value()) << "the restart question was asked";
            const std::optional<Window> why = x.waitForFront(QStringLiteral("Delete"));
            EXPECT_TRUE(why) << "no message before the operator";
            return why;
        }
        if (x.findWindow(QStringLiteral("Configuration"))) {
            EXPECT_TRUE(x.answer(QStringLiteral("Configuration")));
        }
        const std::optional<Window> question = x.waitForFront(QStringLiteral("Delete"));
        EXPECT_TRUE(question) << "no removal question before the operator";
        if (!question)
            return {};
        x.readingPause();
        EXPECT_TRUE(x.press(question->id, QStringLiteral("Return"), [&] {
            return !x.findWindow(QStringLiteral("Delete")).has_value();
        })) << "Enter did not answer the question";
        return {};
    }

    // The main window's column of sub-menu buttons, whose captions turn grey when the configuration locks the menus.
    QImage subMenus()
    {
        const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
        EXPECT_TRUE(main);
        return main ? x.captureArea(QRect(main->geometry.topLeft() + QPoint(19, 95), QSize(110, 90))) : QImage();
    }

    std::optional<Window> config;
};

TEST_F(ConfigurationRoad, RemovingWorkstation1KeepsTheOtherSessionsOnTheirCaptionsAfterTheRestart)
{
    for (int n = 1; n <= 3; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    ASSERT_TRUE(server.writeRecovery(
        ("[Status]\r\n2=" + kWalkIn + "\r\n3=" + kMember + "\r\n[2]\r\n1=" + kBillLine + "\r\nTotal=1.5\r\n")
            .toLatin1()));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    const QImage before = monitorPicture();
    saveScreenshot(before, "e2e-config-monitor-before.png");
    ASSERT_TRUE(walkInPicture(before.pixelColor(PC2Screen)));

    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown, config->geometry));
    saveScreenshot(shown, "e2e-config-list.png");
    saveScreenshot(x.capture(), "e2e-config-screen.png");

    // PC1's row, Edit: Yes to the restart question, and the entry dialog over the list with PC1's entry; Cancel.
    ASSERT_TRUE(x.clickUntil(config->id, FirstRow, [&] {
        return x.colourAt(*config, QPoint(39, 200)) == QColor(10, 36, 106);
    })) << "PC1's row is not selected";
    ASSERT_TRUE(x.clickUntil(config->id, EditButton,
                             [&] { return x.findWindow(QStringLiteral("Configuration")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(pictureTheBox(QStringLiteral("Configuration"), "e2e-config-restart-question.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
    ASSERT_NO_FATAL_FAILURE(pictureTheEntryDialog());

    // Delete: Yes to the removal; the restart question is not asked again.
    ASSERT_TRUE(x.clickUntil(config->id, DeleteButton, [&] {
        return x.findWindow(QStringLiteral("Delete")).has_value();
    })) << "no removal question";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Configuration")).has_value());
    ASSERT_NO_FATAL_FAILURE(pictureTheBox(QStringLiteral("Delete"), "e2e-config-delete-question.png"));
    ASSERT_NO_FATAL_FAILURE(expectTheQuestionOverTheList(4));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Delete")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return savedCaptions() == QStringList{"PC2", "PC3"};
        },
        Wait))
        << savedCaptions().join(',').toStdString();
    EXPECT_EQ(recovery("Status", "1"), kWalkIn);
    EXPECT_EQ(recovery("Status", "2"), kMember);
    EXPECT_EQ(recovery("1", "1"), kBillLine);
    ASSERT_TRUE(x.captureSettled(shown, config->geometry));
    saveScreenshot(shown, "e2e-config-list-after-the-removal.png");

    // Exit System, and Yes to the quit question: the program ends.
    ASSERT_TRUE(x.clickUntil(config->id, ExitButton, [&] { return x.findWindow(QStringLiteral("Exit")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(pictureTheBox(QStringLiteral("Exit"), "e2e-config-exit-question.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Exit")));
    ASSERT_TRUE(e2e::ended(server.process(), Wait)) << "the program did not end";

    // Started again: the walk-in's session and its bill on PC2's icon, now the first; the member's on PC3's.
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(walkInPicture));
    const QImage after = monitorPicture();
    saveScreenshot(after, "e2e-config-monitor-after-the-restart.png");
    EXPECT_TRUE(walkInPicture(after.pixelColor(PC1Screen)));
    EXPECT_EQ(after.copy(cell(1)), before.copy(cell(2))) << "the first icon is not PC2 in its session";
    EXPECT_EQ(after.copy(cell(2)), before.copy(cell(3))) << "the second icon is not PC3 in its session";
    EXPECT_EQ(after.copy(cell(3)), before.copy(cell(4))) << "a third icon is left";
    EXPECT_EQ(recovery("Status", "1"), kWalkIn);
    EXPECT_EQ(recovery("Status", "2"), kMember);
    EXPECT_EQ(recovery("1", "1"), kBillLine);
    EXPECT_EQ(recovery("2", "1"), "(none)");
    EXPECT_FALSE(QFile::exists(server.dataPath() + "/Error.log"));
}

// A removal that the stop of the server cut short, the file moved and the table row still there: the next start
// finishes it and tells the operator so once, before the monitor, in a message of its own (pictured); the monitor
// then shows the two workstations left.
TEST_F(ConfigurationRoad, AStartAfterAnInterruptedRemovalFinishesItAndSaysSo)
{
    for (int n = 1; n <= 3; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    ASSERT_TRUE(server.writeRecovery(("[Status]\r\nRemoval=1|3|PC1\r\n1=" + kWalkIn + "\r\n").toLatin1()));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
    ASSERT_TRUE(opened(QStringLiteral("Recovery"), QStringLiteral("e2e-config-removal-finished-at-start.png")))
        << "no message of the removal before the operator";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Recovery")));
    // PC2, now the first icon, in its walk-in's session.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            monitor = x.findWindow(QStringLiteral("Workstation"));
            return monitor && walkInPicture(x.colourAt(*monitor, PC1Screen));
        },
        Wait))
        << "no monitor with PC2's session first";
    const QImage shown = monitorPicture();
    saveScreenshot(shown, "e2e-config-monitor-after-the-finished-removal.png");
    EXPECT_EQ(shown.copy(cell(3)), shown.copy(cell(4))) << "a third icon is left";
    EXPECT_EQ(savedCaptions(), (QStringList{"PC2", "PC3"}));
    EXPECT_EQ(recovery("Status", "1"), kWalkIn);
    EXPECT_EQ(recovery("Status", "Removal"), "(none)");
}

TEST_F(ConfigurationRoad, AutoDetectListsAnUnknownWorkstation)
{
    server.addWorkstation(1, QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ASSERT_TRUE(
        server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), QStringLiteral("False")));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    // Connected before the detection, unknown to the table: nothing lists it yet.
    wsim::Workstation newcomer(QStringLiteral("NEWWS"), QStringLiteral("10.0.0.9"));
    newcomer.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.identityRequests() == 1; }, Wait));

    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    ASSERT_TRUE(x.clickUntil(config->id, AutoDetectButton,
                             [&] { return x.findWindow(QStringLiteral("Configuration")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return newcomer.reconnectRequests() == QList<qint16>{0}; }, Wait));
    const std::optional<Window> detect = x.waitForWindow(QStringLiteral("NEW PC"));
    ASSERT_TRUE(detect) << "no NEW PC window";
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown, detect->geometry));
    saveScreenshot(shown, "e2e-config-new-pc.png");
    saveScreenshot(x.capture(), "e2e-config-new-pc-screen.png");
    EXPECT_FALSE(x.findWindow(QStringLiteral("Auto Detect")).has_value());

    // Listed, it is added from there: Add and Yes; its row joins the configuration list.
    ASSERT_TRUE(x.clickUntil(detect->id, AddNewPC, [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Add...")));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("NEW PC")));
    EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "NEWWS"}));
    ASSERT_TRUE(x.captureSettled(shown, config->geometry));
    saveScreenshot(shown, "e2e-config-list-after-the-detection.png");
    EXPECT_FALSE(x.findWindow(QStringLiteral("Auto Detect")).has_value());
    EXPECT_EQ(server.state(), QProcess::Running);
}

// PC2 removed from four, then two machines the table does not know added from the NEW PC window: each gets a number no
// other row has, and after the restart the monitor shows the workstations in the order in which they were added.
TEST_F(ConfigurationRoad, AddsAfterARemovalTakeNumbersOfTheirOwnAndKeepTheirPlacesAfterTheRestart)
{
    for (int n = 1; n <= 4; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    ASSERT_TRUE(
        server.setOption(QStringLiteral("Setting Options"), QStringLiteral("AutoDetect"), QStringLiteral("True")));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    ASSERT_NO_FATAL_FAILURE(selectRow(2));
    deleteSelectedRow(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return savedCaptions() == QStringList{"PC1", "PC3", "PC4"};
        },
        Wait))
        << savedCaptions().join(',').toStdString();

    // Each newcomer is listed as it identifies itself, and added: Add and Yes.
    std::vector<std::unique_ptr<wsim::Workstation>> newcomers;
    for (const QString& name : {QStringLiteral("NEWA"), QStringLiteral("NEWB")}) {
        SCOPED_TRACE(name.toStdString());
        newcomers.push_back(std::make_unique<wsim::Workstation>(name, QStringLiteral("10.0.0.9")));
        newcomers.back()->connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
        const std::optional<Window> detect = x.waitForWindow(QStringLiteral("NEW PC"));
        ASSERT_TRUE(detect) << "no NEW PC window";
        ASSERT_TRUE(
            x.clickUntil(detect->id, AddNewPC, [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Add...")));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("NEW PC")));
    }
    const QStringList numbered{"1|PC1", "3|PC3", "4|PC4", "5|NEWA", "6|NEWB"};
    EXPECT_EQ(rows(QStringLiteral("Select [ID], [Caption] from [SETTING Workstation] ORDER BY [ID]")), numbered);
    // The list's names, in PC-number order.
    const QRect names(17, 197, 210, 95);
    QImage before;
    ASSERT_TRUE(x.captureSettled(before, config->geometry));
    saveScreenshot(before, "e2e-config-list-after-the-adds.png");

    ASSERT_TRUE(x.clickUntil(config->id, ExitButton, [&] { return x.findWindow(QStringLiteral("Exit")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Exit")));
    ASSERT_TRUE(e2e::ended(server.process(), Wait)) << "the program did not end";
    newcomers.clear();
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    saveScreenshot(monitorPicture(), "e2e-config-monitor-after-the-adds-and-the-restart.png");
    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    QImage after;
    ASSERT_TRUE(x.captureSettled(after, config->geometry));
    saveScreenshot(after, "e2e-config-list-after-the-adds-and-the-restart.png");
    EXPECT_EQ(after.copy(names), before.copy(names)) << "the workstations are not in the order they were added";
    EXPECT_EQ(rows(QStringLiteral("Select [ID], [Caption] from [SETTING Workstation] ORDER BY [ID]")), numbered);
}

// The same question under a window manager: in front of the list, centred over it, and still there after a click on
// the main window's side area.
TEST_F(ConfigurationRoad, TheRemovalQuestionStaysInFrontOfTheListUnderAWindowManager)
{
    e2e::WindowManager wm{display.name()};
    if (!wm.running())
        GTEST_SKIP() << "openbox is not installed";
    for (int n = 1; n <= 2; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    ASSERT_TRUE(x.clickUntil(config->id, FirstRow, [&] {
        return x.colourAt(*config, QPoint(39, 200)) == QColor(10, 36, 106);
    })) << "PC1's row is not selected";
    ASSERT_TRUE(x.clickUntil(config->id, EditButton,
                             [&] { return x.findWindow(QStringLiteral("Configuration")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
    ASSERT_NO_FATAL_FAILURE(pictureTheEntryDialog(QStringLiteral("e2e-openbox-config")));
    ASSERT_TRUE(x.clickUntil(config->id, DeleteButton, [&] {
        return x.findWindow(QStringLiteral("Delete")).has_value();
    })) << "no removal question";
    ASSERT_NO_FATAL_FAILURE(pictureTheBox(QStringLiteral("Delete"), "e2e-openbox-config-delete-question.png"));
    ASSERT_NO_FATAL_FAILURE(expectTheQuestionOverTheList(30));

    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    x.hardwareClick(QPoint(main->geometry.left() + 60, main->geometry.bottom() - 20));
    QImage shown;
    x.captureSettled(shown);
    ASSERT_NO_FATAL_FAILURE(expectTheQuestionOverTheList(30));
    saveScreenshot(shown, "e2e-openbox-config-delete-question-after-a-click.png");

    // No: the list keeps both workstations.
    const std::optional<Window> question = x.findWindow(QStringLiteral("Delete"));
    ASSERT_TRUE(question);
    ASSERT_TRUE(x.press(question->id, QStringLiteral("Escape"), [&] {
        return !x.findWindow(QStringLiteral("Delete")).has_value();
    })) << "Esc did not answer the question";
    EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "PC2"}));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The cashier opened by Add Billing serves PC3 by its number: PC2 is not removed while it is open, and the operator is
// told which window holds it; closed, the removal goes on and PC3's session and bill move with it to number 2. PC3,
// in use, is not removed.
TEST_F(ConfigurationRoad, ARemovalWaitsForTheCashierOfAnotherWorkstation)
{
    for (int n = 1; n <= 3; ++n)
        server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
    ASSERT_TRUE(server.writeRecovery(
        ("[Status]\r\n3=" + kWalkIn + "\r\n[3]\r\n1=" + kBillLine + "\r\nTotal=1.5\r\n").toLatin1()));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn(freePicture));
    std::optional<Window> cashier;
    ASSERT_NO_FATAL_FAILURE(runAction(
        "1", [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }, PC2 + QPoint(80, 0)));

    ASSERT_NO_FATAL_FAILURE(openConfiguration());
    ASSERT_NO_FATAL_FAILURE(selectRow(2));
    const QImage menus = subMenus();
    // Refused at once, before the restart question: the menus stay usable.
    ASSERT_TRUE(deleteSelectedRow(true)) << "PC2 was removed under the cashier of PC3";
    ASSERT_NO_FATAL_FAILURE(pictureTheBox(QStringLiteral("Delete"), "e2e-config-removal-refused-for-the-cashier.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Delete")));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Delete")).has_value());
    EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "PC2", "PC3"}));
    EXPECT_EQ(subMenus(), menus) << "the menus were locked";
    EXPECT_EQ(recovery("Status", "3"), kWalkIn);
    EXPECT_EQ(recovery("3", "1"), kBillLine);
    EXPECT_TRUE(x.findWindow(QStringLiteral("Cashier")).has_value()) << "the cashier did not stay";

    // The cashier closed: the removal goes on.
    x.click(cashier->id, e2e::cashier::SaleButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    ASSERT_NO_FATAL_FAILURE(selectRow(2));
    deleteSelectedRow(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return savedCaptions() == QStringList{"PC1", "PC3"};
        },
        Wait))
        << savedCaptions().join(',').toStdString();
    // Accepted, the restart locks the menus.
    EXPECT_TRUE(QTest::qWaitFor([&] { return subMenus() != menus; }, Wait)) << "the menus were not locked";
    EXPECT_EQ(recovery("Status", "2"), kWalkIn);
    EXPECT_EQ(recovery("2", "1"), kBillLine);
    EXPECT_TRUE(QStringList({"", "(none)"}).contains(recovery("Status", "3"))) << "a session left on number 3";
    QImage shown;
    ASSERT_TRUE(x.captureSettled(shown, config->geometry));
    saveScreenshot(shown, "e2e-config-list-after-the-cashier-closed.png");

    // PC3, now number 2, runs its session: its removal is refused and nothing changes.
    ASSERT_NO_FATAL_FAILURE(selectRow(2));
    ASSERT_TRUE(deleteSelectedRow(true)) << "PC3 was removed in use";
    ASSERT_NO_FATAL_FAILURE(pictureTheBox(QStringLiteral("Delete"), "e2e-config-removal-refused-in-use.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Delete")));
    EXPECT_EQ(savedCaptions(), (QStringList{"PC1", "PC3"}));
    EXPECT_EQ(recovery("Status", "2"), kWalkIn);
    EXPECT_EQ(recovery("2", "1"), kBillLine);
}

} // namespace
