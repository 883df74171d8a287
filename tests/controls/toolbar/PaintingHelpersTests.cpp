// The raster helpers of the tool bar on per-pixel images: 3D rectangles, fills, the checked pattern, tiling,
// transparent and embossed pictures, the memory bitmap and the turned font.
#include "controls/toolbar/clsTbrLogFont.h"
#include "controls/toolbar/clsTbrMemoryBitmap.h"
#include "controls/toolbar/clsTbrPaintEffects.h"
#include "controls/toolbar/modTbrGDI.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace controls;
using platform::OleColor;
using platform::Picture;

namespace {
// The QRgb constants carry a full alpha byte so that they compare equal to what at() returns; the
// OleColor ones are for the arguments of the helpers. The two forms do not mix.
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Magenta = 0xFFFF00FF;
constexpr OleColor OleRed = platform::RGB(255, 0, 0);
constexpr OleColor OleBlue = platform::RGB(0, 0, 255);
constexpr OleColor OleMagenta = platform::RGB(255, 0, 255);

// The default grey stands for "not drawn on": a test that counts Grey pixels and gets width times
// height has shown that nothing was painted.
QImage canvas(int w, int h, QRgb fill = Grey)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QRgb at(const QImage& image, int x, int y)
{
    // The alpha byte is forced to FF, so a comparison rests on the three colour channels alone.
    // QImage::pixel needs coordinates inside the image.
    return image.pixel(x, y) | 0xFF000000;
}

// Matches exact colours only. Together with a few at() probes, the total rules out stray pixels
// that the probes would miss.
int count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += at(image, x, y) == colour;
    return n;
}

// A bitmap: a black 2 x 2 square at (1, 1) on magenta, 4 x 4.
Picture squareOnMagenta()
{
    // Of the 16 pixels 12 are margin and 4 are black, so a masked drawing leaves 4 changed pixels
    // where a plain one leaves 16.
    QImage image = canvas(4, 4, Magenta);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x)
            image.setPixel(x, y, Black);
    return Picture::fromImage(image);
}
} // namespace

TEST(modTbrGDI, Draw3DRectCoversExactlyTheRectangle)
{
    QImage image = canvas(8, 8);
    TbrDC dc(image);
    // The last two numbers are a width and a height: 4 x 3 from (1, 1) covers x 1..4 and y 1..3.
    // FillRectangle below takes the same numbers as right and bottom edges.
    Draw3DRect(dc, 1, 1, 4, 3, OleRed, OleBlue);
    // Top row x 2..4 and left column y 1..2 light; bottom row x 1..3 and right column y 2..3 dark.
    EXPECT_EQ(at(image, 1, 1), Red);
    EXPECT_EQ(at(image, 3, 1), Red);
    EXPECT_EQ(at(image, 1, 2), Red);
    EXPECT_EQ(at(image, 4, 1), Red); // the top row runs to the last column; the right column starts a row lower
    EXPECT_EQ(at(image, 1, 3), Blue);
    EXPECT_EQ(at(image, 4, 3), Blue);
    EXPECT_EQ(at(image, 2, 2), Grey);
    EXPECT_EQ(at(image, 5, 1), Grey);
    // The outline of 4 x 3 has 2 * 4 + 2 * 3 - 4 = 10 pixels, five of each colour. The exact sum
    // shows that no corner is missed and nothing is drawn outside or within.
    EXPECT_EQ(count(image, Red) + count(image, Blue), 10);

    QImage one = canvas(4, 4);
    TbrDC oneDC(one);
    Draw3DRect(oneDC, 1, 1, 1, 1, OleRed, OleBlue);
    EXPECT_EQ(count(one, Grey), 16) << "a 1 x 1 rectangle has only lines of zero length";

    // The smallest size at which something shows: each of the four lines is one pixel long, and
    // together they fill the square.
    QImage two = canvas(4, 4);
    TbrDC twoDC(two);
    Draw3DRect(twoDC, 1, 1, 2, 2, OleRed, OleBlue);
    EXPECT_EQ(at(two, 1, 1), Red);
    EXPECT_EQ(at(two, 2, 1), Red);
    EXPECT_EQ(at(two, 1, 2), Blue);
    EXPECT_EQ(at(two, 2, 2), Blue);
}

TEST(modTbrGDI, FillRectangleLeavesOutTheRightAndBottomEdges)
{
    QImage image = canvas(8, 8);
    TbrDC dc(image);
    // Here 4 and 3 are edges that are not painted themselves: x 1..3 and y 1..2, hence 3 * 2
    // pixels.
    FillRectangle(dc, 1, 1, 4, 3, OleRed);
    EXPECT_EQ(count(image, Red), 3 * 2);
    EXPECT_EQ(at(image, 3, 2), Red);
    EXPECT_EQ(at(image, 4, 1), Grey);
    EXPECT_EQ(at(image, 1, 3), Grey);
}

