// The Marlbeck executable on a virtual display of its own, bare and under a stock window manager (openbox), worked
// through the X server's test extension as an operator's hand works it: every window that the monitor, the action
// panel and the cashier open stands in front of the monitor with the keyboard in it, and the keys typed at once land
// where the window's own control takes them. Pictures of the screen at each window go to <build>/screenshots/.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/data/Connection.h"
#include "tools/wsim/Workstation.h"

#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

using e2e::Wait;

// The four workstations' icons in the monitor: 80-pixel cells in a row.
constexpr QPoint PC3{206, 42}, PC4{286, 42};

class WindowsInFront : public e2e::ServerTestOnDisplays {
protected:
    // PC1 to PC4 each in a walk-in's session (PC1 free with `pc1Free`), one product in the catalogue.
    void startWithFourSessions(bool pc1Free = false)
    {
        QByteArray status = "[Status]\r\n";
        for (int n = 1; n <= 4; ++n) {
            server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
            if (n > 1 || !pc1Free)
                status += QByteArray::number(n) + "=|3|12/12/2026 9:05:07 AM|12:00:00 AM||0||\r\n";
        }
        platform::Connection db;
        db.Open(server.databaseConnection());
        db.Execute(
            "INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('P7', 'Pretzel', 8000, 15000)");
        ASSERT_TRUE(server.writeRecovery(status));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn(pc1Free ? freePicture : walkInPicture));
    }

    QString recovery(const QString& section, const QString& key) const
    {
        return server.recovery(section, key, QStringLiteral("(none)"));
    }
    // The workstation logged out: its settlement opens in front, and then the Workstation sub-menu of the main window
    // puts the monitor in front of it, the settlement waiting behind.
    void logOutAndPutTheMonitorInFront(QPoint icon, std::optional<Window>& main)
    {
        ASSERT_NO_FATAL_FAILURE(runAction(
            "0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }, icon));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
        ASSERT_TRUE(opened(QStringLiteral("Cashier")));
        ASSERT_TRUE((main = x.findWindow(QStringLiteral("Cordavel Server System"))));
        x.click(main->id, e2e::subMenuButton(0));
        ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));
    }
    // Keys in the bill of the settlement in front open its payment dialog (a character is the cash's first), where
    // Enter books the workstation's session, and only it.
    void bookTheSettlementInFront(const QString& keys, const QString& pc)
    {
        x.typeAhead(keys);
        ASSERT_TRUE(opened(QStringLiteral("TOTAL :"))) << "the settlement was dropped for another use of the cashier";
        x.hardwareKeys(QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recovery("Status", pc) == ""; }, Wait))
            << "PC" << pc.toStdString() << " was not booked";
        EXPECT_EQ(rows("SELECT [PC ID] FROM [Profit Services]"), QStringList{pc});
    }
    QString pictureName(const char* what) const
    {
        return QStringLiteral("e2e-front-%1-%2.png").arg(underWindowManager() ? "openbox" : "bare", what);
    }

    // The table of the windows the monitor, the action panel and the cashier open.
    enum class EscapeDoes { Close, Nothing, Open };
    struct OpenedWindow {
        const char* name;
        QString title;
        std::function<void()> open; // as the operator opens it
        // Where the keys typed at once show in the window (empty: the key itself is the probe), and those keys.
        QRect typedArea;
        QString typed;
        EscapeDoes escape;
        QString escapeOpens; // the window Escape opens
        // Closes what is left open after Escape: the window itself, or what Escape opened and then the window.
        std::function<void()> close;
    };
    static constexpr QPoint CashierGlyph{636, 10};

    void keysOnTheMonitor(const QString& keys)
    {
        ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));
        x.click(monitor->id, PC2);
        x.hardwareKeys(keys);
    }
    // PC2's action panel by Enter on its icon, and an action by its number.
    void actionOnThePanel(const char* number)
    {
        ASSERT_NO_FATAL_FAILURE(keysOnTheMonitor(QStringLiteral("Return")));
        ASSERT_TRUE(opened(QStringLiteral("Workstation Menu")));
        x.hardwareType(QString::fromLatin1(number) + "\n");
    }
    void logOut()
    {
        ASSERT_NO_FATAL_FAILURE(actionOnThePanel("0"));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
    }
    void clickAt(const QString& title, QPoint at)
    {
        if (const std::optional<Window> w = x.findWindow(title))
            x.click(w->id, at);
    }
    // The cashier closed by its glyph; a settlement still unpaid asks first, and is left unpaid by Yes.
    void closeTheCashier()
    {
        clickAt(QStringLiteral("Cashier"), CashierGlyph);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !x.findWindow(QStringLiteral("Cashier")) || x.findWindow(QStringLiteral("Payment")); }, Wait));
        if (x.findWindow(QStringLiteral("Payment"))) {
            ASSERT_TRUE(x.waitForFront(QStringLiteral("Payment")));
            x.readingPause();
            x.hardwareKeys(QStringLiteral("y"));
        }
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    }
    void closePanel()
    {
        ASSERT_TRUE(opened(QStringLiteral("Workstation Menu")));
        x.hardwareKeys(QStringLiteral("Escape"));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Workstation Menu")));
    }
    // More than a caret's worth of pixels changes where the control shows what was typed.
    void expectTheKeysTypedAtOnceIn(const OpenedWindow& window, const Window& shown)
    {
        const QRect area = window.typedArea.translated(shown.geometry.topLeft());
        const auto dark = [&] { return x.darkPixels(area, 100); };
        QImage settled;
        x.captureSettled(settled, area);
        const int before = dark();
        if (window.typed == QLatin1String("Right"))
            x.hardwareKeys(window.typed); // a key by its name
        else
            x.hardwareType(window.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(dark() - before) > 25; }, Wait))
            << "the keys typed at once did not reach the control";
    }
    // Escape does what the table says; then what is left is closed and the monitor is back.
    void pressEscapeIn(const OpenedWindow& window)
    {
        // Read first: a question takes no key typed on from before it stood.
        x.readingPause();
        x.hardwareKeys(QStringLiteral("Escape"));
        switch (window.escape) {
        case EscapeDoes::Close:
            EXPECT_TRUE(x.waitForGone(window.title)) << "Escape did not close it";
            break;
        case EscapeDoes::Nothing: {
            QImage settled;
            x.captureSettled(settled);
            EXPECT_TRUE(x.findWindow(window.title)) << "Escape closed it";
            break;
        }
        case EscapeDoes::Open:
            EXPECT_TRUE(opened(window.escapeOpens, pictureName((std::string(window.name) + "-escape").c_str())));
            break;
        }
        if (window.close) {
            ASSERT_NO_FATAL_FAILURE(window.close());
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !x.findWindow(window.title) || x.findWindow(QStringLiteral("Workstation")); }, Wait));
    }
    // The window opened again and closed by the window manager; what it leaves (the payment's settlement, the panel
    // of the question) is closed after it.
    void closeByTheWindowManager(const OpenedWindow& window)
    {
        ASSERT_NO_FATAL_FAILURE(window.open());
        ASSERT_TRUE(opened(window.title));
        x.hardwareKeys(QStringLiteral("alt+F4"));
        if (std::string_view(window.name) == "settlement") {
            // An unpaid settlement is left only by the operator's answer to a question.
            QImage settled;
            x.captureSettled(settled);
            EXPECT_TRUE(x.findWindow(window.title)) << "Alt+F4 closed an unpaid settlement";
        } else {
            EXPECT_TRUE(x.waitForGone(window.title)) << "Alt+F4 did not close it";
        }
        if (x.findWindow(QStringLiteral("Cashier"))) {
            ASSERT_NO_FATAL_FAILURE(closeTheCashier());
        }
        if (x.findWindow(QStringLiteral("Workstation Menu"))) {
            ASSERT_NO_FATAL_FAILURE(closePanel());
        }
    }
};

