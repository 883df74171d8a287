// The list view and its picture lists: items by position and key, sorting, finding, the four views' layout and
// hit test, the mouse and the keys, moving icons, editing a text in place, the report's header, and drawing.
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ThreadTime.h"
#include "tests/support/ErrorOf.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

using testing_support::errorOf;

// One flat colour makes a single pixel enough to tell which picture was drawn, wherever in the
// square it is read.
Picture square(QColor color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return Picture::fromImage(image);
}

// GoogleTest builds a new fixture for each test, so items, selection, view and sort settings start
// afresh every time. The list is shown at 400 by 300 pixels in its default view, and the layout
// tests rely on that size.
class ListViewTest : public ::testing::Test {
protected:
    ListViewTest()
    {
        // Both picture lists hold the same keys in the same order, so picture 1 is green and
        // picture 2 red whichever list a view draws from.
        large.Add(square(Qt::green, 32), "ok");
        large.Add(square(Qt::red, 32), "down");
        small.Add(square(Qt::green, 16), "ok");
        small.Add(square(Qt::red, 16), "down");
        lv.setIcons(&large);
        lv.setSmallIcons(&small);
        lv.resize(400, 300);
        lv.show();
        // The tests send mouse and key events and grab pixels, so the window has to be on the
        // screen first. A wait that fails marks the test as failed but does not stop it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&lv));
    }

    // Items "PC1" .. "PCn", keys "K1" .. "Kn", picture 1.
    void fill(int n)
    {
        // Position 0 adds at the end, which keeps "PCi" at position i. The last two arguments are
        // the picture numbers in the large and in the small list.
        for (int i = 1; i <= n; ++i)
            lv.ListItems().Add(0, QString("K%1").arg(i), QString("PC%1").arg(i), 1, 1);
    }
    // Positions count from 1 and are looked up afresh on each call, so after an insertion, a
    // removal or a sort the same number may give another item.
    ListItem* item(int index) { return lv.ListItems().Item(index); }
    // In viewport pixels, ready for the mouse helpers; Left, Top and HitTest work in twips
    // instead.
    QPoint centreOf(int index) { return lv.itemRect(item(index)).center(); }
    QStringList texts()
    {
        QStringList t;
        for (const auto& i : lv.ListItems())
            t << i->Text();
        return t;
    }
    // Goes through the items in list order, so the result does not tell in which order they were
    // selected.
    QStringList selected()
    {
        QStringList t;
        for (const auto& i : lv.ListItems())
            if (i->Selected())
                t << i->Text();
        return t;
    }
    // The event is sent to the viewport because that child widget receives the mouse in a scroll
    // area, and its coordinates are those of itemRect and headerRect.
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(lv.viewport(), button, mods, at);
    }

    // Members are destroyed in reverse order, so declaring the picture lists before the view keeps
    // them alive until the view, which was given their addresses, is gone.
    ImageList large;
    ImageList small;
    ListView lv;
};

} // namespace

