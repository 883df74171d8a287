/*
 * Takes a new owner's installation from fresh data through its first setting up to its first
 * takings, and checks each step in the database, in the settings files or on the screen. The steps
 * build on one another: addPolicy creates the policy that the workstations and the walk-in's
 * session are expected to carry, addProduct the product that counterSale sells, and
 * addThreeWorkstations the three icons before the detected client's. startAndLogIn sets main,
 * monitor and dataWindowPlace, which the later steps use, so it comes before them and runs again
 * after each restart.
 */
#include "tests/e2e/road/NewOwnerRoad.h"

#include "platform/ui/Twips.h"
#include "tests/support/e2e/ServerWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace road {

namespace {

constexpr QRect OwnerScreen(0, 0, 1280, 800);
const QColor OwnerMenuHead(41, 92, 91);

// What the road enters, and reads back.
const QString OwnerCompany = QStringLiteral("Harbour Lane Cafe");
// Typed as the code of the new product and typed again at the cashier, so both steps have to use
// the same text.
const QString OwnerProduct = QStringLiteral("C1");

} // namespace

void NewOwnerRoad::makeData()
{
    QDir data(server.dataPath());
    // Removing the folder takes the directory itself away too, so it is made again, empty, before
    // the tool fills it.
    ASSERT_TRUE(data.removeRecursively() && QDir().mkpath(server.dataPath()));
    QProcess tool;
    // The tool is found relative to the folder of the test's executable, not to the current
    // directory.
    tool.start(QCoreApplication::applicationDirPath() + "/../tools/make-data/make-data", {server.dataPath()});
    // This is also false when the tool could not be started at all, which is why the message asks
    // for a build; the exit code below means something only once the process has finished.
    ASSERT_TRUE(tool.waitForFinished(Wait)) << "build make-data first";
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

void NewOwnerRoad::startAndLogIn()
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_TRUE(e2e::ServerProgram::logIn(x)) << "no log-in window, or it took no typing";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both windows are looked up at each poll, because the ids kept from an earlier run of
            // the server are of no use after a restart.
            main = x.findWindow(MainTitle);
            monitor = x.findWindow(QStringLiteral("Workstation"));
            // Finding the window is not enough, as it may not be painted yet: the colour of the
            // menu's head at 69,29 tells that it is.
            return main && monitor && x.colourAt(*main, QPoint(3 + 66, 3 + 26)) == OwnerMenuHead;
        },
        Wait))
        << "no main window with its monitor";
    // The monitor's place becomes the measure for the data windows opened later, and is taken
    // again at each start.
    dataWindowPlace = monitor->geometry;
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheMenus(*monitor, QStringLiteral("e2e-owner-monitor.png")));
}

