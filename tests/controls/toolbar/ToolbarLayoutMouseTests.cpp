// The layout of horizontal and vertical tool bars, auto size, and the mouse: hot and pressed buttons, tooltips,
// check groups and the click events under simulated mouse input.
#include "ToolbarFixture.h"

#include "controls/toolbar/frmTooltip.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace toolbar_tests;

namespace {
class ToolbarLayout : public ToolbarTest {
protected:
    // Adds an enabled, visible, unchecked button without a picture and returns its number. Size
    // matters to placeholders, and the caption adds to the length where captions are shown.
    qint16 add(qint32 style, float size = 0, const QString& caption = QString(), const QString& key = QString())
    {
        return tb->AddButtonEx(key, style, platform::Picture(), QString(), 0xFF00FF, true, caption, false, true, size,
                               true);
    }
    // The rectangle in pixels as the last layout stored it. It is read from the button record, so
    // a button that the layout skips still answers with its earlier place.
    QRectF rectOf(int i)
    {
        const clsTbrButton& b = tb->Button(i);
        return QRectF(b.ClientLeft, b.ClientTop, b.ClientWidth, b.ClientHeight);
    }
};
} // namespace

TEST_F(ToolbarLayout, ARowOfButtonsSeparatorsAndPlaceholders)
{
    place(400, 30); // raised border on all sides: two pixels each
    // Positions follow from start + length + gap. The bar is 30 thick with 2 pixels of border on
    // either side, so a button is 26 long: 2 + 26 + 3 = 31, then 31 + 6 + 3 = 40, then 40 + 40 + 3
    // = 83.
    tb->setButtonGap(3);
    add(tbbsButton);
    add(tbbsSeparator, 50);
    add(tbbsPlaceholder, 40);
    add(tbbsPlaceholder, 0);
    add(tbbsButton, 0, "Go");
    EXPECT_EQ(rectOf(1), QRectF(2, 2, 26, 26));
    EXPECT_EQ(rectOf(2), QRectF(31, 2, 6, 26)) << "a separator is 6 whatever its size";
    EXPECT_EQ(rectOf(3), QRectF(40, 2, 40, 26));
    EXPECT_EQ(rectOf(4), QRectF(83, 2, 26, 26)) << "a placeholder of size 0 is as long as the bar is thick";
    // A caption adds its text width and 5 pixels to the plain 26.
    const float goWidth = 26 + float(tb->surface().TextWidth("Go")) + 5;
    EXPECT_FLOAT_EQ(rectOf(5).width(), goWidth);

    // An invisible button is skipped and keeps its old rectangle.
    tb->setButtonVisible(2, false);
    EXPECT_EQ(rectOf(2), QRectF(31, 2, 6, 26));
    // Button 3 takes the place the hidden separator had, so neither its length nor its gap is
    // counted any more.
    EXPECT_EQ(rectOf(3).left(), 31);

    // Fixed size for every button; captions add their width.
    tb->setStyle(tbtsFixed);
    // The fixed size replaces the 26 that came from the thickness of the bar. The caption is still
    // added on top.
    tb->setFixedSize(30);
    EXPECT_FLOAT_EQ(rectOf(1).width(), 30);
    EXPECT_FLOAT_EQ(rectOf(5).width(), 30 + float(tb->surface().TextWidth("Go")) + 5);

    // Captions count only as the options say.
    tb->setStyle(tbtsVariable);
    tb->setCaptionOptionss(iftoNoLabels);
    // With labels turned off, the button's own wish to show its caption has no effect. The same
    // flag decides as soon as the option is set to selected labels.
    tb->setButtonAlwaysShowCaption(5, true);
    EXPECT_FLOAT_EQ(rectOf(5).width(), 26);
    tb->setCaptionOptionss(iftoSelectedLabels);
    EXPECT_FLOAT_EQ(rectOf(5).width(), goWidth);
    tb->setButtonAlwaysShowCaption(5, false);
    EXPECT_FLOAT_EQ(rectOf(5).width(), 26);
}

