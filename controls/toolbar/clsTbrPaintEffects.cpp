/*
 * Draws pictures pixel by pixel into the image of a device context: tiled, checked, through a mask
 * colour, embossed or plain. The picture methods wrap a bitmap, or an icon laid on a field of the
 * mask colour, in a temporary context and hand it to the matching DC method. PaintDisabledDC does
 * the embossing and uses PaintTransparentDC to build its shape. The class holds no state; what
 * lasts between calls is in the contexts passed in, whose text and background colours matter for
 * one-bit sources and the checked pattern.
 */
#include "controls/toolbar/clsTbrPaintEffects.h"

#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

#include <QPainter>

#include <vector>

namespace controls {

using platform::OleColor;
using platform::Picture;

namespace {
constexpr QRgb White = 0xFFFFFFFF;

// The RGB of an OLE colour; a colour that does not translate matches no pixel.
std::optional<QRgb> rgbOf(OleColor colour)
{
    // An OLE colour has red in its lowest byte and QRgb has blue there, so the bytes are taken
    // apart: 0xFF8000 gives red 0, green 128, blue 255.
    const qint64 t = TranslateColour(colour);
    if (t < 0)
        return std::nullopt;
    return qRgb(int(t & 0xFF), int((t >> 8) & 0xFF), int((t >> 16) & 0xFF));
}

QRgb rgbOr(OleColor colour, QRgb fallback)
{
    return rgbOf(colour).value_or(fallback);
}

bool inside(const QImage& image, int x, int y)
{
    // QImage must not be asked for a pixel outside its bounds; the loops here skip such positions,
    // which clips the drawing to both images.
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// Nearer black than white: the colour a one-bit shape takes for the pixel.
bool isDark(QRgb rgb)
{
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    // Squared distances to black and to white. Grey 127 gives 48387 against 49152 and is dark;
    // grey 128 gives the reverse and is not. Pure red is dark as well, since its parts add up to
    // less than half of 765.
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toBlack < toWhite;
}

// A Width x Height field of one colour with the icon drawn over it at its own size.
QImage iconOnField(const Picture& icon, int width, int height, QRgb field)
{
    // The icon is neither stretched nor shrunk: what exceeds the field is cut off, and its
    // transparent parts let the field colour show.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(field);
    QPainter p(&image);
    p.drawImage(0, 0, icon.image());
    return image;
}
} // namespace

void clsTbrPaintEffects::TileBitmapToHDC(TbrDC& lhDCDest, const Picture& picSource, int lLeft, int lTop, int lWidth,
                                         int lHeight, int lDestLeft, int lDestTop, int lDestWidth, int lDestHeight)
{
    Q_UNUSED(lLeft);
    Q_UNUSED(lTop);
    // The type is tested before the sizes, so a picture of the wrong type raises the error even
    // when there would be nothing to draw.
    if (picSource.type() != Picture::Bitmap)
        platform::Error::raise(481, platform::App::exeName(), QStringLiteral("Invalid picture"));
    // A step of 0 or less would never reach the end of the row.
    if (lWidth <= 0 || lHeight <= 0 || !lhDCDest.image)
        return;
    const QImage& bitmap = picSource.image();
    QImage& dest = *lhDCDest.image;
    const int right = lDestLeft + lDestWidth, bottom = lDestTop + lDestHeight;
    // With blocks 8 wide and a destination 20 wide from 0, x takes 0, 8 and 16 and the widths are
    // 8, 8 and 4. When the width divides evenly, as with 16, the last pass at x = 16 has width 0
    // and draws nothing.
    for (int x = lDestLeft; x <= right; x += lWidth) {
        for (int y = lDestTop; y <= bottom; y += lHeight) {
            const int w = x + lWidth > right ? right - x : lWidth;
            const int h = y + lHeight > bottom ? bottom - y : lHeight;
            // Where a block is larger than the bitmap, the pixels beyond the bitmap are skipped
            // and the destination shows through.
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < w; ++dx)
                    if (inside(bitmap, dx, dy) && inside(dest, x + dx, y + dy))
                        dest.setPixel(x + dx, y + dy, 0xFF000000 | bitmap.pixel(dx, dy));
        }
    }
}

void clsTbrPaintEffects::PaintDisabledPicture(TbrDC& hDCDest, const Picture& picSource, int xDest, int yDest, int Width,
                                              int Height, int xSrc, int ySrc, OleColor clrMask)
{
    if (picSource.isNone())
        return;
    // An icon needs no shape of its own here: PaintDisabledPictureEx lays it on a field of the
    // mask colour, which later counts as white.
    if (picSource.type() == Picture::Icon) {
        PaintDisabledPictureEx(hDCDest, xDest, yDest, Width, Height, picSource, xSrc, ySrc, clrMask,
                               platform::SysColor::Highlight3D, platform::SysColor::ButtonShadow);
        return;
    }
    if (Width <= 0 || Height <= 0)
        return;
    // The picture on white with its mask-coloured pixels left white, then embossed from there.
    QImage shape(Width, Height, QImage::Format_RGB32);
    shape.fill(White);
    // The shape has its own context starting at (0, 0), so the source offset is used up here and
    // the embossing call passes 0, 0. A picture that is neither bitmap nor icon leaves the shape
    // white, and nothing is painted.
    TbrDC shapeDC(shape);
    PaintTransparentPicture(shapeDC, picSource, 0, 0, Width, Height, xSrc, ySrc, clrMask);
    PaintDisabledDC(hDCDest, xDest, yDest, Width, Height, shapeDC, 0, 0, platform::RGB(255, 255, 255),
                    platform::SysColor::Highlight3D, platform::SysColor::ButtonShadow);
}

void clsTbrPaintEffects::PaintCheckedPattern(TbrDC& hDCDest, const TbrDC& hdcSrc, int xDest, int yDest, int wRequired,
                                             int hRequired, OleColor clrRequired)
{
    if (!hDCDest.image || !hdcSrc.image)
        return;
    // The pattern's bits: 1 where it is black.
    bool black[8][8];
    // A position the source image does not cover counts as black, so a pattern smaller than 8 x 8
    // is filled up with the background colour.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            black[y][x] = !inside(*hdcSrc.image, x, y) || (sourcePixel(hdcSrc, x, y) & 0xFFFFFF) == 0;
    // A required colour that does not translate becomes white.
    hDCDest.TextColor = rgbOr(clrRequired, White);
    QImage& dest = *hDCDest.image;
    // The pattern is counted from the destination corner, not from the image origin: with the
    // checkerboard resource, the pixel at (xDest, yDest) gets the text colour and its right
    // neighbour the background colour.
    for (int y = 0; y < hRequired; ++y)
        for (int x = 0; x < wRequired; ++x)
            if (inside(dest, xDest + x, yDest + y))
                dest.setPixel(xDest + x, yDest + y,
                              0xFF000000 | (black[y % 8][x % 8] ? hDCDest.BkColor : hDCDest.TextColor));
}

void clsTbrPaintEffects::PaintDisabledPictureEx(TbrDC& hDCDest, int xDest, int yDest, int Width, int Height,
                                                const Picture& picSource, int xSrc, int ySrc, OleColor clrMask,
                                                OleColor clrHighlight, OleColor clrShadow)
{
    if (picSource.type() == Picture::Bitmap) {
        // A context needs an image it may write to, hence the local copy; QImage shares the pixel
        // data, so this is cheap. It must outlive the context, which only points at it. A one-bit
        // bitmap is read through the context's default black and white, not through its own colour
        // table.
        QImage bitmap = picSource.image();
        const TbrDC source(bitmap);
        PaintDisabledDC(hDCDest, xDest, yDest, Width, Height, source, xSrc, ySrc, clrMask, clrHighlight, clrShadow);
    } else if (picSource.type() == Picture::Icon && Width > 0 && Height > 0) {
        // The field takes the mask colour so that the area around the icon drops out of the shape.
        // If the mask does not translate the field is white, which is never dark and so is not
        // painted either.
        QImage field = iconOnField(picSource, Width, Height, rgbOr(clrMask, White));
        const TbrDC source(field);
        PaintDisabledDC(hDCDest, xDest, yDest, Width, Height, source, 0, 0, clrMask, clrHighlight, clrShadow);
    }
}

void clsTbrPaintEffects::PaintDisabledDC(TbrDC& hDCDest, int xDest, int yDest, int Width, int Height,
                                         const TbrDC& hdcSrc, int xSrc, int ySrc, OleColor clrMask,
                                         OleColor clrHighlight, OleColor clrShadow)
{
    if (!hDCDest.image || !hdcSrc.image || Width <= 0 || Height <= 0)
        return;
    const QRgb shadow = rgbOr(clrShadow, White), highlight = rgbOr(clrHighlight, White);
    // The shape: the source block on white, its mask-coloured pixels staying white.
    QImage shapeImage(Width, Height, QImage::Format_RGB32);
    shapeImage.fill(White);
    TbrDC shape(shapeImage);
    // With a white mask, skipping the mask pixels and copying them give the same white shape, so
    // the block is copied directly.
    if (rgbOf(clrMask) == std::optional<QRgb>(qRgb(255, 255, 255))) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (inside(*hdcSrc.image, xSrc + x, ySrc + y))
                    shapeImage.setPixel(x, y, sourcePixel(hdcSrc, xSrc + x, ySrc + y));
    } else {
        PaintTransparentDC(shape, 0, 0, Width, Height, hdcSrc, xSrc, ySrc, clrMask);
    }
    // Both passes read the same table of dark pixels. The index is widened to size_t before
    // multiplying, so a large area does not overflow an int.
    std::vector<bool> dark(size_t(Width) * size_t(Height));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            dark[size_t(y) * Width + x] = isDark(shapeImage.pixel(x, y));
    QImage& dest = *hDCDest.image;
    auto paint = [&](int offset, QRgb colour) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // The shifted copy is cut at the block's own edges: a dark pixel in the last
                // column or row gets no highlight.
                const int tx = x + offset, ty = y + offset;
                if (dark[size_t(y) * Width + x] && tx < Width && ty < Height && inside(dest, xDest + tx, yDest + ty))
                    dest.setPixel(xDest + tx, yDest + ty, 0xFF000000 | colour);
            }
    };
    // The highlight must come first so that the shadow covers it where they meet. With dark pixels
    // at (2, 2) and (3, 3), the highlight goes to (3, 3) and (4, 4), then the shadow takes (2, 2)
    // and (3, 3), and only (4, 4) stays light.
    paint(1, highlight);
    paint(0, shadow);
}

