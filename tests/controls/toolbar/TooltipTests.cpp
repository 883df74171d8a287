// The program's tooltip window, the mouse-over test and the click sound that all tool bars share.
#include "controls/toolbar/frmTooltip.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include "common/clsMultiMedia.h"
#include "platform/media/WavePlayer.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/RecordingSystem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

using namespace controls;

namespace {
// Fixture for the tooltip tests. Each test sets the pointer position, the active window or the
// window under the pointer in desktop, calls the shared tooltip functions and reads the result
// back through OpenToolTipWindow(), which gives null once no tooltip is open.
class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override { owner.show(); }
    // Runs before the members are destroyed, so a tooltip a test left open is closed while its
    // owner still exists.
    void TearDown() override { HideToolTipWindow(); }

    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }

    // Declared before owner, so it is in place when the widget is built and outlives it.
    testing_support::FakeDesktop desktop;
    QWidget owner;
};
} // namespace

TEST_F(TooltipTest, ShowsUnderThePointerSizedToItsText)
{
    desktop.cursor = QPoint(100, 100);
    EXPECT_TRUE(ShowToolTipWindow(QStringLiteral("Open the monitor"), &owner, platform::StdFont("Arial", 12)));
    frmTooltip* tip = OpenToolTipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->lblTip->text(), "Open the monitor");
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(tip->lblTip->font().pixelSize(), 16);
    // The window stands 2 pixels left of the pointer and 18 below it: (100 - 2, 100 + 18).
    EXPECT_EQ(tip->geometry().topLeft(), QPoint(98, 118));
    // With the label at (3, 2), the 8 extra pixels leave 5 on its right, and the 5 extra in height
    // leave 3 below it.
    EXPECT_EQ(tip->width(), tip->lblTip->width() + 8);
    EXPECT_EQ(tip->height(), tip->lblTip->height() + 5);
    EXPECT_GE(tip->lblTip->width(), QFontMetrics(tip->lblTip->font()).horizontalAdvance("Open the monitor"));
    EXPECT_EQ(tip->lblTip->pos(), QPoint(3, 2));
    EXPECT_TRUE(tip->tmrTip->Enabled());
    EXPECT_EQ(tip->CtlHWnd, &owner);
}

TEST_F(TooltipTest, KeepsToTheScreenOnTheRightAndBelowButNotOnTheLeft)
{
    const QRect area = screen();
    desktop.cursor = QPoint(area.width() - 3, area.height() - 4);
    ShowToolTipWindow(QStringLiteral("Close"), &owner, std::nullopt);
    frmTooltip* tip = OpenToolTipWindow();
    ASSERT_NE(tip, nullptr);
    // QRect::right() is left + width - 1, so the 1 is added back to compare with the screen's
    // width; bottom() works the same way.
    EXPECT_EQ(tip->geometry().right() + 1, area.width());
    EXPECT_EQ(tip->geometry().bottom() + 1, area.height());

    desktop.cursor = QPoint(0, 10);
    ShowToolTipWindow(QStringLiteral("Close"), &owner, std::nullopt);
    tip = OpenToolTipWindow();
    ASSERT_NE(tip, nullptr);
    // The usual offset of 2 is kept at the left edge: 0 - 2 = -2.
    EXPECT_EQ(tip->x(), -2);
}

TEST_F(TooltipTest, WithoutAFontTheLabelKeepsItsOwnAndStillFits)
{
    ShowToolTipWindow(QStringLiteral("x"), &owner, std::nullopt);
    // A copy, because the next call replaces the tooltip this font is read from.
    const QFont before = OpenToolTipWindow()->lblTip->font();
    ShowToolTipWindow(QStringLiteral("A much longer tooltip text"), &owner, std::nullopt);
    frmTooltip* tip = OpenToolTipWindow();
    EXPECT_EQ(tip->lblTip->font(), before);
    EXPECT_EQ(tip->width(), tip->lblTip->width() + 8);
    EXPECT_GE(tip->lblTip->width(), QFontMetrics(before).horizontalAdvance("A much longer tooltip text"));
}

TEST_F(TooltipTest, ClosesWhenAnotherWindowIsActiveOrTheMouseMovesOntoIt)
{
    desktop.active = &owner;
    ShowToolTipWindow(QStringLiteral("Report"), &owner, std::nullopt);
    frmTooltip* tip = OpenToolTipWindow();
    // The timer's handler is called directly, so the test doesn't wait for the interval.
    tip->tmrTip_Timer();
    EXPECT_EQ(OpenToolTipWindow(), tip) << "its owner is still active";

    QWidget other;
    desktop.active = &other;
    tip->tmrTip_Timer();
    EXPECT_EQ(OpenToolTipWindow(), nullptr);

    desktop.active = &owner;
    ShowToolTipWindow(QStringLiteral("Report"), &owner, std::nullopt);
    tip = OpenToolTipWindow();
    QMouseEvent moved(QEvent::MouseMove, QPointF(4, 4), QPointF(4, 4), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tip, &moved);
    EXPECT_EQ(OpenToolTipWindow(), nullptr);
}

TEST_F(TooltipTest, ATooltipReplacesTheOneOnTheScreen)
{
    ShowToolTipWindow(QStringLiteral("one"), &owner, std::nullopt);
    frmTooltip* first = OpenToolTipWindow();
    ShowToolTipWindow(QStringLiteral("two"), &owner, std::nullopt);
    // The replaced form is still read here, so its object has to outlive its unloading.
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(OpenToolTipWindow()->lblTip->text(), "two");
    HideToolTipWindow();
    // A second hide with nothing open must do no harm; TearDown relies on this too.
    HideToolTipWindow();
    EXPECT_EQ(OpenToolTipWindow(), nullptr);
}

TEST_F(TooltipTest, MouseOverMeansExactlyThatWindow)
{
    QWidget child(&owner);
    desktop.under = &owner;
    EXPECT_TRUE(IsMouseOverWindow(&owner));
    desktop.under = &child;
    EXPECT_FALSE(IsMouseOverWindow(&owner)) << "a child window does not count";
    desktop.under = nullptr;
    EXPECT_FALSE(IsMouseOverWindow(&owner));
}

TEST(PlayClickSound, PlaysTheEmbeddedWaveOnlyWhenBothSwitchesAreOn)
{
    testing_support::RecordingPlayer player;
    common::SoundPlayer().setSoundEnabled(true);
    PlayClickSound(QStringLiteral("BUTTON_CLICK"), true);
    ASSERT_EQ(player.requests().size(), 1);
    EXPECT_EQ(player.requests()[0].wave, platform::media::embeddedWave("BUTTON_CLICK"));
    EXPECT_TRUE(platform::media::isWave(player.requests()[0].wave));

    // Three calls that must stay silent, each for one reason: the caller's switch is off, the name
    // has no wave, the player's own switch is off. The count therefore stays at 1.
    PlayClickSound(QStringLiteral("BUTTON_CLICK"), false);
    PlayClickSound(QStringLiteral("NO_SUCH_SOUND"), true);
    common::SoundPlayer().setSoundEnabled(false);
    PlayClickSound(QStringLiteral("BUTTON_CLICK"), true);
    // The player is shared beyond this test, so its switch is turned on again.
    common::SoundPlayer().setSoundEnabled(true);
    EXPECT_EQ(player.requests().size(), 1);
}