void NewOwnerRoad::quitAndStartAgain(unsigned long window, QPoint button)
{
    // The button differs with the caller: the configuration window's own exit button, or one on
    // the main tool bar.
    ASSERT_TRUE(x.clickUntil(window, button, [&] { return x.findWindow(QStringLiteral("Exit")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Exit")));
    // The old process has to be gone before the same program object is started again on the same
    // data.
    ASSERT_TRUE(e2e::ended(server.process(), Wait)) << "the program did not end";
    ASSERT_NO_FATAL_FAILURE(startAndLogIn());
}

void NewOwnerRoad::expectClearOfTheMenus(const Window& w, const QString& name)
{
    // Both areas start at the main window's corner and include 3 pixels of frame. At 15 twips to
    // the pixel, 375 twips are 25 pixels, so the bar is 28 high; 240 + 1635 twips are 125 pixels,
    // so the column is 128 wide.
    const QRect toolBar(main->geometry.topLeft(), QSize(main->geometry.width(), 3 + platform::twipsToPixels(375)));
    const QRect menuColumn(main->geometry.topLeft(),
                           QSize(3 + platform::twipsToPixels(240 + 1635), main->geometry.height()));
    const QRect at = w.geometry;
    // These checks do not stop the step, so the picture below is saved even when one of them fails
    // and shows where the window stood.
    EXPECT_TRUE(OwnerScreen.contains(at)) << name.toStdString() << " reaches off the screen";
    EXPECT_FALSE(at.intersects(toolBar)) << name.toStdString() << " is over the tool bar";
    EXPECT_FALSE(at.intersects(menuColumn)) << name.toStdString() << " is over the menu column";
    picture(x, name);
}

void NewOwnerRoad::expectAtTheDataWindowPlace(const Window& w, const QString& name)
{
    // Only the corner is compared, since the data windows may differ from the monitor in size.
    EXPECT_EQ(w.geometry.topLeft(), dataWindowPlace.topLeft()) << name.toStdString();
    expectClearOfTheMenus(w, name);
}

void NewOwnerRoad::expectCentredOver(const Window& w, const Window& owner, const QString& name, bool clearOfTheMenus)
{
    // The distance is the sum of both offsets, so 2 pixels across and 2 down still pass, while 3
    // and 2 do not. The slack allows for rounding when sizes are odd.
    EXPECT_LE((w.geometry.center() - owner.geometry.center()).manhattanLength(), 4)
        << name.toStdString() << " is not centred over its owner";
    // A large window centred over its owner may cover the menus; for such a one the caller passes
    // false, and only the screen's edges count.
    if (clearOfTheMenus) {
        expectClearOfTheMenus(w, name);
        return;
    }
    EXPECT_TRUE(OwnerScreen.contains(w.geometry)) << name.toStdString() << " reaches off the screen";
    picture(x, name);
}

void NewOwnerRoad::retype(const Window& w, QPoint box, const QString& text)
{
    x.click(w.id, box);
    // From the end of the text, 12 backspaces empty a box of up to 12 characters, and those left
    // over do nothing in an empty box. A longer text would keep its beginning, so the count has to
    // cover whatever the box may hold.
    x.key(w.id, QStringLiteral("End"));
    for (int i = 0; i < 12; ++i)
        x.key(w.id, QStringLiteral("BackSpace"));
    x.type(w.id, text);
}

// Setting, Operators: a clerk of no level yet, stored with the hash of the password.
void NewOwnerRoad::addOperator()
{
    using e2e::operators::EnterButton, e2e::operators::FullNameBox, e2e::operators::NewButton, e2e::operators::UserBox;
    const QPoint PasswordBox = e2e::operators::PasswordBox;
    const std::optional<Window> w = e2e::openFromMenu(x, main->id, 7, QStringLiteral("Password"), 2);
    ASSERT_TRUE(w) << "no operators window";
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*w, QStringLiteral("e2e-owner-operators.png")));
    // The password box turning white is the sign that New has opened the boxes for entry; typing
    // before that could be lost.
    ASSERT_TRUE(x.clickUntil(w->id, NewButton, [&] { return x.colourAt(*w, PasswordBox) == QColor(Qt::white); }));
    x.click(w->id, FullNameBox);
    x.type(w->id, QStringLiteral("Rosa Quill"));
    x.click(w->id, UserBox);
    x.type(w->id, QStringLiteral("rosa"));
    x.click(w->id, PasswordBox);
    x.type(w->id, QStringLiteral("till42"));
    x.click(w->id, EnterButton);
    // The row in the database is the proof that Enter stored the operator; on failure the message
    // lists the operators that are there.
    ASSERT_TRUE(waitForQuery("SELECT FullName FROM [SETTING Password] WHERE UserName = 'rosa'", "Rosa Quill"))
        << query("SELECT FullName, UserName FROM [SETTING Password]").toStdString();
    picture(x, QStringLiteral("e2e-owner-operators-added.png"));
}

// Setting, Company Info: the company's name, applied.
void NewOwnerRoad::enterCompanyDetails()
{
    using namespace e2e::company;
    const std::optional<Window> w = e2e::openFromMenu(x, main->id, 7, QStringLiteral("Company Info"), 3);
    ASSERT_TRUE(w) << "no company details";
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheMenus(*w, QStringLiteral("e2e-owner-company.png")));
    x.click(w->id, NameBox);
    x.type(w->id, OwnerCompany);
    x.key(w->id, QStringLiteral("Return"));
    // The stored name is what ends the clicking, so the step goes on only once the change has
    // reached the database.
    ASSERT_TRUE(x.clickUntil(w->id, ApplyButton, [&] {
        return query("SELECT Company1 FROM [SETTING Info]") == OwnerCompany;
    })) << query("SELECT Company1 FROM [SETTING Info]").toStdString();
    picture(x, QStringLiteral("e2e-owner-company-applied.png"));
}

// Setting, Policy: New, "Evening" (the policy in force from then on), its two rates applied.
void NewOwnerRoad::addPolicy()
{
    using namespace e2e::policy;
    std::optional<Window> w = e2e::openFromMenu(x, main->id, 7, QStringLiteral("Policy"));
    ASSERT_TRUE(w) << "no policy editor";
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*w, QStringLiteral("e2e-owner-policy.png")));
    // Reads a value from a file in the server's data folder, with an empty text as the default, so
    // a key not yet written simply fails the comparison and the poll goes on.
    const auto setting = [&](const QString& file, const QString& section, const QString& key) {
        return platform::Profile::getString(server.dataPath() + "/" + file, section, key, QString(), 255);
    };
    // New shows and hides the name box in turn: one click, once the editor is drawn.
    w = x.waitForDrawn(QStringLiteral("Policy"), QPoint(400, 5), QColor(0x2C, 0x59, 0x92));
    // The window is taken once more after it is drawn, so that the clicks below go to the window
    // as it now stands.
    ASSERT_TRUE(w && (w = opened(QStringLiteral("Policy")))) << "the policy editor is not drawn";
    x.click(w->id, NewButton);
    // The wait is apart from the click, because a repeated click would hide the box that the first
    // one had shown.
    if (!QTest::qWaitFor([&] { return x.colourAt(*w, NameBox) == QColor(Qt::white); }, Wait)) {
        picture(x, QStringLiteral("e2e-owner-failure-policy-new.png"));
        FAIL() << "New opened no name box";
    }
    retype(*w, NameBox, QStringLiteral("Evening"));
    // The editor that comes back has the same title, so only a different id tells it from the one
    // that is closing.
    const unsigned long before = w->id;
    ASSERT_TRUE(x.press(w->id, QStringLiteral("Return"),
                        [&] { return setting("Corda.ini", "Policies", "Default") == "Evening"; }));
    // The editor opens again by itself, where it stood.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            w = x.findWindow(QStringLiteral("Policy"));
            return w && w->id != before && x.colourAt(*w, QPoint(400, 5)) == QColor(0x2C, 0x59, 0x92);
        },
        Wait));
    // The member's rate is typed first, but the file holds the non-member's first: 4 and 5 are
    // stored as "|$5.00|$4.00|".
    retype(*w, MemberBox, QStringLiteral("4"));
    retype(*w, NonMemberBox, QStringLiteral("5"));
    ASSERT_TRUE(x.clickUntil(w->id, ApplyButton, [&] {
        return setting("Evening.chr", "Normal", "Normal") == "|$5.00|$4.00|";
    })) << setting("Evening.chr", "Normal", "Normal").toStdString();
    // Checked again on the new window, since it is the one that has to come back to the same
    // place.
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*w, QStringLiteral("e2e-owner-policy-evening.png")));
}

