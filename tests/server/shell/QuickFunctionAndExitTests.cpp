// The quick-function box and the exit dialog, driven through their own controls in the running server.
#include "tests/server/shell/ConnectionFixture.h"

#include "common/clsINI.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/system/Services.h"
#include "server/foundation/clsOptions.h"
#include "server/shell/clsServerProtocol.h"
#include "server/shell/frmLogOff.h"
#include "server/shell/frmToolBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

using namespace marlbeck;
using namespace connection_tests;
using controls::advCommandButton;

namespace {

// ---- the quick-function box ----

class QuickFunctions : public ConnectionFixture {
protected:
    // Goes through the main window's own button each time, so a second call while the box is
    // loaded tests bringing it forward rather than creating it.
    frmToolBox& open()
    {
        click(main().cmdFunction);
        frmToolBox* box = forms::Loaded<frmToolBox>();
        EXPECT_NE(box, nullptr);
        return *box;
    }

    // What the operator sees at a place of the box: the control in front there.
    static QWidget* frontAt(frmToolBox& box, QWidget* placed) { return box.childAt(placed->geometry().center()); }

    // The switch as shown: true when the "on" pair is in front, after checking that button and label agree.
    static bool shownOn(frmToolBox& box, int i)
    {
        // The "on" and "off" controls of a switch share one place, so the position of the "on"
        // control finds whichever of the two is in front.
        QWidget* button = frontAt(box, &box.cmdTrue(i));
        QWidget* label = frontAt(box, &box.lblTrue(i));
        const bool on = button == &box.cmdTrue(i);
        // Some other control in front, or none, would otherwise pass for "off", because `on` is
        // only a comparison with the "on" button.
        EXPECT_TRUE(on || button == &box.cmdFalse(i));
        EXPECT_EQ(label, on ? static_cast<QWidget*>(&box.lblTrue(i)) : &box.lblFalse(i));
        return on;
    }

    // Clicks whatever button is in front at switch i.
    static void clickSwitch(frmToolBox& box, int i) { click(frontAt(box, &box.cmdTrue(i))); }

    // Reads the value from the settings file itself, so a test sees what was written and not what
    // the program's options hold in memory.
    QString stored(const char* section, const char* key) const
    {
        return common::IniFile().ReadINI(data.dataPath() + "Corda.ini", section, key);
    }
};

TEST_F(QuickFunctions, OpensOnTheStoredSettingsAndComesForwardWhenAskedAgain)
{
    start();
    frmToolBox& box = open();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.owner(), &main());
    EXPECT_EQ(box.lblAction->text(), "Quick Function");
    const struct {
        // Index i matches the switch numbers of the box: 0 is sound, 1 is messages and 2 is the
        // detection of new PCs.
        QString glyph, label, toolTip;
    } defaults[] = {
        {"U", "Sound Enabled", "Multimedia sound effect on Cordavel Server System."},
        {"", "Message Allowed", "Block incoming message from client PCs."},
        {"", "AutoDetect Enabled", "Auto Detect for new PC when Cordavel Server System launch."},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shownOn(box, i));
        EXPECT_EQ(box.cmdTrue(i).Caption(), defaults[i].glyph);
        EXPECT_EQ(box.lblTrue(i).text(), defaults[i].label);
        EXPECT_EQ(box.cmdTrue(i).toolTip(), defaults[i].toolTip);
    }
    EXPECT_EQ(box.cmdFalse(0).Caption(), "V");
    EXPECT_EQ(box.cmdFalse(1).Caption(), "#");
    EXPECT_EQ(box.cmdFalse(2).Caption(), "");
    // Comparing addresses shows that the second click made no second box.
    EXPECT_EQ(&open(), &box); // the same box, brought forward
}

