// Pop-up menus under a test's script: the chosen entry's handler runs; hidden and disabled entries cannot be
// chosen; every menu shown is recorded with its entries' state.
#include "platform/ui/PopupMenu.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace platform;

TEST(PopupMenuTest, AScriptChoosesEntriesAndRecordsWhatShowed)
{
    QMenu menu;
    menu.setObjectName("mnuList");
    QMenu* view = menu.addMenu("View");
    view->setObjectName("mnuView");
    QAction* large = view->addAction("Large");
    large->setObjectName("mnuLarge");
    large->setCheckable(true);
    large->setChecked(true);
    QAction* lock = menu.addAction("Lock");
    lock->setObjectName("mnuLock");
    QAction* unlock = menu.addAction("Unlock");
    unlock->setObjectName("mnuUnlock");
    // Left out of the recorded visible entries, so a choice of it has nothing to hit.
    unlock->setVisible(false);
    QMenu* arrange = menu.addMenu("Arrange");
    arrange->setObjectName("mnuArrange");
    // Only the submenu's own action is disabled; mnuTop keeps its enabled flag, so refusing it
    // depends on looking at its parent.
    arrange->menuAction()->setEnabled(false);
    QAction* top = arrange->addAction("Top");
    top->setObjectName("mnuTop");
    QStringList ran;
    // The action is captured by value because the loop variable changes with each pass.
    for (QAction* a : {large, lock, unlock, top})
        QObject::connect(a, &QAction::triggered, [&ran, a] { ran << a->objectName(); });

    MenuScript script;
    script.choose("mnuLarge");
    script.choose("mnuUnlock"); // hidden
    script.choose("mnuTop");    // under a disabled submenu
    // Three showings use up the queued choices in order; the fourth has none left and is still
    // recorded.
    for (int i = 0; i < 4; ++i)
        PopupMenu(&menu);
    EXPECT_EQ(ran, QStringList({"mnuLarge"}));
    // Stops here on a short list, before first() and at() index into it.
    ASSERT_EQ(script.shown().size(), 4);
    const MenuScript::Shown& first = script.shown().first();
    EXPECT_EQ(first.menu, "mnuList");
    // Depth first, each submenu ahead of its own entries.
    EXPECT_EQ(first.visible, QStringList({"mnuView", "mnuLarge", "mnuLock", "mnuArrange", "mnuTop"}));
    EXPECT_EQ(first.disabled, QStringList({"mnuArrange", "mnuTop"}));
    // Triggering a checkable action toggles it, so the check mark here shows the state was
    // recorded before the choice ran.
    EXPECT_EQ(first.checked, QStringList({"mnuLarge"}));
    EXPECT_EQ(first.chosen, "mnuLarge");
    EXPECT_TRUE(script.shown().at(1).chosen.isEmpty());
    EXPECT_TRUE(script.shown().at(2).chosen.isEmpty());
}
