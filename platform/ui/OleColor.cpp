#include "platform/ui/OleColor.h"

#include "platform/runtime/Error.h"

#include <array>

namespace platform {

namespace {
// The classic Windows scheme: the same colours on every machine, so that what is drawn is predictable.
constexpr std::array<OleColor, 31> kSystemColors = {
    RGB(212, 208, 200), // 0 scroll bars
    RGB(58, 110, 165),  // 1 desktop
    RGB(10, 36, 106),   // 2 active title bar
    RGB(128, 128, 128), // 3 inactive title bar
    RGB(212, 208, 200), // 4 menu bar
    RGB(255, 255, 255), // 5 window background
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 title bar text
    RGB(212, 208, 200), // 10 active border
    RGB(212, 208, 200), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(10, 36, 106),   // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(212, 208, 200), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 grey text
    RGB(0, 0, 0),       // 18 button text
    RGB(212, 208, 200), // 19 inactive caption text
    RGB(255, 255, 255), // 20 3D highlight
    RGB(64, 64, 64),    // 21 3D dark shadow
    RGB(212, 208, 200), // 22 3D light
    RGB(0, 0, 0),       // 23 tooltip text
    RGB(255, 255, 225), // 24 tooltip background
    RGB(181, 181, 181), // 25 (unused)
    RGB(0, 0, 128),     // 26 hot-tracked item
    RGB(166, 202, 240), // 27 gradient of the active caption
    RGB(192, 192, 192), // 28 gradient of the inactive caption
    RGB(10, 36, 106),   // 29 menu highlight
    RGB(212, 208, 200), // 30 flat menu bar
};
} // namespace

std::optional<OleColor> TranslateColor(OleColor color)
{
    const quint32 top = color >> 24;
    if (top == 0x80) {
        const quint32 index = color & 0x00FFFFFF;
        if (index >= kSystemColors.size())
            return std::nullopt;
        return kSystemColors[index];
    }
    if (top == 0x00 || top == 0x01 || top == 0x02)
        return color & 0x00FFFFFF; // palette-relative colours draw as their RGB value on a true-colour surface
    return std::nullopt;
}

QColor toQColor(OleColor color)
{
    return QColor::fromRgb(toQRgb(color));
}

QRgb toQRgb(OleColor color)
{
    const auto rgb = TranslateColor(color);
    if (!rgb)
        Error::raise(ErrNo::InvalidPropertyValue);
    return qRgb(int(*rgb & 0xFF), int((*rgb >> 8) & 0xFF), int((*rgb >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
OleColor fromQRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace platform
