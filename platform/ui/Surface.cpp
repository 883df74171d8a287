/*
 * Keeps a drawing in one 32-bit image and changes it in place. Calls in scale units round to
 * pixels first; points, lines, outlines and solid fills then end in plot, which clips and applies
 * the draw mode, while hatches, text and pictures go through a QPainter, which does not use that
 * mode. LineTo and Print start at the current position, which the point, line and box calls move
 * to their last point. An empty size means a null image, so painters are opened only after a test
 * for it. The Raster functions share none of this state and work on what they are given.
 */
#include "platform/ui/Surface.h"

#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace platform {

namespace {
int roundToPixel(double v)
{
    // Halves round away from zero: in twips, at 15 to the pixel, 22 falls on pixel 1 and 23 on
    // pixel 2.
    return int(std::lround(v));
}

Qt::BrushStyle brushFor(int fillStyle)
{
    switch (fillStyle) {
    case Fill::HorizontalLine:
        return Qt::HorPattern;
    case Fill::VerticalLine:
        return Qt::VerPattern;
    case Fill::UpwardDiagonal:
        return Qt::BDiagPattern;
    case Fill::DownwardDiagonal:
        return Qt::FDiagPattern;
    case Fill::Cross:
        return Qt::CrossPattern;
    case Fill::DiagonalCross:
        return Qt::DiagCrossPattern;
    // Transparent has no case of its own and would come out solid, so Box tests for it before
    // asking for a brush.
    default:
        return Qt::SolidPattern;
    }
}

QStringList textLines(const QString& text)
{
    QString t = text;
    // Makes CR LF and LF breaks alike; an empty text still splits into one empty line.
    t.remove('\r');
    return t.split('\n');
}
} // namespace

Surface::Surface(QSize pixels)
{
    resize(pixels);
}

void Surface::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(0, 0));
    if (pixels == m_image.size())
        return;
    // With no width or no height the old drawing is dropped, and nothing can be drawn until a
    // later resize gives the surface pixels again.
    if (pixels.isEmpty()) {
        m_image = QImage();
        return;
    }
    QImage next(pixels, QImage::Format_RGB32);
    next.fill(toQRgb(m_backColor));
    // The painter lives only in this block, so it has ended before the new image is assigned to
    // m_image.
    if (!m_image.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = next;
}

void Surface::setScaleMode(int mode)
{
    if (mode != Twips && mode != Pixels)
        Error::raise(ErrNo::InvalidPropertyValue);
    // The current position keeps its numbers, not its place: 150 in twips is pixel 10, and after a
    // change to pixels it is pixel 150.
    m_scaleMode = mode;
}

double Surface::ScaleWidth() const
{
    return m_image.width() * unitsPerPixel();
}
double Surface::ScaleHeight() const
{
    return m_image.height() * unitsPerPixel();
}
int Surface::toPixelX(double x) const
{
    return roundToPixel(x / unitsPerPixel());
}
int Surface::toPixelY(double y) const
{
    return roundToPixel(y / unitsPerPixel());
}
double Surface::fromPixelX(double px) const
{
    return px * unitsPerPixel();
}
double Surface::fromPixelY(double py) const
{
    return py * unitsPerPixel();
}
double Surface::himetricToScaleX(double himetric) const
{
    return himetricToPixels(himetric) * unitsPerPixel();
}
double Surface::himetricToScaleY(double himetric) const
{
    return himetricToPixels(himetric) * unitsPerPixel();
}

void Surface::setBackColor(OleColor color)
{
    toQRgb(color); // an invalid colour is refused before anything changes
    m_backColor = color;
    Cls();
}

void Surface::setForeColor(OleColor color)
{
    // Called for its check alone; the colour is stored as given and converted each time something
    // is drawn.
    toQRgb(color);
    m_foreColor = color;
}

void Surface::setFillColor(OleColor color)
{
    toQRgb(color);
    m_fillColor = color;
}

void Surface::setFillStyle(int style)
{
    // A range test is enough because the styles run from 0 to 7 without a gap.
    if (style < Fill::Solid || style > Fill::DiagonalCross)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_fillStyle = style;
}

void Surface::setDrawWidth(int width)
{
    if (width < 1 || width > 32767)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_drawWidth = width;
}