TEST_F(ToolbarLayout, AColumnAddsTheTopInsetAfterEveryButton)
{
    // Taller than wide, so the buttons run downwards and their length is the height.
    place(30, 300);
    tb->setButtonGap(1);
    add(tbbsButton);
    add(tbbsSeparator);
    add(tbbsButton, 0, "Go");
    EXPECT_EQ(rectOf(1), QRectF(2, 2, 26, 26));
    // Besides the gap of 1, the top inset of 2 is added once more between buttons: 2 + 26 + 1 + 2
    // = 31. The next one starts at 31 + 6 + 1 + 2 = 40.
    EXPECT_EQ(rectOf(2), QRectF(2, 2 + 26 + 1 + 2, 26, 6));
    EXPECT_EQ(rectOf(3).top(), 31 + 6 + 1 + 2);
    // In a column the caption adds 3 pixels to its text width, where a row adds 5.
    EXPECT_FLOAT_EQ(rectOf(3).height(), 26 + float(tb->surface().TextWidth("Go")) + 3);
}

TEST_F(ToolbarLayout, SeparatorLinesFollowTheGap)
{
    place(400, 30);
    tb->setAppearance(ifcaFlat);
    tb->setShowSeparators(true);
    add(tbbsButton);
    add(tbbsButton);
    // Converted in the same way as the pixels read back, with the alpha bits set, so that the two
    // can be compared directly.
    const QRgb back = rgb(tb->BackColor());
    tb->setButtonGap(3);
    // The first button covers x = 2 to 27, so the gap begins at 28. At a gap of 3 both tested
    // pixels keep the background colour.
    EXPECT_EQ(pixel(2 + 26 + 0, 10), back);
    EXPECT_EQ(pixel(2 + 26 + 1, 10), back);
    tb->setButtonGap(4);
    // A gap of 4 makes the lines appear: 28 stays background, 29 is the shadow and 30 the
    // highlight.
    EXPECT_EQ(pixel(2 + 26 + 1, 10), rgb(tb->ShadowColor()));
    EXPECT_EQ(pixel(2 + 26 + 2, 10), rgb(tb->HighlightColor()));
    EXPECT_EQ(pixel(2 + 26 + 0, 10), back);
}

TEST_F(ToolbarLayout, AutoSizeFitsTheBarToItsButtonsOnce)
{
    place(400, 30);
    tb->setBorderStyle(tbbsFrame); // three pixels on every side
    tb->setButtonGap(2);
    add(tbbsPlaceholder, 30);
    add(tbbsPlaceholder, 40);
    add(tbbsPlaceholder, 50);
    QSignalSpy resized(tb, &advToolbar::Resize);
    tb->setAutoSize(true);
    // The gap is counted after the last button too, which gives 132: 3 + 30 + 2 + 40 + 2 + 50 + 2
    // + 3.
    EXPECT_EQ(tb->width(), 3 + 30 + 2 + 40 + 2 + 50 + 2 + 3);
    EXPECT_TRUE(tb->LayoutValid());
    // The drawing surface has to follow the new width, or the bar would be painted at its old
    // size.
    EXPECT_EQ(tb->surface().pixelSize().width(), 132);

    // Later refreshes leave the size until a layout setter clears the flag.
    tb->resize(300, 30);
    tb->Refresh();
    // A plain refresh keeps the 300 set from outside. Fitting again on every refresh would undo
    // any later resize.
    EXPECT_EQ(tb->width(), 300);
    tb->setButtonGap(0);
    // Changing the gap asks for a new fit: three placeholders of 120 together and two borders of 3
    // make 126.
    EXPECT_EQ(tb->width(), 3 + 120 + 3);

    // No visible button: the length 0.
    for (int i = 1; i <= 3; ++i)
        tb->setButtonVisible(i, false);
    // The borders are dropped as well. With them the width would be 6.
    EXPECT_EQ(tb->width(), 0);
}

TEST_F(ToolbarLayout, AutoSizeOfAColumn)
{
    place(30, 300);
    add(tbbsPlaceholder, 20);
    add(tbbsPlaceholder, 30);
    tb->setAutoSize(true);
    // The gap is 0 here, so the 2 pixels between the placeholders are the inset, and the height
    // comes to 56.
    EXPECT_EQ(tb->height(), 2 + 20 + 2 + 30 + 2);
}

