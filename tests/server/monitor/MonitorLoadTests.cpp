// The monitor as it opens and closes: an icon per workstation with the picture of its state, the saved view and
// places, the locked icons, an empty table, what unloading saves, and sessions that come back after a restart.
#include "tests/server/monitor/MonitorFixture.h"

#include "server/monitor/clsPCs.h"

#include <QAction>
#include <QMenu>

using namespace marlbeck;
using namespace monitor_tests;
using platform::ListViewStyle::Icon;
using platform::ListViewStyle::Report;

namespace {

class MonitorLoad : public MonitorFixture {};

// PC1 available, PC2 a member's session, PC3 a walk-in's, PC4 damaged in the table though the file holds a
// session for it, PC5 damaged and free.
const QByteArray kSessionsOnLoad = "[Status]\r\n"
                                   "2=|2|12/12/2026 9:05:07 AM|12:00:00 AM|M-0042|0||\r\n"
                                   "3=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n"
                                   "4=|3|12/12/2026 8:00:00 AM|12:00:00 AM||0||\r\n";

} // namespace

TEST_F(MonitorLoad, EachIconShowsThePictureOfItsWorkstationsState)
{
    row(1);
    row(2);
    row(3);
    row(4, {}, 0, 0, true);
    row(5, {}, 0, 0, true);
    recovery(kSessionsOnLoad);
    start();
    ASSERT_EQ(list().ListItems().Count(), 5);
    EXPECT_EQ(captions(), QStringList({"PC1", "PC2", "PC3", "PC4", "PC5"}));
    const int expected[] = {1, 3, 4, 2, 2};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(icon(n)->Icon().toInt(), expected[n - 1]) << n;
        EXPECT_EQ(icon(n)->SmallIcon().toInt(), expected[n - 1]) << n;
        EXPECT_EQ(monitor().PCPicture(qint16(n)), expected[n - 1]) << n;
    }
    EXPECT_EQ(selection(), QList<qint16>({1}));
    EXPECT_EQ(list().View(), Icon);
    EXPECT_FALSE(monitor().BigWindows);
    EXPECT_TRUE(monitor().cmdMax->isVisible());
    EXPECT_FALSE(monitor().cmdMin->isVisible());

    // The detail view: a damaged workstation with a running session reads "System Down".
    monitor().mnuViewDetail_Click();
    QStringList status;
    for (int n = 1; n <= 5; ++n)
        status << icon(n)->SubItems(1);
    EXPECT_EQ(status, QStringList({"Available", "Member On Use", "Non-Member On Use", "System Down", "System Down"}));
}

TEST_F(MonitorLoad, SavedPlacesApplyWhenBothAreGivenAndUnloadingSavesThemInTheLargeIconViewOnly)
{
    row(1, {}, 3000, 1500);
    row(2, {}, 0, 500);
    row(3, {}, 4500, 0);
    row(4);
    start();
    EXPECT_EQ(icon(1)->Left(), 3000);
    EXPECT_EQ(icon(1)->Top(), 1500);
    EXPECT_NE(icon(2)->Top(), 500); // (0, 500): where the list put it
    EXPECT_NE(icon(3)->Left(), 4500);

    // Unloading in the detail view writes the view and no places.
    monitor().mnuViewDetail_Click();
    const double stored4 = column("left", 4).toDouble();
    icon(4)->setLeft(6000);
    monitor().Unload();
    EXPECT_EQ(setting("IconView"), "3");
    EXPECT_EQ(column("left", 4).toDouble(), stored4);
    EXPECT_EQ(column("left", 1).toDouble(), 3000);

    // At the next start the view comes back with its "Status" column and check mark; the large-icon view puts
    // the icons at their saved places again; unloading there saves every icon's place.
    restart();
    EXPECT_EQ(list().View(), Report);
    EXPECT_EQ(icon(1)->SubItems(1), "Available");
    EXPECT_TRUE(monitor().mnuViewDetail->isChecked());
    EXPECT_FALSE(monitor().mnuViewLargeIcon->isChecked());
    monitor().mnuViewLargeIcon_Click();
    EXPECT_EQ(icon(1)->Left(), 3000);
    icon(4)->setLeft(6000);
    icon(4)->setTop(3000);
    const int left2 = icon(2)->Left(), top2 = icon(2)->Top();
    monitor().Unload();
    EXPECT_EQ(setting("IconView"), "0");
    EXPECT_EQ(column("left", 4).toDouble(), 6000);
    EXPECT_EQ(column("tOp", 4).toDouble(), 3000);
    EXPECT_EQ(column("left", 2).toDouble(), left2);
    EXPECT_EQ(column("tOp", 2).toDouble(), top2);
    EXPECT_EQ(column("left", 1).toDouble(), 3000);
}

