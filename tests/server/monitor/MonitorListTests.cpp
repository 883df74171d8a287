// Working the monitor's list: the selection that the commands act on, the keys, the type-ahead find, renaming a
// workstation, sorting the detail view, and maximising and restoring the window.
#include "tests/server/monitor/MonitorFixture.h"

#include "server/monitor/clsPCs.h"
#include "server/monitor/frmWorkstationDebugger.h"
#include "server/shell/basMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using namespace marlbeck;
using namespace monitor_tests;

namespace {

class MonitorList : public MonitorFixture {};

} // namespace

TEST_F(MonitorList, TheSelectionIsTheFocusedIconThenEverySelectedOne)
{
    rows(5);
    start();
    click(4);
    EXPECT_EQ(selection(), QList<qint16>({4, 4}));
    click(2);
    click(5, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selection(), QList<qint16>({5, 2, 5}));

    // A right click on 5 while 3 is focused: the command menu is for 5, with 5's damaged mark.
    click(3);
    PCs().Item(5)->setMarkAsDamaged(true);
    menus.choose("mnuLock");
    click(5, Qt::RightButton);
    EXPECT_EQ(selection(), QList<qint16>({5, 5}));
    ASSERT_EQ(menus.shown().size(), 1);
    EXPECT_EQ(menus.shown().first().menu, "mnuWorkstation");
    EXPECT_TRUE(menus.shown().first().checked.contains("mnuDown"));
    EXPECT_EQ(messageTexts(),
              QStringList({"Network: PC is NOT currently connected to Server.\r\nYou must lock PC manually."}));

    // A right click beside the icons shows the view menu only.
    clickBeside(Qt::RightButton);
    ASSERT_EQ(menus.shown().size(), 2);
    EXPECT_EQ(menus.shown().last().menu, "mnuListView");
}

TEST_F(MonitorList, TypingALetterSelectsTheNextIconWhoseCaptionBeginsWithIt)
{
    rows(9);
    row(10, "Bar");
    start();
    struct Case {
        int focused;
        Qt::Key key;
        int expected;
    } cases[] = {{9, Qt::Key_P, 1}, {3, Qt::Key_P, 4}, {3, Qt::Key_B, 10}, {3, Qt::Key_X, 3}};
    for (const Case& c : cases) {
        click(c.focused);
        key(c.key);
        EXPECT_EQ(list().SelectedItem(), icon(c.expected)) << c.focused << " " << c.key;
        EXPECT_TRUE(icon(c.expected)->Selected());
        if (c.expected != c.focused) {
            EXPECT_FALSE(icon(c.focused)->Selected());
        }
    }
}

TEST_F(MonitorList, KeysOfTheList)
{
    rows(2);
    start();
    click(2);
    key(Qt::Key_Space); // a counter sale, not one for the icon selected
    frmCashier* cashier = forms::Loaded<frmCashier>();
    ASSERT_NE(cashier, nullptr);
    EXPECT_TRUE(cashier->isVisible());
    EXPECT_EQ(cashier->CashierType(), ctCounterSale);
    EXPECT_EQ(cashier->lblCompName->text(), "");
    EXPECT_EQ(cashier->owner(), &main());
    EXPECT_EQ(sounds().last(), "Tabbing");

    // Ctrl+G opens the object viewer only while the option is on; with Shift neither Ctrl+F nor Ctrl+G acts.
    option("EnableDebugger", "False", "Debug");
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(forms::Loaded<frmWorkstationDebugger>(), nullptr);
    key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(forms::Loaded<frmWorkstationDebugger>(), nullptr);
    EXPECT_EQ(forms::Loaded<frmWorkstationFind>(), nullptr);
    option("EnableDebugger", "True", "Debug");
    key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(forms::Loaded<frmWorkstationDebugger>(), nullptr);
    EXPECT_EQ(forms::Loaded<frmWorkstationDebugger>()->owner(), &main());
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(forms::Loaded<frmWorkstationFind>(), nullptr);
    EXPECT_EQ(list().SelectedItem(), icon(2)); // the letters were the keys' own, not a type-ahead
}

