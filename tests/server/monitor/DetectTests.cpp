// The new-workstation window on the running server: unknown workstations connect over loopback and are listed
// by the main window; the operator adds them one at a time, all at once or by a double-click, and each added
// workstation gets its table row, its record and its monitor icon, or nothing at all when the add is refused.
#include "tests/server/shell/ConnectionFixture.h"

#include "common/clsINI.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/DialogPrompts.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Timer.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstation.h"
#include "server/admin/WorkstationRemoval.h"
#include "server/admin/frmSettingConfig.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace marlbeck;
using namespace connection_tests;
using platform::Msg::No;
using platform::Msg::Yes;

namespace {

// The configuration list's rows as "text|client|address|status|PC number".
QStringList configRows(const frmSettingConfig& config)
{
    QStringList rows;
    for (const auto& row : config.lvConfig->ListItems())
        rows << QStringList{row->Text(), row->SubItems(1), row->SubItems(2), row->SubItems(3),
                            QString::number(frmSettingConfig::PCNumberOf(row.get()))}
                    .join('|');
    return rows;
}

constexpr double kRefused = -2147467259.0;

class Detection : public ConnectionFixture {
protected:
    // A workstation that the table does not know, connecting with the automatic detection on. It identifies
    // itself once, when the server asks, so that it is listed once and nothing more arrives from it.
    wsim::Workstation& unknown(const QString& name, const QString& ip = QStringLiteral("10.0.0.7"))
    {
        AppOptions().setSTGAutoDetect(true);
        stations.push_back(std::make_unique<wsim::Workstation>(name, ip));
        stations.back()->identifyOnConnect = false;
        stations.back()->connectTo(QStringLiteral("127.0.0.1"), 3114);
        return *stations.back();
    }

    // The window once it lists `rows` rows and is the active window.
    frmDetect& listed(int rows)
    {
        frmDetect* d = nullptr;
        EXPECT_TRUE(waitFor([&] {
            d = forms::Loaded<frmDetect>();
            return d && d->lvFound->ListItems().Count() == rows;
        })) << rows
            << " rows";
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        return *d;
    }

    static QStringList rowTexts(const frmDetect& d)
    {
        QStringList texts;
        for (const auto& row : d.lvFound->ListItems())
            texts << row->Text();
        return texts;
    }

    static QStringList icons()
    {
        QStringList texts;
        for (const auto& icon : forms::Loaded<frmWorkstation>()->lvMain->ListItems())
            texts << icon->Text();
        return texts;
    }

    // Table, records and icons hold the same workstations at the same PC numbers.
    void expectTableRecordsAndIconsAgree(const QStringList& captions)
    {
        clsWorkstation& table = WorkstationList();
        ASSERT_EQ(table.Count(), captions.size());
        ASSERT_EQ(PCs().Count(), captions.size());
        EXPECT_EQ(icons(), captions);
        for (int n = 1; n <= captions.size(); ++n) {
            EXPECT_EQ(table.Caption(n), captions[n - 1]) << n;
            EXPECT_EQ(record(n)->Caption(), captions[n - 1]) << n;
            EXPECT_EQ(record(n)->Index(), n);
        }
        EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Workstation]").toLong(), captions.size());
        EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [SETTING Workstation] WHERE [Caption] IS NULL").toLong(), 0);
    }

    QStringList questions() const
    {
        QStringList asked;
        for (const auto& m : prompts.messages())
            if (m.title == "Add...")
                asked << m.prompt;
        return asked;
    }

    int refusals() const
    {
        int n = 0;
        for (const auto& m : prompts.messages()) {
            if (m.title == "Add") {
                EXPECT_EQ(m.prompt, "You have a PC with the same name.");
                EXPECT_EQ(m.style, platform::Msg::Information | platform::Msg::OKOnly);
                ++n;
            }
        }
        return n;
    }

    QString stored(const char* section, const char* key) const
    {
        return common::IniFile().ReadINI(data.dataPath() + "Corda.ini", section, key);
    }
};