void Surface::setDrawMode(int mode)
{
    // Each number from 1 to 16 is accepted, but plot tells only 6 (invert) and 7 (xor) apart; the
    // others draw as a plain copy.
    if (mode < 1 || mode > 16)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_drawMode = mode;
}

void Surface::setPicture(const platform::Picture& picture)
{
    m_picture = picture;
    // Drawn at once, so what was on the surface is lost and the current position returns to the
    // origin.
    Cls();
}

void Surface::Cls()
{
    m_image.fill(toQRgb(m_backColor));
    // fill does nothing on a null image, but a painter needs one with pixels.
    if (!m_picture.isNone() && !m_image.isNull()) {
        QPainter p(&m_image);
        p.drawImage(0, 0, m_picture.image());
    }
    m_currentX = 0;
    m_currentY = 0;
}

QRgb Surface::penColor(std::optional<OleColor> color) const
{
    return toQRgb(color.value_or(m_foreColor));
}

void Surface::plot(int x, int y, QRgb rgb)
{
    // Clipping happens here, for each pixel, so strokes and solid fills may run past the edges.
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    switch (m_drawMode) {
    case DrawModeValue::Invert:
        // The pen colour plays no part: 0x123456 becomes 0xEDCBA9, and a second pass brings it
        // back.
        line[x] = 0xFF000000 | (~line[x] & 0xFFFFFF);
        break;
    case DrawModeValue::XorPen:
        // Drawing the same pixel twice in the same colour restores it, the way to show and remove
        // a rubber band.
        line[x] = 0xFF000000 | ((line[x] ^ rgb) & 0xFFFFFF);
        break;
    default:
        line[x] = 0xFF000000 | rgb;
        break;
    }
}

void Surface::stroke(int x, int y, QRgb rgb)
{
    if (m_drawWidth == 1) {
        plot(x, y, rgb);
        return;
    }
    // A wide pen is centred on the point: a width of 2 covers the point and the pixel before it.
    const int from = -(m_drawWidth / 2);
    // The square grows from its first corner: with a width of 3, from is -1 and the dot covers x -
    // 1 to x + 1.
    for (int dy = 0; dy < m_drawWidth; ++dy)
        for (int dx = 0; dx < m_drawWidth; ++dx)
            plot(x + from + dx, y + from + dy, rgb);
}

void Surface::lineAt(int x1, int y1, int x2, int y2, QRgb rgb)
{
    // Bresenham from the first point up to, not including, the end point.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    // dy is kept negative so that err can hold both distances in one sum. From (0, 0) to (3, 1),
    // dx is 3, dy is -1 and err starts at 2; the pixels drawn are (0, 0), (1, 0) and (2, 1).
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    // A line whose ends fall on the same pixel draws nothing.
    while (!(x == x2 && y == y2)) {
        stroke(x, y, rgb);
        // Taken once, before either step changes err, so that both tests judge the same error;
        // when both hold, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::fillPixels(int x1, int y1, int x2, int y2, QRgb rgb, Qt::BrushStyle style)
{
    // The corners may come in any order; after the swaps the larger coordinate is the one left
    // out.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (m_image.isNull())
        return;
    if (style == Qt::SolidPattern) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                plot(x, y, rgb);
        return;
    }
    // The painter draws only the lines of the hatch and leaves the pixels between them as they
    // were.
    QPainter p(&m_image);
    p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QBrush(QColor::fromRgb(rgb), style));
}

void Surface::PSet(double x, double y, std::optional<OleColor> color)
{
    stroke(toPixelX(x), toPixelY(y), penColor(color));
    // Stored as given, not rounded to the pixel, so relative steps do not gather rounding errors.
    m_currentX = x;
    m_currentY = y;
}

qint64 Surface::Point(double x, double y) const
{
    const int px = toPixelX(x), py = toPixelY(y);
    if (px < 0 || py < 0 || px >= m_image.width() || py >= m_image.height())
        return -1;
    return fromQRgb(m_image.pixel(px, py));
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<OleColor> color)
{
    lineAt(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), penColor(color));
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::LineTo(double x2, double y2, std::optional<OleColor> color)
{
    // At a draw width of 1, chained calls join without a gap or a doubled pixel: the end point one
    // call leaves out is where the next begins.
    Line(m_currentX, m_currentY, x2, y2, color);
}