TEST(ImageListTest, PicturesByNumberAndKeyAtTheListsSize)
{
    ImageList list;
    EXPECT_EQ(list.Add(square(Qt::blue, 32), "first"), 1);
    // The 48 pixel picture is accepted, but pixmap(2) below comes back at 32 by 32, the size set
    // by the first.
    EXPECT_EQ(list.Add(square(Qt::red, 48), "Second"), 2);
    EXPECT_EQ(list.ImageWidth(), 32); // the first picture fixed the size
    EXPECT_EQ(list.IndexOf("SECOND"), 2);
    EXPECT_EQ(list.pixmap(2).size(), QSize(32, 32));
    EXPECT_EQ(list.pixmap("first").toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Asking for the pixmap of a number past the end gives a null pixmap, while Item raises an
    // error for a bad number or an unknown key.
    EXPECT_TRUE(list.pixmap(3).isNull());
    // "FIRST" collides with "first" because keys are compared without regard to letter case; a
    // duplicate raises 35602.
    EXPECT_EQ(errorOf([&] { list.Add(square(Qt::red, 32), "FIRST"); }), 35602);
    EXPECT_EQ(errorOf([&] { list.Item(0); }), 35600);
    EXPECT_EQ(errorOf([&] { list.Item("third"); }), 35601);
    // With pictures already in the list its size is fixed, and setting the width raises 35611.
    EXPECT_EQ(errorOf([&] { list.setImageWidth(16); }), 35611);
}

TEST_F(ListViewTest, ItemsByPositionAndByKey)
{
    fill(3);
    // The new item takes position 2 and pushes the later ones down by one, so PC2 answers to index
    // 3.
    ListItem* inserted = lv.ListItems().Add(2, "New", "Between");
    EXPECT_EQ(texts(), QStringList({"PC1", "Between", "PC2", "PC3"}));
    EXPECT_EQ(inserted->Index(), 2);
    EXPECT_EQ(item(3)->Index(), 3);
    EXPECT_EQ(lv.ListItems().Item("k3")->Text(), "PC3"); // keys ignore letter case
    EXPECT_EQ(lv.ListItems()(QString("NEW")), inserted);

    EXPECT_EQ(errorOf([&] { lv.ListItems().Add(0, "k1", "again"); }), 35602);
    // The list holds four items here, so position 9 lies beyond any place where one could be
    // inserted. A bad position raises 35600, an unknown key 35601.
    EXPECT_EQ(errorOf([&] { lv.ListItems().Add(9, "", "far"); }), 35600);
    EXPECT_EQ(errorOf([&] { lv.ListItems().Item(5); }), 35600);
    EXPECT_EQ(errorOf([&] { lv.ListItems().Item("K9"); }), 35601);
    EXPECT_EQ(errorOf([&] { item(1)->setKey("K2"); }), 35602);
    // Changing a key replaces the old one in the lookup: "first" finds the item from now on and
    // "K1" finds nothing.
    item(1)->setKey("First");
    EXPECT_EQ(lv.ListItems().Item("first"), item(1));
    EXPECT_EQ(errorOf([&] { lv.ListItems().Item("K1"); }), 35601);

    // Sub-items need their columns.
    EXPECT_EQ(errorOf([&] { item(1)->setSubItems(1, "x"); }), 380);
    // The first column shows the item's own text, so sub-item 1 belongs to the second header and
    // both headers must exist before it can be set.
    lv.ColumnHeaders().Add(0, "", "Name");
    lv.ColumnHeaders().Add(0, "", "Status");
    item(1)->setSubItems(1, "Available");
    EXPECT_EQ(item(1)->SubItems(1), "Available");
    // A sub-item that was not set reads as an empty text, not as an error.
    EXPECT_EQ(item(2)->SubItems(1), "");

    // The item about to be removed is made the focused one first, to show that the focus does not
    // pass to a neighbour: SelectedItem becomes null.
    lv.setSelectedItem(item(2));
    lv.ListItems().Remove(2);
    EXPECT_EQ(texts(), QStringList({"PC1", "PC2", "PC3"}));
    EXPECT_EQ(item(3)->Index(), 3);
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    EXPECT_EQ(errorOf([&] { lv.ListItems().Item("New"); }), 35601);
}

TEST_F(ListViewTest, SortingByTextOrColumnKeepsEachItemsData)
{
    lv.ColumnHeaders().Add(0, "", "Name");
    lv.ColumnHeaders().Add(0, "", "Status");
    // The mixed letter case matters. With case ignored the ascending order is Pc1, PC10, pc2; if
    // capitals sorted first, PC10 would come before Pc1.
    const char* rows[][2] = {{"pc2", "b"}, {"PC10", "c"}, {"Pc1", "a"}};
    for (auto& r : rows) {
        ListItem* i = lv.ListItems().Add(0, r[0], r[0]);
        i->setSubItems(1, r[1]);
        i->setTag(QString(r[1]));
    }
    lv.setSortOrder(ListSortOrder::Descending);
    lv.setSorted(true);
    // Digits are compared as characters, not as numbers, so PC10 stands between Pc1 and pc2 in
    // either direction.
    EXPECT_EQ(texts(), QStringList({"pc2", "PC10", "Pc1"}));
    // Sort key 0 is the item's text and key 1 its first sub-item. The sub-items c, b, a in
    // descending order give PC10, pc2, Pc1.
    lv.setSortKey(1);
    EXPECT_EQ(texts(), QStringList({"PC10", "pc2", "Pc1"}));
    lv.setSortOrder(ListSortOrder::Ascending);
    EXPECT_EQ(texts(), QStringList({"Pc1", "pc2", "PC10"}));
    EXPECT_EQ(lv.ListItems().Item("PC10")->Index(), 3);
    // The tag still matches its row, which shows that sorting moves whole items and not just their
    // texts.
    EXPECT_EQ(lv.ListItems().Item("PC10")->Tag().toString(), "c");
    // A sorted list puts a new item in its place.
    lv.setSortKey(0);
    EXPECT_EQ(texts(), QStringList({"Pc1", "PC10", "pc2"}));
    // Position 0 would mean the end, but in a sorted list the order decides: pc11 goes after PC10
    // and before pc2, at index 3 of 4.
    EXPECT_EQ(lv.ListItems().Add(0, "", "pc11")->Index(), 3);
}

TEST_F(ListViewTest, FindsAnItemByTheBeginningOfItsText)
{
    fill(3);
    lv.ListItems().Add(0, "", "Printer");
    lv.ListItems().Add(0, "", "pc lab");
    // An empty start value searches from the first item. The five texts are PC1, PC2, PC3, Printer
    // and pc lab, and letter case is ignored.
    EXPECT_EQ(lv.FindItem("p", ListFindWhere::Text, Variant(), ListFindMatch::Partial), item(1));
    // The start position itself is included in the search, so starting at 2 finds item 2.
    EXPECT_EQ(lv.FindItem("p", ListFindWhere::Text, 2, ListFindMatch::Partial), item(2));
    EXPECT_EQ(lv.FindItem("pr", ListFindWhere::Text, 2, ListFindMatch::Partial), item(4));
    EXPECT_EQ(lv.FindItem("x", ListFindWhere::Text, Variant(), ListFindMatch::Partial), nullptr);
    // PC1 to PC3 do not match because a digit follows "PC" directly; in "pc lab" a space ends the
    // word.
    EXPECT_EQ(lv.FindItem("PC", ListFindWhere::Text, 1, ListFindMatch::WholeWord), item(5)); // "pc lab"
    EXPECT_EQ(lv.FindItem("pc3"), item(3));
    // Five items are in the list, so a start at 6 is out of range and raises an error instead of
    // returning null.
    EXPECT_EQ(errorOf([&] { lv.FindItem("p", ListFindWhere::Text, 6, ListFindMatch::Partial); }), 35600);
    item(2)->setTag(QString("Spare"));
    EXPECT_EQ(lv.FindItem("sp", ListFindWhere::Tag, Variant(), ListFindMatch::Partial), item(2));
}

TEST_F(ListViewTest, IconsStandInRowsOrWhereTheyWerePutAndTheHitTestFindsThem)
{
    fill(8);
    // Rows from the top as wide as the list: the first row, then the next one under it.
    EXPECT_EQ(item(1)->Top(), item(2)->Top());
    EXPECT_LT(item(1)->Left(), item(2)->Left());
    // How many icons fit in a row depends on their measured width, so it is counted: icons belong
    // to the first row while their Top is the same. The bound of 8 keeps the loop from asking for
    // a ninth item.
    int perRow = 1;
    while (perRow < 8 && item(perRow + 1)->Top() == item(1)->Top())
        ++perRow;
    // All that follows needs a second row; without one, item(perRow + 1) would not exist.
    ASSERT_LT(perRow, 8);
    EXPECT_GT(item(perRow + 1)->Top(), item(1)->Top());
    EXPECT_EQ(item(perRow + 1)->Left(), item(1)->Left());

    // A place given in twips stays; the others keep theirs, and an icon added later keeps out of the way.
    const QRect first = lv.itemRect(item(1));
    item(8)->setLeft(600);
    item(8)->setTop(300);
    EXPECT_EQ(item(8)->Left(), 600);
    EXPECT_EQ(item(8)->Top(), 300);
    // The item is at least as wide as its 32 pixel picture.
    EXPECT_GT(item(8)->Width(), pixelsToTwips(32) - 1);
    // On the picture, in the middle of the item's width.
    EXPECT_EQ(lv.HitTest(600 + item(8)->Width() / 2, 300 + 150), item(8));
    EXPECT_EQ(lv.HitTest(item(2)->Left() + item(2)->Width() / 2, item(2)->Top() + 150), item(2));
    // An icon item is wider than its picture. A point 30 twips from the left edge, 2 pixels at 96
    // dpi, lies within the item's width but beside the centred picture, and that does not count as
    // a hit.
    EXPECT_EQ(lv.HitTest(item(2)->Left() + 30, item(2)->Top() + 150), nullptr); // beside the picture
    EXPECT_EQ(lv.HitTest(5900, 4400), nullptr);
    EXPECT_EQ(lv.itemRect(item(1)), first);
    lv.ListItems().Add(0, "", "Late", 1);
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(lv.itemRect(item(i)).intersects(lv.itemRect(item(9)))) << i;

    // Arranging to the left once: columns from the left, and the places stay after it.
    lv.setArrange(ListArrange::AutoLeft);
    // Going back to no arrangement does not restore the earlier rows; the icons keep the columns
    // that AutoLeft gave them.
    lv.setArrange(ListArrange::None);
    EXPECT_EQ(item(1)->Left(), item(2)->Left());
    EXPECT_LT(item(1)->Top(), item(2)->Top());
    const int left2 = item(2)->Left(), top2 = item(2)->Top();
    // A smaller window would give shorter columns if the icons were arranged again, so unchanged
    // places show that nothing was.
    lv.resize(200, 200);
    EXPECT_EQ(item(2)->Left(), left2);
    EXPECT_EQ(item(2)->Top(), top2);
}

TEST_F(ListViewTest, TheOtherViewsLayTheItemsOutInColumnsOrRows)
{
    fill(30);
    lv.setView(ListViewStyle::List);
    EXPECT_EQ(item(1)->Left(), item(2)->Left());
    EXPECT_LT(item(1)->Top(), item(2)->Top());
    EXPECT_GT(item(30)->Left(), item(1)->Left()); // a second column
    lv.setView(ListViewStyle::Report);
    lv.ColumnHeaders().Add(0, "", "PC Name", 1500);
    lv.ColumnHeaders().Add(0, "", "Status", 1500);
    EXPECT_EQ(item(1)->Left(), item(30)->Left());
    EXPECT_EQ(item(2)->Top() - item(1)->Top(), item(3)->Top() - item(2)->Top());
    QCoreApplication::processEvents(); // the scroll range follows the changes of this turn
    EXPECT_GT(lv.verticalScrollBar()->maximum(), 0);
    item(30)->EnsureVisible();
    // itemRect is relative to the viewport and so follows the scrolling; the last item must lie
    // wholly inside it, not just in part.
    EXPECT_TRUE(lv.viewport()->rect().contains(lv.itemRect(item(30))));
    // A place given in an icon view waits for it.
    item(1)->setLeft(3000);
    // Left read 0-based columns of the report until now; back in the icon view it gives the 3000
    // twips set meanwhile.
    lv.setView(ListViewStyle::Icon);
    EXPECT_EQ(item(1)->Left(), 3000);
}

TEST_F(ListViewTest, SelectingAnItemOfASingleSelectionListDeselectsTheOther)
{
    fill(3);
    item(1)->setSelected(true);
    item(3)->setSelected(true);
    EXPECT_EQ(selected(), QStringList({"PC3"}));
    EXPECT_EQ(lv.SelectedItem(), item(3));
    // Allowing several selections keeps the present one, so PC3 stays selected when PC1 joins it.
    lv.setMultiSelect(true);
    item(1)->setSelected(true);
    EXPECT_EQ(selected(), QStringList({"PC1", "PC3"}));
}

TEST_F(ListViewTest, AClickSelectsAndFocusesAndRaisesItsEventsInOrder)
{
    fill(5);
    lv.setMultiSelect(true);
    QStringList events;
    QObject::connect(&lv, &ListView::MouseDown,
                     [&](int b, int, double, double) { events << QString("down %1").arg(b); });
    QObject::connect(&lv, &ListView::MouseUp, [&](int b, int, double, double) { events << QString("up %1").arg(b); });
    QObject::connect(&lv, &ListView::ItemClick, [&](ListItem* i) { events << "item " + i->Text(); });
    QObject::connect(&lv, &ListView::Click, [&] { events << "click"; });
    QObject::connect(&lv, &ListView::DblClick, [&] { events << "double"; });

    click(centreOf(3));
    // ItemClick comes between MouseUp and Click, so a Click handler runs when the item clicked has
    // already been reported.
    EXPECT_EQ(events, QStringList({"down 1", "up 1", "item PC3", "click"}));
    EXPECT_EQ(lv.SelectedItem(), item(3));
    // Ctrl adds the item to the selection and moves the focus to it as well.
    click(centreOf(5), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selected(), QStringList({"PC3", "PC5"}));
    EXPECT_EQ(lv.SelectedItem(), item(5));

    // The right button on a selected item keeps the selection; on another item it selects that one alone.
    events.clear();
    click(centreOf(3), Qt::RightButton);
    EXPECT_EQ(selected(), QStringList({"PC3", "PC5"}));
    EXPECT_EQ(lv.SelectedItem(), item(3));
    EXPECT_EQ(events, QStringList({"down 2", "up 2", "item PC3", "click"}));
    click(centreOf(1), Qt::RightButton);
    EXPECT_EQ(selected(), QStringList({"PC1"}));
    EXPECT_EQ(lv.SelectedItem(), item(1));

    // Beside the icons: nothing selected, the focus stays, no item click.
    events.clear();
    // Close to the lower right corner of the window, away from the five icons in the first rows.
    click(QPoint(390, 290));
    EXPECT_EQ(selected(), QStringList());
    EXPECT_EQ(lv.SelectedItem(), item(1));
    EXPECT_EQ(events, QStringList({"down 1", "up 1", "click"}));

    events.clear();
    // A double click also sends ordinary presses and releases, so the test looks just at the last
    // event recorded.
    QTest::mouseDClick(lv.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    EXPECT_TRUE(events.endsWith("double"));
    EXPECT_EQ(lv.SelectedItem(), item(2));

    // Shift selects the run from the last item clicked.
    click(centreOf(4), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), QStringList({"PC2", "PC3", "PC4"}));
    EXPECT_EQ(lv.SelectedItem(), item(4));
}

TEST_F(ListViewTest, DraggingMovesIconsUnlessTheDragIsAnOLEDrag)
{
    fill(3);
    const int left = item(1)->Left(), top = item(1)->Top();
    // Presses at one point, moves halfway and then the whole way with the button down, and
    // releases at the end point. All places are in viewport pixels.
    auto drag = [&](QPoint from, QPoint by) {
        QTest::mousePress(lv.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(lv.viewport(), from + by / 2);
        QTest::mouseMove(lv.viewport(), from + by);
        QTest::mouseRelease(lv.viewport(), Qt::LeftButton, Qt::NoModifier, from + by);
    };
    // With automatic OLE dragging the same gesture belongs to drag and drop, so the icon has to
    // stay where it was.
    lv.setOLEDragMode(ListDragMode::Automatic);
    drag(centreOf(1), QPoint(0, 150));
    EXPECT_EQ(item(1)->Left(), left);
    EXPECT_EQ(item(1)->Top(), top);

    lv.setOLEDragMode(ListDragMode::Manual);
    drag(centreOf(1), QPoint(0, 150));
    EXPECT_EQ(item(1)->Left(), left);
    // The drag is measured in pixels and the place in twips, hence the conversion. Left is
    // unchanged because the pointer moved straight down.
    EXPECT_EQ(item(1)->Top(), top + pixelsToTwips(150));

    // A rubber band beside the icons selects what it touches (several may be selected).
    lv.setMultiSelect(true);
    const QRect second = lv.itemRect(item(2)), third = lv.itemRect(item(3));
    // The band runs from one pixel left of the second icon to one pixel right of the third and is
    // 10 pixels high, so it touches both without enclosing them. The first icon was dragged 150
    // pixels down and is out of its reach.
    drag(QPoint(second.left() - 1, second.top() + 2), QPoint(third.right() - second.left() + 2, 10));
    EXPECT_EQ(selected(), QStringList({"PC2", "PC3"}));
}

TEST_F(ListViewTest, KeysGoToTheWindowFirstThenMoveTheFocus)
{
    fill(4);
    lv.setView(ListViewStyle::Report);
    lv.ColumnHeaders().Add(0, "", "Name");
    lv.setSelectedItem(item(1));
    lv.setFocus();
    QList<int> presses;
    bool swallowDown = false;
    // The code is passed by reference and the list acts on what the handler leaves in it, so
    // setting it to 0 cancels the key.
    QObject::connect(&lv, &ListView::KeyDown, [&](int& code, int) {
        if (swallowDown && code == Key::Down)
            code = 0;
    });
    QObject::connect(&lv, &ListView::KeyPress, [&](int& ascii) {
        presses << ascii;
        if (ascii == 'x')
            ascii = 0;
    });
    QTest::keyClick(&lv, Qt::Key_Down);
    EXPECT_EQ(lv.SelectedItem(), item(2));
    EXPECT_EQ(selected(), QStringList({"PC2"}));
    swallowDown = true;
    QTest::keyClick(&lv, Qt::Key_Down);
    EXPECT_EQ(lv.SelectedItem(), item(2));
    QTest::keyClick(&lv, Qt::Key_End);
    EXPECT_EQ(lv.SelectedItem(), item(4));
    QTest::keyClick(&lv, Qt::Key_X);
    QTest::keyClick(&lv, Qt::Key_Return);
    // Down and End raise KeyDown but no KeyPress, so two characters are recorded. The x is there
    // because the handler notes it before setting it to 0.
    EXPECT_EQ(presses, QList<int>({'x', 13}));
}

// In a list with no item focused yet an arrow moves from the first, as the platform's list (which focuses its first
// item when it gets the keyboard) moves: Right goes to the second, Home to the first.
TEST_F(ListViewTest, WithNoItemFocusedTheArrowsMoveFromTheFirst)
{
    fill(3);
    lv.setFocus();
    // Neither adding items nor giving the list the keyboard focuses an item, so the arrow starts
    // from null.
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    QTest::keyClick(&lv, Qt::Key_Right);
    EXPECT_EQ(lv.SelectedItem(), item(2));
    EXPECT_EQ(selected(), QStringList({"PC2"}));
    lv.setSelectedItem(nullptr);
    QTest::keyClick(&lv, Qt::Key_Home);
    EXPECT_EQ(lv.SelectedItem(), item(1));
}

TEST_F(ListViewTest, LeftAndRightInTheListMoveAcrossItsColumns)
{
    fill(40); // the last column holds fewer items than the others
    lv.setView(ListViewStyle::List);
    // Items fill a column from top to bottom, so those that share the first item's Left make up
    // one full column.
    int perColumn = 1;
    while (item(perColumn + 1)->Left() == item(1)->Left())
        ++perColumn;
    // Two full columns make sure that the item to the right of the second one exists, and the
    // remainder check that the last column is a short one. With 17 per column, 40 items leave 6 in
    // the third.
    ASSERT_LT(perColumn * 2, 40);
    ASSERT_GT(40 % perColumn, 0);
    lv.setSelectedItem(item(2));
    lv.setFocus();
    QTest::keyClick(&lv, Qt::Key_Right);
    // One column to the right means perColumn items further on: with 17 per column, from item 2 to
    // item 19, at the same height.
    EXPECT_EQ(lv.SelectedItem(), item(2 + perColumn));
    EXPECT_EQ(lv.SelectedItem()->Top(), item(2)->Top());
    QTest::keyClick(&lv, Qt::Key_Left);
    EXPECT_EQ(lv.SelectedItem(), item(2));
}

TEST_F(ListViewTest, EditingATextInPlaceEndsInAfterLabelEdit)
{
    fill(2);
    lv.setSelectedItem(item(2));
    QStringList offered;
    bool refuse = false;
    QObject::connect(&lv, &ListView::AfterLabelEdit, [&](int& cancel, const QString& text) {
        offered << text;
        cancel = refuse ? 1 : 0;
    });
    // A failing ASSERT returns from the lambda, not from the test, so the lines after the call
    // still run.
    auto edit = [&](const QString& text, Qt::Key end) {
        lv.StartLabelEdit();
        ASSERT_NE(lv.labelEditor(), nullptr);
        ASSERT_TRUE(lv.labelEditor()->isVisible());
        // The editor opens with the whole text selected, so the typed characters replace it
        // instead of being added to it.
        EXPECT_EQ(lv.labelEditor()->selectedText(), item(2)->Text());
        QTest::keyClicks(lv.labelEditor(), text);
        QTest::keyClick(lv.labelEditor(), end);
        EXPECT_FALSE(lv.labelEditor()->isVisible());
    };
    edit("Bar", Qt::Key_Return);
    EXPECT_EQ(item(2)->Text(), "Bar");
    refuse = true;
    // The new text is offered to the handler, which sets cancel, and the item keeps "Bar".
    edit("Counter", Qt::Key_Return);
    EXPECT_EQ(item(2)->Text(), "Bar");
    edit("Lost", Qt::Key_Escape);
    // "Lost" is missing because Escape ends the edit without raising AfterLabelEdit.
    EXPECT_EQ(offered, QStringList({"Bar", "Counter"}));

    // Cancelled before it starts.
    QObject::connect(&lv, &ListView::BeforeLabelEdit, [](int& cancel) { cancel = 1; });
    lv.StartLabelEdit();
    // The editor from the earlier edits can still be asked for here; it simply was not shown
    // again.
    EXPECT_FALSE(lv.labelEditor()->isVisible());
}

TEST_F(ListViewTest, TheReportsHeaderRaisesColumnClick)
{
    fill(2);
    lv.setView(ListViewStyle::Report);
    lv.ColumnHeaders().Add(0, "", "PC Name", 1500);
    ColumnHeader* status = lv.ColumnHeaders().Add(0, "", "Status", 1500);
    ColumnHeader* clicked = nullptr;
    QObject::connect(&lv, &ListView::ColumnClick, [&](ColumnHeader* c) { clicked = c; });
    // Headers count from 1 and headerRect is in viewport pixels, so the click lands on "Status".
    click(lv.headerRect(2).center());
    EXPECT_EQ(clicked, status);
    EXPECT_EQ(lv.SelectedItem(), nullptr); // the header selects nothing
    // The header covers the top of the viewport, so a point at its height hits no item even though
    // it lies within the first column.
    EXPECT_EQ(lv.HitTest(pixelsToTwips(20), pixelsToTwips(lv.headerRect(1).center().y())), nullptr);
}

TEST_F(ListViewTest, DrawsBackgroundPictureItemsAndAVisibleSelection)
{
    fill(1);
    lv.setBackColor(RGB(255, 255, 255));
    lv.setPicture(square(QColor(0, 0, 128), 20));
    lv.setPictureAlignment(ListPictureAlignment::Tile);
    QImage shown = lv.viewport()->grab().toImage();
    // Three pixels in from the lower right corner, far from the single icon: tiles reach this
    // point, a centred 20 pixel picture does not.
    const QPoint bottom(lv.viewport()->width() - 3, lv.viewport()->height() - 3);
    EXPECT_EQ(shown.pixelColor(bottom), QColor(0, 0, 128));
    lv.setPictureAlignment(ListPictureAlignment::Center);
    shown = lv.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(bottom), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(lv.viewport()->rect().center()), QColor(0, 0, 128));

    // The picture of the item, its text under it; selected without the focus it shows only without HideSelection.
    lv.setPicture(Picture());
    lv.setSelectedItem(item(1));
    lv.clearFocus();
    // Ten pixels below the item's top lies inside its 32 pixel picture, so the plain picture gives
    // pure green there.
    const QRect r = lv.itemRect(item(1));
    shown = lv.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(r.center().x(), r.top() + 10), QColor(Qt::green));
    lv.setHideSelection(false);
    shown = lv.viewport()->grab().toImage();
    // Once the selection may show without the focus, it changes the colour of the picture itself
    // too.
    EXPECT_NE(shown.pixelColor(r.center().x(), r.top() + 10), QColor(Qt::green));
    // The highlight pixels are counted because the letters cover part of the text's background;
    // one fixed point might fall on a letter.
    int highlighted = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            highlighted += shown.pixelColor(x, y) == toQColor(SysColor::Highlight) ? 1 : 0;
    EXPECT_GT(highlighted, 20); // the text's background
}

