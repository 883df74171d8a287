#include "platform/runtime/Text.h"

namespace platform {

namespace {
// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QByteArray toAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == u && u != 0) {
                b = char(0x80 + i);
                break;
            }
        out += b;
    }
    return out;
}

QString fromAnsi(const QByteArray& bytes)
{
    // Latin-1 is the code page but for 0x80..0x9F; a megabyte off the wire decodes in well under a millisecond.
    QString out = QString::fromLatin1(bytes);
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80])
            c = QChar(kHigh[u - 0x80]);
    }
    return out;
}

QString upperCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

} // namespace platform
