// The drawing surface of the owner-drawn controls, checked by sampling its pixels.
#include "platform/runtime/Error.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Twips.h"

#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {
constexpr OleColor White = RGB(255, 255, 255);
constexpr OleColor Red = RGB(255, 0, 0);
constexpr OleColor Blue = RGB(0, 0, 255);

// A 40 x 30 pixel white surface in pixel units.
Surface pixelSurface()
{
    Surface s(QSize(40, 30));
    s.setScaleMode(Surface::Pixels);
    s.setBackColor(White);
    return s;
}

bool is(const Surface& s, int x, int y, OleColor color)
{
    return s.image().pixel(x, y) == toQRgb(color);
}

// The bounding box of every pixel that is not the back colour.
QRect inked(const Surface& s)
{
    QRect box;
    for (int y = 0; y < s.image().height(); ++y)
        for (int x = 0; x < s.image().width(); ++x)
            if (s.image().pixel(x, y) != toQRgb(s.BackColor()))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}
} // namespace

TEST(Surface, LinesLeaveOutTheirEndPoint)
{
    Surface s = pixelSurface();
    s.Line(2, 5, 12, 5, Red);
    EXPECT_TRUE(is(s, 2, 5, Red));
    EXPECT_TRUE(is(s, 11, 5, Red));
    EXPECT_TRUE(is(s, 12, 5, White));
    EXPECT_TRUE(is(s, 1, 5, White));
    EXPECT_EQ(s.CurrentX(), 12);

    s.Line(20, 10, 20, 3, Blue); // upward: from 10 down to 4
    EXPECT_TRUE(is(s, 20, 10, Blue));
    EXPECT_TRUE(is(s, 20, 4, Blue));
    EXPECT_TRUE(is(s, 20, 3, White));

    s.Line(30, 20, 35, 25, Red); // diagonal
    EXPECT_TRUE(is(s, 34, 24, Red));
    EXPECT_TRUE(is(s, 35, 25, White));
}

TEST(Surface, TwipsAreFifteenToThePixel)
{
    Surface s(QSize(40, 30));
    s.setBackColor(White);
    EXPECT_EQ(s.ScaleMode(), Surface::Twips);
    EXPECT_EQ(s.ScaleWidth(), 600);
    EXPECT_EQ(s.ScaleHeight(), 450);
    s.Line(0, 150, 150, 150, Red); // pixels 0..9 of row 10
    EXPECT_TRUE(is(s, 9, 10, Red));
    EXPECT_TRUE(is(s, 10, 10, White));
    EXPECT_EQ(twipsToPixels(1190), 79);
    EXPECT_EQ(pixelsToTwips(80), 1200);
}

TEST(Surface, BoxesCoverTheirCornersUpToTheEnd)
{
    Surface s = pixelSurface();
    s.Box(2, 2, 8, 6, Red);
    // The outline runs over x 2..7 and y 2..5; the inside keeps the back colour (transparent fill).
    for (QPoint p : {QPoint(2, 2), QPoint(7, 2), QPoint(2, 5), QPoint(7, 5), QPoint(5, 2), QPoint(2, 4)})
        EXPECT_TRUE(is(s, p.x(), p.y(), Red)) << p.x() << "," << p.y();
    EXPECT_TRUE(is(s, 4, 4, White));
    EXPECT_TRUE(is(s, 8, 4, White));
    EXPECT_TRUE(is(s, 4, 6, White));

    s.setFillStyle(Fill::Solid);
    s.setFillColor(Blue);
    s.Box(10, 10, 16, 14, Red);
    EXPECT_TRUE(is(s, 12, 12, Blue));
    EXPECT_TRUE(is(s, 10, 10, Red));
    EXPECT_TRUE(is(s, 16, 12, White));

    s.BoxFilled(20, 20, 23, 22, Red); // x 20..22, y 20..21, whatever the fill settings
    EXPECT_TRUE(is(s, 20, 20, Red));
    EXPECT_TRUE(is(s, 22, 21, Red));
    EXPECT_TRUE(is(s, 23, 21, White));
    EXPECT_TRUE(is(s, 22, 22, White));

    s.BoxFilled(30, 12, 26, 8, Blue); // corners in any order
    EXPECT_TRUE(is(s, 26, 8, Blue));
    EXPECT_TRUE(is(s, 29, 11, Blue));
    EXPECT_TRUE(is(s, 30, 11, White));
}

TEST(Surface, WideLinesCoverThePixelBefore)
{
    Surface s = pixelSurface();
    s.setDrawWidth(2);
    s.Line(5, 10, 15, 10, Red);
    EXPECT_TRUE(is(s, 5, 9, Red));
    EXPECT_TRUE(is(s, 5, 10, Red));
    EXPECT_TRUE(is(s, 5, 11, White));
    EXPECT_THROW(s.setDrawWidth(0), Error);
}

