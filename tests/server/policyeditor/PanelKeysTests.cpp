// The keyboard reaches only the panel in front: the advanced panel, which the layout keeps behind the simple one,
// takes no Tab and so no key, and the simple panel's controls that it covers take none while it is in front.
#include "tests/server/policyeditor/PolicyEditorFixture.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>

using namespace marlbeck;
using namespace policy_tests;

namespace {

class PanelKeys : public PolicyEditorFixture {
protected:
    // Where each of `count` Tabs from `start` lands.
    static QList<QWidget*> tabs(QWidget* start, int count)
    {
        start->setFocus();
        QList<QWidget*> landed;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            landed << QApplication::focusWidget();
        }
        return landed;
    }
    static QStringList inside(const QList<QWidget*>& landed, const QWidget* panel, const QWidget* except = nullptr)
    {
        QStringList names;
        for (QWidget* w : landed)
            if (w && panel->isAncestorOf(w) && w != except)
                names << w->objectName();
        return names;
    }
};

TEST_F(PanelKeys, OnlyThePanelInFrontTakesTheKeyboard)
{
    frmSettingPolicy& w = open();
    const QList<QWidget*> behind = tabs(w.txtMember, 40);
    EXPECT_EQ(inside(behind, w.fraChargeAdvance), QStringList{});
    EXPECT_TRUE(inside(behind, w.fraCharge).contains("txtNonMember"));

    // In front, the advanced panel takes the Tabs, and the simple panel's covered boxes none.
    w.cmdAdvance_Click();
    const QList<QWidget*> front = tabs(w.cmdCustomise, 40);
    EXPECT_TRUE(inside(front, w.fraChargeAdvance).contains("chkScheme"));
    EXPECT_EQ(inside(front, w.fraCharge, w.cmdAdvance), QStringList{});
    w.cmdAdvance_Click();
    EXPECT_TRUE(inside(tabs(w.txtMember, 40), w.fraCharge).contains("txtNonMember"));
}

// Every stop of the Tab chain shows the operator that it holds the focus: the window's picture at the stop differs
// with the focus there from its picture with the focus on a stop elsewhere.
TEST_F(PanelKeys, EveryTabStopShowsTheFocus)
{
    frmSettingPolicy& w = open();
    QList<QWidget*> chain;
    for (QWidget* stop : tabs(w.txtMember, 20))
        if (!chain.contains(stop))
            chain << stop;
    ASSERT_GE(chain.size(), 2);
    const auto place = [&](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    QList<QImage> focused; // each stop as it shows the focus, for the picture below
    for (QWidget* stop : chain) {
        const QRect at = place(stop);
        QWidget* elsewhere = nullptr;
        for (QWidget* other : chain)
            if (!place(other).intersects(at))
                elsewhere = other;
        ASSERT_TRUE(elsewhere) << stop->objectName().toStdString();
        elsewhere->setFocus(Qt::TabFocusReason);
        const QImage unfocused = w.grab(at).toImage();
        stop->setFocus(Qt::TabFocusReason);
        focused << w.grab(at.adjusted(-4, -4, 4, 4)).toImage();
        EXPECT_NE(w.grab(at).toImage(), unfocused) << stop->objectName().toStdString() << " shows no focus";
    }
    // The stops one under another, each with the focus.
    int width = 0, height = 0;
    for (const QImage& i : focused) {
        width = std::max(width, i.width());
        height += i.height() + 4;
    }
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    int y = 0;
    for (const QImage& i : focused) {
        painter.drawImage(0, y, i);
        y += i.height() + 4;
    }
    painter.end();
    EXPECT_TRUE(picture.save(testing_support::screenshotFolder() + "/policy-editor-focus-at-each-tab-stop.png"));
}

} // namespace
