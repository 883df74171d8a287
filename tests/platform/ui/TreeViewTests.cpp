// The tree view: nodes by number in the order added and by key, their places beside their relatives, the errors of
// the collection, pictures, expanding, and ticks of which only the user's raise NodeCheck.
#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeView.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ErrorOf.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

using testing_support::errorOf;

Picture square(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return Picture::fromImage(image);
}

// Two groups like the rights tree's: a top node with a key and its sub-nodes added under that key.
class TreeViewTest : public ::testing::Test {
protected:
    TreeViewTest()
    {
        pictures.Add(square(Qt::red), "menu");
        pictures.Add(square(Qt::blue), "sub");
        tvAccess.setImageList(&pictures);
        tvAccess.setCheckboxes(true);
        tvAccess.resize(300, 400);
        tvAccess.Nodes().Add(Variant(), TreeRelationship::Last, "Workstation", "Workstation", 1);
        tvAccess.Nodes().Add(Variant(), TreeRelationship::Last, "POS", "Point Of Sales", 1);
        for (const char* text : {"Workstation", "Cashier", "Options"})
            tvAccess.Nodes().Add("Workstation", TreeRelationship::Child, QString("W") + text, text, "sub");
        for (const char* text : {"Stock", "Supplier"})
            tvAccess.Nodes().Add("POS", TreeRelationship::Child, QString("P") + text, text, 2);
        tvAccess.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tvAccess));
    }
    Node* node(const Variant& index) { return tvAccess.Nodes().Item(index); }
    QStringList texts(Node* first)
    {
        QStringList t;
        for (Node* n = first; n; n = n->Next())
            t << n->Text();
        return t;
    }

    ImageList pictures;
    TreeView tvAccess;
};

} // namespace

TEST_F(TreeViewTest, NodesAreNumberedInTheOrderAddedAndStandBesideTheirRelatives)
{
    EXPECT_EQ(tvAccess.Nodes().Count(), 7);
    EXPECT_EQ(node(4)->Text(), "Cashier");
    EXPECT_EQ(node("pstock")->Index(), 6); // keys ignore letter case
    EXPECT_EQ(node(4)->Parent(), node(1));
    EXPECT_EQ(node(1)->Children(), 3);
    EXPECT_EQ(node(1)->Child(), node(3));
    EXPECT_EQ(node(1)->Parent(), nullptr);
    EXPECT_EQ(node(7)->Root(), node(2));
    EXPECT_EQ(node(7)->FullPath(), "Point Of Sales\\Supplier");

    // Beside a relative: the number is still the order added.
    Node* first = tvAccess.Nodes().Add("WCashier", TreeRelationship::First, "", "Home");
    Node* before = tvAccess.Nodes().Add("WCashier", TreeRelationship::Previous, "", "Before");
    Node* after = tvAccess.Nodes().Add(4, TreeRelationship::Next, "", "After");
    tvAccess.Nodes().Add("WCashier", TreeRelationship::Last, "", "End");
    EXPECT_EQ(texts(node(1)->Child()),
              QStringList({"Home", "Workstation", "Before", "Cashier", "After", "Options", "End"}));
    EXPECT_EQ(first->Index(), 8);
    EXPECT_EQ(before->Previous(), node(3));
    EXPECT_EQ(after->Parent(), node(1));
    EXPECT_EQ(node(5)->FirstSibling(), first);
    EXPECT_EQ(tvAccess.Nodes().Add(Variant(), TreeRelationship::First, "", "Top")->Next(), node(1));

    // Removing a node takes what is under it and numbers the rest again; its keys are free again.
    tvAccess.Nodes().Remove("POS");
    EXPECT_EQ(tvAccess.Nodes().Count(), 9);
    EXPECT_EQ(node(5)->Text(), "Home");
    EXPECT_EQ(errorOf([&] { node("PStock"); }), 35601);
    tvAccess.Nodes().Add(Variant(), TreeRelationship::Last, "POS", "Point Of Sales");
    tvAccess.Nodes().Clear();
    EXPECT_EQ(tvAccess.Nodes().Count(), 0);
    EXPECT_EQ(tvAccess.tree()->topLevelItemCount(), 0);
}

