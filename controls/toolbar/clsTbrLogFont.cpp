#include "controls/toolbar/clsTbrLogFont.h"

#include "controls/toolbar/modTbrGDI.h"

#include <algorithm>

namespace controls {

namespace {
// The screen's pixels per logical inch: the windows of both programs are laid out at 96.
constexpr int PixelsPerInch = 96;
qint64 g_nextHandle = 0;
} // namespace

void clsTbrLogFont::deleteHandle()
{
    m_handle = 0;
    m_made = QFont();
    m_escapement = 0;
    m_height = 0;
}

void clsTbrLogFont::setLOGFONT(const std::optional<platform::StdFont>& NewFont)
{
    deleteHandle();
    if (!NewFont) {
        m_font.reset();
        return;
    }
    // Weight is copied last, so it has the last word over Bold.
    platform::StdFont copy;
    copy.setBold(NewFont->Bold);
    copy.Charset = NewFont->Charset;
    copy.Italic = NewFont->Italic;
    copy.Name = NewFont->Name;
    copy.setSize(NewFont->Size);
    copy.Strikethrough = NewFont->Strikethrough;
    copy.Underline = NewFont->Underline;
    copy.setWeight(NewFont->Weight);
    m_font = copy;
    CreateFontHandle();
}

void clsTbrLogFont::setRotation(float NewVal)
{
    if (NewVal == m_rotation)
        return;
    m_rotation = NewVal;
    deleteHandle();
    if (m_font)
        CreateFontHandle();
}

void clsTbrLogFont::CreateFontHandle()
{
    const platform::StdFont& f = *m_font;
    m_height = -roundEven(f.Size * PixelsPerInch / 72.0);
    m_escapement = roundEven(m_rotation * 10.0);
    // The face name is cut to what a platform font record holds (31 characters and its terminator).
    platform::StdFont face = f;
    face.Name = f.Name.left(31);
    m_made = face.toQFont();
    m_made.setPixelSize(std::max(1, -m_height));
    m_handle = ++g_nextHandle;
}

} // namespace controls