TEST(clsTbrPaintEffects, CheckedPatternIsAOnePixelCheckerboardOfTheColourAndTheBackground)
{
    clsTbrMemoryBitmap dither;
    // Asserted, not just expected, because the painting below takes its pattern from this bitmap's
    // device context.
    ASSERT_TRUE(dither.CreateByResource(platform::Variant("DITHER")));
    EXPECT_EQ(dither.Width(), 8);
    EXPECT_EQ(dither.Height(), 8);

    QImage image = canvas(30, 20);
    TbrDC dc(image, Black, Blue);
    clsTbrPaintEffects effects;
    effects.PaintCheckedPattern(dc, dither.hDC(), 2, 1, 20, 16, OleRed);
    // The phase starts at the destination corner; 20 x 16 covers tile columns 8, 8 and 4 wide.
    EXPECT_EQ(at(image, 2, 1), Red);
    EXPECT_EQ(at(image, 3, 1), Blue);
    EXPECT_EQ(at(image, 2, 2), Blue);
    // The last covered pixel is (2 + 20 - 1, 1 + 16 - 1). Its offsets from the corner, 19 and 15,
    // add up to an even number, so it has the corner's colour; (3, 1) with offset 1 + 0 is odd and
    // takes the background.
    EXPECT_EQ(at(image, 21, 16), Red);
    EXPECT_EQ(at(image, 22, 1), Grey);
    EXPECT_EQ(at(image, 2, 17), Grey);
    // 20 x 16 is 320 pixels, shared equally. A seam out of step between two tiles would show up in
    // the probes or in these totals.
    EXPECT_EQ(count(image, Red), 160);
    EXPECT_EQ(count(image, Blue), 160);
    EXPECT_EQ(dc.TextColor | 0xFF000000, Red) << "the destination keeps the pattern colour as its text colour";
}

TEST(clsTbrPaintEffects, TilingCutsTheLastBlocksAndNeverLoopsOnAnEmptyBlock)
{
    QImage tileImage = canvas(3, 2, Red);
    // One blue pixel marks the origin of the tile, so each blue pixel in the result shows where a
    // block begins.
    tileImage.setPixel(0, 0, Blue);
    const Picture tile = Picture::fromImage(tileImage);
    QImage image = canvas(10, 10);
    TbrDC dc(image);
    clsTbrPaintEffects effects;
    // The 3 x 2 block is repeated over 7 x 5 from (1, 1): blocks start at x 1, 4, 7 and y 1, 3, 5.
    // The one at (7, 5) is cut to a single pixel, its blue corner.
    effects.TileBitmapToHDC(dc, tile, 0, 0, 3, 2, 1, 1, 7, 5);
    EXPECT_EQ(at(image, 1, 1), Blue);
    EXPECT_EQ(at(image, 4, 3), Blue);
    EXPECT_EQ(at(image, 7, 5), Blue);
    EXPECT_EQ(at(image, 7, 6), Grey);
    EXPECT_EQ(at(image, 8, 1), Grey);
    EXPECT_EQ(count(image, Red) + count(image, Blue), 7 * 5);

    // A block of no width or height would never reach the end: nothing is drawn.
    for (auto [w, h] : {std::pair{0, 2}, {3, 0}, {-1, 2}, {3, -4}}) {
        QImage untouched = canvas(10, 10);
        TbrDC udc(untouched);
        effects.TileBitmapToHDC(udc, tile, 0, 0, w, h, 0, 0, 10, 10);
        EXPECT_EQ(count(untouched, Grey), 100) << w << " x " << h;
    }

    QImage other = canvas(4, 4);
    TbrDC odc(other);
    try {
        effects.TileBitmapToHDC(odc, Picture::fromIcon(QIcon(QPixmap::fromImage(canvas(4, 4, Red))), QSize(4, 4)), 0, 0,
                                2, 2, 0, 0, 4, 4);
        // Reached only if the call returns normally. FAIL leaves the test function at once, and it
        // does so without throwing, so the handler below does not see it.
        FAIL() << "an icon is no bitmap";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 481);
    }
}

