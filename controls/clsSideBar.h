#pragma once

#include "controls/Build.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

namespace platform {
class PictureBox;
}

namespace controls {
inline namespace CAFE_BUILD_NS {

// The gradient side banner of a window: bands of colour from the start colour at the bottom of a picture box
// towards the end colour at its top, with a caption along the left edge reading upward. Traces its errors.
class clsSideBar {
public:
    clsSideBar();

    QString Caption() const;
    void setCaption(const QString& sCaption);
    void setDrawingObject(platform::PictureBox* picThis);
    platform::OleColor StartColor() const;
    void setStartColor(platform::OleColor oColor);
    platform::OleColor EndColor() const;
    void setEndColor(platform::OleColor oColor);
    // Paints the gradient and the caption into the picture box and shows them.
    void Draw();

    // The font record handed to the window system for the turned caption.
    struct LogFont {
        int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
        uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0, lfClipPrecision = 0,
                lfQuality = 0, lfPitchAndFamily = 0;
        std::array<uint8_t, 33> lfFaceName{};
    };

private:
    struct Rgb {
        int red = 0, green = 0, blue = 0;
    };
    static Rgb resolve(platform::OleColor color);
    // Fills the record from the font for a device of the picture box's resolution.
    void pOLEFontToLogFont(const platform::StdFont& fntThis, int verticalDpi, LogFont& tLF);

    QPointer<platform::PictureBox> m_picture;
    QString m_caption;
    platform::OleColor m_startColor = 0;
    platform::OleColor m_endColor = 0;
    Rgb m_start;
    Rgb m_end;
};

} // namespace CAFE_BUILD_NS
} // namespace controls