void Surface::Box(double x1, double y1, double x2, double y2, std::optional<OleColor> color)
{
    int l = toPixelX(x1), t = toPixelY(y1), r = toPixelX(x2), b = toPixelY(y2);
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    const QRgb rgb = penColor(color);
    // Filled before the outline is drawn, since the fill covers the whole box and would otherwise
    // hide the border.
    if (m_fillStyle != Fill::Transparent)
        fillPixels(l, t, r, b, toQRgb(m_fillColor), brushFor(m_fillStyle));
    // A box from (0, 0) to (4, 3) covers columns 0 to 3 and rows 0 to 2; its segments take 3, 2, 3
    // and 2 pixels, so each of the ten border pixels is drawn once at a width of 1.
    if (r > l && b > t) {
        lineAt(l, t, r - 1, t, rgb);         // top
        lineAt(r - 1, t, r - 1, b - 1, rgb); // right
        lineAt(r - 1, b - 1, l, b - 1, rgb); // bottom
        lineAt(l, b - 1, l, t, rgb);         // left: each segment leaves its end point to the next one
    }
    // The second corner as the caller gave it, even when the corners were swapped for drawing.
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::BoxFilled(double x1, double y1, double x2, double y2, std::optional<OleColor> color)
{
    // Uses the pen colour and a solid brush, whatever the fill colour and fill style are.
    fillPixels(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), penColor(color));
    m_currentX = x2;
    m_currentY = y2;
}

QSize Surface::textSizePixels(const QString& text) const
{
    const QFont font = m_font.toQFont();
    const QFontMetrics fm(font);
    const QFontMetricsF exact(font);
    int width = 0;
    // Goes through glyphText as Print does, so the text measured is the text drawn.
    const QStringList lines = textLines(glyphText(m_font.Name, text));
    for (const QString& line : lines) {
        // A device context measures a text as the sum of its characters' whole-pixel advances, without kerning:
        // captions laid out by their width take the room they were designed for.
        int advance = 0;
        // Each character is rounded before adding: two advances of 6.4 make 12, not 13. UCS-4
        // keeps a surrogate pair together as one character.
        for (const char32_t c : line.toUcs4())
            advance += int(std::lround(exact.horizontalAdvance(QString::fromUcs4(&c, 1))));
        width = std::max(width, advance);
    }
    return QSize(width, fm.height() * int(lines.size()));
}

double Surface::TextWidth(const QString& text) const
{
    return fromPixelX(textSizePixels(text).width());
}

double Surface::TextHeight(const QString& text) const
{
    return fromPixelY(textSizePixels(text).height());
}

void Surface::Print(const QString& text, bool newLine)
{
    if (m_image.isNull())
        return;
    const QFont font = m_font.toQFont();
    const QFontMetrics fm(font);
    const QStringList lines = textLines(glyphText(m_font.Name, text));
    QPainter p(&m_image);
    p.setFont(font);
    p.setPen(toQColor(m_foreColor));
    for (int i = 0; i < lines.size(); ++i) {
        // Read again for each line because the line before has moved the position.
        const int x = toPixelX(m_currentX), y = toPixelY(m_currentY);
        if (!m_fontTransparent)
            p.fillRect(QRect(x, y, fm.horizontalAdvance(lines[i]), fm.height()), toQColor(m_backColor));
        // drawText wants the baseline, while the current position is the top of the text, hence
        // the ascent.
        p.drawText(QPoint(x, y + fm.ascent()), lines[i]);
        if (i + 1 < lines.size() || newLine) {
            // Following lines start at the left edge of the surface, not below the point where the
            // first began.
            m_currentX = 0;
            m_currentY += fromPixelY(fm.height());
        } else {
            m_currentX += fromPixelX(fm.horizontalAdvance(lines[i]));
        }
    }
}

