#pragma once

// Shared by the server-build and the client-build test files: each file includes the controls of one build
// only, so what the two builds must draw alike is compared through these functions.
#include "platform/ui/ControlHost.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QString>

#include <cmath>
#include <memory>

namespace controls_test {

inline constexpr platform::OleColor White = 0xFFFFFF;

// A twips figure rounded to whole pixels as the controls round it (halves to even).
inline int cint(double v)
{
    return int(std::nearbyint(v));
}

// One button face: caption, border style, alignment, colours and state.
struct ButtonLook {
    QString caption;
    int appearance = 1;
    int alignment = 0;
    platform::OleColor back = 0xFFC080;
    platform::OleColor fore = 0x000000;
    bool pressed = false;
    bool enabled = true;
};

// The face of a 1500 x 450 twips button of each build, in Arial 12 bold.
QImage serverButtonFace(const ButtonLook& look);
QImage clientButtonFace(const ButtonLook& look);

inline QRgb rgb(platform::OleColor color)
{
    return platform::toQRgb(color);
}

// The bounding box of the pixels within `area` that differ from `background`.
inline QRect inkBox(const QImage& image, QRgb background, const QRect& area)
{
    QRect box;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// How many pixels within `area` have exactly this colour.
inline int countColor(const QImage& image, QRgb color, const QRect& area)
{
    int n = 0;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                ++n;
    return n;
}

inline bool isColor(const QImage& image, int x, int y, platform::OleColor color)
{
    return (image.pixel(x, y) & 0xFFFFFF) == (rgb(color) & 0xFFFFFF);
}

// A mouse event straight to the control, at a pixel of it.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::MouseButtons(Qt::NoButton)
                                      : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void clickAt(QWidget* widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

// A 1500 x 450 twips (100 x 30 pixels) button of either build as a window places it: its stored set read,
// then its design, in Arial 12 bold.
template <typename Button> std::unique_ptr<Button> makeButton(const ButtonLook& look)
{
    auto b = std::make_unique<Button>();
    b->Load(platform::PropertyBag());
    platform::placeTwips(b.get(), 0, 0, 1500, 450);
    b->setFont(platform::StdFont(QStringLiteral("Arial"), 12, true));
    b->setCaption(look.caption);
    b->setAppearance(look.appearance);
    b->setAlignment(look.alignment);
    b->setForeColor(look.fore);
    b->setBackColor(look.back);
    b->setEnabled(look.enabled);
    if (look.pressed)
        sendMouse(b.get(), QEvent::MouseButtonPress, QPoint(50, 15));
    return b;
}

} // namespace controls_test