TEST_F(ListViewTest, AddingItemsOneAtATimeLaysOutWhatAFullLayoutWould)
{
    // Items added at the end, in the middle and after an icon given a place, each place read as it comes: every
    // view then stands exactly as when it lays everything out afresh.
    for (int view : {ListViewStyle::Icon, ListViewStyle::SmallIcon, ListViewStyle::List, ListViewStyle::Report}) {
        lv.ListItems().Clear();
        lv.ColumnHeaders().Clear();
        lv.ColumnHeaders().Add(0, "", "Name", 1500);
        lv.setView(view);
        for (int i = 1; i <= 40; ++i) {
            // Every seventh item goes in at position 2 and shifts nearly all the others; the rest
            // are added at the end.
            const int at = i % 7 == 0 ? 2 : 0;
            ListItem* added = lv.ListItems().Add(
                at, "", i % 5 == 0 ? QString("a much longer name %1").arg(i) : QString("PC%1").arg(i), 1, 1);
            // Reading the place makes the list lay out at once. Without this line the additions
            // would pile up until the rectangles are read, and the step by step layout would go
            // untested.
            added->Left();
            // Places of an item's own belong to the two icon views, so the other two skip this
            // step.
            if (i == 20 && view <= ListViewStyle::SmallIcon)
                item(3)->setTop(item(3)->Top() + 2000);
            if (i == 30)
                item(10)->setText("renamed and longer than the others");
        }
        // The rectangles are copied before the fresh layout below overwrites them. The copy counts
        // from 0 and Index from 1, hence the - 1 in the comparison.
        QList<QRect> incremental;
        for (const auto& i : lv.ListItems())
            incremental << lv.itemRect(i.get());
        lv.setView(view); // measures and lays out everything again
        for (const auto& i : lv.ListItems())
            EXPECT_EQ(lv.itemRect(i.get()), incremental.at(i->Index() - 1))
                << "view " << view << " item " << i->Index();
    }
}

