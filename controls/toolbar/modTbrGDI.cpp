/*
 * Paints rectangles, outlines and text into the image a TbrDC points at, and reads pixels back
 * from it. The drawing functions return at once when there is no image, and their pixel work goes
 * through plot, which clips to the image. Colours arrive as OLE colours and are turned into QRgb
 * before drawing, except for text, whose colour is already a QRgb.
 */
#include "controls/toolbar/modTbrGDI.h"

#include "platform/ui/Surface.h"

#include <QPainter>

#include <cmath>

namespace controls {

int roundEven(double v)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

qint64 TranslateColour(platform::OleColor colour)
{
    const std::optional<platform::OleColor> rgb = platform::TranslateColor(colour);
    return rgb ? qint64(*rgb) : -1;
}

namespace {
// A pen or brush made from a failed translation (-1) paints white, as a colour of all bits set does.
QRgb penRgb(platform::OleColor colour)
{
    const qint64 translated = TranslateColour(colour);
    const quint32 bgr = translated < 0 ? 0xFFFFFF : quint32(translated);
    // The red and blue bytes change places: 0xFF0000 is blue as an OLE colour and becomes qRgb(0,
    // 0, 255).
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void plot(QImage& image, int x, int y, QRgb rgb)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(x, y, 0xFF000000 | rgb);
}

// A one-pixel line that leaves out its end point; only straight lines are asked for here.
void line(QImage& image, int x1, int y1, int x2, int y2, QRgb rgb)
{
    // Equal end points draw nothing, and neither does a slanted line.
    if (y1 == y2) {
        for (int x = x1; x != x2; x += (x2 > x1 ? 1 : -1))
            plot(image, x, y1, rgb);
    } else if (x1 == x2) {
        for (int y = y1; y != y2; y += (y2 > y1 ? 1 : -1))
            plot(image, x1, y, rgb);
    }
}
} // namespace

void FillRectangle(TbrDC& dc, int x, int y, int w, int h, platform::OleColor colour)
{
    if (!dc.image || dc.image->isNull())
        return;
    const QRgb rgb = penRgb(colour);
    for (int py = y; py < y + h - 1; ++py)
        for (int px = x; px < x + w - 1; ++px)
            plot(*dc.image, px, py, rgb);
}

void Draw3DRect(TbrDC& dc, int x, int y, int w, int h, platform::OleColor topLeft, platform::OleColor bottomRight,
                qint64 fill)
{
    if (!dc.image || dc.image->isNull())
        return;
    // Filling comes first because it also covers the top row and left column; the row and column
    // it leaves out are covered by the outline.
    if (fill != -1)
        FillRectangle(dc, x, y, w, h, platform::OleColor(fill));
    const QRgb light = penRgb(topLeft);
    // Each line leaves out its end point, where the next begins. For 4 x 3 at (0, 0) they paint 3,
    // 2, 3 and 2 pixels, the whole border of 10 once each; the top right corner is light and the
    // bottom left dark.
    line(*dc.image, x + w - 1, y, x, y, light);
    line(*dc.image, x, y, x, y + h - 1, light);
    const QRgb dark = penRgb(bottomRight);
    line(*dc.image, x, y + h - 1, x + w - 1, y + h - 1, dark);
    line(*dc.image, x + w - 1, y + h - 1, x + w - 1, y, dark);
}

void DrawTextInRect(TbrDC& dc, const QString& text, float x, float y, float w, float h, int format,
                    const platform::StdFont& font, QRgb colour)
{
    if (!dc.image || dc.image->isNull())
        return;
    // The edges are rounded, not the size, so neighbouring rectangles share an edge: x = 0.5 with
    // w = 1 runs from 0 to 2.
    const int left = roundEven(x), top = roundEven(y), right = roundEven(x + w), bottom = roundEven(y + h);
    const QRect rect(left, top, right - left, bottom - top);
    int align = 0;
    align |= (format & platform::DT::Center)  ? Qt::AlignHCenter
             : (format & platform::DT::Right) ? Qt::AlignRight
                                              : Qt::AlignLeft;
    // Vertical placement counts only for a single line; other text starts at the top.
    if (format & platform::DT::SingleLine)
        align |= (format & platform::DT::VCenter)  ? Qt::AlignVCenter
                 : (format & platform::DT::Bottom) ? Qt::AlignBottom
                                                   : Qt::AlignTop;
    if (!(format & platform::DT::NoPrefix))
        align |= Qt::TextShowMnemonic;
    QString shown = platform::glyphText(font.Name, text);
    // A carriage return and line feed pair becomes one space.
    if (format & platform::DT::SingleLine)
        shown.replace('\n', ' ').remove('\r');
    QPainter p(dc.image);
    p.setFont(font.toQFont());
    p.setPen(QColor::fromRgb(colour));
    if (!(format & platform::DT::NoClip))
        p.setClipRect(rect);
    p.drawText(rect, align, shown);
}

void TextOutRotated(TbrDC& dc, int x, int y, const QString& text, const QFont& font, const QString& faceName,
                    double angle, QRgb colour)
{
    if (!dc.image || dc.image->isNull())
        return;
    const QFontMetrics fm(font);
    QPainter p(dc.image);
    p.setFont(font);
    p.setPen(QColor::fromRgb(colour));
    p.translate(x, y);
    // The origin is moved first so that the text turns about (x, y); Qt turns clockwise, hence the
    // minus sign.
    p.rotate(-angle);
    // Qt places text by its baseline, so it is lowered by the ascent. At 90 degrees that puts the
    // baseline an ascent to the right of x.
    p.drawText(QPoint(0, fm.ascent()), platform::glyphText(faceName, text));
}

QRgb sourcePixel(const TbrDC& dc, int x, int y)
{
    // The caller must make sure that there is an image and that (x, y) lies inside it; nothing is
    // checked here.
    const QImage& image = *dc.image;
    if (image.depth() == 1)
        return 0xFF000000 | (image.pixelIndex(x, y) ? dc.BkColor : dc.TextColor);
    return 0xFF000000 | image.pixel(x, y);
}

} // namespace controls
