// The Marlbeck executable when its data folder is in trouble, seen on a virtual display of its own: a second server
// started on the same data folder (from another temporary folder) refuses to start and says why, while a server on
// another data folder runs beside the first; a database that cannot be opened is told at the log-in as such, not as
// a wrong password; a setting the settings file refuses is told to the operator once, and so is an error that the
// error log cannot take, with the error itself. Pictures of every message go to <build>/screenshots/.
#include "tests/support/e2e/ServerTest.h"
#include "tests/support/e2e/ServerWindows.h"

#include "server/foundation/DefaultData.h"
#include "server/shell/basMain.h"
#include "tests/support/DatabaseHold.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using e2e::Wait;

class DataFolderTrouble : public e2e::ServerTest {
protected:
    // The message box of that title (the first one shown, unless `apart` names another), once its text is drawn; a
    // picture of the whole screen under that name.
    std::optional<Window> pictureTheMessage(const QString& title, const char* name, unsigned long apart = 0)
    {
        std::optional<Window> box;
        const bool drawn = QTest::qWaitFor(
            [&] {
                box.reset();
                for (const Window& w : x.windowsTitled(title))
                    if (w.id != apart)
                        box = w;
                return box && x.showsText(box->geometry);
            },
            Wait);
        EXPECT_TRUE(drawn) << "no message " << title.toStdString();
        if (!drawn)
            return std::nullopt;
        QImage screen;
        EXPECT_TRUE(x.captureSettled(screen));
        saveScreenshot(screen, QString::fromLatin1(name));
        return box;
    }

    // A log-in typed into the LOG IN window over what its boxes held, and its Enter button.
    void typeLogIn(const Window& logIn, const QString& user, const QString& password)
    {
        ASSERT_TRUE(x.waitForFocus(logIn.id, Wait)) << "the log-in window is not active";
        x.click(logIn.id, QPoint(150, 116));
        x.key(logIn.id, QStringLiteral("a"), true);
        x.type(logIn.id, user);
        x.click(logIn.id, QPoint(150, 146));
        x.key(logIn.id, QStringLiteral("a"), true);
        x.type(logIn.id, password);
        e2e::ServerProgram::enter(x, logIn);
    }

    // The refused writes of a setting the error log holds.
    int refusedWrites() const
    {
        QFile log(QDir(server.dataPath()).filePath(QStringLiteral("Error.log")));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count("clsINI.WriteINI("));
    }
};

TEST_F(DataFolderTrouble, ASecondServerOnTheSameDataRefusesToStartWhileOneOnOtherDataRunsBeside)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::optional<Window> firstLogIn = e2e::ServerProgram::waitForLogInWindow(x);
    ASSERT_TRUE(firstLogIn) << "the first server shows no log-in window";

    // The same installation and data folder, started from a temporary folder of its own as another user would.
    QTemporaryDir otherTemp;
    QProcessEnvironment otherUser;
    otherUser.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    QProcess second;
    server.startIn(second, display.name(), otherUser);
    const QString title = QString::fromLatin1(marlbeck::ApplicationTitle);
    const std::optional<Window> refusal = pictureTheMessage(title, "e2e-second-server-on-the-same-data.png");
    ASSERT_TRUE(refusal) << "the second server said nothing";
    EXPECT_EQ(x.windowsTitled(QStringLiteral("LOG IN")).size(), 1u) << "the second server offers a log-in";
    ASSERT_TRUE(x.press(refusal->id, QStringLiteral("Return"), [&] { return !x.findWindow(title).has_value(); }));
    ASSERT_TRUE(e2e::ended(second, Wait)) << "the second server did not end";

    // Another installation with a data folder of its own: its log-in window beside the first one's.
    e2e::ServerProgram other;
    ASSERT_TRUE(other.valid());
    ASSERT_TRUE(other.start(display.name()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.windowsTitled(QStringLiteral("LOG IN")).size() == 2; }, Wait))
        << "the server on other data did not reach its log-in";
    EXPECT_FALSE(x.findWindow(title).has_value());
    EXPECT_EQ(server.state(), QProcess::Running);
    EXPECT_EQ(other.state(), QProcess::Running);
    other.stop();
}