TEST_F(Detection, NoChangesNothingAndTheOnlyRowIsAddedWithItsRowRecordAndIcon)
{
    addWorkstation(1, "PC-01", "ALPHA", "10.0.0.1");
    addWorkstation(2, "PC-02", "BRAVO", "10.0.0.2");
    start();
    CurrentPolicy().setPolicyDefault("Evening");
    frmSettingConfig& config = forms::frmSettingConfig();
    config.Show(platform::ShowStyle::Modeless, &main());
    wsim::Workstation& ws = unknown("newbie");
    frmDetect& d = listed(1);
    EXPECT_EQ(d.owner(), &main());
    EXPECT_EQ(rowTexts(d), QStringList{"NEWBIE"});

    prompts.answerMsgBox(No);
    click(d.cmdAdd);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].prompt, "Add NEWBIE to the workstation list ?");
    EXPECT_EQ(prompts.messages()[0].style, platform::Msg::Question | platform::Msg::YesNo);
    EXPECT_EQ(forms::Loaded<frmDetect>(), &d);
    EXPECT_EQ(rowTexts(d), QStringList{"NEWBIE"});
    expectTableRecordsAndIconsAgree({"PC-01", "PC-02"});
    const QStringList bound = configRows(config);

    prompts.answerMsgBox(Yes);
    click(d.cmdAdd);
    EXPECT_EQ(forms::Loaded<frmDetect>(), nullptr); // its last row went: the window with it
    EXPECT_FALSE(main().AutoDetectByUser);
    expectTableRecordsAndIconsAgree({"PC-01", "PC-02", "NEWBIE"});
    clsWorkstation& table = WorkstationList();
    EXPECT_EQ(table.ID(3), 3);
    EXPECT_EQ(table.MachineName(3).toString(), "NEWBIE");
    EXPECT_EQ(table.MachineIP(3), "10.0.0.7");
    EXPECT_EQ(table.Policy(3), "Evening");
    EXPECT_EQ(record(3)->MachineName(), "NEWBIE");
    EXPECT_EQ(record(3)->Policy(), "Evening");
    EXPECT_EQ(forms::Loaded<frmWorkstation>()->PCPicture(3), 1); // available
    EXPECT_EQ(configRows(config), bound + QStringList{"NEWBIE|NEWBIE|10.0.0.7|Connected|3"});
    EXPECT_EQ(refusals(), 0);

    // The add asks the client to identify itself again, and its answer binds the record at once.
    ASSERT_TRUE(waitFor([&] { return record(3)->ActiveWinsock() == element(1); }));
    EXPECT_EQ(ws.identityRequests(), 2);
    EXPECT_EQ(forms::Loaded<frmDetect>(), nullptr);
}

TEST_F(Detection, AnAddedWorkstationStartsFreeWhateverTheRecoveryFileHeldUnderItsNumber)
{
    addWorkstation(1, "PC-01", "ALPHA", "10.0.0.1");
    // A session and a bill of a PC 2 the table no longer has.
    data.write("Data/Recovery.log", "[Status]\r\n2=|3|12/12/2026 6:00:00 PM|12:00:00 AM||4||\r\n"
                                    "[2]\r\n1=|A1|Cola can|0.8|1.5|6||\r\nTotal=9\r\n");
    start();
    wsim::Workstation& ws = unknown("newbie");
    listed(1);
    // A second identification of the machine listed already is recognised: no second row, no error, and the
    // handler goes on to the address list.
    const int addresses = main().cboComputer->count();
    ws.identify();
    ASSERT_TRUE(waitFor([&] { return main().cboComputer->count() == addresses + 1; }));
    frmDetect& d = listed(1);
    EXPECT_FALSE(errorLog().contains("35602")) << errorLog().toStdString();

    prompts.answerMsgBox(Yes);
    click(d.cmdAdd);
    expectTableRecordsAndIconsAgree({"PC-01", "NEWBIE"});
    EXPECT_EQ(record(2)->Status(), pcAvailable);
    EXPECT_EQ(record(2)->BillingCount(), 0);
    EXPECT_EQ(record(2)->TotalPurchased(), platform::Currency());
    EXPECT_EQ(record(2)->PrepaidedCredit(), platform::Currency());
    EXPECT_EQ(record(2)->StartTime(), platform::Date());
    EXPECT_EQ(forms::Loaded<frmWorkstation>()->PCPicture(2), 1);
    const QString file = QString::fromLatin1(data.read("Data/Recovery.log"));
    EXPECT_FALSE(file.contains("Cola")) << file.toStdString();
    EXPECT_FALSE(file.contains("|3|")) << file.toStdString();
}

