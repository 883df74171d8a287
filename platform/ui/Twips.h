#pragma once

#include <QRect>

class QWidget;

namespace platform {

// Windows place and size their controls in twips (1/1440 inch); at 96 dots per inch a pixel is 15 twips.
constexpr int TwipsPerPixelX = 15;
constexpr int TwipsPerPixelY = 15;

// A twips length as whole pixels, rounded to the nearest pixel (halves away from zero).
int twipsToPixels(double twips);
// Pixels as twips.
inline int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixelX;
}

// Picture sizes come in HIMETRIC (1/100 mm): 2540 to the inch.
double himetricToPixels(double himetric);
double pixelsToHimetric(double pixels);
inline double himetricToTwips(double himetric)
{
    return himetric * 1440.0 / 2540.0;
}

// Places a control or a window in twips: left, top, width, height as the system gives them.
void placeTwips(QWidget* widget, int left, int top, int width, int height);
// The geometry of a control in twips.
int leftTwips(const QWidget* widget);
int topTwips(const QWidget* widget);
int widthTwips(const QWidget* widget);
int heightTwips(const QWidget* widget);
void setLeftTwips(QWidget* widget, int left);
void setTopTwips(QWidget* widget, int top);
void setWidthTwips(QWidget* widget, int width);
void setHeightTwips(QWidget* widget, int height);

} // namespace platform