TEST(Surface, TextGoesAtTheCurrentPosition)
{
    Surface s(QSize(200, 60));
    s.setBackColor(White);
    s.setForeColor(0);
    s.setFont(StdFont("Arial", 8.25));
    s.setCurrentX(300); // 20 pixels
    s.setCurrentY(150); // 10 pixels
    const double w = s.TextWidth("Exit"), h = s.TextHeight("Exit");
    EXPECT_GT(w, 0);
    EXPECT_EQ(h, s.TextHeight());
    s.Print("Exit", false);
    const QRect box = inked(s);
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 20);
    EXPECT_GE(box.top(), 10);
    EXPECT_LT(box.left(), 23);
    EXPECT_LE(box.right(), 20 + s.toPixelX(w));
    EXPECT_LE(box.bottom(), 10 + s.toPixelY(h));
    EXPECT_EQ(s.CurrentX(), 300 + w); // after the text on the same line
    s.Print("x");
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_EQ(s.CurrentY(), 150 + h);
}

TEST(Surface, ClearingAndColours)
{
    Surface s = pixelSurface();
    s.BoxFilled(0, 0, 10, 10, Red);
    s.setCurrentX(5);
    s.Cls();
    EXPECT_TRUE(is(s, 3, 3, White));
    EXPECT_EQ(s.CurrentX(), 0);
    s.setBackColor(SysColor::ButtonFace); // setting the back colour clears to it
    EXPECT_EQ(s.Point(3, 3), qint64(*TranslateColor(SysColor::ButtonFace)));
    EXPECT_EQ(s.Point(-1, 0), -1);
    EXPECT_THROW(s.setForeColor(0x80000040), Error); // no such system colour
    EXPECT_EQ(*TranslateColor(SysColor::ButtonFace), RGB(212, 208, 200));
    EXPECT_EQ(*TranslateColor(0x00EFF7F7), RGB(0xF7, 0xF7, 0xEF));
}

TEST(Surface, FontsMapToLinuxFacesAndSymbols)
{
    EXPECT_EQ(mappedFace("Arial"), "Liberation Sans");
    EXPECT_EQ(mappedFace("arial"), "Liberation Sans");
    EXPECT_EQ(glyphText("Webdings", "r"), QString(QChar(0x2715)));
    EXPECT_EQ(glyphText("Marlett", "012"), QStringLiteral("\u2581\u25A1\u2750"));
    EXPECT_EQ(glyphText("Arial", "r"), "r");
    StdFont f("Arial", 8.25, true);
    EXPECT_EQ(f.toQFont().pixelSize(), 11);
    EXPECT_EQ(f.Weight, 700);
    f.setSize(8.123456);
    EXPECT_DOUBLE_EQ(f.Size, 8.1235);
    EXPECT_EQ(StdFont("Webdings", 8.25).Charset, 2);
}

// The pictures of the symbol font are the symbols its characters stand for, and a face on the machine draws each.
TEST(Surface, WebdingsPicturesAreTheirOwnSymbols)
{
    const struct {
        const char* character;
        char32_t symbol;
    } rows[] = {
        {"U", 0x1F56C}, // bullhorn with sound waves: sound on
        {"V", 0x1F56B}, // bullhorn: sound off
        {"#", 0x1F572}, // the blocked sign
        {"@", 0x1F6E0}, // hammer and wrench: the quick functions
        {"i", 0x1F6C8}, // circled information source
        {"q", 0x1F5D8}, // clockwise semicircle arrows
        {"6", 0x25BC},  // down-pointing triangle
        {"r", 0x2715},  // the close cross
    };
    const QFont webdings = StdFont("Webdings", 15.75).toQFont();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.character);
        const QString shown = glyphText("Webdings", QString::fromLatin1(row.character));
        EXPECT_EQ(shown.toUcs4(), QList<uint>{uint(row.symbol)});
        bool drawn = false;
        for (const QString& family : webdings.families())
            drawn = drawn || QRawFont::fromFont(QFont(family)).supportsCharacter(row.symbol);
        EXPECT_TRUE(drawn) << "no face of " << webdings.families().join(", ").toStdString() << " has it";
    }
    EXPECT_EQ(glyphText("Webdings", "A"), "A"); // a character without a picture of ours stays itself
}

TEST(Surface, SymbolGlyphIsDrawn)
{
    Surface s(QSize(40, 40));
    s.setBackColor(White);
    s.setForeColor(0);
    s.setFont(StdFont("Webdings", 12));
    s.Print("r");
    EXPECT_FALSE(inked(s).isNull());
}