TEST(clsTbrPaintEffects, PicturesAreDrawnPlainlyOrThroughTheirMaskColour)
{
    clsTbrPaintEffects effects;
    const Picture square = squareOnMagenta();

    QImage plain = canvas(6, 6);
    TbrDC plainDC(plain);
    // Source (0, 0) lands on (1, 1), so the margin is copied there and the black square moves to x
    // and y 2..3.
    effects.PaintStandardPicture(plainDC, square, 1, 1, 4, 4, 0, 0);
    EXPECT_EQ(at(plain, 1, 1), Magenta);
    EXPECT_EQ(at(plain, 2, 2), Black);

    QImage masked = canvas(6, 6);
    TbrDC maskedDC(masked);
    effects.PaintTransparentPicture(maskedDC, square, 1, 1, 4, 4, 0, 0, OleMagenta);
    EXPECT_EQ(at(masked, 1, 1), Grey);
    EXPECT_EQ(at(masked, 2, 2), Black);
    EXPECT_EQ(count(masked, Black), 4);
    EXPECT_EQ(count(masked, Magenta), 0);

    // An icon is drawn at its own size onto a field of the mask colour: what passes the field is cut.
    QImage iconImage(6, 6, QImage::Format_ARGB32);
    iconImage.fill(Qt::transparent);
    // The unnamed painter is destroyed at the end of this statement, which ends the painting
    // before the image is turned into a pixmap.
    QPainter(&iconImage).fillRect(0, 0, 6, 6, QColor(Qt::blue));
    const Picture icon = Picture::fromIcon(QIcon(QPixmap::fromImage(iconImage)), QSize(6, 6));
    QImage cut = canvas(10, 10);
    TbrDC cutDC(cut);
    // The field is 4 x 4 at (2, 2), so 16 of the icon's 36 blue pixels arrive.
    effects.PaintTransparentPicture(cutDC, icon, 2, 2, 4, 4, 0, 0, OleMagenta);
    EXPECT_EQ(count(cut, Blue), 16);

    QImage none = canvas(4, 4);
    TbrDC noneDC(none);
    // An empty picture is accepted by all three calls: no error is raised and the canvas keeps its
    // 16 grey pixels.
    effects.PaintTransparentPicture(noneDC, Picture(), 0, 0, 4, 4, 0, 0, OleMagenta);
    effects.PaintStandardPicture(noneDC, Picture(), 0, 0, 4, 4, 0, 0);
    effects.PaintDisabledPicture(noneDC, Picture(), 0, 0, 4, 4, 0, 0, OleMagenta);
    EXPECT_EQ(count(none, Grey), 16);
}

TEST(clsTbrPaintEffects, DisabledPicturesAreEmbossedFromTheirDarkPixels)
{
    clsTbrPaintEffects effects;
    // The expected colours are looked up from the system colours, not written as fixed values, so
    // the test holds under whichever palette is in force.
    const QRgb highlight = platform::toQRgb(platform::SysColor::Highlight3D) | 0xFF000000;
    const QRgb shadow = platform::toQRgb(platform::SysColor::ButtonShadow) | 0xFF000000;

    // A red ground, since a system shadow colour may itself be a grey and could then not be told
    // from the default canvas.
    QImage image = canvas(8, 8, Red);
    TbrDC dc(image);
    effects.PaintDisabledPicture(dc, squareOnMagenta(), 2, 2, 4, 4, 0, 0, OleMagenta);
    // The dark square (3..4, 3..4) in shadow, its copy one pixel right and down in highlight where not covered.
    EXPECT_EQ(at(image, 3, 3), shadow);
    EXPECT_EQ(at(image, 4, 4), shadow);
    EXPECT_EQ(at(image, 5, 5), highlight);
    EXPECT_EQ(at(image, 5, 3), Red) << "the copy starts a row lower";
    EXPECT_EQ(at(image, 5, 4), highlight);
    EXPECT_EQ(at(image, 2, 2), Red) << "mask-coloured pixels stay as they were";
    EXPECT_EQ(count(image, shadow), 4);
    // The copy covers (4..5, 4..5), and its pixel (4, 4) lies under the shadow square. That leaves
    // 4 - 1 = 3 highlight pixels.
    EXPECT_EQ(count(image, highlight), 3);

    // A mask colour of white: the source is taken as it stands, and a light shape gives no embossed pixels.
    QImage light = canvas(4, 4, Red);
    TbrDC lightDC(light);
    QImage source = canvas(4, 4, qRgb(200, 200, 200));
    const TbrDC sourceDC(source);
    effects.PaintDisabledDC(lightDC, 0, 0, 4, 4, sourceDC, 0, 0, platform::RGB(255, 255, 255), OleBlue, OleRed);
    EXPECT_EQ(count(light, Red), 16);
}