TEST_F(Detection, TheFirstWorkstationOfAnEmptyTableIsPCOneBesideTheCounter)
{
    start();
    ASSERT_EQ(PCs().Count(), 0);
    unknown("FIRST");
    click(listed(1).cmdAdd);
    expectTableRecordsAndIconsAgree({"FIRST"});
    EXPECT_EQ(WorkstationList().ID(1), 1);
    EXPECT_EQ(record(0)->Index(), 0); // the counter keeps its place
    EXPECT_EQ(record(0)->Caption(), "");
    EXPECT_EQ(forms::Loaded<frmWorkstation>()->PCPicture(1), 1);
}

// Workstations removed from the middle of the table, then two added here: each gets a number no other has, after the
// highest, and the next start builds the monitor in the order in which they were added.
TEST_F(Detection, AddsAfterRemovalsTakeNumbersNoOtherHasAndKeepTheirPlaceAfterARestart)
{
    for (int n = 1; n <= 6; ++n)
        addWorkstation(n, QStringLiteral("PC0%1").arg(n), QStringLiteral("HOST%1").arg(n));
    start();
    for (const qint16 n : {3, 4}) { // PC03, then the former PC05
        ASSERT_EQ(RemoveConfiguredWorkstation(n), RemovalResult::Removed);
        forms::frmWorkstation().RemovePCIcon(n);
    }
    unknown("NEWA", "10.0.0.7");
    listed(1);
    unknown("NEWC", "10.0.0.8");
    click(listed(2).cmdAddAll);
    const QStringList order{"PC01", "PC02", "PC04", "PC06", "NEWA", "NEWC"};
    expectTableRecordsAndIconsAgree(order);
    EXPECT_EQ(data.scalar("SELECT COUNT(DISTINCT [ID]) FROM [SETTING Workstation]").toLong(), 6);
    EXPECT_EQ(WorkstationList().ID(5), 7);
    EXPECT_EQ(WorkstationList().ID(6), 8);

    stations.clear();
    ReleaseProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    start();
    expectTableRecordsAndIconsAgree(order);
}

TEST_F(Detection, AddAllAddsAroundARefusedRowAndTakesTheRefusedAddBack)
{
    // A caption that the table has, and the empty name, whose caption the counter's record has.
    for (const QString& refusedName : {QStringLiteral("PC-01"), QString()}) {
        SCOPED_TRACE(refusedName.toStdString());
        addWorkstation(1, "PC-01", "ALPHA");
        start();
        unknown(refusedName, "10.0.0.5");
        listed(1);
        unknown("BRAVO", "10.0.0.6");
        listed(2);
        unknown("CHARLIE", "10.0.0.7");
        frmDetect& d = listed(3);
        prompts.clear();
        if (refusedName.isEmpty()) {
            EXPECT_TRUE(d.grab().save(testing_support::screenshotFolder() + "/detect-window.png"));
        }

        click(d.cmdAddAll);
        EXPECT_EQ(questions().size(), 3);
        EXPECT_EQ(refusals(), 1);
        EXPECT_EQ(prompts.messages().size(), 4); // and no duplicate message of the table's own
        EXPECT_EQ(d.AddError, 1);
        EXPECT_EQ(forms::Loaded<frmDetect>(), &d);
        EXPECT_EQ(rowTexts(d), QStringList{refusedName});
        expectTableRecordsAndIconsAgree({"PC-01", "BRAVO", "CHARLIE"});
        EXPECT_EQ(WorkstationList().ID(2), 2);
        EXPECT_EQ(WorkstationList().ID(3), 3);

        stations.clear();
        ReleaseProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.exec("DELETE FROM [SETTING Workstation]");
    }
}