// Logged out one after the other, each workstation's settlement opens in front of the monitor, and the key typed at
// once is the bill grid's: it opens the payment dialog, it never closes the bill unbooked. Paid with Enter, each
// session is booked.
TEST_P(WindowsInFront, EachSettlementAfterLogOutOpensInFrontWithTheKeyboardInItsBill)
{
    ASSERT_NO_FATAL_FAILURE(startWithFourSessions());
    int pc = 0;
    for (const QPoint icon : {PC1, PC2, PC3, PC4}) {
        SCOPED_TRACE(++pc);
        ASSERT_NO_FATAL_FAILURE(runAction(
            "0", [&] { return x.findWindow(QStringLiteral("LOG OUT")).has_value(); }, icon));
        ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("LOG OUT")));
        const std::optional<Window> cashier = opened(QStringLiteral("Cashier"), pictureName("settlement"));
        ASSERT_TRUE(cashier);
        // The cash typed blind, as the hand goes on at once: its first key opens the payment, and all of it is
        // the cash.
        x.typeAhead(QStringLiteral("9999"));
        const std::optional<Window> payment = opened(QStringLiteral("TOTAL :"), pictureName("payment"));
        ASSERT_TRUE(payment) << "the key did not open the payment dialog; the cashier is "
                             << (x.findWindow(QStringLiteral("Cashier")) ? "open" : "gone");
        // Enter takes the amount asked: the session is booked and the workstation freed.
        x.hardwareKeys(QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recovery("Status", QString::number(pc)) == ""; }, Wait))
            << "the session was not booked";
        const std::optional<Window> paid = opened(QStringLiteral("Cashier"));
        ASSERT_TRUE(paid);
        x.click(paid->id, e2e::cashier::SettlementButton);
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    }
    EXPECT_EQ(rows("SELECT [PC ID] FROM [Profit Services] ORDER BY rowid"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A settlement still to be paid is never dropped for another use of the cashier: the monitor's Space and the Cashier
// sub-menu, tried while it waits behind the monitor, bring it back to the front after a word of why it comes, and it
// is paid as it stood.
TEST_P(WindowsInFront, ASettlementToBePaidComesBackToTheFrontForSpaceAndTheCashierMenu)
{
    ASSERT_NO_FATAL_FAILURE(startWithFourSessions());
    std::optional<Window> main;
    // Space on the monitor in front.
    ASSERT_NO_FATAL_FAILURE(logOutAndPutTheMonitorInFront(PC1, main));
    x.hardwareKeys(QStringLiteral("space"));
    ASSERT_TRUE(opened(QStringLiteral("Payment"), pictureName("settlement-after-space")));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Payment")));
    ASSERT_TRUE(opened(QStringLiteral("Cashier")));
    x.hardwareType(QStringLiteral("x"));
    ASSERT_TRUE(opened(QStringLiteral("TOTAL :"))) << "the settlement was dropped for a counter sale";
    x.hardwareKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :")));

    // The Cashier sub-menu, with the monitor in front again.
    x.click(main->id, e2e::subMenuButton(0));
    ASSERT_TRUE(opened(QStringLiteral("Workstation")));
    x.click(main->id, e2e::subMenuButton(1));
    ASSERT_TRUE(opened(QStringLiteral("Payment"), pictureName("settlement-after-cashier-menu")));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Payment")));
    ASSERT_TRUE(opened(QStringLiteral("Cashier")));
    ASSERT_NO_FATAL_FAILURE(bookTheSettlementInFront(QStringLiteral("9999"), QStringLiteral("1")));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// While PC2's settlement waits to be paid, its session cannot be moved: Change PC is refused with the window named,
// and the settlement is then paid as it stood, on PC2.
TEST_P(WindowsInFront, ChangePCWhileTheSettlementIsOpenIsRefusedAndMovesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startWithFourSessions(true));
    const QString pc1Before = recovery("Status", "1");
    std::optional<Window> main;
    ASSERT_NO_FATAL_FAILURE(logOutAndPutTheMonitorInFront(PC2, main));

    // Change PC from PC2's panel; PC1, free, double-clicked in the list.
    ASSERT_NO_FATAL_FAILURE(runAction(
        "3", [&] { return x.findWindow(QStringLiteral("Change PC")).has_value(); }, PC2));
    const std::optional<Window> change = opened(QStringLiteral("Change PC"), pictureName("change-pc"));
    ASSERT_TRUE(change);
    x.doubleClick(change->id, QPoint(326, 72));
    const std::optional<Window> refused = opened(QStringLiteral("Change PC"), pictureName("change-pc-refused"));
    ASSERT_TRUE(refused) << "no message";
    EXPECT_FALSE(x.findWindow(QStringLiteral("PC Changed"))) << "the session was moved";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Change PC")));
    EXPECT_EQ(recovery("Status", "1"), pc1Before);
    EXPECT_TRUE(recovery("Status", "2").startsWith("|3|"));

    // The settlement is still PC2's: Space brings it back and it is booked on PC2.
    const std::optional<Window> again = x.findWindow(QStringLiteral("Workstation"));
    ASSERT_TRUE(again);
    ASSERT_TRUE(x.clickToFocus(again->id, QPoint(400, 400)));
    x.hardwareKeys(QStringLiteral("space"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Payment")));
    ASSERT_TRUE(opened(QStringLiteral("Cashier")));
    ASSERT_NO_FATAL_FAILURE(bookTheSettlementInFront(QStringLiteral("{Return}"), QStringLiteral("2")));
    EXPECT_EQ(server.state(), QProcess::Running);
}

// The keys land on the window the operator sees, in the control that takes them: on the monitor's icons after a
// session was opened from the action panel and after the main window was minimised and restored, in Change PC's list
// as soon as it opens. Windows closed meanwhile leave the window manager's list.
TEST_P(WindowsInFront, TheKeysReachTheWindowTheOperatorSees)
{
    ASSERT_NO_FATAL_FAILURE(startWithFourSessions(true));
    wsim::Workstation ws(QStringLiteral("WS1"), QStringLiteral("10.0.0.1"));
    ws.connectTo(QStringLiteral("127.0.0.1"), e2e::ServerProgram::Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.identityRequests() >= 1 && ws.identificationsSent() >= 2; }, Wait));

    // A walk-in on PC1, then the arrow and Enter on the monitor: PC2's panel.
    ASSERT_NO_FATAL_FAILURE(openWalkIn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ws.statuses().size() == 1; }, Wait)) << "the session did not open";
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Workstation Menu")));
    ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"), pictureName("monitor-after-log-in"))));
    x.hardwareKeys(QStringLiteral("Right"));
    x.hardwareKeys(QStringLiteral("Return"));
    ASSERT_TRUE((panel = opened(QStringLiteral("Workstation Menu"), pictureName("panel-by-keys"))));

    // Change PC by its number: the list takes the arrow and Enter at once. PC1, in use now, is refused.
    x.hardwareType(QStringLiteral("3\n"));
    ASSERT_TRUE(opened(QStringLiteral("Change PC"), pictureName("change-pc-by-keys")));
    x.hardwareKeys(QStringLiteral("Left"));
    x.hardwareKeys(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return x.windowsTitled(QStringLiteral("Change PC")).size() == 2 ||
                   (x.findWindow(QStringLiteral("Change PC")) &&
                    x.findWindow(QStringLiteral("Change PC"))->geometry.width() < 500);
        },
        Wait))
        << "the keys did not reach the list";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Change PC")));
    EXPECT_TRUE(recovery("Status", "2").startsWith("|3|"));

    // A counter sale by Space on the monitor, closed by its close glyph.
    ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));
    x.hardwareKeys(QStringLiteral("space"));
    std::optional<Window> cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier);
    x.click(cashier->id, CashierGlyph);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
    ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));

    if (underWindowManager()) {
        // Minimised and restored as a task bar does it: the monitor takes the keys again.
        const std::optional<Window> main = x.findWindow(QStringLiteral("Cordavel Server System"));
        ASSERT_TRUE(main);
        const unsigned long client = x.clientOf(main->id, QStringLiteral("Cordavel Server System"));
        x.askWindowManager(client, "WM_CHANGE_STATE", 3);
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Workstation")));
        // A person's restore comes long after the server has put the monitor away with its minimised owner (it
        // leaves the window manager's list then); one read together with the minimise would be no change at all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !x.managedTitles().contains(QStringLiteral("Workstation")); }, Wait))
            << "the server did not put the monitor away";
        x.askWindowManager(client, "_NET_ACTIVE_WINDOW", 2);
        ASSERT_TRUE(x.waitForWindow(QStringLiteral("Workstation")));
        ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"), pictureName("monitor-restored"))));
        x.hardwareKeys(QStringLiteral("Return"));
        ASSERT_TRUE((panel = opened(QStringLiteral("Workstation Menu"))));
        x.hardwareKeys(QStringLiteral("Escape"));
        ASSERT_TRUE(x.waitForGone(QStringLiteral("Workstation Menu")));
        // The window manager drops a window from its list once it has seen it go, a moment after it went.
        for (const char* closed : {"Cashier", "Workstation Menu", "Change PC", "Confirm..."})
            EXPECT_TRUE(QTest::qWaitFor([&] { return !x.managedTitles().contains(QString::fromLatin1(closed)); }, Wait))
                << closed << " is still in the window manager's list: " << x.managedTitles().join(", ").toStdString();
    }
    EXPECT_EQ(server.state(), QProcess::Running);
}