void clsTbrPaintEffects::PaintTransparentDC(TbrDC& hDCDest, int xDest, int yDest, int Width, int Height,
                                            const TbrDC& hdcSrc, int xSrc, int ySrc, OleColor clrMask)
{
    if (!hDCDest.image || !hdcSrc.image)
        return;
    const std::optional<QRgb> mask = rgbOf(clrMask);
    QImage& dest = *hDCDest.image;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (!inside(*hdcSrc.image, xSrc + x, ySrc + y) || !inside(dest, xDest + x, yDest + y))
                continue;
            const QRgb s = sourcePixel(hdcSrc, xSrc + x, ySrc + y);
            // Without a translatable mask no pixel is left out and the block is copied whole.
            if (mask && (s & 0xFFFFFF) == (*mask & 0xFFFFFF))
                continue;
            dest.setPixel(xDest + x, yDest + y, s);
        }
}

void clsTbrPaintEffects::PaintTransparentPicture(TbrDC& hDCDest, const Picture& picSource, int xDest, int yDest,
                                                 int Width, int Height, int xSrc, int ySrc, OleColor clrMask)
{
    if (picSource.type() == Picture::Bitmap) {
        QImage bitmap = picSource.image();
        const TbrDC source(bitmap);
        PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, source, xSrc, ySrc, clrMask);
    } else if (picSource.type() == Picture::Icon && Width > 0 && Height > 0) {
        // The field pixels equal the mask and are skipped, leaving the destination around the icon
        // as it was; icon pixels of that very colour are skipped too. A mask that does not
        // translate gives a white field that is painted along with the icon.
        QImage field = iconOnField(picSource, Width, Height, rgbOr(clrMask, White));
        const TbrDC source(field);
        PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, source, xSrc, ySrc, clrMask);
    }
}

void clsTbrPaintEffects::PaintStandardPicture(TbrDC& hDCDest, const Picture& picSource, int xDest, int yDest, int Width,
                                              int Height, int xSrc, int ySrc)
{
    if (!hDCDest.image)
        return;
    QImage& dest = *hDCDest.image;
    if (picSource.type() == Picture::Bitmap) {
        // Read with pixel(), a one-bit bitmap shows the colours of its own table here, unlike in
        // the masked drawing.
        const QImage& bitmap = picSource.image();
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (inside(bitmap, xSrc + x, ySrc + y) && inside(dest, xDest + x, yDest + y))
                    dest.setPixel(xDest + x, yDest + y, 0xFF000000 | bitmap.pixel(xSrc + x, ySrc + y));
    } else if (picSource.type() == Picture::Icon && Width > 0 && Height > 0) {
        // The painter blends the icon, so its transparent parts keep the destination's pixels.
        QPainter p(&dest);
        p.drawImage(QRect(xDest, yDest, Width, Height), picSource.image());
    }
}

} // namespace controls
