#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"

#include <QImage>
#include <QRegion>

#include <optional>

class QPainter;
class QWidget;

namespace platform {

// Fill styles, draw modes and DrawText flags of the drawing surface, with the original platform's values.
namespace Fill {
constexpr int Solid = 0, Transparent = 1, HorizontalLine = 2, VerticalLine = 3, UpwardDiagonal = 4,
              DownwardDiagonal = 5, Cross = 6, DiagonalCross = 7;
} // namespace Fill
namespace DrawModeValue {
constexpr int Invert = 6, XorPen = 7, CopyPen = 13;
} // namespace DrawModeValue
namespace DT {
constexpr int Left = 0x0, Center = 0x1, Right = 0x2, VCenter = 0x4, Bottom = 0x8, WordBreak = 0x10, SingleLine = 0x20,
              NoClip = 0x100, NoPrefix = 0x800;
} // namespace DT

// The drawing surface of an owner-drawn control, a picture box or a window: a persistent image with the drawing
// state of the original platform (scale, colours, fill, line width, font, current position). Coordinates are in
// the scale mode (twips or pixels), turned into pixels by rounding. Lines, boxes and filled boxes leave out their
// end points: a line from x1 to x2 covers x1 .. x2 - 1, a box from (x1, y1) to (x2, y2) the pixels
// x1 .. x2 - 1 by y1 .. y2 - 1.
class Surface {
public:
    enum ScaleModeValue { Twips = 1, Pixels = 3 };

    explicit Surface(QSize pixels = QSize());

    // The pixel size; resizing keeps the drawing at the top left and gives new pixels the back colour.
    void resize(QSize pixels);
    QSize pixelSize() const { return m_image.size(); }
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }

    int ScaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode); // 1 twips or 3 pixels; other values raise error 380
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Scale units to pixel coordinates (rounded) and back.
    int toPixelX(double x) const;
    int toPixelY(double y) const;
    double fromPixelX(double px) const;
    double fromPixelY(double py) const;
    // A HIMETRIC length in the scale units (picture sizes arrive in HIMETRIC).
    double himetricToScaleX(double himetric) const;
    double himetricToScaleY(double himetric) const;

    // Setting the back colour clears the surface to it.
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    OleColor FillColor() const { return m_fillColor; }
    void setFillColor(OleColor color);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style); // 0 to 7
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width); // 1 to 32767 pixels
    int DrawMode() const { return m_drawMode; }
    void setDrawMode(int mode); // copy pen, invert or xor pen
    bool FontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool on) { m_fontTransparent = on; }
    const StdFont& Font() const { return m_font; }
    void setFont(const StdFont& font) { m_font = font; }
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    // Persistent drawing: the host keeps showing what was drawn; without it the host asks for a repaint.
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    // The background picture: what Cls leaves, drawn at the top left over the back colour.
    const platform::Picture& Picture() const { return m_picture; }
    void setPicture(const platform::Picture& picture);

    // Clears to the back colour and the picture; the current position returns to (0, 0).
    void Cls();
    // One pixel in the given colour (the fore colour when none); the current position moves there.
    void PSet(double x, double y, std::optional<OleColor> color = std::nullopt);
    // The RGB colour of the pixel; -1 outside the surface.
    qint64 Point(double x, double y) const;
    // A line in the draw width, leaving out its end point; the current position moves to the end point.
    void Line(double x1, double y1, double x2, double y2, std::optional<OleColor> color = std::nullopt);
    // A line from the current position.
    void LineTo(double x2, double y2, std::optional<OleColor> color = std::nullopt);
    // A box outline in the draw width ("B"); its inside takes the fill colour unless the fill style is
    // transparent.
    void Box(double x1, double y1, double x2, double y2, std::optional<OleColor> color = std::nullopt);
    // A box filled in the colour ("BF").
    void BoxFilled(double x1, double y1, double x2, double y2, std::optional<OleColor> color = std::nullopt);
    // Text at the current position (its top left) in the font and fore colour, transparent unless
    // FontTransparent is off. With newLine the position goes to the start of the next line, else after the text.
    void Print(const QString& text, bool newLine = true);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QString()) const;
    // A picture at (x, y), at its own size or stretched to the size given (scale units).
    void PaintPicture(const platform::Picture& picture, double x, double y, double width = -1, double height = -1);

    // Pixel-level drawing of the painting routines (pixels, whatever the scale mode).
    void fillRect(const QRect& pixels, OleColor color);
    // Text in a rectangle with the DrawText flags, in the fore colour.
    void drawText(const QRect& pixels, const QString& text, int flags);
    // Text turned by an angle in degrees (counter-clockwise), the unturned text cell's top left at (x, y).
    void textOut(int x, int y, const QString& text, double angleDegrees = 0);
    // Text extent in pixels in the current font.
    QSize textSizePixels(const QString& text) const;

private:
    void plot(int x, int y, QRgb rgb);
    void stroke(int x, int y, QRgb rgb); // a pen dot of the draw width
    void lineAt(int x1, int y1, int x2, int y2, QRgb rgb);
    void fillPixels(int x1, int y1, int x2, int y2, QRgb rgb, Qt::BrushStyle style = Qt::SolidPattern);
    QRgb penColor(std::optional<OleColor> color) const;
    double unitsPerPixel() const { return m_scaleMode == Twips ? 15.0 : 1.0; }

    QImage m_image;
    int m_scaleMode = Twips;
    OleColor m_backColor = SysColor::ButtonFace;
    OleColor m_foreColor = SysColor::ButtonText;
    OleColor m_fillColor = 0;
    int m_fillStyle = Fill::Transparent;
    int m_drawWidth = 1;
    int m_drawMode = DrawModeValue::CopyPen;
    bool m_fontTransparent = true;
    StdFont m_font;
    double m_currentX = 0;
    double m_currentY = 0;
    bool m_autoRedraw = false;
    platform::Picture m_picture;
};

// Block transfers and masks on 32-bit images, with the original platform's raster operations.
namespace Raster {
constexpr quint32 SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                  SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
                  MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                  DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062, DSna = 0x00220326;

// Combines the w x h block of src at (sx, sy) into dst at (dx, dy) by the ternary raster operation, with the
// pattern colour for operations that use one. Clipped to both images. A one-bit source reads as black (0) and
// white (1).
void BitBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop,
            QRgb pattern = qRgb(0, 0, 0));
// A colour image as one bit per pixel: 1 where the pixel has the key colour (the background colour), 0 elsewhere.
QImage toMonochrome(const QImage& src, QRgb key);
// A one-bit image in colour: 0 bits take zeroColor (the text colour), 1 bits oneColor (the background colour).
QImage fromMonochrome(const QImage& mono, QRgb zeroColor, QRgb oneColor);
// Copies the pixels of src that are not in the mask colour.
void TransparentBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, QRgb maskColor);
// The region of the pixels that are not in the mask colour: the shape of a window cut from a mask picture.
QRegion regionFromMask(const QImage& image, QRgb maskColor);
// Gives a window or control its shape; an empty region gives it back its rectangle.
void setWindowRegion(QWidget* widget, const QRegion& region);
} // namespace Raster

} // namespace platform