TEST_F(ToolbarLayout, HitTestSkipsInvisibleButtons)
{
    place(400, 30);
    add(tbbsButton);
    add(tbbsButton);
    EXPECT_EQ(tb->IsWithinButton(2, 2), 1);
    // The right and bottom edges do not belong to the button. The first one covers 2 to 27, and 28
    // is already the second.
    EXPECT_EQ(tb->IsWithinButton(27, 27), 1);
    EXPECT_EQ(tb->IsWithinButton(28, 10), 2);
    EXPECT_EQ(tb->IsWithinButton(1, 10), 0);
    EXPECT_EQ(tb->IsWithinButton(100, 10), 0);
    // Written straight into the record, so no new layout runs and the old rectangle is still
    // there. The hit test has to look at the flag itself.
    tb->Button(1).Visible = false;
    EXPECT_EQ(tb->IsWithinButton(10, 10), 0);
}

namespace {
// Four buttons with a gap of 0: One at 2 to 27, Two at 28 to 53, the separator at 54 to 59 and
// Four at 60 to 85. The tests use x = 390 as empty bar, so added buttons must not reach that far.
class ToolbarMouse : public ToolbarLayout {
protected:
    void SetUp() override
    {
        ToolbarLayout::SetUp();
        place(400, 30);
        add(tbbsButton, 0, QString(), "One");
        add(tbbsButton, 0, QString(), "Two");
        add(tbbsSeparator);
        add(tbbsButton, 0, QString(), "Four");
        tb->setButtonToolTipText(1, "First button");
        QObject::connect(tb, &advToolbar::ButtonClick, [this](qint16 i, const QString& key) {
            events << QString("ButtonClick %1 %2").arg(i).arg(key);
        });
        QObject::connect(tb, &advToolbar::BeforeButtonClick, [this](qint16 i, const QString&, bool& cancel) {
            events << QString("BeforeButtonClick %1").arg(i);
            // The argument is a reference, so this assignment is the handler's answer to the tool
            // bar.
            cancel = cancelNext;
        });
        QObject::connect(tb, &advToolbar::ButtonRightClick, [this](qint16 i, const QString&, bool& cancelBeep) {
            events << QString("ButtonRightClick %1").arg(i);
            cancelBeep = true;
        });
        QObject::connect(tb, &advToolbar::ButtonMouseOver,
                         [this](qint16 i, const QString&) { events << QString("ButtonMouseOver %1").arg(i); });
        QObject::connect(tb, &advToolbar::Click, [this] { events << "Click"; });
        QObject::connect(tb, &advToolbar::RightClick, [this] { events << "RightClick"; });
        QObject::connect(tb, &advToolbar::MouseMove, [this](int&, int&, double&, double&) { events << "MouseMove"; });
        QObject::connect(tb, &advToolbar::MouseDown,
                         [this](int& b, int&, double&, double&) { events << QString("MouseDown %1").arg(b); });
        QObject::connect(tb, &advToolbar::MouseUp,
                         [this](int& b, int&, double&, double&) { events << QString("MouseUp %1").arg(b); });
    }

    // One log for all signals, so tests can check the order between different events and not just
    // that each one came.
    QStringList events;
    // Copied at every BeforeButtonClick and not reset there, so it stays in force until the test
    // changes it.
    bool cancelNext = false;
};
} // namespace