// With the compact cashier, Add Billing closed with Escape and then Add Deposit by its number: the deposit opens in
// front with the keyboard in its amount, and the amount typed blind at once and Alt+T book it.
TEST_P(WindowsInFront, AddDepositAfterTheCompactCashierClosedWithEscapeTakesTheAmountTypedAtOnce)
{
    ASSERT_TRUE(server.setOption(QStringLiteral("Workstation Options"), QStringLiteral("CashierMenu"), "0"));
    ASSERT_NO_FATAL_FAILURE(startWithFourSessions());
    const auto panelOfPC2 = [&] {
        ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));
        x.click(monitor->id, PC2);
        x.hardwareKeys(QStringLiteral("Return"));
        ASSERT_TRUE((panel = opened(QStringLiteral("Workstation Menu"))));
    };
    ASSERT_NO_FATAL_FAILURE(panelOfPC2());
    x.hardwareType(QStringLiteral("1\n"));
    const QPoint productBox{102, 106};
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.colourAt(*panel, productBox) == QColor(Qt::white); }, Wait))
        << "no compact cashier";
    x.hardwareKeys(QStringLiteral("Escape"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Workstation Menu")));

    ASSERT_NO_FATAL_FAILURE(panelOfPC2());
    x.hardwareType(QStringLiteral("2\n"));
    ASSERT_TRUE(opened(QStringLiteral("Add Deposit"), pictureName("deposit-after-compact-cashier")));
    x.hardwareType(QStringLiteral("5000"));
    x.hardwareKeys(QStringLiteral("alt+t"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Add Deposit")));
    EXPECT_EQ(recovery("Status", "2"), "|3|12/12/2026 9:05:07 AM|12:00:00 AM||5000||");
    EXPECT_EQ(server.state(), QProcess::Running);
}

// Every window that the monitor, the action panel and the cashier open, each opened as the operator opens it: it
// stands in front with the keyboard, the keys typed at once land in the control its use begins with, Escape does
// what the table says, and the window manager's close (Alt+F4) closes it. What Escape opens is itself a window of the
// table.
TEST_P(WindowsInFront, EveryWindowOpenedFromTheMonitorThePanelAndTheCashier)
{
    ASSERT_NO_FATAL_FAILURE(startWithFourSessions());
    const auto onPanel = [&](const char* number) { return [this, number] { actionOnThePanel(number); }; };
    const auto glyphOf = [&](const char* title, QPoint at) {
        return [this, title, at] { clickAt(QString::fromLatin1(title), at); };
    };
    const QRect codeBox(e2e::cashier::CodeBox - QPoint(70, 7), QSize(140, 14));
    const std::function<void()> closeTheCashier = [this] { ASSERT_NO_FATAL_FAILURE(this->closeTheCashier()); };
    const OpenedWindow table[] = {
        {"panel", QStringLiteral("Workstation Menu"), [&] { keysOnTheMonitor(QStringLiteral("Return")); }, QRect(),
         QString(), EscapeDoes::Close, QString(), nullptr},
        {"deposit", QStringLiteral("Add Deposit"), onPanel("2"), QRect(118, 92, 164, 18), QStringLiteral("12"),
         EscapeDoes::Nothing, QString(), glyphOf("Add Deposit", {287, 11})},
        {"change PC", QStringLiteral("Change PC"), onPanel("3"), QRect(280, 58, 180, 80), QStringLiteral("Right"),
         EscapeDoes::Open, QStringLiteral("Change PC"),
         [&] { ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Change PC"))); }},
        {"message", QStringLiteral("MESSAGE"), onPanel("4"), QRect(8, 58, 300, 16), QStringLiteral("Hello there PC2"),
         EscapeDoes::Close, QString(), nullptr},
        {"goods", QStringLiteral("Cashier"), onPanel("1"), codeBox, QStringLiteral("P7"), EscapeDoes::Nothing,
         QString(), closeTheCashier},
        {"counter sale", QStringLiteral("Cashier"), [&] { keysOnTheMonitor(QStringLiteral("space")); }, codeBox,
         QStringLiteral("P7"), EscapeDoes::Nothing, QString(), closeTheCashier},
        // No to the question: the panel stays, and Escape closes it.
        {"log out question", QStringLiteral("LOG OUT"), onPanel("0"), QRect(), QString(), EscapeDoes::Close, QString(),
         [&] { closePanel(); }},
        {"settlement", QStringLiteral("Cashier"), [&] { logOut(); }, QRect(), QString(), EscapeDoes::Open,
         QStringLiteral("TOTAL :"),
         [&] {
             x.hardwareKeys(QStringLiteral("Escape"));
             ASSERT_TRUE(x.waitForGone(QStringLiteral("TOTAL :")));
             closeTheCashier();
         }},
        {"payment", QStringLiteral("TOTAL :"),
         [&] {
             logOut();
             ASSERT_TRUE(opened(QStringLiteral("Cashier")));
             x.hardwareKeys(QStringLiteral("Return"));
         },
         QRect(120, 280, 160, 14), QStringLiteral("55.5"), EscapeDoes::Close, QString(), closeTheCashier},
        {"find", QStringLiteral("Find PC..."), [&] { keysOnTheMonitor(QStringLiteral("ctrl+f")); },
         QRect(80, 66, 200, 16), QStringLiteral("PC"), EscapeDoes::Close, QString(), nullptr},
        {"legend", QStringLiteral("LEGEND"),
         [&] {
             ASSERT_TRUE((monitor = opened(QStringLiteral("Workstation"))));
             x.click(monitor->id, QPoint(12, 11));
         },
         QRect(), QString(), EscapeDoes::Nothing, QString(), glyphOf("LEGEND", {172, 13})},
    };
    for (const OpenedWindow& window : table) {
        SCOPED_TRACE(window.name);
        ASSERT_NO_FATAL_FAILURE(window.open());
        const std::optional<Window> shown = opened(window.title, pictureName(window.name));
        ASSERT_TRUE(shown);
        if (!window.typedArea.isNull())
            expectTheKeysTypedAtOnceIn(window, *shown);
        ASSERT_NO_FATAL_FAILURE(pressEscapeIn(window));
        if (underWindowManager()) {
            ASSERT_NO_FATAL_FAILURE(closeByTheWindowManager(window));
        }
    }
    // Nothing was paid or moved on the way: the four sessions are as they were.
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(recovery("Status", QString::number(n)).startsWith("|3|")) << n;
    EXPECT_EQ(rows("SELECT [PC ID] FROM [Profit Services]"), QStringList());
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Display, WindowsInFront, ::testing::Values(false, true), WindowsInFront::displayName);

} // namespace