// P.O.S: a product from the catalogue's New, in the editor at its design place.
void NewOwnerRoad::addProduct()
{
    using namespace e2e::catalogue;
    const std::optional<Window> catalogue = e2e::openFromMenu(x, main->id, 4, QStringLiteral("Stock"));
    ASSERT_TRUE(catalogue) << "no catalogue";
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*catalogue, QStringLiteral("e2e-owner-catalogue.png")));
    std::optional<Window> editor;
    ASSERT_TRUE(x.clickUntil(catalogue->id, NewButton,
                             [&] { return (editor = x.findWindow(QStringLiteral("Product"))).has_value(); }));
    ASSERT_TRUE(x.waitForFocus(editor->id, Wait));
    // This window is held to a fixed place on the screen, not to the monitor's: at 15 twips to the
    // pixel, 146 across and 135 down.
    EXPECT_EQ(editor->geometry.topLeft(), QPoint(platform::twipsToPixels(2190), platform::twipsToPixels(2025)));
    x.click(editor->id, CodeBox);
    x.type(editor->id, OwnerProduct);
    x.click(editor->id, DescriptionBox);
    x.type(editor->id, QStringLiteral("Cola can"));
    x.click(editor->id, CostBox);
    x.type(editor->id, QStringLiteral("0.80"));
    // Tab leads from the cost to the selling price, so 1.50 needs no click of its own; the query
    // below would show it in the wrong column.
    x.key(editor->id, QStringLiteral("Tab"));
    x.type(editor->id, QStringLiteral("1.50"));
    x.click(editor->id, StockBox);
    x.type(editor->id, QStringLiteral("24"));
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheMenus(*editor, QStringLiteral("e2e-owner-product-editor.png")));
    x.key(editor->id, QStringLiteral("Return"));
    // The query's columns come back joined by bars, and the price typed as 1.50 reads 1.5.
    // counterSale counts on this price for its total.
    ASSERT_TRUE(waitForQuery("SELECT Code, Description, SellingPrice, Stock FROM POS", "C1|Cola can|1.5|24"))
        << query("SELECT * FROM POS").toStdString();
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Product")));
    picture(x, QStringLiteral("e2e-owner-catalogue-product.png"));
}