void Surface::PaintPicture(const platform::Picture& picture, double x, double y, double width, double height)
{
    if (picture.isNone())
        Error::raise(ErrNo::InvalidProcedureCall);
    if (m_image.isNull())
        return;
    QPainter p(&m_image);
    const QPoint at(toPixelX(x), toPixelY(y));
    // A negative size stands for the picture's own. With both negative it is drawn unscaled; with
    // one, only that side keeps the picture's pixel size and the other is stretched.
    if (width < 0 && height < 0) {
        p.drawImage(at, picture.image());
        return;
    }
    const int w = width < 0 ? picture.pixelSize().width() : toPixelX(width);
    const int h = height < 0 ? picture.pixelSize().height() : toPixelY(height);
    p.drawImage(QRect(at, QSize(w, h)), picture.image());
}

void Surface::fillRect(const QRect& pixels, OleColor color)
{
    // Adds the width and height because QRect's right() and bottom() are the last pixels inside,
    // while fillPixels leaves its end out.
    fillPixels(pixels.left(), pixels.top(), pixels.left() + pixels.width(), pixels.top() + pixels.height(),
               toQRgb(color));
}

void Surface::drawText(const QRect& pixels, const QString& text, int flags)
{
    if (m_image.isNull())
        return;
    int align = 0;
    // Center wins over Right when both are set; Left is 0 and cannot be tested, so it is what
    // remains.
    align |= (flags & DT::Center) ? Qt::AlignHCenter : (flags & DT::Right) ? Qt::AlignRight : Qt::AlignLeft;
    // The vertical flags count only for a single line; other text starts at the top.
    if (flags & DT::SingleLine)
        align |= (flags & DT::VCenter) ? Qt::AlignVCenter : (flags & DT::Bottom) ? Qt::AlignBottom : Qt::AlignTop;
    else
        align |= Qt::AlignTop;
    if (flags & DT::WordBreak && !(flags & DT::SingleLine))
        align |= Qt::TextWordWrap;
    if (!(flags & DT::NoPrefix))
        align |= Qt::TextShowMnemonic;
    QString shown = glyphText(m_font.Name, text);
    // Turns the breaks into spaces, so "a", CR, LF, "b" is shown as "a b".
    if (flags & DT::SingleLine)
        shown.replace('\n', ' ').remove('\r');
    QPainter p(&m_image);
    p.setFont(m_font.toQFont());
    p.setPen(toQColor(m_foreColor));
    // Set before the background is filled, so the clip holds for both background and text.
    if (!(flags & DT::NoClip))
        p.setClipRect(pixels);
    if (!m_fontTransparent) {
        // Only the area the text takes gets the back colour, not the whole rectangle.
        const QRect used = p.boundingRect(pixels, align, shown);
        p.fillRect(used, toQColor(m_backColor));
    }
    p.drawText(pixels, align, shown);
}

void Surface::textOut(int x, int y, const QString& text, double angleDegrees)
{
    if (m_image.isNull())
        return;
    const QFont font = m_font.toQFont();
    const QFontMetrics fm(font);
    const QString shown = glyphText(m_font.Name, text);
    QPainter p(&m_image);
    p.setFont(font);
    p.setPen(toQColor(m_foreColor));
    // Moving the origin before turning makes (x, y) the pivot, and the background and text below
    // are then placed from (0, 0).
    p.translate(x, y);
    // QPainter turns clockwise for positive angles, hence the sign.
    p.rotate(-angleDegrees);
    if (!m_fontTransparent)
        p.fillRect(QRect(0, 0, fm.horizontalAdvance(shown), fm.height()), toQColor(m_backColor));
    p.drawText(QPoint(0, fm.ascent()), shown);
}

