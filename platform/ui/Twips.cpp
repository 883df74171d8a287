/*
 * Converts between twips, pixels and HIMETRIC at 96 pixels to the inch, and places and measures
 * widgets in twips. Widgets keep whole pixels, so a twips value set and read back comes out as a
 * multiple of 15. Sizes below 0 are raised to 0, while positions may be negative.
 */
#include "platform/ui/Twips.h"

#include <QWidget>

#include <cmath>

namespace platform {

int twipsToPixels(double twips)
{
    // 100 twips are 6.67 pixels, rounded to 7, which read back as 105.
    return int(std::lround(twips / TwipsPerPixelX));
}

double himetricToPixels(double himetric)
{
    return himetric * 96.0 / 2540.0;
}
double pixelsToHimetric(double pixels)
{
    return pixels * 2540.0 / 96.0;
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), std::max(0, twipsToPixels(width)),
                        std::max(0, twipsToPixels(height)));
}

int leftTwips(const QWidget* widget)
{
    return pixelsToTwips(widget->x());
}
int topTwips(const QWidget* widget)
{
    return pixelsToTwips(widget->y());
}
int widthTwips(const QWidget* widget)
{
    return pixelsToTwips(widget->width());
}
int heightTwips(const QWidget* widget)
{
    return pixelsToTwips(widget->height());
}

void setLeftTwips(QWidget* widget, int left)
{
    widget->move(twipsToPixels(left), widget->y());
}
void setTopTwips(QWidget* widget, int top)
{
    widget->move(widget->x(), twipsToPixels(top));
}
void setWidthTwips(QWidget* widget, int width)
{
    widget->resize(std::max(0, twipsToPixels(width)), widget->height());
}
void setHeightTwips(QWidget* widget, int height)
{
    widget->resize(widget->width(), std::max(0, twipsToPixels(height)));
}

} // namespace platform