// Membership: the first member, under an ID of the owner's (a new café has no last ID to go on from); the profile
// card closed with OK.
void NewOwnerRoad::registerMember()
{
    using namespace e2e::members;
    const std::optional<Window> reg = e2e::openFromMenu(x, main->id, 5, QStringLiteral("Member"));
    ASSERT_TRUE(reg) << "no member register";
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*reg, QStringLiteral("e2e-owner-members.png")));
    if (!x.clickUntil(reg->id, NewButton, [&] { return x.colourAt(*reg, NameBox) == QColor(Qt::white); })) {
        // The picture is taken before FAIL, which returns from the step at once.
        picture(x, QStringLiteral("e2e-owner-failure-member-new.png"));
        FAIL() << "New opened no name box";
    }
    x.click(reg->id, IDBox);
    x.type(reg->id, QStringLiteral("M0001"));
    x.click(reg->id, NameBox);
    x.type(reg->id, QStringLiteral("Dee Owen"));
    std::optional<Window> card;
    if (!x.clickUntil(reg->id, EnterButton,
                      [&] { return (card = x.findWindow(QStringLiteral("Profile"))).has_value(); })) {
        picture(x, QStringLiteral("e2e-owner-failure-member-enter.png"));
        FAIL() << "Enter showed no profile card";
    }
    // The member has to be stored while the card is still open, so closing the card is not what
    // saves the record.
    ASSERT_TRUE(waitForQuery("SELECT MemberID, MemberName FROM Membership", "M0001|Dee Owen"));
    // The card is first waited for until it is painted and then taken afresh, as its place is
    // measured below and its button clicked.
    card = x.waitForDrawn(QStringLiteral("Profile"), QPoint(5, 5), QColor(0x36, 0x5B, 0x74));
    ASSERT_TRUE(card);
    ASSERT_TRUE((card = opened(QStringLiteral("Profile"))));
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheMenus(*card, QStringLiteral("e2e-owner-member-card.png")));
    x.click(card->id, CardOk);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Profile")));
}

