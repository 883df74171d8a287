// The panel with its close box and the gradient side bar (server build; the code is the same in both).
#undef CAFE_CLIENT_BUILD
#include "controls/clsSideBar.h"
#include "controls/ctlControlBox.h"

#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Twips.h"
#include "tests/controls/ControlChecks.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/RecordingPlayer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using controls::server_build::clsSideBar;
using controls::server_build::ctlControlBox;
using namespace platform;
using namespace controls_test;

namespace {
constexpr OleColor Design = 0xB5BEC6;
} // namespace

TEST(ServerPanel, OutlineAndCloseButtonPlacedFromTheSize)
{
    ctlControlBox panel;
    panel.InitNew();
    panel.Move(0, 0, 4635, 2835);
    panel.show();
    // The outline is 4605 x 2805 twips from the corner: pixels 0 to 306 across and 0 to 186 down.
    const QImage shown = panel.grab().toImage();
    EXPECT_TRUE(isColor(shown, 0, 100, White));
    EXPECT_TRUE(isColor(shown, 306, 100, White));
    EXPECT_TRUE(isColor(shown, 307, 100, Design));
    EXPECT_TRUE(isColor(shown, 150, 0, White));
    EXPECT_TRUE(isColor(shown, 150, 186, White));
    EXPECT_TRUE(isColor(shown, 150, 187, Design));
    EXPECT_TRUE(isColor(shown, 150, 100, Design));
    // The close button at left 4290, top 80 (panel width - 345), 255 twips square, with its cross glyph.
    EXPECT_EQ(panel.cmdClose->Left(), 4290);
    EXPECT_EQ(panel.cmdClose->geometry(), QRect(286, 5, 17, 17));
    EXPECT_TRUE(panel.cmdClose->isVisible());
    EXPECT_EQ(panel.cmdClose->Caption(), QStringLiteral("r"));
    EXPECT_TRUE(panel.cmdClose->Font().isSymbolFont());
    const QImage cross = panel.cmdClose->grab().toImage();
    EXPECT_FALSE(inkBox(cross, rgb(0xEFF7F7), QRect(3, 3, 11, 11)).isEmpty());
    EXPECT_TRUE(panel.cmdClose->SelectBox()); // the server build's close button draws its focus box

    panel.Move(0, 0, 3000, 1500); // follows a new size
    EXPECT_EQ(panel.cmdClose->Left(), 3000 - 345);
}

TEST(ServerPanel, StoredPropertySet)
{
    ctlControlBox fresh;
    fresh.clearChangedProperties();
    fresh.InitNew(); // a new panel takes its design colour and stores it
    EXPECT_EQ(fresh.BackColor(), Design);
    EXPECT_TRUE(fresh.CloseBoxValue());
    EXPECT_EQ(fresh.changedProperties(), QStringList({"BackColor", "CloseBox"}));
    EXPECT_EQ(fresh.Save().names(), QStringList({"BackColor"}));

    ctlControlBox bare; // stored without a colour: black
    bare.Load(PropertyBag());
    bare.Move(0, 0, 1500, 1500);
    EXPECT_EQ(bare.BackColor(), 0u);
    EXPECT_TRUE(isColor(bare.grab().toImage(), 50, 50, 0));

    fresh.setBackColor(0x00FF00);
    fresh.setCloseBox(false);
    const PropertyBag saved = fresh.Save();
    EXPECT_EQ(saved.names(), QStringList({"BackColor", "CloseBox"}));
    ctlControlBox loaded;
    loaded.Load(saved);
    loaded.show();
    const QImage shown = loaded.grab().toImage();
    EXPECT_TRUE(isColor(shown, 50, 50, 0x00FF00));
    EXPECT_FALSE(loaded.cmdClose->isVisible()); // hidden from the next paint on
}

TEST(ServerPanel, CloseButtonRaisesOneEventPerClick)
{
    testing_support::ProgramFolder folder;
    testing_support::RecordingPlayer player;
    common::ReleaseSoundPlayer();
    Form form;
    auto* panel = new ctlControlBox(&form);
    panel->InitNew();
    form.resize(400, 300);
    form.Show();
    QSignalSpy closed(panel, &ctlControlBox::CloseBox);
    clickAt(panel->cmdClose, QPoint(8, 8));
    EXPECT_EQ(closed.size(), 1);
    clickAt(panel->cmdClose, QPoint(8, 8));
    EXPECT_EQ(closed.size(), 2);
    EXPECT_TRUE(panel->isVisible()); // the window hides it, not the panel
    ASSERT_EQ(player.requests().size(), 2);
    EXPECT_EQ(player.requests().at(0).path, folder.file(QStringLiteral("Others/Sound/Click.wav")));

    panel->setCloseBox(false); // at once through the property
    EXPECT_FALSE(panel->cmdClose->isVisible());
    EXPECT_EQ(closed.size(), 2);
    form.Unload();
    common::ReleaseSoundPlayer();
}

namespace {
// A picture box of a known size, errors logged to a temporary error log.
class SideBar : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    PictureBox pic;

