// Start-up and operator log-in, driven through the log-in window's own widgets.
#include "tests/server/shell/ShellFixture.h"

#include "common/clsError.h"
#include "common/clsINI.h"
#include "common/clsMultiMedia.h"
#include "platform/data/Recordset.h"
#include "platform/net/Winsock.h"
#include "platform/report/ReportEngine.h"
#include "server/foundation/clsDatabase.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/ProgramPaths.h"
#include "server/shell/clsCore.h"
#include "tests/support/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QTcpSocket>

using namespace marlbeck;
using namespace shell_tests;

namespace {

using StartUp = ShellFixture;

TEST_F(StartUp, WithBothDataFilesTheLogInWindowComesFirst)
{
    common::IniFile().WriteINI(data.dataPath() + "Corda.ini", "General", "Version", QStringLiteral("2.1"));
    ASSERT_TRUE(Main());
    const QList<platform::Form*> loaded = platform::Form::loadedForms();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first()->objectName(), "frmLogIn");
    EXPECT_TRUE(loaded.first()->isVisible());
    EXPECT_EQ(forms::frmLogIn().lblVersion->text(), "Version : 2.1");
    EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(common::ErrorHandler().TraceMode(), common::LogOnly);
    EXPECT_EQ(PolicyFilePath(), data.dataPath() + "Default.chr");
    EXPECT_TRUE(ConfirmQuit());
    // Nothing listens before a good log-in.
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), platform::PortMapping::actualPort(3114));
    EXPECT_FALSE(client.waitForConnected(2000));
}

TEST_F(StartUp, AMissingDataFileEndsTheProgramWithoutAWindow)
{
    for (const char* missing : {"Corda.mdb", "Corda.ini"}) {
        SCOPED_TRACE(missing);
        prompts.clear();
        const QString file = data.dataPath() + missing;
        QFile::rename(file, file + ".away");
        EXPECT_FALSE(Main());
        EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].prompt.contains(QStringLiteral("(%1)").arg(missing)));
        QFile::rename(file + ".away", file);
    }
}

TEST_F(StartUp, ASecondStartBringsTheRunningServerForward)
{
    instance.otherRunning = true;
    EXPECT_FALSE(Main());
    EXPECT_EQ(instance.activations, QStringList{"Marlbeck"});
    EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(StartUp, ASecondStartWhileTheCounterSitsInTheTrayBringsItBack)
{
    frmContainer& main = startAndLogIn();
    ASSERT_TRUE(instance.handler);
    // In the tray every window is hidden (this display has no tray, where the button only minimises).
    main.hide();
    instance.handler(); // what a second start asks of the running server
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.isMinimized());
}

TEST_F(StartUp, ASecondServerOnTheSameDataFolderRefusesToStartAndSaysWhy)
{
    // Another server, of another user or temporary folder, holds the data folder's lock.
    QLockFile other(data.dataPath() + "Marlbeck.lock");
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(Main());
    EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Another Cordavel Server System is already running on the data folder " +
                                                data.dataPath() +
                                                "\r\nOnly one server may use a data folder at a time.");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Critical | platform::Msg::OKOnly);

    // Once it has ended this server starts, and holds the folder in its turn.
    other.unlock();
    EXPECT_TRUE(Main());
    QLockFile third(data.dataPath() + "Marlbeck.lock");
    EXPECT_FALSE(third.tryLock(0));
}