TEST_F(Detection, NoDuringAddAllLeavesTheRowAndRowsListedMeanwhileAreAskedToo)
{
    start();
    unknown("ALPHA");
    listed(1);
    unknown("BRAVO");
    listed(2);
    unknown("CHARLIE");
    frmDetect& d = listed(3);

    // A fourth workstation is listed while the first question is open.
    prompts.answerMsgBoxAfter(
        [&] {
            unknown("DELTA");
            waitFor([&] { return d.lvFound->ListItems().Count() == 4; });
        },
        Yes);
    for (int answer : {No, Yes, Yes})
        prompts.answerMsgBox(answer);
    click(d.cmdAddAll);
    EXPECT_EQ(questions(),
              (QStringList{"Add ALPHA to the workstation list ?", "Add BRAVO to the workstation list ?",
                           "Add CHARLIE to the workstation list ?", "Add DELTA to the workstation list ?"}));
    EXPECT_EQ(d.AddError, 0);
    EXPECT_EQ(rowTexts(d), QStringList{"BRAVO"});
    expectTableRecordsAndIconsAgree({"ALPHA", "CHARLIE", "DELTA"});

    // Declined again: one question, and Add All ends.
    prompts.clear();
    prompts.answerMsgBox(No);
    click(d.cmdAddAll);
    EXPECT_EQ(questions().size(), 1);
    EXPECT_EQ(rowTexts(d), QStringList{"BRAVO"});
}

TEST_F(Detection, ARefusalLeftByAnEarlierWriteDoesNotStopAnAdd)
{
    addWorkstation(1, "PC-01", "ALPHA");
    addWorkstation(2, "PC-02", "BRAVO");
    start();
    WorkstationList().setCaption(2, "PC-01"); // refused: another workstation has that caption
    ASSERT_EQ(WorkstationList().LastDllError, kRefused);
    unknown("NEWBIE");
    frmDetect& d = listed(1);
    prompts.clear();
    click(d.cmdAdd);
    EXPECT_EQ(refusals(), 0);
    EXPECT_EQ(forms::Loaded<frmDetect>(), nullptr);
    expectTableRecordsAndIconsAgree({"PC-01", "PC-02", "NEWBIE"});
}

TEST_F(Detection, AnotherWindowBecomingActiveClosesItAndItsRowsAreLost)
{
    start();
    unknown("ALPHA");
    listed(1);
    wsim::Workstation& bravo = unknown("BRAVO");
    listed(2);
    main().AutoDetectByUser = true;
    main().activateWindow();
    ASSERT_TRUE(waitFor([] { return forms::Loaded<frmDetect>() == nullptr; }));
    EXPECT_FALSE(main().AutoDetectByUser);
    EXPECT_EQ(WorkstationList().Count(), 0);

    // Listed again at its next identification, in a window of its own.
    bravo.identify();
    EXPECT_EQ(rowTexts(listed(1)), QStringList{"BRAVO"});
}

// After an add that leaves rows, the keyboard going to another window (where a window manager hands it as the question
// closes) closes nothing, and the window takes it back; the operator's next press in another window closes it.
TEST_F(Detection, AfterAnAddOnlyAPressInAnotherWindowClosesIt)
{
    start();
    for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"})
        unknown(name);
    frmDetect& d = listed(3);
    prompts.answerMsgBox(Yes);
    click(d.cmdAdd);
    EXPECT_EQ(rowTexts(d), (QStringList{"BRAVO", "CHARLIE"}));

    main().activateWindow();
    ASSERT_TRUE(waitFor([&] { return platform::Form::activeForm() == &d; })) << "the window did not take it back";
    EXPECT_EQ(forms::Loaded<frmDetect>(), &d);

    frmWorkstation& monitor = *forms::Loaded<frmWorkstation>();
    QTest::mousePress(monitor.lvMain->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QTest::mouseRelease(monitor.lvMain->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    ASSERT_TRUE(waitFor([] { return forms::Loaded<frmDetect>() == nullptr; }));
    expectTableRecordsAndIconsAgree({"ALPHA"});
}

TEST_F(Detection, ItsOwnMessageBoxesLeaveItOpen)
{
    addWorkstation(1, "NEWBIE", "OTHER"); // the caption that the add will be refused
    start();
    unknown("NEWBIE");
    frmDetect& d = listed(1);

    // The real boxes, answered as they come up: No to the question; then Yes, and OK to the refusal.
    platform::DialogPrompts dialogs;
    platform::Prompts::install(&dialogs);
    QStringList answered;
    QList<QMessageBox::StandardButton> answers{QMessageBox::No, QMessageBox::Yes, QMessageBox::Ok};
    QTimer answering;
    answering.setInterval(10);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || answers.isEmpty() || !box->button(answers.first()))
            return;
        answered << box->text();
        box->button(answers.takeFirst())->click();
    });
    answering.start();
    click(d.cmdAdd);
    click(d.cmdAdd);
    platform::Prompts::install(&prompts);

    EXPECT_EQ(answered, (QStringList{"Add NEWBIE to the workstation list ?", "Add NEWBIE to the workstation list ?",
                                     "You have a PC with the same name."}));
    ASSERT_EQ(forms::Loaded<frmDetect>(), &d);
    EXPECT_EQ(platform::Form::activeForm(), &d);
    EXPECT_EQ(rowTexts(d), QStringList{"NEWBIE"});
    EXPECT_EQ(d.AddError, 1);
    expectTableRecordsAndIconsAgree({"NEWBIE"});
}