    void SetUp() override
    {
        common::ReleaseErrorHandler();
        common::ErrorHandler().setTraceMode(common::LogOnly);
        common::ErrorHandler().setErrorPath(folder.file(QStringLiteral("Data/Error.log")));
        pic.surface().setAutoRedraw(true);
        pic.resize(100, 510); // not shown: the side bar gives the picture its size when it draws
        pic.surface().setForeColor(White);
    }
    void TearDown() override
    {
        common::ReleaseErrorHandler();
        common::setErrorLogPathValue(QString());
    }
    QString errorLog() const { return QString::fromLatin1(folder.read(QStringLiteral("Data/Error.log"))); }
    QRgb at(int x, int y) const { return pic.surface().image().pixel(x, y) & 0xFFFFFF; }
};

} // namespace

TEST_F(SideBar, BandColoursForAKnownHeight)
{
    clsSideBar bar;
    bar.setDrawingObject(&pic);
    bar.setStartColor(0x000000);
    bar.setEndColor(0xFFFFFF);
    bar.Draw();
    // H = 510: bands of s = 2 pixels from the bottom; band k >= 1 has (k - 1) * 2 * 255 / 510 per component.
    for (int k = 0; k < 255; ++k) {
        const int level = k == 0 ? 0 : cint((k - 1) * 2 * 255.0 / 510);
        const QRgb expected = qRgb(level, level, level) & 0xFFFFFF;
        for (const int y : {510 - 2 * k - 1, 510 - 2 * k - 2})
            ASSERT_EQ(at(60, y), expected) << "band " << k << " row " << y;
    }
    EXPECT_EQ(at(60, 0), qRgb(253, 253, 253) & 0xFFFFFF); // under the top edge: start + 253 * 2 * delta / 510
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(SideBar, ColoursResolvedWhenSetAndDrawnOnlyWithAPictureAndAChange)
{
    clsSideBar bar;
    EXPECT_EQ(bar.StartColor(), 0u);
    EXPECT_EQ(bar.EndColor(), SysColor::ButtonFace);
    bar.setStartColor(0x0000FF); // no picture box yet: nothing drawn, nothing traced
    pic.surface().resize(pic.size());
    pic.surface().setBackColor(0x00FF00);
    bar.setDrawingObject(&pic);
    EXPECT_EQ(at(60, 509), qRgb(0, 255, 0) & 0xFFFFFF);

    bar.Draw();
    EXPECT_EQ(at(60, 509), qRgb(255, 0, 0) & 0xFFFFFF);   // the start colour at the bottom
    EXPECT_EQ(at(60, 0), qRgb(212, 206, 198) & 0xFFFFFF); // towards the button face at the top

    pic.surface().Cls();
    bar.setStartColor(0x0000FF); // its present value: no redraw
    EXPECT_EQ(at(60, 509), qRgb(0, 255, 0) & 0xFFFFFF);
    bar.setEndColor(0xFF0000); // a new value draws at once
    EXPECT_EQ(at(60, 509), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(at(60, 0), qRgb(2, 0, 253) & 0xFFFFFF);
}

TEST_F(SideBar, CaptionReadsUpwardAtTheBottomLeft)
{
    pic.surface().setFont(StdFont(QStringLiteral("Arial"), 8.25, true));
    clsSideBar bar;
    bar.setDrawingObject(&pic);
    bar.setStartColor(0x800000);
    bar.setEndColor(0x800000);
    bar.Draw();
    const QRect band(0, 0, 100, 510);
    EXPECT_EQ(countColor(pic.surface().image(), qRgb(255, 255, 255), band), 0); // no caption: bands only

    bar.setCaption(QStringLiteral("Workstations"));
    EXPECT_EQ(bar.Caption(), QStringLiteral("Workstations"));
    bar.Draw();
    const QRect ink = inkBox(pic.surface().image(), qRgb(0, 0, 0x80), band);
    ASSERT_FALSE(ink.isEmpty());
    // Turned a quarter: from 16 pixels above the bottom upward, one 11-pixel line (8.25 points, bold) wide.
    EXPECT_LE(ink.bottom(), 510 - 16);
    EXPECT_GE(ink.bottom(), 510 - 16 - 3);
    EXPECT_GE(ink.left(), 0);
    EXPECT_LE(ink.right(), 14);
    const int length = pic.surface().textSizePixels(QStringLiteral("Workstations")).width();
    EXPECT_NEAR(ink.height(), length, 3);
}

TEST_F(SideBar, FailuresAreTraced)
{
    clsSideBar bar;
    bar.Draw(); // no picture box
    EXPECT_TRUE(errorLog().contains(QRegularExpression(QStringLiteral("\t91\t[^\t]*\tclsSideBar.Draw\t"))));

    pic.surface().setFont(StdFont(QStringLiteral("A face name that is longer than thirty-three"), 9));
    bar.setDrawingObject(&pic);
    bar.Draw();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("clsSideBar.pOLEFontToLogFont(fntThis,hDC,tLF)")));

    // A picture less than a pixel high: a division by zero after the first band.
    pic.resize(100, 0);
    bar.Draw();
    EXPECT_TRUE(errorLog().contains(QRegularExpression(QStringLiteral("\t11\t[^\t]*\tclsSideBar.Draw\t"))));

    common::ErrorHandler().setTraceMode(common::ReRaise); // mode 0 passes the error on
    clsSideBar none;
    EXPECT_THROW(none.Draw(), platform::Error);
}
