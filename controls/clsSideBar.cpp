/*
 * Paints a vertical colour gradient with a caption turned to read upward into a picture box that
 * the class refers to but does not own. The colour setters store both the colour as given and its
 * red, green and blue parts, and redraw at once if a picture box is set. The caption and picture
 * box setters only store, so Draw must follow them. Draw works from the stored parts, then passes
 * the box's font through a LogFont record to get the turned font. Each public member runs its body
 * inside a named trap.
 */
#include "controls/clsSideBar.h"

#include "common/Trap.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"

#include <cmath>

namespace controls {
inline namespace CAFE_BUILD_NS {

using namespace platform;

namespace {
// The runtime's rounding to a whole number: halves go to the even neighbour.
int cint(double v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}
constexpr int LogPixelsY = 96;
} // namespace

clsSideBar::clsSideBar()
{
    // No picture box is set yet, so neither setter draws here. Black equals the initial value, so
    // the first call returns early and leaves m_start at zeros, which is already black.
    common::trap(QStringLiteral("clsSideBar.Class_Initialize"), [&] {
        setStartColor(0);
        setEndColor(SysColor::ButtonFace);
    });
}

QString clsSideBar::Caption() const
{
    // Declared outside the trapped body, so an empty caption is there to return if the body does
    // not complete.
    QString result;
    common::trap(QStringLiteral("clsSideBar.Caption"), [&] { result = m_caption; });
    return result;
}

void clsSideBar::setCaption(const QString& sCaption)
{
    common::trap(QStringLiteral("clsSideBar.Caption(sCaption)"), [&] { m_caption = sCaption; }, {sCaption});
}

void clsSideBar::setDrawingObject(PictureBox* picThis)
{
    common::trap(QStringLiteral("clsSideBar.DrawingObject(picThis)"), [&] { m_picture = picThis; });
}

OleColor clsSideBar::StartColor() const
{
    OleColor result = 0;
    common::trap(QStringLiteral("clsSideBar.StartColor"), [&] { result = m_startColor; });
    return result;
}

void clsSideBar::setStartColor(OleColor oColor)
{
    common::trap(QStringLiteral("clsSideBar.StartColor(oColor)"),
                 [&] {
                     // Setting the same colour again neither redraws nor resolves a system colour
                     // anew.
                     if (oColor == m_startColor)
                         return;
                     m_startColor = oColor;
                     // Must come before Draw, which reads m_start and not m_startColor.
                     m_start = resolve(oColor);
                     if (m_picture)
                         Draw();
                 },
                 {qint32(oColor)});
}

OleColor clsSideBar::EndColor() const
{
    OleColor result = 0;
    common::trap(QStringLiteral("clsSideBar.EndColor"), [&] { result = m_endColor; });
    return result;
}

void clsSideBar::setEndColor(OleColor oColor)
{
    common::trap(QStringLiteral("clsSideBar.EndColor(oColor)"),
                 [&] {
                     if (oColor == m_endColor)
                         return;
                     m_endColor = oColor;
                     m_end = resolve(oColor);
                     if (m_picture)
                         Draw();
                 },
                 {qint32(oColor)});
}

clsSideBar::Rgb clsSideBar::resolve(OleColor color)
{
    const QRgb rgb = toQRgb(color); // a system colour takes its value now
    return {qRed(rgb), qGreen(rgb), qBlue(rgb)};
}

void clsSideBar::Draw()
{
    common::trap(QStringLiteral("clsSideBar.Draw"), [&] {
        if (!m_picture)
            Error::raise(ErrNo::ObjectVariableNotSet);
        PictureBox& pic = *m_picture;
        Surface& hDC = pic.surface();
        // A picture box not shown yet has not been told its size: its image takes it before the drawing.
        if (hDC.pixelSize() != pic.size())
            hDC.resize(pic.size());

        const int H = heightTwips(&pic) / TwipsPerPixelY;
        const int W = widthTwips(&pic) / TwipsPerPixelY; // the vertical figure serves for both
        // Band height in pixels: H = 600 gives 2. Below 255 the division gives 0, and a step of 0
        // would never end the loop.
        int s = H / 255;
        if (s == 0)
            s = 1;

        Rgb current = m_start;
        const Rgb delta{m_end.red - m_start.red, m_end.green - m_start.green, m_end.blue - m_start.blue};
        // b stays equal to i, the lower edge of the band. The last pass, at i = 0, fills above the
        // top edge.
        int b = H;
        for (int i = H; i >= 0; i -= s) {
            hDC.fillRect(QRect(0, b - s, W, s), OleColor(current.red + 256 * current.green + 65536 * current.blue));
            b -= s;
            // Checked before the divisions below, which in floating point would give NaN instead
            // of an error.
            if (H == 0)
                Error::raise(ErrNo::DivisionByZero);
            // The colour computed here fills the next band up. With H = 600 and red going from 0
            // to 200, i = 300 gives 300 * 200 / 600 = 100.
            current.red = cint(double(H - i) * delta.red / H + m_start.red);
            current.green = cint(double(H - i) * delta.green / H + m_start.green);
            current.blue = cint(double(H - i) * delta.blue / H + m_start.blue);
        }

        // The caption along the left edge, reading upward, in the picture box's font, text colour and background.
        LogFont lf;
        pOLEFontToLogFont(hDC.Font(), LogPixelsY, lf);
        // In tenths of a degree: 900 is a quarter turn, passed to textOut as 90.
        lf.lfEscapement = 900;
        QString face;
        for (uint8_t c : lf.lfFaceName) {
            if (c == 0 || face.size() == 32)
                break;
            face += QChar(c);
        }
        // Turns the pixel height back into points: -11 gives 11 * 72 / 96 = 8.25. A height of 0,
        // as from a size that rounds to 0, falls back to 8.25.
        StdFont turned(face, lf.lfHeight == 0 ? 8.25 : -lf.lfHeight * 72.0 / LogPixelsY);
        turned.setWeight(lf.lfWeight == 0 ? 400 : lf.lfWeight);
        turned.Italic = lf.lfItalic != 0;
        turned.Underline = lf.lfUnderline != 0;
        turned.Strikethrough = lf.lfStrikeOut != 0;
        const StdFont previous = hDC.Font();
        hDC.setFont(turned);
        hDC.textOut(0, H - 16, fromAnsi(toAnsi(m_caption)), lf.lfEscapement / 10.0);
        // The box gets its own font back, so the next Draw starts from it and not from the rounded
        // copy.
        hDC.setFont(previous);

        pic.Refresh();
    });
}

// The size is rounded to whole points before scaling, so 8.25 becomes 8, then 10.67 pixels, stored
// as -11. The name is copied first: one longer than 33 bytes raises an error before height and
// weight are set.
void clsSideBar::pOLEFontToLogFont(const StdFont& fntThis, int verticalDpi, LogFont& tLF)
{
    common::trap(QStringLiteral("clsSideBar.pOLEFontToLogFont(fntThis,hDC,tLF)"), [&] {
        const QByteArray name = toAnsi(fntThis.Name);
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (i >= qsizetype(tLF.lfFaceName.size()))
                Error::raise(ErrNo::SubscriptOutOfRange);
            tLF.lfFaceName[size_t(i)] = uint8_t(name[i]);
        }
        // Multiply, then divide with rounding.
        tLF.lfHeight = -int32_t(std::lround(double(cint(fntThis.Size)) * verticalDpi / 72.0));
        tLF.lfItalic = fntThis.Italic ? 255 : 0;
        tLF.lfWeight = fntThis.Bold ? 700 : 400;
        tLF.lfUnderline = fntThis.Underline ? 255 : 0;
        tLF.lfStrikeOut = fntThis.Strikethrough ? 255 : 0;
    });
}

} // namespace CAFE_BUILD_NS
} // namespace controls