TEST(Raster, BlitsCombineByTheRasterOperation)
{
    QImage dst(4, 1, QImage::Format_RGB32);
    dst.fill(qRgb(0xF0, 0xF0, 0xF0));
    QImage src(4, 1, QImage::Format_RGB32);
    src.fill(qRgb(0x0F, 0xFF, 0x00));
    Raster::BitBlt(dst, 0, 0, 1, 1, src, 0, 0, Raster::SRCAND);
    Raster::BitBlt(dst, 1, 0, 1, 1, src, 0, 0, Raster::SRCPAINT);
    Raster::BitBlt(dst, 2, 0, 1, 1, src, 0, 0, Raster::DSna); // destination and not source
    Raster::BitBlt(dst, 3, 0, 1, 1, src, 0, 0, Raster::SRCCOPY);
    EXPECT_EQ(dst.pixel(0, 0) & 0xFFFFFF, qRgb(0x00, 0xF0, 0x00) & 0xFFFFFF);
    EXPECT_EQ(dst.pixel(1, 0) & 0xFFFFFF, qRgb(0xFF, 0xFF, 0xF0) & 0xFFFFFF);
    EXPECT_EQ(dst.pixel(2, 0) & 0xFFFFFF, qRgb(0xF0, 0x00, 0xF0) & 0xFFFFFF);
    EXPECT_EQ(dst.pixel(3, 0) & 0xFFFFFF, qRgb(0x0F, 0xFF, 0x00) & 0xFFFFFF);
}

TEST(Raster, MasksAndTransparentCopies)
{
    QImage pic(3, 1, QImage::Format_RGB32);
    pic.setPixel(0, 0, qRgb(255, 0, 255));
    pic.setPixel(1, 0, qRgb(1, 2, 3));
    pic.setPixel(2, 0, qRgb(255, 0, 255));
    const QImage mono = Raster::toMonochrome(pic, qRgb(255, 0, 255));
    EXPECT_EQ(mono.pixelIndex(0, 0), 1);
    EXPECT_EQ(mono.pixelIndex(1, 0), 0);
    const QImage back = Raster::fromMonochrome(mono, qRgb(0, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(back.pixel(1, 0) & 0xFFFFFF, 0u);

    QImage dst(3, 1, QImage::Format_RGB32);
    dst.fill(qRgb(9, 9, 9));
    Raster::TransparentBlt(dst, 0, 0, 3, 1, pic, 0, 0, qRgb(255, 0, 255));
    EXPECT_EQ(dst.pixel(0, 0), qRgb(9, 9, 9));
    EXPECT_EQ(dst.pixel(1, 0), qRgb(1, 2, 3));
}

TEST(Raster, ARegionShapesAControl)
{
    // A 10 x 6 mask picture: a 4 x 2 block of colour on the mask colour.
    QImage mask(10, 6, QImage::Format_RGB32);
    mask.fill(qRgb(255, 0, 255));
    for (int y = 2; y < 4; ++y)
        for (int x = 3; x < 7; ++x)
            mask.setPixel(x, y, qRgb(0, 128, 0));
    const QRegion region = Raster::regionFromMask(mask, qRgb(255, 0, 255));
    EXPECT_EQ(region.boundingRect(), QRect(3, 2, 4, 2));

    Form form;
    form.resize(40, 40);
    auto* shaped = new UserControl(&form);
    shaped->setGeometry(0, 0, 10, 6);
    Raster::setWindowRegion(shaped, region);
    form.Show();
    // Only the picture's pixels of the control remain: a click on a mask pixel reaches the window beneath.
    EXPECT_EQ(form.childAt(4, 2), shaped);
    EXPECT_EQ(form.childAt(1, 1), nullptr);
    EXPECT_EQ(form.childAt(8, 3), nullptr);
    Raster::setWindowRegion(shaped, QRegion()); // back to its rectangle
    EXPECT_EQ(form.childAt(1, 1), shaped);
    form.Unload();
}

TEST(Picture, TypeHandleAndHimetricSize)
{
    QTemporaryDir dir;
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = dir.filePath("logo.bmp");
    ASSERT_TRUE(image.save(path));
    const Picture pic = LoadPicture(path);
    EXPECT_EQ(pic.type(), Picture::Bitmap);
    EXPECT_NE(pic.Handle(), 0);
    EXPECT_EQ(pic.Width(), 2540); // an inch at 96 dots per inch
    EXPECT_EQ(pic.Height(), 1270);
    EXPECT_TRUE(LoadPicture("").isNone());
    EXPECT_EQ(LoadPicture("").Handle(), 0);
    try {
        LoadPicture(dir.filePath("missing.bmp"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
    }

    Surface s(QSize(120, 60));
    EXPECT_EQ(s.himetricToScaleX(pic.Width()), 1440); // twips
    s.PaintPicture(pic, 150, 0);
    EXPECT_EQ(s.image().pixel(10, 5), qRgb(0, 255, 0));
    EXPECT_NE(s.image().pixel(9, 5), qRgb(0, 255, 0));
}
