#pragma once

#include <QColor>

#include <optional>

namespace platform {

// An OLE colour: &H00BBGGRR for an RGB value (red in the low byte) or, with the top bit set, a system colour
// whose index is in the low byte.
using OleColor = quint32;

// The system colours the system names.
namespace SysColor {
constexpr OleColor ScrollBars = 0x80000000, Desktop = 0x80000001, ActiveTitleBar = 0x80000002,
                   InactiveTitleBar = 0x80000003, MenuBar = 0x80000004, WindowBackground = 0x80000005,
                   WindowFrame = 0x80000006, MenuText = 0x80000007, WindowText = 0x80000008, TitleBarText = 0x80000009,
                   ActiveBorder = 0x8000000A, InactiveBorder = 0x8000000B, ApplicationWorkspace = 0x8000000C,
                   Highlight = 0x8000000D, HighlightText = 0x8000000E, ButtonFace = 0x8000000F,
                   ButtonShadow = 0x80000010, GrayText = 0x80000011, ButtonText = 0x80000012,
                   InactiveCaptionText = 0x80000013, Highlight3D = 0x80000014, DarkShadow3D = 0x80000015,
                   Light3D = 0x80000016, InfoText = 0x80000017, InfoBackground = 0x80000018;
} // namespace SysColor

// RGB(r, g, b) of the runtime.
constexpr OleColor RGB(int r, int g, int b)
{
    return OleColor(r & 0xFF) | (OleColor(g & 0xFF) << 8) | (OleColor(b & 0xFF) << 16);
}

// The colour translation: a system colour through the fixed table, an RGB value (or a palette-relative one)
// as it stands. Nothing for a system index outside the table or an unknown top byte.
std::optional<OleColor> TranslateColor(OleColor color);
// As a QColor; an invalid colour raises error 380 (invalid property value), as setting it on a control does.
QColor toQColor(OleColor color);
// As a QRgb (opaque); same rules as toQColor.
QRgb toQRgb(OleColor color);
// A QColor as an RGB OLE colour.
OleColor fromQColor(const QColor& color);
OleColor fromQRgb(QRgb rgb);

} // namespace platform