// A workstation the configuration added has no place, while the one detected later kept the first cell of the
// grid: the new one takes the first free cell instead of standing on it, and keeps that place.
TEST_F(MonitorLoad, AnIconWithoutAPlaceTakesTheFirstFreeCellAndKeepsIt)
{
    rows(3);
    start();
    const QPoint first(icon(1)->Left(), icon(1)->Top()), second(icon(2)->Left(), icon(2)->Top()),
        third(icon(3)->Left(), icon(3)->Top());
    monitor().Unload();
    data.exec("UPDATE [SETTING Workstation] SET [left] = 0, [tOp] = 0 WHERE [ID] <> 3");
    data.exec("UPDATE [SETTING Workstation] SET [left] = ?, [tOp] = ? WHERE [ID] = 3",
              {double(first.x()), double(first.y())});

    restart();
    EXPECT_EQ(QPoint(icon(3)->Left(), icon(3)->Top()), first);
    EXPECT_EQ(QPoint(icon(1)->Left(), icon(1)->Top()), second);
    EXPECT_EQ(QPoint(icon(2)->Left(), icon(2)->Top()), third);
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b)
            EXPECT_FALSE(list().itemRect(icon(a)).intersects(list().itemRect(icon(b)))) << a << " over " << b;
    EXPECT_EQ(column("left", 1).toDouble(), second.x());
    EXPECT_EQ(column("tOp", 1).toDouble(), second.y());
    EXPECT_EQ(column("left", 2).toDouble(), third.x());
}

TEST_F(MonitorLoad, LockedIconsStayWhereTheyAre)
{
    rows(2);
    option("LockIcon", "True");
    start();
    const int left = icon(1)->Left(), top = icon(1)->Top();
    const QPoint from = at(1);
    QTest::mousePress(list().viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(list().viewport(), from + QPoint(40, 100));
    QTest::mouseMove(list().viewport(), from + QPoint(80, 200));
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(80, 200));
    EXPECT_EQ(icon(1)->Left(), left);
    EXPECT_EQ(icon(1)->Top(), top);
    EXPECT_EQ(setting("LockIcon"), "True");

    clickBeside(Qt::RightButton);
    ASSERT_EQ(menus.shown().size(), 1);
    const platform::MenuScript::Shown& shown = menus.shown().first();
    EXPECT_EQ(shown.menu, "mnuListView");
    EXPECT_TRUE(shown.visible.contains("mnuIconUnlock"));
    EXPECT_FALSE(shown.visible.contains("mnuIconLock"));
    EXPECT_TRUE(shown.disabled.contains("mnuArrange"));
    EXPECT_TRUE(shown.checked.contains("mnuViewLargeIcon"));
}