TEST_F(ToolbarMouse, HoveringMakesAButtonHotAndWaitsToShowItsTooltip)
{
    move(centre(1));
    EXPECT_EQ(tb->HotButton(), 1);
    EXPECT_EQ(tb->ButtonUnderMouse(), 1);
    EXPECT_FLOAT_EQ(tb->MouseX(), centre(1).x());
    EXPECT_TRUE(tb->tmrCheck->Enabled());
    EXPECT_TRUE(tb->tmrTip->Enabled());
    EXPECT_EQ(tb->PendingToolTip(), "First button");
    EXPECT_EQ(events, QStringList({"ButtonMouseOver 1"}));

    move(centre(1) + QPoint(1, 0));
    // Not even a MouseMove is logged, because moving within the hot button ends before any event
    // is raised.
    EXPECT_EQ(events.size(), 1) << "the same button again: nothing";

    // The tip timer runs out with the mouse still there: the program's tooltip shows the text.
    tb->tmrTip_Timer();
    // The timer handler is called by hand, so the test does not wait for real time. The check is
    // fatal because the next lines use the window.
    ASSERT_NE(OpenToolTipWindow(), nullptr);
    EXPECT_EQ(OpenToolTipWindow()->lblTip->text(), "First button");
    EXPECT_EQ(OpenToolTipWindow()->CtlHWnd, window.get());

    move(centre(2)); // a button without a tooltip
    // Going to another button closes the open tooltip at once, and without a text of its own that
    // button does not start the timer.
    EXPECT_EQ(OpenToolTipWindow(), nullptr);
    EXPECT_FALSE(tb->tmrTip->Enabled());
    EXPECT_EQ(tb->HotButton(), 2);

    move(QPoint(390, 10)); // empty bar
    EXPECT_EQ(tb->HotButton(), 0);
    // The check timer runs to notice the mouse leaving a hot button. With nothing hot there is
    // nothing to watch.
    EXPECT_FALSE(tb->tmrCheck->Enabled());
    EXPECT_EQ(events.last(), "MouseMove");

    // The separator is not hot-tracked but still counts as the hot button.
    move(centre(3));
    EXPECT_EQ(tb->HotButton(), 3);
    EXPECT_EQ(events.last(), "MouseMove") << "no ButtonMouseOver for an enabled separator";
}

TEST_F(ToolbarMouse, TooltipsWaitOnlyInARunningProgramWithTooltipsOn)
{
    tb->setShowToolTips(false);
    move(centre(1));
    EXPECT_FALSE(tb->tmrTip->Enabled());
    // The mouse has to leave the button in between, since a second move on the same button is
    // ignored and would prove nothing.
    move(QPoint(390, 10));
    tb->setShowToolTips(true);
    tb->setUserMode(false);
    move(centre(1));
    EXPECT_FALSE(tb->tmrTip->Enabled());
    // The text is remembered even when the timer is not started, so a pending text does not mean
    // that a tooltip will come.
    EXPECT_EQ(tb->PendingToolTip(), "First button");

    // The tip timer finds the mouse gone: nothing shows.
    tb->setUserMode(true);
    // The fake desktop now reports nothing under the pointer. The handler asks again when the time
    // is up and does not rely on the earlier move.
    desktop.under = nullptr;
    tb->tmrTip_Timer();
    EXPECT_EQ(OpenToolTipWindow(), nullptr);
}

TEST_F(ToolbarMouse, TheCheckTimerNoticesTheMouseLeavingTheWindow)
{
    move(centre(1));
    tb->tmrCheck_Timer();
    EXPECT_EQ(tb->HotButton(), 1) << "still over the control";
    // Outside the control no move event arrives, so the timer is what clears the hot button, the
    // stored position and both timers.
    desktop.under = nullptr;
    tb->tmrCheck_Timer();
    EXPECT_EQ(tb->HotButton(), 0);
    EXPECT_FLOAT_EQ(tb->MouseX(), 0);
    EXPECT_FALSE(tb->tmrCheck->Enabled());
    EXPECT_FALSE(tb->tmrTip->Enabled());
}

TEST_F(ToolbarMouse, ALeftClickPlaysTheSoundAndRaisesButtonClickButNotClick)
{
    click(centre(2));
    // The press runs the hover steps again from no hot button, so the mouse-over is reported twice.
    EXPECT_EQ(events, QStringList({"ButtonMouseOver 2", "ButtonMouseOver 2", "MouseDown 1", "MouseUp 1",
                                   "BeforeButtonClick 2", "ButtonClick 2 Two"}));
    // One request for the whole click: neither the press nor the hover adds a sound of its own.
    ASSERT_EQ(player.requests().size(), 1);
    EXPECT_EQ(player.requests()[0].wave, platform::media::embeddedWave("BUTTON_CLICK"));
    EXPECT_FALSE(tb->MouseIsDown());
    EXPECT_EQ(tb->HotButton(), 2);

    // The control's own click on empty space is passed on.
    events.clear();
    click(QPoint(390, 10));
    EXPECT_TRUE(events.contains("Click"));

    tb->setPlaySounds(false);
    click(centre(1));
    // The count is still 1, so the click on empty space made no sound either.
    EXPECT_EQ(player.requests().size(), 1);
}

