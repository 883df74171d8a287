// The real Tallisk at the edges of its own files, on the bare display and under openbox: whatever the settings file
// holds, the lock screen covers the screen before a box is shown and the box stands in front of it, while a terminal
// on the display takes no key; a settings file that cannot be written is traced, shows the customer no box and is told
// to the administrator once, in the settings dialog; a second client on the same display says why and ends. Pictures
// of each box and of the screen under a refused write go to <build>/screenshots/.
#include "tests/e2e/lock/LockDesk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace lock_e2e;

// Past the end of the address in the settings dialog's address box, in the dialog's pixels.
constexpr QPoint SettingAddress{295, 126};

// The desk and the counter; each test installs and starts the client itself.
class LockStart : public LockDesk {
public:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepareDesk()); }

    // A box of that title, once its text is drawn.
    std::optional<e2e::XSession::Window> boxShown(const QString& title)
    {
        std::optional<e2e::XSession::Window> box;
        if (!QTest::qWaitFor([&] { return (box = x.findWindow(title)) && x.showsText(box->geometry); }, Wait))
            return std::nullopt;
        return box;
    }

    // Whether the window of that title is the one in front at its middle, or at a point of the screen, once the
    // stacking has settled. It is looked up anew each time: a window manager frames a window a moment after it maps.
    bool inFront(const QString& title, std::optional<QPoint> at = std::nullopt)
    {
        return QTest::qWaitFor(
            [&] {
                const auto window = x.findWindow(title);
                const auto top = window ? x.windowAt(at.value_or(window->geometry.center())) : std::nullopt;
                return top && top->id == window->id;
            },
            Wait);
    }
    // Whether the window of that title holds the keyboard focus, looked up anew each time.
    bool focused(const QString& title)
    {
        return QTest::qWaitFor(
            [&] {
                const auto window = x.findWindow(title);
                return window && x.focusedWindow() == window->id;
            },
            Wait);
    }

    void picture(const QString& step)
    {
        QImage shown;
        x.captureSettled(shown);
        EXPECT_TRUE(
            shown.save(testing_support::screenshotFolder() + QStringLiteral("/e2e-lock-%1-%2.png").arg(mode(), step)));
    }

    // The lines the client's error log holds for writes the settings file refused.
    int refusedWrites() const
    {
        QFile log(QDir(client->dataPath()).filePath(QStringLiteral("Error.log")));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("\tclsINI.WriteINI(")) : 0;
    }

    // No window of a box of the client's shown: its warnings ("Error") and its messages about saving ("Update").
    bool noBox() { return !x.findWindow(QStringLiteral("Error")) && !x.findWindow(QStringLiteral("Update")); }
};