TEST_F(ListViewTest, AddingItemsOneAtATimeCostsAboutWhatLayingThemOutOnceDoes)
{
    // The monitor adds its workstations one by one and reads each icon's place: that lays out the new icon only.
    constexpr int Count = 1000;
    const double oneByOne = testing_support::threadMilliseconds([&] {
        lv.ListItems().Clear();
        for (int i = 1; i <= Count; ++i)
            lv.ListItems().Add(0, "", QString("PC%1").arg(i), 1)->Top();
    });
    // The same 1000 items, but their places are read after the last one is added, so a single
    // layout can serve them all.
    const double atOnce = testing_support::threadMilliseconds([&] {
        lv.ListItems().Clear();
        for (int i = 1; i <= Count; ++i)
            lv.ListItems().Add(0, "", QString("PC%1").arg(i), 1);
        for (const auto& i : lv.ListItems())
            i->Top();
    });
    // Laying out everything at each addition would place 1 + 2 + ... + 1000 = 500500 icons instead
    // of 1000, far beyond a factor of 3. The 5 ms keep small timings from failing by chance: 4 ms
    // at once allow 17 ms.
    EXPECT_LT(oneByOne, 3 * atOnce + 5) << oneByOne << " ms one by one, " << atOnce << " ms at once";
}