// Setting, PC Configuration: three workstations through the entry dialog, each stored under the policy in force;
// then Exit System, as the configuration asks, and a new start.
void NewOwnerRoad::addThreeWorkstations()
{
    using namespace e2e::configuration;
    const std::optional<Window> config = e2e::openFromMenu(x, main->id, 7, QStringLiteral("PC Configuration"), 1);
    ASSERT_TRUE(config) << "no configuration window";
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*config, QStringLiteral("e2e-owner-configuration.png")));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // The first Add asks whether to go on, since the program must start again afterwards.
        std::optional<Window> entry;
        // True when either the question or the entry dialog shows. The dialog is known not by a
        // title but as the window lying over the middle of the configuration window with another
        // id. While the question shows, entry stays unset.
        const auto entryShown = [&] {
            if (x.findWindow(QStringLiteral("Configuration")))
                return true;
            entry = x.windowAt(config->geometry.center());
            return entry && entry->id != config->id;
        };
        ASSERT_TRUE(x.clickUntil(config->id, AddButton, entryShown)) << "no entry dialog";
        // The question is dealt with before entry is used, since the click may have ended on the
        // question with no dialog found yet. Where none is asked, entry is already set and this is
        // passed over.
        if (x.findWindow(QStringLiteral("Configuration"))) {
            ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Configuration")));
            ASSERT_TRUE(QTest::qWaitFor(entryShown, Wait)) << "no entry dialog after the question";
        }
        ASSERT_TRUE(x.waitForFocus(entry->id, Wait));
        x.click(entry->id, NickNameBox);
        x.type(entry->id, QStringLiteral("PC-0%1").arg(n));
        x.click(entry->id, ClientNameBox);
        x.type(entry->id, QStringLiteral("DESK%1").arg(n));
        x.click(entry->id, ClientIPBox);
        x.type(entry->id, QStringLiteral("10.0.0.%1").arg(n));
        // The dialog's place is checked and pictured once, for the first workstation.
        if (n == 1) {
            ASSERT_NO_FATAL_FAILURE(
                expectCentredOver(*entry, *config, QStringLiteral("e2e-owner-workstation-entry.png")));
        }
        x.click(entry->id, SaveButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<Window> front = x.windowAt(config->geometry.center());
                // Both conditions are needed: the count tells that the workstation is stored, and
                // the configuration window back in front tells that the dialog is gone, so that
                // the next click on Add reaches it.
                return query("SELECT Count(*) FROM [SETTING Workstation]") == QString::number(n) && front &&
                       front->id == config->id;
            },
            Wait))
            << query("SELECT Caption FROM [SETTING Workstation]").toStdString();
    }
    // No policy was entered in the dialog: "Evening" comes from the policy in force, so addPolicy
    // has to have run before.
    EXPECT_EQ(rows("SELECT Caption, MachineName, Policy FROM [SETTING Workstation] ORDER BY ID"),
              (QStringList{"PC-01|DESK1|Evening", "PC-02|DESK2|Evening", "PC-03|DESK3|Evening"}));
    picture(x, QStringLiteral("e2e-owner-configuration-three.png"));
    // The restart gives the main window and the monitor new ids, and the configuration window's id
    // is of no use after it.
    ASSERT_NO_FATAL_FAILURE(quitAndStartAgain(config->id, e2e::configuration::ExitButton));
}

// The client on this machine, whose name the table does not have, connects: the "NEW PC" window lists it and adds
// it. The server is closed and started, as after the configuration, and the client finds it by itself.
void NewOwnerRoad::detectTheClient()
{
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_TRUE(waitLocked()) << "no lock screen: " << client.said().toStdString();
    const std::optional<Window> detect = x.waitForWindow(QStringLiteral("NEW PC"));
    ASSERT_TRUE(detect) << "the client was not detected";
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheMenus(*detect, QStringLiteral("e2e-owner-new-pc.png")));
    ASSERT_TRUE(x.clickUntil(detect->id, e2e::configuration::AddNewPC,
                             [&] { return x.findWindow(QStringLiteral("Add...")).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Add...")));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("NEW PC")));
    const QString machine = common::WinHelper().MachineName();
    // A count of exactly 1 shows that the machine was added, and added only once.
    ASSERT_TRUE(waitForQuery("SELECT Count(*) FROM [SETTING Workstation] WHERE MachineName = '" + machine + "'", "1"));
    picture(x, QStringLiteral("e2e-owner-detected.png"));
    // No configuration window is open here, so the program is left through the main tool bar. The
    // client keeps running meanwhile.
    ASSERT_NO_FATAL_FAILURE(quitAndStartAgain(main->id, e2e::toolbarButton(9)));
    // The light turning green is the sign of the new connection, as nothing here starts the client
    // a second time.
    ASSERT_TRUE(clientShows(Light, QColor(0, 255, 0))) << "the client did not connect again";
    picture(xc, QStringLiteral("e2e-owner-client-locked.png"));
}

// A walk-in's session on the detected workstation (the fourth icon), which unlocks it; LOG OUT and the payment lock
// it again and book the session.
void NewOwnerRoad::walkInSessionPaid()
{
    // The icons stand in one row at even distances, so the fourth is two steps to the right of the
    // second. With icons 80 pixels apart, that would be 160 pixels beyond PC2.
    const QPoint fourth = PC2 + QPoint(2 * (PC2 - PC1).x(), 0);
    ASSERT_NO_FATAL_FAILURE(openWalkIn(fourth));
    ASSERT_TRUE(waitUnlocked()) << "the session did not unlock the workstation";
    picture(x, QStringLiteral("e2e-owner-session.png"));
    // The new café's lock mode after payment is None: the payment is done once the session is booked.
    const QString booked = QStringLiteral("SELECT Count(*) FROM [Profit Services] WHERE Policy = 'Evening'");
    // The count has to be exactly 1, which holds only if no session under this policy was booked
    // before.
    ASSERT_NO_FATAL_FAILURE(logOutAndPay(fourth, [&] { return query(booked) == "1"; }))
        << query("SELECT * FROM [Profit Services]").toStdString();
}

// Space at the monitor: the counter cashier sells two of the product, paid at once.
void NewOwnerRoad::counterSale()
{
    using namespace e2e::cashier;
    // The click beside the icons brings the monitor forward with no icon selected, so that Space
    // is meant for the counter and not for a workstation.
    x.click(monitor->id, QPoint(400, 400));
    std::optional<Window> cashier;
    ASSERT_TRUE(x.press(monitor->id, QStringLiteral("space"),
                        [&] { return (cashier = x.findWindow(QStringLiteral("Cashier"))).has_value(); }));
    ASSERT_TRUE(x.waitForFocus(cashier->id, Wait));
    x.click(cashier->id, CodeBox);
    x.type(cashier->id, OwnerProduct);
    x.key(cashier->id, QStringLiteral("Return"));
    // Return after the code leads on to the quantity, so the 2 is typed without another click.
    x.type(cashier->id, QStringLiteral("2"));
    x.key(cashier->id, QStringLiteral("Return"));
    // Two at 1.50 make 3. The total is awaited before the sale button is clicked, so that the
    // payment does not start on an unfinished bill.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.recovery("0", "Total", "") == "3"; }, Wait)) << "not billed";
    ASSERT_NO_FATAL_FAILURE(expectClearOfTheMenus(*cashier, QStringLiteral("e2e-owner-counter-sale.png")));
    x.click(cashier->id, SaleButton);
    ASSERT_TRUE(opened(QStringLiteral("TOTAL :"))) << "no payment dialog";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("TOTAL :")));
    ASSERT_TRUE(waitForQuery("SELECT [Product Code], Unit FROM [Profit Sales]", "C1|2"));
    // The sale is in the database by now, and the same button that opened the payment closes the
    // cashier.
    x.click(cashier->id, SaleButton);
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Cashier")));
}