TEST_F(StartUp, DefaultOperatorGetsTheMainWindowWithEveryMenu)
{
    frmContainer& main = startAndLogIn();
    EXPECT_EQ(forms::Loaded<frmLogIn>(), nullptr);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(programEnds, 0);
    for (int button : {1, 3, 4, 5, 6, 7, 9})
        EXPECT_TRUE(main.tbrFunction->ButtonEnabled(button)) << button;
    // The monitor opens at once, with the workstation menu's buttons.
    ASSERT_NE(forms::Loaded<frmWorkstation>(), nullptr);
    EXPECT_TRUE(forms::frmWorkstation().isVisible());
    EXPECT_EQ(main.lblMain->text(), "Workstation");
    const QStringList captions = {"Workstation", "Cashier", "Options"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(main.cmdSubMenu(i).isVisible(), i < 3) << i;
        if (i < 3) {
            EXPECT_TRUE(main.cmdSubMenu(i).Enabled()) << i;
            EXPECT_EQ(main.cmdSubMenu(i).Caption(), captions[i]);
        }
    }
    EXPECT_EQ(platform::Screen::MousePointer(), platform::Pointer::Default);
    // It listens for the workstations.
    EXPECT_EQ((*main.Connections().tcpServer)(0)->State(), platform::sck::Listening);
    EXPECT_EQ((*main.Connections().tcpServer)(0)->LocalPort(), 3114);
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), platform::PortMapping::actualPort(3114));
    EXPECT_TRUE(client.waitForConnected(5000));
}

TEST_F(StartUp, AWrongPasswordIsToldAndTheUserNameStays)
{
    ASSERT_TRUE(Main());
    logIn("admin", "Admin");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "You have entered an Invalid Password !");
    EXPECT_EQ(prompts.messages()[0].title, "Login");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Information);
    frmLogIn& w = forms::frmLogIn();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtUserName->text(), "admin");
    EXPECT_EQ(w.txtPassword->selectedText(), "Admin");
    EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);

    // Attempts are not counted: the right password still gets in.
    logIn("admin", "admin");
    EXPECT_NE(forms::Loaded<frmContainer>(), nullptr);
}

TEST_F(StartUp, ADatabaseThatCannotBeOpenedIsToldAsSuchNotAsAWrongPassword)
{
    const QByteArray database = data.read("Data/Corda.mdb");
    data.write("Data/Corda.mdb", QByteArray("this is no database").repeated(100));
    ASSERT_TRUE(Main());
    logIn("admin", "admin");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "The database cannot be opened, so no log-in can be checked. The cause is "
                                            "written in the error log.");
    EXPECT_EQ(prompts.messages()[0].title, "Login");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Critical);
    EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);

    // Once the file is whole again the next attempt opens it.
    data.write("Data/Corda.mdb", database);
    logIn("admin", "admin");
    EXPECT_NE(forms::Loaded<frmContainer>(), nullptr);
}