TEST_F(ListViewTest, ASortedListSortsAgainWhenTheTextOfItsSortColumnChanges)
{
    lv.ColumnHeaders().Add(0, "", "Name");
    lv.ColumnHeaders().Add(0, "", "Status");
    fill(3);
    item(1)->setSubItems(1, "b");
    item(2)->setSubItems(1, "c");
    item(3)->setSubItems(1, "a");
    lv.setSorted(true);
    // Looked up by key because the change moves the item: PC0 sorts before PC1, so K2 goes from
    // position 2 to 1.
    lv.ListItems().Item("K2")->setText("PC0");
    EXPECT_EQ(texts(), QStringList({"PC0", "PC1", "PC3"}));
    EXPECT_EQ(lv.ListItems().Item("K2")->Index(), 1);
    lv.ListItems().Item("K1")->setSubItems(1, "z"); // not the sort column: the order stays
    EXPECT_EQ(texts(), QStringList({"PC0", "PC1", "PC3"}));

    lv.setSortKey(1);
    EXPECT_EQ(texts(), QStringList({"PC3", "PC0", "PC1"})); // a, c, z
    // "zz" sorts after PC1's "z", so K3 moves from the first place to the last; its new text then
    // leaves it there.
    lv.ListItems().Item("K3")->setSubItems(1, "zz");
    lv.ListItems().Item("K3")->setText("PC9"); // no longer the sort column
    EXPECT_EQ(texts(), QStringList({"PC0", "PC1", "PC9"}));
    // The places follow the order.
    lv.setView(ListViewStyle::Report);
    EXPECT_LT(item(1)->Top(), item(3)->Top());
    // The point lies 300 twips into the first row and 30 below its top, so the hit test must
    // follow the sorted order as well.
    EXPECT_EQ(lv.HitTest(item(1)->Left() + 300, item(1)->Top() + 30)->Text(), "PC0");
}