// Report: Today's band opens the preview over the launcher; "Save as PDF..." writes the page where the owner says.
void NewOwnerRoad::todaysReportAsPdf()
{
    const std::optional<Window> launcher = e2e::openFromMenu(x, main->id, 6, QStringLiteral("Report"));
    ASSERT_TRUE(launcher) << "no report launcher";
    ASSERT_NO_FATAL_FAILURE(expectAtTheDataWindowPlace(*launcher, QStringLiteral("e2e-owner-report-launcher.png")));
    x.doubleClick(launcher->id, e2e::report::TodaysBand);
    const std::optional<Window> preview = opened(QStringLiteral("Today's Report"));
    ASSERT_TRUE(preview) << "no preview";
    ASSERT_NO_FATAL_FAILURE(
        expectCentredOver(*preview, *launcher, QStringLiteral("e2e-owner-report-preview.png"), false));

    std::optional<Window> dialog;
    ASSERT_TRUE(x.clickUntil(preview->id, QPoint(140, 24), [&] {
        return (dialog = x.findWindow(QStringLiteral("Save as PDF"))).has_value();
    })) << "Save as PDF... opened no file dialog";
    ASSERT_TRUE(x.waitForFocus(dialog->id, Wait));
    picture(x, QStringLiteral("e2e-owner-save-as-pdf.png"));
    const QString pdf = server.filePath(QStringLiteral("today.pdf"));
    // The dialog being gone shows only that the path was taken; the file may still be on its way
    // to the disk.
    ASSERT_TRUE(x.enterFileName(dialog->id, pdf, [&] { return !x.findWindow(QStringLiteral("Save as PDF")); }))
        << "the file dialog took no Enter";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile saved(pdf);
            // The file is opened anew at each poll, because it may be missing or half written at
            // first. Its size and the five characters a PDF begins with tell a real page from an
            // empty or broken file.
            return saved.open(QIODevice::ReadOnly) && saved.size() > 1000 && saved.read(5) == "%PDF-";
        },
        // Laying the report out and writing it takes a sanitized build under a loaded machine past the usual wait.
        3 * Wait))
        << "no PDF saved";
    // Closing the preview ends the step with the launcher free again.
    ASSERT_TRUE(x.press(preview->id, QStringLiteral("Escape"),
                        [&] { return !x.findWindow(QStringLiteral("Today's Report")).has_value(); }));
}

} // namespace road