TEST_F(QuickFunctions, EachSwitchWritesItsOptionAtOnceAndTheBoxShowsItAgainAfterARestart)
{
    // The workstation is entered before the start because the chat message further down has to
    // come from a station the server knows.
    addWorkstation(1, "PC-01", "ALPHA");
    start();
    frmToolBox* box = &open();
    const struct {
        const char* section;
        const char* key;
        const char* labelOff;
    } options[] = {
        {"Workstation Options", "SoundEnabled", "Sound Disabled"},
        {"Workstation Options", "MessageAccess", "Message Blocked"},
        {"Setting Options", "AutoDetect", "AutoDetect Disabled"},
    };
    // A fresh data folder has all three switches on, so this round of clicks turns each one off
    // and expects "False" in the file straight away, with no closing or saving step between.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(options[i].key);
        clickSwitch(*box, i);
        EXPECT_FALSE(shownOn(*box, i));
        EXPECT_EQ(box->lblFalse(i).text(), options[i].labelOff);
        EXPECT_EQ(stored(options[i].section, options[i].key), "False");
    }
    // The player follows the switch at once, without a restart.
    EXPECT_FALSE(common::SoundPlayer().SoundEnabled());

    // Sounds are off from the very next one: an arriving chat message plays nothing.
    wsim::Workstation& ws = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    // Forgets the sounds played so far, so that only what the chat message causes is counted.
    player.clear();
    ws.sendChat("anyone?");
    // The message must have been handled before the player is looked at; an empty list too early
    // would say nothing.
    ASSERT_TRUE(identified(3));
    EXPECT_NE(forms::Loaded<frmWorkstationMessage>(), nullptr); // blocking messages does not block them
    EXPECT_TRUE(player.requests().isEmpty());

    // Closed and opened again, then after a restart of the server: the stored values.
    click(box->cmdExit);
    // The box is unloaded here, so the old pointer must not be used again; it is set anew from
    // open() below.
    EXPECT_EQ(forms::Loaded<frmToolBox>(), nullptr);
    box = &open();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(shownOn(*box, i)) << i;
    // A restart shows that the values come from the file and not from objects that outlived the
    // box. The pointer to the box has to be fetched again here as well.
    restart();
    box = &open();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(options[i].key);
        EXPECT_FALSE(shownOn(*box, i));
        // The second half turns each switch back on, so both directions of the write are covered
        // and the player ends with its sound enabled.
        clickSwitch(*box, i);
        EXPECT_TRUE(shownOn(*box, i));
        EXPECT_EQ(stored(options[i].section, options[i].key), "True");
    }
    EXPECT_TRUE(common::SoundPlayer().SoundEnabled());
}

// A switch whose option the settings file refuses shows what the file still holds, and the sounds stay as they are;
// the operator is told once.
TEST_F(QuickFunctions, ASwitchTheSettingsFileRefusesKeepsItsStateAndSaysSoOnce)
{
    start();
    frmToolBox& box = open();
    const QString settings = data.dataPath() + "Corda.ini";
    // The whole file is kept as bytes, so that a partial or reformatted write would show as well
    // as a changed value.
    const QByteArray before = data.read("Data/Corda.ini");
    // With read permission only, each write fails while the stored values can still be read back
    // for display.
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    for (int i = 0; i < 3; ++i) {
        clickSwitch(box, i);
        // The click asks for "off", but the box goes by the file, which still says "on".
        EXPECT_TRUE(shownOn(box, i)) << i;
    }
    // Write permission returns before the first ASSERT below, which could leave the test early and
    // the file read-only.
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(data.read("Data/Corda.ini"), before);
    EXPECT_TRUE(common::SoundPlayer().SoundEnabled());
    // Each of the three refused writes is logged, while the operator gets one prompt for all of
    // them.
    EXPECT_EQ(errorLog().count("\tclsINI.WriteINI(sINIFilePath,sSection,sKey,sValue)\t"), 3);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "The settings file Corda.ini cannot be written, so the setting changed was "
                                            "not kept. Further settings that cannot be written are not told again.");
    EXPECT_EQ(prompts.messages()[0].title, "Update");
}

TEST_F(QuickFunctions, AnyKeyThatReachesTheBoxClosesIt)
{
    start();
    // A letter, the space bar and Escape stand for the rest. The key goes to the box itself and
    // not to one of its buttons, where a space would press the button. Each round opens a new box,
    // as the one before is gone.
    for (int key : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_Escape)}) {
        frmToolBox& box = open();
        QTest::keyClick(&box, Qt::Key(key));
        EXPECT_EQ(forms::Loaded<frmToolBox>(), nullptr) << key;
    }
}

// ---- the exit dialog ----

// Records what would be run to end the session, through the real session-ending service's own code.
class RecordingRun : public platform::system::Session {
public:
    // Takes the place of the installed session service for as long as the object lives; the
    // destructor removes it again, so no pointer to a dead object stays behind.
    RecordingRun() { platform::system::installSession(this); }
    ~RecordingRun() override { platform::system::installSession(nullptr); }
    // Commands in the order they were handed to run(); an empty list means that the service never
    // got as far as running one.
    QList<QStringList> ran;

protected:
    // Replaces only the last step, the running of the command. It reports success without starting
    // anything, so the machine that runs the tests is not shut down.
    bool run(const QStringList& command) override
    {
        ran << command;
        return true;
    }
};