namespace Raster {

namespace {
quint32 sourceValue(const QImage& src, int x, int y)
{
    // Reads the bit itself, so the colour table of a one-bit image has no influence.
    if (src.depth() == 1)
        return src.pixelIndex(x, y) ? 0xFFFFFF : 0x000000;
    return src.pixel(x, y) & 0xFFFFFF;
}

quint32 combine(quint32 rop3, quint32 p, quint32 s, quint32 d)
{
    quint32 result = 0;
    // rop3 is a truth table: bit i holds the result where the pattern, source and destination bits
    // are those of i (4, 2 and 1). Each set bit adds its case for all 24 colour bits at once.
    // SRCAND has 0x88, bits 3 and 7, the two cases with source and destination both set.
    for (int i = 0; i < 8; ++i) {
        if (!(rop3 & (1u << i)))
            continue;
        const quint32 tp = (i & 4) ? p : ~p;
        const quint32 ts = (i & 2) ? s : ~s;
        const quint32 td = (i & 1) ? d : ~d;
        result |= tp & ts & td;
    }
    return result & 0xFFFFFF;
}
} // namespace

void BitBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop, QRgb pattern)
{
    // The rows are written as 32-bit pixels below, so an image in another format is replaced by a
    // converted one.
    if (dst.format() != QImage::Format_RGB32 && dst.format() != QImage::Format_ARGB32)
        dst = dst.convertToFormat(QImage::Format_RGB32);
    // The operation's table lies in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
    const quint32 rop3 = (rop >> 16) & 0xFF;
    const quint32 p = pattern & 0xFFFFFF;
    for (int y = 0; y < h; ++y) {
        const int ty = dy + y, fy = sy + y;
        if (ty < 0 || ty >= dst.height())
            continue;
        auto* line = reinterpret_cast<QRgb*>(dst.scanLine(ty));
        for (int x = 0; x < w; ++x) {
            const int tx = dx + x, fx = sx + x;
            if (tx < 0 || tx >= dst.width())
                continue;
            const bool inSource = !src.isNull() && fx >= 0 && fy >= 0 && fx < src.width() && fy < src.height();
            // Compares the table's entries with the source bit set to those with it clear; if they
            // agree, the source does not matter. For 0xCC they are 0x33 and 0, for PATCOPY's 0xF0
            // both are 0x30.
            const bool needsSource = ((rop3 >> 2) & 0x33) != (rop3 & 0x33);
            if (needsSource && !inSource)
                continue;
            // Outside the source this point is reached only when the result does not depend on s,
            // so 0 does no harm.
            const quint32 s = inSource ? sourceValue(src, fx, fy) : 0;
            line[tx] = 0xFF000000 | combine(rop3, p, s, line[tx] & 0xFFFFFF);
        }
    }
}

QImage toMonochrome(const QImage& src, QRgb key)
{
    QImage mono(src.size(), QImage::Format_Mono);
    // Index 1 is white, so as a SRCAND source the mask keeps the destination at key pixels and
    // blackens the rest.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            mono.setPixel(x, y, (src.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF) ? 1 : 0);
    return mono;
}

QImage fromMonochrome(const QImage& mono, QRgb zeroColor, QRgb oneColor)
{
    QImage out(mono.size(), QImage::Format_RGB32);
    for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) {
            // In an image deeper than one bit, each colour other than black counts as a one.
            const bool one = mono.depth() == 1 ? mono.pixelIndex(x, y) != 0 : (mono.pixel(x, y) & 0xFFFFFF) != 0;
            out.setPixel(x, y, 0xFF000000 | ((one ? oneColor : zeroColor) & 0xFFFFFF));
        }
    return out;
}

void TransparentBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, QRgb maskColor)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = dx + x, ty = dy + y, fx = sx + x, fy = sy + y;
            // Skipping single pixels instead of cutting the block keeps source and destination
            // aligned when it lies partly outside.
            if (tx < 0 || ty < 0 || tx >= dst.width() || ty >= dst.height())
                continue;
            if (fx < 0 || fy < 0 || fx >= src.width() || fy >= src.height())
                continue;
            const quint32 s = sourceValue(src, fx, fy);
            // Compared without alpha; a one-bit source can match only a black or white mask
            // colour.
            if (s != (maskColor & 0xFFFFFF))
                dst.setPixel(tx, ty, 0xFF000000 | s);
        }
}

QRegion regionFromMask(const QImage& image, QRgb maskColor)
{
    QRegion region;
    const quint32 key = maskColor & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        // Runs one step past the row, where inside is false, so a run that reaches the right edge
        // is closed too. Pixels 2 to 4 open at 2, close at 5 and add a strip 3 wide.
        for (int x = 0; x <= image.width(); ++x) {
            const bool inside = x < image.width() && sourceValue(image, x, y) != key;
            if (inside && start < 0)
                start = x;
            if (!inside && start >= 0) {
                region += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

void setWindowRegion(QWidget* widget, const QRegion& region)
{
    // A mask picture wholly in the mask colour yields an empty region, and so the plain rectangle.
    if (region.isEmpty())
        widget->clearMask();
    else
        widget->setMask(region);
}

} // namespace Raster

} // namespace platform