TEST_F(ToolbarMouse, PressingOnOneButtonAndReleasingOnAnotherClicksTheSecond)
{
    move(centre(1));
    press(centre(1));
    move(centre(2), Qt::LeftButton);
    EXPECT_EQ(tb->HotButton(), 2);
    release(centre(2));
    // The pattern is tied to the start of the text, because "BeforeButtonClick" contains the same
    // word and would be counted too.
    EXPECT_EQ(events.filter(QRegularExpression("^ButtonClick ")).join(","), "ButtonClick 2 Two");
}

TEST_F(ToolbarMouse, ACancelledClickStopsTheSoundTheGroupAndTheClick)
{
    // Without a group the button would stay unchecked anyway, and the last check would say nothing
    // about the cancel.
    tb->setButtonGroupID(1, 3);
    cancelNext = true;
    click(centre(1));
    EXPECT_TRUE(events.contains("BeforeButtonClick 1"));
    EXPECT_TRUE(events.filter(QRegularExpression("^ButtonClick ")).isEmpty());
    EXPECT_TRUE(player.requests().isEmpty());
    EXPECT_FALSE(tb->ButtonChecked(1));
}

TEST_F(ToolbarMouse, GroupsCheckTheClickedMemberBeforeTheEvent)
{
    for (int i : {1, 2, 4})
        tb->setButtonGroupID(i, 7);
    tb->setButtonChecked(1, true);
    tb->setButtonChecked(4, true);
    QList<bool> seen;
    // The states are read inside the handler, since afterwards it could not be told whether the
    // group changed before or after the event.
    QObject::connect(tb, &advToolbar::ButtonClick, [&] { seen << tb->ButtonChecked(1) << tb->ButtonChecked(2); });
    click(centre(2));
    EXPECT_EQ(seen, QList<bool>({false, true}));
    EXPECT_FALSE(tb->ButtonChecked(4));
    click(centre(2));
    // A group behaves like radio buttons: a second click does not switch the member off.
    EXPECT_TRUE(tb->ButtonChecked(2)) << "clicking the checked member leaves it checked";
    // Ungrouped buttons are never checked by a click.
    tb->setButtonGroupID(1, 0);
    click(centre(1));
    EXPECT_FALSE(tb->ButtonChecked(1));
}

TEST_F(ToolbarMouse, DisabledButtonsRaiseNoClickAndOtherButtonsRightClicks)
{
    tb->setButtonEnabled(2, false);
    move(centre(2));
    EXPECT_EQ(events.last(), "ButtonMouseOver 2") << "a disabled button still reports the mouse";
    // The check timer belongs to the hot look, so a disabled button does not start it although it
    // reports the mouse.
    EXPECT_FALSE(tb->tmrCheck->Enabled()) << "but is not painted hot";
    press(centre(2));
    release(centre(2));
    EXPECT_TRUE(events.filter(QRegularExpression("^ButtonClick ")).isEmpty());
    EXPECT_TRUE(player.requests().isEmpty());

    events.clear();
    move(centre(1));
    press(centre(1), Qt::RightButton);
    release(centre(1), Qt::RightButton);
    EXPECT_TRUE(events.contains("ButtonRightClick 1"));
    EXPECT_TRUE(events.filter(QRegularExpression("^ButtonClick ")).isEmpty());

    events.clear();
    move(QPoint(390, 10));
    press(QPoint(390, 10), Qt::RightButton);
    release(QPoint(390, 10), Qt::RightButton);
    EXPECT_TRUE(events.contains("RightClick"));

    // A disabled tool bar takes no mouse input at all.
    events.clear();
    tb->setEnabled(false);
    click(centre(1));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ToolbarMouse, AFailingLayoutReachesTheCallerWithItsSource)
{
    // A system colour the table does not have fails when it is drawn.
    EXPECT_THROW(tb->setBackColor(0x80000040), platform::Error);
    try {
        tb->Refresh();
        // Leaves the test at once. It is not an exception, so the handler below does not swallow
        // it.
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 380);
        // The source is built from the program name set in SetUp, the class and the member that
        // was called.
        EXPECT_EQ(e.source(), "Marlbeck.advToolbar:Refresh");
    }
}