class ExitDialog : public ConnectionFixture {
protected:
    // Closes through the tool bar with the quit question switched off, and runs `choose` in the dialog.
    void closeWith(const std::function<void(frmLogOff&)>& choose)
    {
        setConfirmQuit(false);
        // The script has to be ready before the tool bar is clicked: the dialog is modal, so it is
        // answered from inside the click, which returns only after the dialog has closed.
        platform::ModalScript script;
        script.answer([&](platform::Form& form) {
            auto& dialog = static_cast<frmLogOff&>(form);
            EXPECT_EQ(dialog.owner(), &main());
            choose(dialog);
        });
        // By the time this returns, `choose` has run and the server has either closed or stayed
        // open.
        clickToolbar(main(), 9);
        // Proves that the dialog did appear and that no other modal window came before or after
        // it. If it had not appeared, `choose` and its checks would have been skipped silently.
        EXPECT_EQ(script.shown(), QStringList{"frmLogOff"});
    }
    // Chooses way out `option`, ticks the box for locking the clients if asked, and confirms. The
    // opening state is checked first, because a box already ticked would be cleared by the click.
    static void exitWith(frmLogOff& dialog, int option, bool lockAll)
    {
        // As it opens: the first way out chosen, both boxes clear.
        EXPECT_TRUE(dialog.optLogOff(0).isChecked());
        EXPECT_FALSE(dialog.chkShowDownClient->isChecked());
        EXPECT_FALSE(dialog.Check1->isChecked());
        click(&dialog.optLogOff(option));
        if (lockAll)
            click(dialog.chkShowDownClient);
        click(dialog.cmdEnter);
    }
};

TEST_F(ExitDialog, EachWayOutClosesTheServerAndOnlyTheShutDownEndsTheSession)
{
    // Only the second way out is expected to reach the session service; the other two end the
    // program and nothing more.
    const struct {
        int option;
        const char* text;
        bool shutDown;
    } cases[] = {{0, "Exit Cordavel", false}, {1, "Exit Window (ShutDown)", true}, {2, "End Today's Business", false}};
    addWorkstation(1, "PC-01", "ALPHA");
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new recorder for each round, so `ends` holds only what this way out asked for.
        testing_support::RecordingSession session;
        if (first)
            start();
        else
            restart();
        // The first round starts the server; the later ones need restart(), because the exit
        // before them has closed it.
        first = false;
        wsim::Workstation& ws = connectStation("ALPHA");
        ASSERT_TRUE(identified(2));
        // The counter runs on through all rounds, so only its increase by one is checked, not its
        // value.
        const int endsBefore = programEnds;
        closeWith([&](frmLogOff& d) {
            EXPECT_EQ(d.optLogOff(c.option).text(), c.text);
            exitWith(d, c.option, false);
        });
        EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);
        EXPECT_EQ(programEnds, endsBefore + 1);
        using Ends = QList<platform::system::SessionEnd>;
        EXPECT_EQ(session.ends, c.shutDown ? Ends{platform::system::SessionEnd::ShutDown} : Ends{});
        EXPECT_TRUE(prompts.messages().isEmpty());
        // The workstation learns of the closed connection only when its socket reports it, hence
        // the wait. After that no further command can arrive, which makes the empty command list
        // below conclusive.
        ASSERT_TRUE(waitFor([&] { return ws.state() != platform::sck::Connected; })); // closed by the server
        EXPECT_TRUE(ws.commands().isEmpty());
    }
}

TEST_F(ExitDialog, TheShutDownOfTheServersMachineIsOnlyReportedInADryRun)
{
    // Unlike RecordingSession in the test above, this keeps the service's own decision between a
    // dry run and a real one, which is what is under test.
    RecordingRun service;
    ASSERT_TRUE(service.dryRun()); // the tests' environment
    start();
    closeWith([](frmLogOff& d) { exitWith(d, 1, false); });
    EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);
    // In a dry run the service stops before run() and leaves only its report, which names the
    // command it would have used.
    EXPECT_TRUE(service.ran.isEmpty());
    EXPECT_EQ(service.lastReport(), "Dry run: shut down would run: systemctl poweroff");
}

