// The monitor's view menu: the four views with their check marks and the stored view, the "Status" column,
// locking the icons and arranging them.
#include "tests/server/monitor/MonitorFixture.h"

#include "server/monitor/clsPCs.h"

#include <QAction>
#include <QMenu>

using namespace marlbeck;
using namespace monitor_tests;
namespace View = platform::ListViewStyle;

namespace {

class MonitorViewMenu : public MonitorFixture {
protected:
    // Right-clicks beside the icons and chooses the entry; the entries' check marks as the menu showed them.
    QStringList chooseFromViewMenu(const QString& entry)
    {
        menus.choose(entry);
        clickBeside(Qt::RightButton);
        return menus.shown().last().checked;
    }
};

} // namespace

TEST_F(MonitorViewMenu, EachViewIsCheckedStoredAndTheStatusColumnWrittenOnlyAtDetail)
{
    rows(3);
    start();
    struct Case {
        const char* entry;
        int view;
        const char* stored;
    } cases[] = {{"mnuViewSmallIcon", View::SmallIcon, "1"},
                 {"mnuViewList", View::List, "2"},
                 {"mnuViewDetail", View::Report, "3"},
                 {"mnuViewLargeIcon", View::Icon, "0"}};
    QString previous = "mnuViewLargeIcon";
    for (const Case& c : cases) {
        // The release of the right button checks the stored view's entry before the menu shows.
        EXPECT_EQ(chooseFromViewMenu(c.entry), QStringList({previous})) << c.entry;
        EXPECT_EQ(list().View(), c.view);
        EXPECT_EQ(setting("IconView"), c.stored);
        EXPECT_TRUE(monitor().findChild<QAction*>(c.entry)->isChecked());
        previous = c.entry;
    }
    EXPECT_EQ(chooseFromViewMenu(QString()), QStringList({"mnuViewLargeIcon"}));

    // The "Status" column is written when Detail is chosen, and not again until it is chosen again.
    monitor().mnuViewDetail_Click();
    EXPECT_EQ(icon(2)->SubItems(1), "Available");
    PCs().Item(2)->setStatus(pcInUseMember);
    monitor().mnuViewList_Click();
    monitor().mnuViewSmallIcon_Click();
    EXPECT_EQ(icon(2)->SubItems(1), "Available");
    monitor().mnuViewDetail_Click();
    EXPECT_EQ(icon(2)->SubItems(1), "Member On Use");
}

TEST_F(MonitorViewMenu, LargeIconPutsTheIconsBackAtTheirSavedPlaces)
{
    row(1, {}, 3000, 1500);
    row(2);
    start();
    icon(1)->setLeft(600); // dragged away, not saved
    monitor().mnuViewSmallIcon_Click();
    monitor().mnuViewLargeIcon_Click();
    EXPECT_EQ(icon(1)->Left(), 3000);
    EXPECT_EQ(icon(1)->Top(), 1500);
}

TEST_F(MonitorViewMenu, LockingTheIconsIsStoredAndStopsDragging)
{
    rows(2);
    start();
    auto drag = [&](int n) {
        const QPoint from = at(n);
        QTest::mousePress(list().viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(list().viewport(), from + QPoint(0, 60));
        QTest::mouseMove(list().viewport(), from + QPoint(0, 120));
        QTest::mouseRelease(list().viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 120));
    };
    menus.choose("mnuIconLock");
    clickBeside(Qt::RightButton);
    const QStringList visible = menus.shown().last().visible;
    EXPECT_TRUE(visible.contains("mnuIconLock"));
    EXPECT_FALSE(visible.contains("mnuIconUnlock"));
    EXPECT_EQ(setting("LockIcon"), "True");
    EXPECT_FALSE(monitor().mnuIconLock->isVisible());
    EXPECT_TRUE(monitor().mnuIconUnlock->isVisible());
    EXPECT_FALSE(monitor().mnuArrange->menuAction()->isEnabled());
    const int top = icon(1)->Top();
    drag(1);
    EXPECT_EQ(icon(1)->Top(), top);

    menus.choose("mnuIconUnlock");
    clickBeside(Qt::RightButton);
    EXPECT_EQ(setting("LockIcon"), "False");
    EXPECT_TRUE(monitor().mnuArrange->menuAction()->isEnabled());
    drag(1);
    EXPECT_EQ(icon(1)->Top(), top + 120 * 15);
}

TEST_F(MonitorViewMenu, ArrangingPutsTheIconsInRowsOrColumnsOnce)
{
    rows(3);
    start();
    icon(3)->setLeft(6000);
    icon(3)->setTop(4500);
    menus.choose("mnuArrLeft");
    clickBeside(Qt::RightButton);
    EXPECT_EQ(icon(1)->Left(), icon(3)->Left());
    EXPECT_LT(icon(2)->Top(), icon(3)->Top());
    EXPECT_EQ(list().Arrange(), platform::ListArrange::None);
    // The icons can be moved freely again afterwards.
    icon(2)->setLeft(6000);
    EXPECT_EQ(icon(2)->Left(), 6000);

    menus.choose("mnuArrTop");
    clickBeside(Qt::RightButton);
    EXPECT_EQ(icon(1)->Top(), icon(3)->Top());
    EXPECT_LT(icon(2)->Left(), icon(3)->Left());
}