// The database as a file that is no database: the log-in tells so; whole again, a wrong password is told as one (a
// message that looks otherwise) and the right one opens the main window.
TEST_F(DataFolderTrouble, ADamagedDatabaseIsToldAtTheLogInNotAsAWrongPassword)
{
    const QString database = QDir(server.dataPath()).filePath(QStringLiteral("Corda.mdb"));
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("this is no database").repeated(100));
    file.close();

    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::optional<Window> logIn = e2e::ServerProgram::waitForLogInWindow(x);
    ASSERT_TRUE(logIn) << "no log-in window";
    ASSERT_NO_FATAL_FAILURE(typeLogIn(*logIn, QString::fromLatin1(marlbeck::DefaultOperatorUserName),
                                      QString::fromLatin1(marlbeck::DefaultOperatorPassword)));
    const std::optional<Window> damaged = pictureTheMessage(QStringLiteral("Login"), "e2e-login-damaged-database.png");
    ASSERT_TRUE(damaged);
    const QImage damagedBox = x.captureArea(damaged->geometry);
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Login")));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Cordavel Server System")).has_value());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(whole);
    file.close();
    ASSERT_NO_FATAL_FAILURE(
        typeLogIn(*logIn, QString::fromLatin1(marlbeck::DefaultOperatorUserName), QStringLiteral("not-the-password")));
    const std::optional<Window> wrong = pictureTheMessage(QStringLiteral("Login"), "e2e-login-wrong-password.png");
    ASSERT_TRUE(wrong);
    EXPECT_NE(x.captureArea(wrong->geometry), damagedBox) << "the damaged database was told as a wrong password";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Login")));

    ASSERT_NO_FATAL_FAILURE(typeLogIn(*logIn, QString::fromLatin1(marlbeck::DefaultOperatorUserName),
                                      QString::fromLatin1(marlbeck::DefaultOperatorPassword)));
    EXPECT_TRUE(x.waitForWindow(QStringLiteral("Cordavel Server System")).has_value()) << "no main window";
}

// The settings file made read-only after the start (its mode without any write bit, which the program honours as a
// read-only mark whoever runs it): a quick-function switch is told once, the next one is not, and the file is as it
// was.
TEST_F(DataFolderTrouble, ASettingTheFileRefusesIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const QString settings = QDir(server.dataPath()).filePath(QStringLiteral("Corda.ini"));
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const std::optional<Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    ASSERT_TRUE(main);
    const std::optional<Window> box = openQuickFunctions(*main);
    ASSERT_TRUE(box);
    // The switches' buttons: 705 twips apart from 180, 600 down, 405 square.
    const auto switchAt = [](int i) { return e2e::middleOf(180 + 705 * i, 600, 405, 405); };
    x.click(box->id, switchAt(0));
    ASSERT_TRUE(pictureTheMessage(QStringLiteral("Update"), "e2e-settings-refused.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Update")));

    // The next switch, refused as well (the error log has it): no message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refusedWrites() == 1; }, Wait)) << refusedWrites();
    x.click(box->id, switchAt(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return refusedWrites() == 2; }, Wait)) << "the next switch was not refused";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Update")).has_value()) << "told twice";
    QImage screen;
    EXPECT_TRUE(x.captureSettled(screen));
    saveScreenshot(screen, QStringLiteral("e2e-settings-refused-again.png"));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Update")).has_value()) << "told twice";
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(server.state(), QProcess::Running);
}

// A folder where Error.log would be, and an error: the counter sale opened while another program holds the database.
// The error the log cannot take is shown once, with the error itself; the held database is told each time.
TEST_F(DataFolderTrouble, AnErrorTheErrorLogCannotTakeIsShownOnce)
{
    ASSERT_TRUE(QDir(server.dataPath()).mkdir(QStringLiteral("Error.log")));
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(logIn());
    const testing_support::DatabaseHold hold(server.dataPath() + QStringLiteral("/Corda.mdb"));
    ASSERT_TRUE(hold.holding());

    // Space in the monitor: the cashier's data source cannot open.
    x.click(monitor->id, QPoint(400, 400));
    ASSERT_TRUE(x.press(monitor->id, QStringLiteral("space"), [&] {
        return x.findWindow(QStringLiteral("Error Log")).has_value();
    })) << "the error the log could not take was not shown";
    ASSERT_TRUE(pictureTheMessage(QStringLiteral("Error Log"), "e2e-error-log-refused.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Error Log")));
    ASSERT_TRUE(pictureTheMessage(QStringLiteral("Database"), "e2e-error-log-refused-held.png"));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Database")));

    // The next error that the log cannot take is not shown again; the held database is.
    std::optional<Window> cashier = opened(QStringLiteral("Cashier"));
    ASSERT_TRUE(cashier);
    ASSERT_TRUE(x.waitForFocus(cashier->id, Wait));
    x.type(cashier->id, QStringLiteral("A1"));
    ASSERT_TRUE(x.press(cashier->id, QStringLiteral("Return"),
                        [&] { return x.findWindow(QStringLiteral("Database")).has_value(); }));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Error Log")).has_value()) << "told twice";
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Database")));
    EXPECT_FALSE(x.findWindow(QStringLiteral("Error Log")).has_value()) << "told twice";
    EXPECT_EQ(server.state(), QProcess::Running);
}

} // namespace