TEST_F(Detection, TheCheckBoxWritesTheOptionAtOnceAndThePicturesTakeTurns)
{
    start();
    unknown("NEWBIE");
    frmDetect& d = listed(1);
    EXPECT_TRUE(d.chkAutoDetect->isChecked());
    click(d.chkAutoDetect);
    EXPECT_EQ(stored("Setting Options", "AutoDetect"), "False");
    EXPECT_EQ(forms::Loaded<frmDetect>(), &d);
    click(d.chkAutoDetect);
    EXPECT_EQ(stored("Setting Options", "AutoDetect"), "True");

    EXPECT_EQ(d.tmrBlink->Interval(), 500);
    EXPECT_TRUE(d.tmrBlink->Enabled());
    const auto shown = [&] { return std::pair(!d.imgPC(0).isHidden(), !d.imgPC(1).isHidden()); };
    EXPECT_EQ(shown(), std::pair(true, true));
    d.tmrBlink->Tick();
    EXPECT_EQ(shown(), std::pair(false, true));
    d.tmrBlink->Tick();
    EXPECT_EQ(shown(), std::pair(true, false));
    d.tmrBlink->Tick();
    EXPECT_EQ(shown(), std::pair(false, true));
}

TEST_F(Detection, TheOperatorsDetectionEndsAsItOpensAndADoubleClickRefillsTheConfigurationList)
{
    addWorkstation(1, "PC-01", "ALPHA", "10.0.0.1");
    start();
    connectStation("ALPHA", "10.0.0.1");
    ASSERT_TRUE(identified(2));
    AppOptions().setSTGAutoDetect(false);
    frmSettingConfig& config = forms::frmSettingConfig();
    config.Show(platform::ShowStyle::Modeless, &main());
    config.setTickTimer(true);
    ASSERT_TRUE(main().AutoDetectByUser);
    config.AddRow(9, "STALE", "", "", "");

    // Listed by the operator's detection (the option is off): the window takes over and ends the wait.
    stations.push_back(std::make_unique<wsim::Workstation>("NEWBIE", "10.0.0.7"));
    stations.back()->identifyOnConnect = false;
    stations.back()->connectTo(QStringLiteral("127.0.0.1"), 3114);
    frmDetect& d = listed(1);
    EXPECT_EQ(d.owner(), nullptr);
    EXPECT_FALSE(d.chkAutoDetect->isChecked());
    EXPECT_FALSE(config.tmrDetect->Enabled());
    EXPECT_TRUE(config.isEnabled());
    EXPECT_FALSE(main().AutoDetectByUser);

    platform::ListView* list = d.lvFound;
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->itemRect(list->ListItems().Item(1)).center());
    EXPECT_EQ(forms::Loaded<frmDetect>(), nullptr);
    EXPECT_EQ(configRows(config),
              (QStringList{"PC-01|ALPHA|10.0.0.1|Connected|1", "NEWBIE|NEWBIE|10.0.0.7|Not Connected|2"}));
}

} // namespace