TEST_F(ExitDialog, LockingAllClientsLocksTheConnectedOnesAndReportsTheOthers)
{
    // Five workstations are entered but only numbers 2 and 4 connect, so 1, 3 and 5 cannot be
    // reached by a lock command.
    for (int n = 1; n <= 5; ++n)
        addWorkstation(n, QStringLiteral("PC-0%1").arg(n), QStringLiteral("MACHINE%1").arg(n));
    start();
    wsim::Workstation& two = connectStation("MACHINE2");
    wsim::Workstation& four = connectStation("MACHINE4");
    ASSERT_TRUE(identified(4));
    closeWith([](frmLogOff& d) { exitWith(d, 0, true); });
    EXPECT_EQ(forms::Loaded<frmContainer>(), nullptr);
    // The commands may still be on their way when the main window has gone, so both stations are
    // waited for.
    ASSERT_TRUE(waitFor([&] { return two.commands().size() == 1 && four.commands().size() == 1; }));
    EXPECT_EQ(two.commands(), QStringList{"lock"});
    EXPECT_EQ(four.commands(), QStringList{"lock"});
    const auto shown = prompts.messages();
    // Five workstations less the two connected leave three prompts, one for each PC that has to be
    // locked by hand.
    ASSERT_EQ(shown.size(), 3);
    for (const auto& m : shown) {
        EXPECT_EQ(m.prompt, "PC is NOT currently connected to Server.\r\nYou must lock PC manually.");
        EXPECT_EQ(m.title, "Network");
    }
}

// The lock of every workstation on the way out stands for the next start, also on a session line with fewer fields
// than the lock's.
TEST_F(ExitDialog, LockingAllClientsKeepsTheLockOnAShortSessionLine)
{
    addWorkstation(1, "PC-01", "ALPHA");
    // Written before start(), so that the server finds the line when it comes up.
    data.write("Data/Recovery.log", "[Status]\r\n1=|3|12/12/2026 7:00:00 AM|00:00:00||2\r\n");
    start();
    wsim::Workstation& ws = connectStation("ALPHA");
    // Waits until the server has dealt with the station's connection, so that the exit does not
    // overtake it.
    ASSERT_TRUE(waitFor([&] { return ws.statuses().size() == 1; }));
    closeWith([](frmLogOff& d) { exitWith(d, 0, true); });
    // The order matters: the lock has to come last, or the station would be left unlocked.
    ASSERT_TRUE(waitFor([&] { return ws.commands() == QStringList({"unlock", "lock"}); }));

    restart();
    wsim::Workstation& again = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    // The count before the extra request; the wait below looks for one more than this.
    const int asked = again.identityRequests();
    // Used as a marker. What is sent on one connection arrives in order, so once the station has
    // seen this request, any command sent earlier must have arrived too.
    ProtocolSender().DemandMachineIdentity(record(1)->ActiveWinsock());
    ASSERT_TRUE(waitFor([&] { return again.identityRequests() > asked; })); // all that was sent before has come
    EXPECT_TRUE(again.commands().isEmpty()) << again.commands().join(",").toStdString();
    // The lock was read back from the stored session, although the station was sent no new command
    // after the restart.
    EXPECT_TRUE(record(1)->Locked());
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(ExitDialog, TheCloseGlyphLeavesTheServerRunning)
{
    testing_support::RecordingSession session;
    addWorkstation(1, "PC-01", "ALPHA");
    start();
    wsim::Workstation& ws = connectStation("ALPHA");
    ASSERT_TRUE(identified(2));
    // The lock box and the shut-down are both chosen before the dialog is dismissed, so the checks
    // below show that choices alone do nothing without the enter button.
    closeWith([](frmLogOff& d) {
        click(d.chkShowDownClient);
        click(&d.optLogOff(1));
        click(d.cmdExit);
        EXPECT_FALSE(d.isLoaded());
    });
    EXPECT_NE(forms::Loaded<frmContainer>(), nullptr);
    // Zero can be expected outright here, because this test starts the server once and never ends
    // it.
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(session.ends.isEmpty());
    ws.sendText("ping"); // still served
    ASSERT_TRUE(waitFor([] { return forms::Loaded<frmWorkstationMessage>() != nullptr; }));
    // The lock box was ticked, yet no lock was sent.
    EXPECT_TRUE(ws.commands().isEmpty());
}

} // namespace