TEST_P(LockStart, WhateverTheSettingsHoldTheLockScreenCoversTheScreenBeforeAnyBoxAndTheDesktopTakesNoKey)
{
    struct Case {
        const char* name;
        QByteArray stored, broken;
        QString title; // of the box the start shows
    };
    const Case cases[] = {
        {"start-bad-address", "ServerIP=127.0.0.1", "ServerIP=abc", QStringLiteral("Server IP Address")},
        {"start-bad-connection-type", "ConnectionType=0", "ConnectionType=abc", QStringLiteral("Error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A terminal on the desktop before the client starts, running a shell in a scratch folder.
        QTemporaryDir scratch;
        const bool withTerminal = startTerminal(scratch.path());
        ASSERT_NO_FATAL_FAILURE(install(settingsFor(server.serverPort()).replace(c.stored, c.broken)));
        ASSERT_TRUE(client->start(display.name()));

        const std::optional<e2e::XSession::Window> box = boxShown(c.title);
        ASSERT_TRUE(box) << "no box " << c.title.toStdString() << ": " << client->said().toStdString();
        // By the time the box is drawn, the lock screen covers the screen under it.
        const std::optional<e2e::XSession::Window> lock = e2e::ClientProgram::lockScreen(x, screenSize);
        EXPECT_TRUE(lock) << "the box stands on an uncovered desktop";
        EXPECT_TRUE(inFront(c.title)) << "the box is not in front";
        EXPECT_TRUE(inFront(QStringLiteral("Client"), QPoint(2, 2)))
            << "the lock screen is not in front around the box";
        picture(QString::fromLatin1(c.name));

        // The box has the focus, and takes it back from the lock screen under it, which a window manager focuses
        // for a click on it.
        EXPECT_TRUE(focused(c.title)) << "the box is not given the focus";
        XSetInputFocus(own, lockClient(), RevertToParent, CurrentTime);
        XSync(own, False);
        EXPECT_TRUE(focused(c.title)) << "the lock screen keeps the focus from its box";

        // A click on the terminal and a command typed blind ("o" would be the OK's access key, so it has none): the
        // terminal takes none of it. The box is answered by that Enter or, should the Enter have come while the
        // focus passed between the lock screen and its box for the click, by a click on its OK.
        if (withTerminal)
            x.hardwareClick(QPoint(150, 150));
        x.hardwareType(QStringLiteral("mkdir escaped\n"));
        if (const std::optional<e2e::XSession::Window> still = x.findWindow(c.title))
            x.hardwareClick(still->geometry.bottomRight() - QPoint(50, 22));
        EXPECT_TRUE(x.waitForGone(c.title)) << "the box cannot be answered";
        EXPECT_FALSE(QDir(scratch.filePath(QStringLiteral("escaped"))).exists()) << "the terminal took the keys";
        ASSERT_NO_FATAL_FAILURE(expectHeld(QString::fromLatin1(c.name) + "-answered"));

        client->stop();
        if (terminal.state() != QProcess::NotRunning)
            terminal.kill(), terminal.waitForFinished(5000);
    }
}

TEST_P(LockStart, ASettingsFileThatCannotBeWrittenIsTracedShownToNoCustomerAndToldOnceInTheSettingsDialog)
{
    ASSERT_NO_FATAL_FAILURE(install(settingsFor(server.serverPort())));
    const QByteArray stored = client->settings();
    // No write bit for anyone: the settings file refuses every user, also a test that runs as root.
    ASSERT_TRUE(QFile::setPermissions(client->settingsPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(client->start(display.name()));
    ASSERT_TRUE(awaitConnection());
    ASSERT_TRUE(e2e::ClientProgram::waitForLockScreen(x)) << "no lock screen over the whole screen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.capture().pixelColor(1108, 21) == QColor(0, 255, 0); }, Wait))
        << "the status light is not green";

    // A session status from the counter: its four fields, each written at once, each refused and traced.
    sendToCounter("~#(CurrentInfo)|2|12/12/2026 10:00:00 AM|12:00:00 AM|M001|#~");
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusedWrites() >= 4 || !noBox(); }, Wait)) << "nothing traced";
    EXPECT_TRUE(noBox()) << "the customer is shown a box for the refused write";
    picture(QStringLiteral("read-only-session-status"));
    ASSERT_NO_FATAL_FAILURE(expectHeld(QStringLiteral("read-only-locked")));
    EXPECT_EQ(refusedWrites(), 4);

    // The administrator opens the settings: the refused write of its opening shows nothing either.
    const std::optional<e2e::XSession::Window> setting = openTheSettings(QStringLiteral("Error"));
    ASSERT_TRUE(setting) << "no settings dialog";
    EXPECT_TRUE(noBox()) << "the settings' opening shows a box";

    // The address changed (a click past it, Backspace and a digit), then Apply: one message says that the setting
    // cannot be saved, and nothing else is shown before or after it.
    x.hardwareClick(setting->geometry.topLeft() + SettingAddress);
    x.hardwareKeys(QStringLiteral("BackSpace"));
    x.hardwareType(QStringLiteral("2"));
    x.hardwareClick(setting->geometry.topLeft() + SettingApply);
    const std::optional<e2e::XSession::Window> told = boxShown(QStringLiteral("Update"));
    ASSERT_TRUE(told) << "the administrator is not told";
    EXPECT_FALSE(x.findWindow(QStringLiteral("Error"))) << "a warning came with the message";
    EXPECT_EQ(x.windowsTitled(QStringLiteral("Update")).size(), 1u);
    EXPECT_TRUE(inFront(QStringLiteral("Update")));
    picture(QStringLiteral("read-only-apply"));
    x.hardwareKeys(QStringLiteral("Return"));
    ASSERT_TRUE(x.waitForGone(QStringLiteral("Update")));
    ASSERT_NO_FATAL_FAILURE(cancelTheSettings());
    EXPECT_TRUE(noBox());
    ASSERT_NO_FATAL_FAILURE(expectHeld(QStringLiteral("read-only-after-settings")));

    EXPECT_EQ(client->settings(), stored);
    EXPECT_GT(refusedWrites(), 4) << "the dialog's refused writes are not traced";
}

INSTANTIATE_TEST_SUITE_P(Desks, LockStart, ::testing::Values(Desk::Bare, Desk::WindowManager),
                         [](const auto& info) { return info.param == Desk::Bare ? "Bare" : "Openbox"; });

// The client locked and connected, as every lock test starts.
using SecondClient = LockDesk;

TEST_P(SecondClient, ASecondClientOnTheSameDisplaySaysWhyAndEndsWhileTheFirstHolds)
{
    // The same installation started from another temporary folder, as another user's session would start it.
    QTemporaryDir otherTemp;
    QProcessEnvironment other;
    other.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    QProcess second;
    client->startIn(second, display.name(), other);
    ASSERT_TRUE(e2e::ended(second, Wait)) << "the second client runs beside the first";
    const QString said = QString::fromLocal8Bit(second.readAll());
    EXPECT_TRUE(said.contains(QStringLiteral("is already running on display ") + display.name())) << said.toStdString();
    EXPECT_EQ(client->state(), QProcess::Running);
    EXPECT_EQ(x.windowsTitled(QStringLiteral("Client")).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(expectHeld(QStringLiteral("second-client")));
}

INSTANTIATE_TEST_SUITE_P(Desks, SecondClient, ::testing::Values(Desk::Bare, Desk::WindowManager),
                         [](const auto& info) { return info.param == Desk::Bare ? "Bare" : "Openbox"; });

} // namespace