TEST_F(MonitorLoad, AnAppearanceStepThatFailsIsSkippedAndTheNextOnesRun)
{
    rows(1);
    option("BackgroundPicture", data.dataPath() + "missing.bmp");
    option("TextBold", "True");
    option("TextColor", "255");
    option("BackgroundColor", "65535");
    option("BackgroundDisplay", "1");
    start();
    EXPECT_TRUE(list().Picture().isNone());
    EXPECT_TRUE(list().Font().Bold);
    EXPECT_EQ(list().ForeColor(), platform::RGB(255, 0, 0));
    EXPECT_EQ(list().BackColor(), platform::RGB(255, 255, 0));
    EXPECT_EQ(list().PictureAlignment(), platform::ListPictureAlignment::Tile);
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(MonitorLoad, AnEmptyTableShowsNoIconsAndStillTheViewMenu)
{
    start();
    EXPECT_EQ(list().ListItems().Count(), 0);
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(panels.shown().isEmpty());
    clickBeside(Qt::RightButton);
    ASSERT_EQ(menus.shown().size(), 1);
    EXPECT_EQ(menus.shown().first().menu, "mnuListView");
    EXPECT_TRUE(menus.shown().first().checked.isEmpty()); // the release did not bring the menus up to date
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(MonitorLoad, ARunningSessionComesBackAfterARestart)
{
    rows(3);
    recovery(kSessionsOnLoad);
    start();
    // PC1's walk-in session is opened now; the server then stops and starts again.
    option("Enabled", "False", "Membership Options");
    withPanel([&](frmWorkstationMenu& panel) { runAction(panel, "0"); });
    doubleClick(1);
    ASSERT_EQ(PCs().Item(1)->Status(), pcInUseNonMember);

    restart();
    const std::shared_ptr<clsPC> walkIn = PCs().Item(1), member = PCs().Item(2);
    EXPECT_EQ(monitor().PCPicture(1), 4);
    EXPECT_EQ(walkIn->Status(), pcInUseNonMember);
    EXPECT_EQ(walkIn->StartTime(), platform::Date::fromDate(2026, 12, 12, 10, 0, 0));
    EXPECT_EQ(walkIn->MemberCode(), "");
    EXPECT_EQ(monitor().PCPicture(2), 3);
    EXPECT_EQ(member->Status(), pcInUseMember);
    EXPECT_EQ(member->MemberCode(), "M-0042");
    EXPECT_EQ(member->StartTime(), platform::Date::fromDate(2026, 12, 12, 9, 5, 7));
    EXPECT_EQ(member->ActiveWinsock(), nullptr);
}

// A removal of a workstation that the stop of the server cut short is finished (or undone) at the start and told under
// a heading of its own, not as a file that could not be read; what could not be read is still told under its own.
TEST_F(MonitorLoad, AnInterruptedRemovalIsToldUnderAHeadingOfItsOwn)
{
    const QString removal = QStringLiteral("A removal of a workstation was cut short when the server last stopped:");
    const QString unreadable =
        QStringLiteral("The recovery file could not be read whole. What could not be read is left out:");
    const QString finished = QStringLiteral("PC2: its removal, cut short by the stop of the server, was finished.");
    const struct {
        const char* name;
        QByteArray file;
        QString told;
    } cases[] = {
        {"removal", "[Status]\r\nRemoval=2|3|PC2\r\n", removal + "\r\n\r\n" + finished},
        {"removal and a torn bill line",
         "[Status]\r\nRemoval=2|3|PC2\r\n1=|3|12/12/2026 9:30:00 AM|12:00:00 AM||0||\r\n[1]\r\n1=|A1|Cola "
         "can|0.8|1.5|2||"
         "\r\n2=|B\r\nTotal=4.5\r\n",
         removal + "\r\n\r\n" + finished + "\r\n\r\n" + unreadable +
             "\r\n\r\nPC1: bill line 2 could not be read and was "
             "dropped (|B)."},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.exec("DELETE FROM [SETTING Workstation]");
        rows(3);
        recovery(c.file);
        prompts.clear();
        if (first)
            start();
        else
            restart();
        first = false;
        EXPECT_EQ(captions(), QStringList({"PC1", "PC3"}));
        QStringList told;
        for (const auto& m : prompts.messages())
            if (m.title == "Recovery")
                told << m.prompt;
        EXPECT_EQ(told, QStringList{c.told});
    }
}