TEST_F(MonitorList, MaximiseThenRestore)
{
    using platform::twipsToPixels; // places in twips land on whole pixels
    rows(1);
    start();
    const QRect designed = monitor().geometry(), designedList = list().geometry();
    EXPECT_EQ(designed, QRect(twipsToPixels(int(ChildFormLeft())), twipsToPixels(int(ChildFormTop())),
                              twipsToPixels(9795), twipsToPixels(7950)));
    // Every size is the buttons' own: fixed, so that a window manager offers no maximise or resize of its own.
    auto fixedAt = [&](const QRect& place) {
        return monitor().minimumSize() == place.size() && monitor().maximumSize() == place.size();
    };
    EXPECT_TRUE(fixedAt(designed));
    monitor().cmdMax_Click();
    EXPECT_TRUE(fixedAt(monitor().geometry()));
    EXPECT_TRUE(monitor().BigWindows);
    EXPECT_EQ(monitor().geometry(), QRect(twipsToPixels(main().Left() + 50), twipsToPixels(main().Top() + 50),
                                          twipsToPixels(main().Width() - 80), twipsToPixels(main().Height() - 80)));
    EXPECT_FALSE(monitor().cmdMax->isVisible());
    EXPECT_TRUE(monitor().cmdMin->isVisible());
    // Choosing "Workstation" again shows the monitor as it is: still maximised, its restore button in reach.
    const QRect big = monitor().geometry(), bigList = list().geometry();
    main().tbrFunction_ButtonClick(3, "Workstation");
    EXPECT_EQ(monitor().geometry(), big);
    EXPECT_EQ(list().geometry(), bigList);
    EXPECT_LT(monitor().cmdMin->geometry().right(), monitor().width());
    monitor().cmdMin_Click();
    // Back at the data window's place with the list as designed: exactly as the main window opened it.
    EXPECT_EQ(monitor().geometry(), designed);
    EXPECT_TRUE(fixedAt(designed));
    EXPECT_EQ(list().geometry(), designedList);
    EXPECT_FALSE(monitor().BigWindows);
    EXPECT_TRUE(monitor().cmdMax->isVisible());
    EXPECT_FALSE(monitor().cmdMin->isVisible());
    EXPECT_EQ(sounds().mid(sounds().size() - 2), QStringList({"Maximize", "Minimize"}));

    // The legend goes to the screen's left edge, keeping its top, beside the main window.
    const int legendTop = forms::frmWorkstationLegend().Top();
    QTest::mouseClick(monitor().cmdLegend, Qt::LeftButton);
    frmWorkstationLegend* legend = forms::Loaded<frmWorkstationLegend>();
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_EQ(legend->Left(), 0);
    EXPECT_EQ(legend->Top(), legendTop);
    EXPECT_EQ(legend->owner(), &main());
}

TEST_F(MonitorList, RenamingWritesTableRecordAndIconAndRefusesATakenOrEmptyCaption)
{
    rows(3);
    start();
    auto rename = [&](int n, const QString& text) {
        click(n);
        key(Qt::Key_F2);
        QLineEdit* editor = list().labelEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    rename(2, "Bar");
    EXPECT_EQ(icon(2)->Text(), "Bar");
    EXPECT_EQ(PCs().Item(2)->Caption(), "Bar");
    EXPECT_EQ(column("Caption", 2).toString(), "Bar");
    EXPECT_EQ(list().ListItems().Item("bar"), icon(2));

    rename(2, "PC3");
    EXPECT_EQ(messageTexts(),
              QStringList({"Duplicated: The change requested is not allowed, this would create duplicated data."}));
    rename(2, "");
    for (const QString& now : {icon(2)->Text(), PCs().Item(2)->Caption(), column("Caption", 2).toString()})
        EXPECT_EQ(now, "Bar");
    EXPECT_EQ(messageTexts().size(), 1); // the empty caption is refused without a word

    // A refusal met earlier does not refuse the next rename.
    prompts.clear();
    rename(2, "Bar 2");
    EXPECT_EQ(column("Caption", 2).toString(), "Bar 2");
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The old caption is free again: a workstation added later may take it.
    WorkstationList().Add("PC2", "WS9", "10.0.0.9", "Default");
    EXPECT_NO_THROW(PCs().Add(4));
    EXPECT_EQ(PCs().Item(4)->Caption(), "PC2");
}

TEST_F(MonitorList, AfterADescendingSortEachIconStillActsOnItsOwnWorkstation)
{
    rows(4);
    start();
    monitor().mnuViewDetail_Click();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, list().headerRect(1).center());
    EXPECT_EQ(captions(), QStringList({"PC4", "PC3", "PC2", "PC1"}));
    EXPECT_EQ(icon(2)->Index(), 3);

    // The panel of PC 2's icon is PC 2's.
    QString panelFor;
    withPanel([&](frmWorkstationMenu& panel) { panelFor = panel.lblPC->text(); });
    doubleClick(2);
    EXPECT_EQ(panelFor, "PC2");
    EXPECT_EQ(selection(), QList<qint16>({2, 2}));

    // The damaged mark goes to PC 2, record, table and icon.
    menus.choose("mnuDown");
    click(2, Qt::RightButton);
    EXPECT_TRUE(PCs().Item(2)->MarkAsDamaged());
    EXPECT_TRUE(column("MarkAsDamaged", 2).toBool());
    EXPECT_EQ(monitor().PCPicture(2), 2);
    for (int n : {1, 3, 4})
        EXPECT_FALSE(PCs().Item(n)->MarkAsDamaged()) << n;

    // So does a rename.
    click(2);
    key(Qt::Key_F2);
    list().labelEditor()->selectAll();
    QTest::keyClicks(list().labelEditor(), "Corner");
    QTest::keyClick(list().labelEditor(), Qt::Key_Return);
    EXPECT_EQ(PCs().Item(2)->Caption(), "Corner");
    EXPECT_EQ(column("Caption", 2).toString(), "Corner");
    EXPECT_EQ(PCs().Item(3)->Caption(), "PC3");

    // A second click on the header reverses the order; the "Status" column sorts by its text.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, list().headerRect(1).center());
    EXPECT_EQ(captions(), QStringList({"Corner", "PC1", "PC3", "PC4"}));
}