TEST_F(TreeViewTest, ADuplicateKeyAndOtherBadArgumentsAddNothing)
{
    struct Case {
        Variant relative;
        int relationship;
        QString key;
        Variant image;
        long error;
    } cases[] = {
        {Variant(), TreeRelationship::Last, "pos", Variant(), 35602}, // a key another node has
        {"WCashier", TreeRelationship::Child, "WOptions", Variant(), 35602},
        {"Report", TreeRelationship::Child, "RReport", Variant(), 35601}, // an unknown relative
        {8, TreeRelationship::Child, "", Variant(), 35600},               // a number out of range
        {1, 7, "", Variant(), 5},                                         // no such relationship
        {1, TreeRelationship::Child, "", "none", 35601},                  // a picture the list has not
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { tvAccess.Nodes().Add(c.relative, c.relationship, c.key, "x", c.image); }), c.error)
            << c.key.toStdString();
        EXPECT_EQ(tvAccess.Nodes().Count(), 7);
    }
    EXPECT_EQ(errorOf([&] { node(3)->setKey("wcashier"); }), 35602);
    TreeView bare;
    EXPECT_EQ(errorOf([&] { bare.Nodes().Add(Variant(), TreeRelationship::Last, "", "x", 1); }), 35613);
}

TEST_F(TreeViewTest, PicturesComeFromTheListAndNodesExpandAndCollapse)
{
    const QImage shown = node(4)->TreeView()->tree()->topLevelItem(0)->child(1)->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(node(4)->Image().toString(), "sub");

    QList<int> expanded, collapsed;
    QObject::connect(&tvAccess, &TreeView::Expand, [&](Node* n) { expanded << n->Index(); });
    QObject::connect(&tvAccess, &TreeView::Collapse, [&](Node* n) { collapsed << n->Index(); });
    EXPECT_FALSE(node(1)->Expanded()); // the tree expands nothing by itself
    node(1)->setExpanded(true);
    node(7)->EnsureVisible();
    EXPECT_TRUE(node(2)->Expanded());
    node(1)->setExpanded(false);
    EXPECT_EQ(expanded, QList<int>({1, 2}));
    EXPECT_EQ(collapsed, QList<int>({1}));
}

TEST_F(TreeViewTest, OnlyTheUsersTickRaisesNodeCheckOnceEvenWhenItsHandlerTicksOthers)
{
    // The rights tree's rule: a top node's tick goes to its sub-nodes.
    QList<int> checks;
    QObject::connect(&tvAccess, &TreeView::NodeCheck, [&](Node* n) {
        checks << n->Index();
        for (Node* sub = n->Child(); sub; sub = sub->Next())
            sub->setChecked(n->Checked());
    });
    node(5)->setChecked(true); // from code: nothing
    EXPECT_TRUE(node(5)->Checked());
    EXPECT_EQ(tvAccess.tree()->topLevelItem(0)->child(2)->checkState(0), Qt::Checked);
    node(1)->setExpanded(true);

    QTest::mouseClick(tvAccess.tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tvAccess.checkRect(node(1)).center());
    EXPECT_EQ(checks, QList<int>({1}));
    EXPECT_TRUE(node(1)->Checked());
    EXPECT_TRUE(node(3)->Checked() && node(4)->Checked() && node(5)->Checked());

    // The space bar on the current node unticks it.
    tvAccess.setSelectedItem(node(1));
    tvAccess.tree()->setFocus();
    QTest::keyClick(tvAccess.tree(), Qt::Key_Space);
    EXPECT_EQ(checks, QList<int>({1, 1}));
    EXPECT_FALSE(node(4)->Checked());

    // Without tick boxes a tick is kept and shows when they come back.
    tvAccess.setCheckboxes(false);
    node(6)->setChecked(true);
    tvAccess.setCheckboxes(true);
    EXPECT_EQ(tvAccess.tree()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(node(6)->Checked());
    EXPECT_EQ(checks.size(), 2);
    node(2)->setExpanded(true);
    EXPECT_TRUE(tvAccess.grab().save(testing_support::screenshotFolder() + "/tree-view-ticks.png"));
}
