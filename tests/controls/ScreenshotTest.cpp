// A window with every control of the server build, saved as an image for a person to look at
// ("controls-screenshot.png" in <build>/screenshots).
#undef CAFE_CLIENT_BUILD
#include "controls/CtlTransParent.h"
#include "controls/advAddress.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/clsSideBar.h"
#include "controls/ctlControlBox.h"

#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Twips.h"
#include "tests/controls/ControlChecks.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>

#include <gtest/gtest.h>

using namespace controls::server_build;
using namespace platform;
using namespace controls_test;

namespace {

// Builds one button the way a stored form would: its properties go into a bag, Load reads them,
// and the caption is then set once more. Alignment 2 centres the text. The button belongs to
// `parent` through Qt, so callers use the returned pointer but never delete it.
advCommandButton* button(QWidget* parent, const QString& caption, int appearance, OleColor back, int left, int top,
                         const StdFont& font = StdFont(QStringLiteral("Arial"), 8.25))
{
    auto* b = new advCommandButton(parent);
    PropertyBag design;
    design.WriteProperty(QStringLiteral("Caption"), caption);
    design.WriteProperty(QStringLiteral("BackColor"), qint32(back));
    design.WriteProperty(QStringLiteral("Appearance"), qint16(appearance));
    design.WriteProperty(QStringLiteral("Alignment"), qint16(2));
    design.WriteFont(QStringLiteral("Font"), font);
    b->Load(design);
    b->setCaption(caption); // registers the access key, as the designer does
    // At 15 twips a pixel this is 89 x 25 pixels. The caller may move the button again, as the
    // glyph buttons do.
    b->Move(left, top, 1335, 375);
    return b;
}

// The side banner.
void addSideBanner(Form& form)
{
    auto* picSide = new PictureBox(&form);
    picSide->setObjectName(QStringLiteral("picSide"));
    picSide->surface().setAutoRedraw(true);
    placeTwips(picSide, 0, 0, 600, 8100);
    picSide->surface().setForeColor(0xFFFFFF);
    picSide->surface().setFont(StdFont(QStringLiteral("Arial"), 12, true));
    // The side bar object lives only inside this function, so what it draws has to stay in the
    // picture's own surface. The picture's text colour and font are set before any drawing because
    // the caption is drawn with them.
    clsSideBar bar;
    bar.setDrawingObject(picSide);
    bar.setCaption(QStringLiteral("Cordavel Server"));
    // Colours hold blue in the high byte and red in the low one, so this is blue 0x6B, green 0x2E
    // and red 0. With the picture already set, each new colour value draws at once; the last Draw
    // paints the finished pair.
    bar.setStartColor(0x6B2E00);
    bar.setEndColor(0xF0D8B0);
    bar.Draw();
}

// Buttons: flat, framed, 3D, 3D held down, disabled, access key, and the symbol-font caption glyphs; returns the
// one with the access key.
advCommandButton* addButtons(Form& form)
{
    button(&form, QStringLiteral("Flat"), 0, 0xCEDBDE, 900, 150);
    button(&form, QStringLiteral("Framed"), 1, 0xCEDBDE, 2400, 150);
    button(&form, QStringLiteral("3D"), 2, 0xCEDBDE, 3900, 150);
    auto* held = button(&form, QStringLiteral("Held"), 2, 0xCEDBDE, 5400, 150);
    // A press without a release, so the button is still down when the window is grabbed.
    sendMouse(held, QEvent::MouseButtonPress, QPoint(20, 10));
    button(&form, QStringLiteral("Disabled"), 1, 0xCEDBDE, 6900, 150)->setEnabled(false);
    auto* focused = button(&form, QStringLiteral("E&xit"), 1, 0xEFF7F7, 8400, 150);
    const StdFont glyphs(QStringLiteral("Webdings"), 8.25);
    int left = 9900;
    for (const char* glyph : {"0", "1", "2", "r"}) {
        auto* b = button(&form, QString::fromLatin1(glyph), 1, 0xEFF7F7, left, 150, glyphs);
        // Replaces the size given by the helper with 255 twips, 17 pixels square. The lefts run
        // 9900, 10230, 10560 and 10890, which leaves 75 twips between glyphs and ends at 11145,
        // inside the 11400 wide window.
        b->Move(left, 150, 255, 255);
        left += 330;
    }
    return focused;
}

// The tab strip with three tabs.
advTapStrip* addTabStrip(Form& form)
{
    auto* strip = new advTapStrip(&form);
    PropertyBag tabs;
    tabs.WriteProperty(QStringLiteral("TabCaption1"), QStringLiteral("All"));
    tabs.WriteProperty(QStringLiteral("TabCaption2"), QStringLiteral("Active"));
    tabs.WriteProperty(QStringLiteral("TabCaption3"), QStringLiteral("Expired"));
    tabs.WriteProperty(QStringLiteral("ButtonCount"), qint16(3));
    strip->Load(tabs);
    strip->Move(900, 750, 10200, 2100);
    return strip;
}

// The panel with its close box and the address box on it; the window-shaping control on a small window
// of its own beside.
void addPanelAndShapedWindow(Form& form)
{
    auto* panel = new ctlControlBox(&form);
    // Gives the panel its design colour, which the test samples later; a panel loaded from an
    // empty bag would be black.
    panel->InitNew();
    panel->Move(900, 3150, 5100, 3000);
    auto* address = new advAddress(panel);
    address->Move(150, 420);

    auto* shaped = new QWidget(&form);
    shaped->setGeometry(twipsToPixels(6300), twipsToPixels(3150), 120, 80);
    auto* shaper = new CtlTransParent(shaped);
    // The test below picks out an ellipse with half axes of 60 and 40 pixels that fills the small
    // window: 57600 / 16 is 60 squared and 57600 / 36 is 40 squared. Pixels outside it keep the
    // button face colour.
    QImage maskImage(120, 80, QImage::Format_RGB32);
    maskImage.fill(toQRgb(SysColor::ButtonFace));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if ((x - 60) * (x - 60) * 16 + (y - 40) * (y - 40) * 36 < 60 * 60 * 16)
                maskImage.setPixel(x, y, qRgb(40, 90, 160));
    shaper->setMaskPicture(Picture::fromImage(maskImage));
}

} // namespace

