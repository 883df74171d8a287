#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QString>

namespace controls {

// A device context of the tool bar's painting routines: a per-pixel image with the text and background colours
// that a one-bit transfer takes (0 bits the text colour, 1 bits the background colour).
struct TbrDC {
    QImage* image = nullptr;
    QRgb TextColor = qRgb(0, 0, 0);
    QRgb BkColor = qRgb(255, 255, 255);

    TbrDC() = default;
    explicit TbrDC(QImage& target, QRgb text = qRgb(0, 0, 0), QRgb back = qRgb(255, 255, 255))
        : image(&target), TextColor(text), BkColor(back)
    {
    }
};

// The colour of an OLE colour, system colours through the fixed table; -1 when it cannot be translated.
qint64 TranslateColour(platform::OleColor colour);

// A two-colour outline of exactly w x h pixels: top row and left column in topLeft, bottom row and right
// column in bottomRight; with a fill colour other than -1 the rectangle is filled first.
void Draw3DRect(TbrDC& dc, int x, int y, int w, int h, platform::OleColor topLeft, platform::OleColor bottomRight,
                qint64 fill = -1);
// Fills (w - 1) x (h - 1) pixels from (x, y): the right and bottom edges are left out.
void FillRectangle(TbrDC& dc, int x, int y, int w, int h, platform::OleColor colour);
// Text in the rectangle (x, y) - (x + w, y + h), its corners rounded half to even, with the DrawText flags, in
// the font and colour given.
void DrawTextInRect(TbrDC& dc, const QString& text, float x, float y, float w, float h, int format,
                    const platform::StdFont& font, QRgb colour);
// Text turned by an angle (degrees, counter-clockwise): the unturned text cell's top left stands at (x, y), so a
// quarter turn runs the text upwards from there with the cell to the right of x.
// faceName is the font's own name, which decides whether the characters stand for symbols.
void TextOutRotated(TbrDC& dc, int x, int y, const QString& text, const QFont& font, const QString& faceName,
                    double angle, QRgb colour);

// Whole numbers for the integer operations: nearest, halves to even.
int roundEven(double v);

// The colour of pixel (x, y) as it would be copied out of a device context: a one-bit image takes the context's
// text colour for 0 bits and its background colour for 1 bits.
QRgb sourcePixel(const TbrDC& dc, int x, int y);

} // namespace controls
