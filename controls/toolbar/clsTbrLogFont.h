#pragma once

#include "platform/ui/Font.h"

#include <QFont>

#include <optional>

namespace controls {

// A platform font made from a font object and turned by an angle; the tool bar writes its vertical captions
// with one turned by 90 degrees.
class clsTbrLogFont {
public:
    // The copy of the font the handle is made from; none at first.
    const std::optional<platform::StdFont>& LOGFONT() const { return m_font; }
    // Drops the handle and makes a new one from a copy of the font (none drops the copy as well).
    void setLOGFONT(const std::optional<platform::StdFont>& NewFont);
    float Rotation() const { return m_rotation; }
    // A new angle makes a new handle from the copy held; the current angle changes nothing.
    void setRotation(float NewVal);
    // A number that names the platform font made; 0 when none.
    qint64 handle() const { return m_handle; }
    // The platform font the handle stands for.
    const QFont& font() const { return m_made; }
    // Its escapement in tenths of a degree and its character height (negative) in pixels.
    int Escapement() const { return m_escapement; }
    int Height() const { return m_height; }

private:
    void CreateFontHandle();
    void deleteHandle();

    std::optional<platform::StdFont> m_font;
    float m_rotation = 0;
    qint64 m_handle = 0;
    QFont m_made;
    int m_escapement = 0;
    int m_height = 0;
};

} // namespace controls