TEST_F(StartUp, EveryClearPasswordIsHashedAtTheStartAndNoneIsLeftInTheFile)
{
    // An older database: passwords stored as typed, an empty one and a missing one among them.
    addOperator("clerk", "plain-Tr0ub4dor", {1, 2, 21});
    data.exec("INSERT INTO [SETTING Password] (ID, UserName, Password, LevelID) VALUES (8, 'bea', 'plain-B3a', 7), "
              "(9, 'nopass', '', 7), (10, 'nobody', NULL, 7)");
    ASSERT_TRUE(Main());
    for (const char* user : {"clerk", "bea", "nopass"}) {
        const QString stored =
            data.scalar("SELECT Password FROM [SETTING Password] WHERE UserName = ?", {QString(user)}).toString();
        EXPECT_TRUE(IsPasswordHash(stored)) << user << ": " << stored.toStdString();
    }
    EXPECT_TRUE(data.scalar("SELECT Password FROM [SETTING Password] WHERE UserName = 'nobody'").isNull());
    // Not in the table, nor left behind in the file's free space.
    const QByteArray file = data.read("Data/Corda.mdb");
    EXPECT_FALSE(file.contains("plain-Tr0ub4dor"));
    EXPECT_FALSE(file.contains("plain-B3a"));
    // The owners log in with what they always typed.
    logIn("clerk", "plain-Tr0ub4dor");
    EXPECT_NE(forms::Loaded<frmContainer>(), nullptr);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(StartUp, TheHashingAtTheStartIsOneTransaction)
{
    addOperator("clerk", "plain-Tr0ub4dor", {1, 2, 21});
    data.exec("INSERT INTO [SETTING Password] (ID, UserName, Password, LevelID) VALUES (8, 'bea', 'plain-B3a', 7)");
    // The database refuses the second row's change: the first is not left changed alone.
    data.exec("CREATE TRIGGER refuse BEFORE UPDATE OF Password ON [SETTING Password] WHEN OLD.UserName = 'bea' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(Main());
    EXPECT_EQ(data.scalar("SELECT Password FROM [SETTING Password] WHERE UserName = 'clerk'").toString(),
              "plain-Tr0ub4dor");
    EXPECT_EQ(data.scalar("SELECT Password FROM [SETTING Password] WHERE UserName = 'bea'").toString(), "plain-B3a");
    const QString log = QString::fromLatin1(data.read("Data/Error.log"));
    EXPECT_TRUE(log.contains("HashClearPasswords")) << log.toStdString();
    EXPECT_FALSE(log.contains("plain-")); // the trace names no password
    logIn("clerk", "plain-Tr0ub4dor");
    EXPECT_NE(forms::Loaded<frmContainer>(), nullptr);
}

// A ledger written before the services rows carried their payment is brought up to date when the server starts, not
// when the cashier is first used: each session is paid at its log-out and each counter sale, which has no time of its
// own, at the moment of its goods lines, as the reports dated them; so a report run before any sale reads them so.
TEST_F(StartUp, AnOlderLedgerIsDatedAtTheStartAsItsReportsDatedIt)
{
    using platform::Date;
    testing_support::FakeClock clock(Date::fromDate(2026, 3, 10, 15, 0, 0));
    data.exec("DROP INDEX [Profit Services Paid At]");
    data.exec("ALTER TABLE [Profit Services] DROP COLUMN [Paid At]");
    data.exec("CREATE INDEX [Profit Services End At] ON [Profit Services] ([End At], [Service])");
    // Each settlement as the cashier wrote it: its services row, then its goods lines, dated at the payment.
    const auto settled = [&](int pc, Date start, Date end, const char* usage, const QList<const char*>& goods,
                             Date paid) {
        platform::Currency purchase;
        for (const char* price : goods)
            purchase += *platform::Currency::fromDecimal(QString::fromLatin1(price));
        data.exec("INSERT INTO [Profit Services] ([PC ID], Policy, Member, [Start At], [End At], Service, Purchase) "
                  "VALUES (?, 'Default', '', ?, ?, ?, ?)",
                  {pc, start, end, *platform::Currency::fromDecimal(QString::fromLatin1(usage)), purchase});
        for (const char* price : goods)
            data.exec("INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], "
                      "[Selling Price], Unit, [Date]) VALUES ('A1', 'Item', 0, ?, 1, ?)",
                      {*platform::Currency::fromDecimal(QString::fromLatin1(price)), paid});
    };
    const Date lateLogOut = Date::fromDate(2026, 3, 9, 23, 50, 0), firstSale = Date::fromDate(2026, 3, 10, 9, 30, 0),
               logOut = Date::fromDate(2026, 3, 10, 10, 30, 0), secondSale = Date::fromDate(2026, 3, 10, 11, 0, 0);
    settled(1, lateLogOut.addMinutes(-60), lateLogOut, "3.00", {"2.50"}, Date::fromDate(2026, 3, 10, 0, 5, 0));
    settled(0, Date(), Date(), "0", {"1.50", "1.50"}, firstSale);
    settled(2, logOut.addMinutes(-30), logOut, "1.00", {}, logOut);
    settled(0, Date(), Date(), "0", {}, logOut); // nothing sold: no report sums it, and it keeps its date
    settled(0, Date(), Date(), "0", {"4.15"}, secondSale);

    ASSERT_TRUE(Main());
    QList<Date> paid;
    platform::Recordset rs;
    rs.Open("SELECT [Paid At] FROM [Profit Services] ORDER BY rowid", data.open(), platform::adOpenStatic,
            platform::adLockReadOnly);
    for (; !rs.isEOF(); rs.MoveNext())
        paid << rs.Fields("Paid At").Value().toDate();
    EXPECT_EQ(paid, QList<Date>({lateLogOut, firstSale, logOut, Date(), secondSale}));

    const platform::ReportResult today =
        platform::ReportEngine(DatabaseConnectionString(), data.dataPath())
            .run(platform::ReportDefinition::load(data.dataPath() + "Today Report.rpt"));
    ASSERT_EQ(today.settlements.size(), 2);
    EXPECT_EQ(today.settlements[0].pc, 2);
    EXPECT_TRUE(today.settlements[1].counter);
    EXPECT_EQ(today.settlements[1].goods, *platform::Currency::fromDecimal("7.15"));
    EXPECT_EQ(today.totals.goodsRevenue, *platform::Currency::fromDecimal("9.65"));
    EXPECT_EQ(today.totals.usage, *platform::Currency::fromDecimal("1.00"));
}

TEST_F(StartUp, AMissingUserLogStillLetsACorrectPasswordInAndSaysWhatIsMissing)
{
    data.exec("DROP TABLE [USERLOG]");
    ASSERT_TRUE(Main());
    logIn("admin", "Admin");
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().value(0).prompt.toStdString(), "You have entered an Invalid Password !");
    prompts.clear();

    logIn("admin", "admin");
    frmContainer* main = forms::Loaded<frmContainer>();
    ASSERT_NE(main, nullptr);
    // As the operator object opens its tables in turn, the levels after the log stay unread: no rights.
    for (int button : {1, 3, 4, 5, 6, 7})
        EXPECT_FALSE(main->tbrFunction->ButtonEnabled(button)) << button;
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt,
              "The table USERLOG is missing from the database or cannot be read, so the rights of your security level "
              "were not read: you are logged in without rights. The cause is written in the error log.");
    EXPECT_EQ(prompts.messages()[0].title, "Login");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Exclamation);
    EXPECT_TRUE(QString::fromLatin1(data.read("Data/Error.log")).contains("clsPassword.Class_Initialize"));
}

