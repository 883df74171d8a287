// What the display shows: pictures of windows and of parts of the screen, the colour of a point, the pointer.
#include "tests/support/e2e/XSession.h"

#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace e2e {

// Window 0 stands for the root window, so the whole screen. A window whose attributes can't be
// read gives a null picture.
QImage XSession::capture(unsigned long window)
{
    Display* d = static_cast<Display*>(m_display);
    const ::Window target = window ? window : DefaultRootWindow(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, target, &attributes))
        return {};
    return grab(target, QRect(0, 0, attributes.width, attributes.height));
}

// The picture keeps the size asked for, with the part off the screen black, because XGetImage
// refuses a rectangle that leaves the root window. For an area starting at x = -10 the shown part
// starts at 0, so its pixels land from column 10 on.
QImage XSession::captureArea(const QRect& area)
{
    Display* d = static_cast<Display*>(m_display);
    const QRect screen(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    QImage out(area.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    const QRect shown = area.intersected(screen);
    if (shown.isEmpty())
        return out;
    const QImage part = grab(DefaultRootWindow(d), shown);
    if (part.isNull())
        return {};
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            out.setPixel(shown.left() - area.left() + x, shown.top() - area.top() + y, part.pixel(x, y));
    return out;
}

// The point counts from the window's top left corner but is read off the screen, so a window lying
// over this one gives its own colour.
QColor XSession::colourAt(const Window& w, QPoint at)
{
    const QImage pixel = captureArea(QRect(w.geometry.topLeft() + at, QSize(1, 1)));
    return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
}

// Points off the screen come black from captureArea and count as dark for a positive limit; a
// failed grab counts none.
int XSession::darkPixels(const QRect& area, int darkerThan)
{
    const QImage shown = captureArea(area);
    int dark = 0;
    for (int py = 0; py < shown.height(); ++py)
        for (int px = 0; px < shown.width(); ++px)
            dark += qGray(shown.pixel(px, py)) < darkerThan;
    return dark;
}

bool XSession::showsText(const QRect& area)
{
    return darkPixels(area) > 50;
}

QImage XSession::pointer()
{
    if (!m_display)
        return {};
    XFixesCursorImage* cursor = XFixesGetCursorImage(static_cast<Display*>(m_display));
    if (!cursor)
        return {};
    QImage out(cursor->width, cursor->height, QImage::Format_ARGB32);
    // Each pixel is an unsigned long with 32 bits in use; the mask drops the upper half where a
    // long has 64.
    for (int y = 0; y < cursor->height; ++y)
        for (int x = 0; x < cursor->width; ++x)
            out.setPixel(x, y, QRgb(cursor->pixels[y * cursor->width + x] & 0xFFFFFFFFul));
    XFree(cursor);
    return out;
}

bool XSession::captureSettled(QImage& shown, const QRect& area, int timeoutMs)
{
    // Cleared first, so that a picture left by the caller can't match the first look. On a timeout
    // it holds the last look.
    shown = QImage();
    return QTest::qWaitFor(
        [&] {
            const QImage again = area.isNull() ? capture() : captureArea(area);
            const bool same = again == shown;
            shown = again;
            return same;
        },
        timeoutMs);
}

QImage XSession::grab(unsigned long target, const QRect& area)
{
    Display* d = static_cast<Display*>(m_display);
    XImage* image =
        XGetImage(d, target, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(area.width(), area.height(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            // Takes red from bits 16 to 23, green from 8 to 15 and blue below: 0x336699 gives 51,
            // 102, 153.
            const unsigned long pixel = XGetPixel(image, x, y);
            out.setPixel(x, y, qRgb(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)));
        }
    XDestroyImage(image);
    return out;
}

} // namespace e2e