TEST(ControlsScreenshot, EveryControlOnOneWindow)
{
    Form form;
    form.setObjectName(QStringLiteral("frmControls"));
    form.setCaption(QStringLiteral("Form controls"));
    form.setBackColor(0xDEE7EF);
    form.setFont(StdFont(QStringLiteral("Arial"), 8.25));
    form.Move(0, 0, 11400, 8100);
    addSideBanner(form);
    advCommandButton* focused = addButtons(form);
    advTapStrip* strip = addTabStrip(form);
    addPanelAndShapedWindow(form);

    form.Show();
    strip->cmdButton(1).setFocus();
    clickAt(&strip->cmdButton(1), QPoint(30, 10));
    // Comes after the tab click so that the focus ends here. Nothing may repaint this button
    // between its click and the grab, since a repaint removes the focus box.
    focused->setFocus();
    clickAt(focused, QPoint(20, 10)); // the focus box
    const QImage shot = form.grab().toImage();

    const QString path = testing_support::screenshotFolder() + QStringLiteral("/controls-screenshot.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    std::cout << "Screenshot of the form controls: " << path.toStdString() << std::endl;

    // The checks run on the file read back, not on the image in memory. A failed read gives a null
    // image, and the size assertion then stops the test before any pixel is sampled.
    const QImage saved = QImageReader(path).read();
    ASSERT_EQ(saved.size(), form.size());
    EXPECT_TRUE(isColor(saved, 10, form.height() - 1, 0x6B2E00)); // the side bar's start colour at the bottom
    // Panel pixel (150, 5) lies below the outline's top row and above the address box, which
    // starts 28 pixels down.
    EXPECT_TRUE(isColor(saved, twipsToPixels(900) + 150, twipsToPixels(3150) + 5, 0xB5BEC6)); // the panel
    EXPECT_TRUE(isColor(saved, twipsToPixels(6300) + 2, twipsToPixels(3150) + 2, 0xDEE7EF));  // cut away
    // Sixty pixels down the middle of the small window: 0 + 20 * 20 * 36 = 14400 is below 57600,
    // so the point is in the ellipse. The corner point (2, 2) above gives 105808 and is outside.
    EXPECT_TRUE(isColor(saved, twipsToPixels(6300) + 60, twipsToPixels(3150) + 60, RGB(40, 90, 160)));
    form.Unload();
}