TEST_F(StartUp, AMissingOperatorTableIsNamedAndNoLogInIsChecked)
{
    data.exec("DROP TABLE [SETTING Password]");
    ASSERT_TRUE(Main());
    logIn("admin", "admin");
    EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt,
              "The table SETTING Password is missing from the database or cannot be "
              "read, so no log-in can be checked. The cause is written in the error log.");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Critical);
}

// An error log that cannot be written (a folder in its place): its box shows the cause, and the log-in never claims
// that the cause is written there.
TEST_F(StartUp, AnUnreadTableWhoseCauseTheErrorLogRefusedIsNotSaidToBeInIt)
{
    data.exec("DROP TABLE [SETTING Password]");
    ASSERT_TRUE(QDir().mkpath(data.dataPath() + "Error.log"));
    ASSERT_TRUE(Main());
    const QString told = "The table SETTING Password is missing from the database or cannot be read, so no log-in can "
                         "be checked.";
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        logIn("admin", "admin");
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_EQ(prompts.messages().last().prompt, told);
        EXPECT_EQ(prompts.messages().last().title, "Login");
    }
    // The error log's refusal is told once in the run, with the cause it could not record.
    int refusals = 0;
    for (const auto& m : prompts.messages())
        refusals += m.title == "Error Log" ? 1 : 0;
    EXPECT_EQ(refusals, 1);
}