TEST(clsTbrMemoryBitmap, HoldsACopyAndReportsFailuresWithItsSource)
{
    // The program name becomes the first part of the error source checked below. It is set for the
    // whole process, so the test puts the empty name back at its end.
    platform::App::setExeName(QStringLiteral("Marlbeck"));
    clsTbrMemoryBitmap bitmap;
    EXPECT_TRUE(bitmap.Picture().isNone());
    EXPECT_EQ(bitmap.hBmp(), 0);
    // An empty picture is answered with False, while a picture of the wrong kind raises an error;
    // callers have to handle both.
    EXPECT_FALSE(bitmap.CreateByPicture(Picture()));
    ASSERT_TRUE(bitmap.CreateByPicture(squareOnMagenta()));
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(at(bitmap.Picture().image(), 1, 1), Black);
    EXPECT_NE(bitmap.hBmp(), 0);

    try {
        bitmap.CreateByPicture(Picture::fromIcon(QIcon(QPixmap::fromImage(canvas(4, 4))), QSize(4, 4)));
        FAIL() << "an icon is refused";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 481);
        EXPECT_EQ(e.description(), "Picture property must be of type Bitmap");
        EXPECT_EQ(e.source(), "Marlbeck.clsTbrMemoryBitmap:CreateByPicture");
    }
    // The handle was not 0 before the refused icon, so a caller cannot count on the former bitmap
    // after a failed attempt.
    EXPECT_EQ(bitmap.hBmp(), 0) << "each attempt first empties the object";
    try {
        bitmap.CreateByFile(QStringLiteral("/nonexistent/picture.bmp"));
        FAIL() << "a missing file is an error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.source(), "Marlbeck.clsTbrMemoryBitmap:CreateByFile");
    }
    EXPECT_THROW(bitmap.CreateByResource(platform::Variant("NO_SUCH")), platform::Error);
    // The refused icon has already emptied the object, so this also shows that ClearUp may be
    // called with nothing held.
    bitmap.ClearUp();
    EXPECT_EQ(bitmap.Width(), 0);
    platform::App::setExeName(QString());
}

TEST(clsTbrLogFont, MakesATurnedFontAndKeepsItWhileTheAngleStays)
{
    clsTbrLogFont font;
    EXPECT_EQ(font.handle(), 0);
    // The angle may be set before there is a font: it is kept and applied once setLOGFONT supplies
    // one.
    font.setRotation(90);
    EXPECT_EQ(font.handle(), 0) << "no font yet";
    font.setLOGFONT(platform::StdFont(QStringLiteral("Arial"), 8.25, true));
    const qint64 first = font.handle();
    EXPECT_NE(first, 0);
    // The escapement counts tenths of a degree, so 90 degrees give 900 and 45 give 450.
    EXPECT_EQ(font.Escapement(), 900);
    // 8.25 points at 96 dots per inch are 8.25 * 96 / 72 = 11 pixels. A negative height in a
    // LOGFONT means character height, without the internal leading.
    EXPECT_EQ(font.Height(), -11);
    EXPECT_TRUE(font.LOGFONT()->Bold);
    font.setRotation(90);
    // Setting the same angle again must not make a new font, so a handle fetched earlier stays
    // current; only the change to 45 replaces it.
    EXPECT_EQ(font.handle(), first);
    font.setRotation(45);
    EXPECT_NE(font.handle(), first);
    EXPECT_EQ(font.Escapement(), 450);
    // Passing no font drops the current one: the handle returns to 0 and LOGFONT() is empty again.
    font.setLOGFONT(std::nullopt);
    EXPECT_EQ(font.handle(), 0);
    EXPECT_FALSE(font.LOGFONT().has_value());
}

TEST(modTbrIFceComp, PathHelpers)
{
    // Only the last dot counts, and it goes along with what follows it: "a.b.c" keeps "a.b", a
    // leading dot leaves nothing, and text without a dot is returned whole.
    const std::pair<QString, QString> strip[] = {
        {"picture.bmp", "picture"}, {"a.b.c", "a.b"}, {".bmp", ""}, {".", ""}, {"abc.", "abc"}, {"abc", "abc"}};
    for (const auto& [text, expected] : strip)
        EXPECT_EQ(StripLastDotPart(text), expected) << text.toStdString();
    // Both kinds of slash separate. A path that ends in one has an empty file name, and text
    // without any is itself the name.
    const std::pair<QString, QString> names[] = {{"", ""},
                                                 {"C:\\Pictures\\Save.ico", "Save.ico"},
                                                 {"/home/op/Save.ico", "Save.ico"},
                                                 {"C:\\Pictures\\", ""},
                                                 {"Save.ico", "Save.ico"}};
    for (const auto& [path, expected] : names)
        EXPECT_EQ(FileNameOfPath(path), expected) << path.toStdString();
}