TEST_F(StartUp, AnOperatorSeesExactlyTheMenusOfHisRights)
{
    addOperator("clerk", "pw", {1, 2, 6, 21, 23, 61, 62});
    frmContainer& main = startAndLogIn("clerk", "pw");
    // Main menus 3, 4 and 5 are buttons 4, 5 and 6.
    EXPECT_TRUE(main.tbrFunction->ButtonEnabled(1));
    EXPECT_TRUE(main.tbrFunction->ButtonEnabled(3));
    EXPECT_FALSE(main.tbrFunction->ButtonEnabled(4));
    EXPECT_FALSE(main.tbrFunction->ButtonEnabled(5));
    EXPECT_FALSE(main.tbrFunction->ButtonEnabled(6));
    EXPECT_TRUE(main.tbrFunction->ButtonEnabled(7));
    EXPECT_TRUE(main.cmdSubMenu(0).Enabled());
    EXPECT_FALSE(main.cmdSubMenu(1).Enabled());
    EXPECT_TRUE(main.cmdSubMenu(2).Enabled());

    clickToolbar(main, 7);
    EXPECT_EQ(main.lblMain->text(), "Setting");
    EXPECT_TRUE(main.cmdSubMenu(0).Enabled());
    EXPECT_TRUE(main.cmdSubMenu(1).Enabled());
    EXPECT_FALSE(main.cmdSubMenu(2).Enabled());
    EXPECT_FALSE(main.cmdSubMenu(3).Enabled());
    EXPECT_EQ(main.cmdSubMenu(3).Caption(), CompanyMenuCaption);
    // A disabled main menu does not answer its button.
    clickToolbar(main, 4);
    EXPECT_EQ(forms::Loaded<frmPOS>(), nullptr);
    EXPECT_EQ(main.lblMain->text(), "Setting");
}

TEST_F(StartUp, AnEmptyOperatorTableLetsAnyoneInWithoutRights)
{
    data.exec("DELETE FROM [SETTING Password]");
    frmContainer& main = startAndLogIn("someone", "anything");
    for (int button : {1, 3, 4, 5, 6, 7})
        EXPECT_FALSE(main.tbrFunction->ButtonEnabled(button)) << button;
    EXPECT_TRUE(main.tbrFunction->ButtonEnabled(9)); // Close is no menu
    EXPECT_NE(forms::Loaded<frmWorkstation>(), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(main.cmdSubMenu(i).isVisible());
        EXPECT_FALSE(main.cmdSubMenu(i).Enabled());
    }
}

TEST_F(StartUp, CancelOrTheCloseGlyphEndsTheProgram)
{
    for (const char* name : {"cmdCancel", "cmdExit"}) {
        SCOPED_TRACE(name);
        programEnds = 0;
        ASSERT_TRUE(Main());
        click(forms::frmLogIn().findChild<QWidget*>(QString::fromLatin1(name)));
        EXPECT_EQ(forms::Loaded<frmLogIn>(), nullptr);
        EXPECT_TRUE(platform::Form::loadedForms().isEmpty());
        EXPECT_EQ(programEnds, 1);
    }
}

TEST_F(StartUp, ATakenPortIsToldOnceAndTheLoadFinishes)
{
    auto squatter = platform::Winsock::create();
    squatter->setLocalPort(3114);
    squatter->Listen();
    addOperator("clerk", "pw", {1, 2, 21});
    frmContainer& main = startAndLogIn("clerk", "pw");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].title, "Network");
    EXPECT_TRUE(prompts.messages()[0].prompt.contains("3114"));
    EXPECT_TRUE(prompts.messages()[0].prompt.contains("in use"));
    EXPECT_TRUE(QString::fromLatin1(data.read("Data/Error.log")).contains("frmContainer.Form_Load"));
    // The rest of the load ran: the monitor, the rights, the pointer.
    EXPECT_NE(forms::Loaded<frmWorkstation>(), nullptr);
    EXPECT_FALSE(main.tbrFunction->ButtonEnabled(4));
    EXPECT_EQ(platform::Screen::MousePointer(), platform::Pointer::Default);
}

TEST_F(StartUp, TheStoredSoundSwitchHoldsFromTheStart)
{
    common::IniFile().WriteINI(data.dataPath() + "Corda.ini", "Workstation Options", "SoundEnabled",
                               QStringLiteral("False"));
    startAndLogIn();
    EXPECT_FALSE(common::SoundPlayer().SoundEnabled());
    player.clear();
    forms::frmContainer().cmdSubMenu_Click(0);
    EXPECT_TRUE(player.requests().isEmpty());
}

} // namespace
