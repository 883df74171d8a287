/*
 * Describes a font by face name, point size, weight and styles, and turns it into a QFont that
 * draws with substitute faces. StdFont keeps the face as it was named; toQFont() swaps it through
 * mappedFace() only when the QFont is built. Text in a symbol face also has to pass through
 * glyphText(), because the substitutes show plain letters where the symbol face had pictures.
 * Faces are compared trimmed and in lower case throughout.
 */
#include "platform/ui/Font.h"

#include <QHash>

#include <cmath>

namespace platform {

namespace {
QString key(const QString& face)
{
    return face.trimmed().toLower();
}

bool isCaptionGlyphFont(const QString& face)
{
    const QString k = key(face);
    return k == QLatin1String("webdings") || k == QLatin1String("marlett");
}

bool isWingdings(const QString& face)
{
    return key(face) == QLatin1String("wingdings");
}
} // namespace

// Size and weight go through the setters so that the rounding and the pairing of Bold with Weight
// hold from the start. Charset 2 is the Windows symbol character set.
StdFont::StdFont(const QString& name, double size, bool bold) : Name(name)
{
    setSize(size);
    setBold(bold);
    if (isSymbolFont())
        Charset = 2;
}

void StdFont::setBold(bool bold)
{
    // Bold and Weight are kept in step, at the cost of the exact weight: setBold(true) on a weight
    // of 900 brings it to 700.
    Bold = bold;
    Weight = bold ? 700 : 400;
}

void StdFont::setWeight(int weight)
{
    // The given weight is kept as it is, and Bold follows from it: 600 counts as bold, 500 does
    // not.
    Weight = weight;
    Bold = weight >= 600;
}

void StdFont::setSize(double points)
{
    // Four decimals are kept, so 8.25 stays exact and 8.333333 becomes 8.3333.
    Size = std::round(points * 10000.0) / 10000.0;
}

bool StdFont::isSymbolFont() const
{
    const QString k = key(Name);
    return isCaptionGlyphFont(Name) || isWingdings(Name) || k == QLatin1String("symbol");
}

// A size of 8.25 points gives 8.25 * 96 / 72 = 11 pixels. The floor of 1 is there because Qt
// refuses a pixel size of zero or less.
QFont StdFont::toQFont() const
{
    QFont font(mappedFace(Name));
    // The pictures of the symbol fonts that the common faces lack come from the symbol face.
    if (isSymbolFont())
        font.setFamilies({mappedFace(Name), QStringLiteral("Symbola")});
    // The size in points at 96 dots per inch, as whole pixels: the same on every screen and image.
    font.setPixelSize(std::max(1, int(std::lround(Size * 96.0 / 72.0))));
    // Qt 6 takes weights from 1 to 1000 only, so others are pulled to the nearer end.
    font.setWeight(QFont::Weight(std::clamp(Weight, 1, 1000)));
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(Strikethrough);
    return font;
}

// The family is taken as the QFont has it and is not mapped back: "Arial" sent through toQFont()
// returns as "Liberation Sans".
StdFont StdFont::fromQFont(const QFont& font)
{
    StdFont f;
    f.Name = font.family();
    // A QFont sized in pixels reports a point size of -1, so the points are worked out from the
    // pixels. Whole pixels make the round trip inexact: 8 points become 11 pixels, which come back
    // as 8.25.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    f.setSize(points);
    f.setWeight(font.weight());
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.Strikethrough = font.strikeOut();
    return f;
}

QString mappedFace(const QString& faceName)
{
    // The keys must be in lower case and without outer blanks, or key() never matches them. A face
    // not listed is returned exactly as given.
    static const QHash<QString, QString> faces = {
        {"arial", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"tahoma", "DejaVu Sans"},
        {"verdana", "DejaVu Sans"},
        {"segoe ui", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"times new roman", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"webdings", "DejaVu Sans"},
        {"marlett", "DejaVu Sans"},
        {"wingdings", "DejaVu Sans"},
        {"symbol", "DejaVu Sans"},
    };
    return faces.value(key(faceName), faceName);
}

// Characters are replaced one by one, and those without an entry stay as they are.
QString glyphText(const QString& faceName, const QString& text)
{
    if (key(faceName) == QLatin1String("webdings")) {
        // The window signs as the common faces draw them; the pictures as the Unicode symbols made for this face.
        static const QHash<QChar, QString> glyphs = {
            {'0', QStringLiteral("\u2581")}, // minimise
            {'1', QStringLiteral("\u25A1")}, // maximise
            {'2', QStringLiteral("\u2750")}, // restore
            {'3', QStringLiteral("\u25C0")},     {'4', QStringLiteral("\u25B6")}, {'5', QStringLiteral("\u25B2")},
            {'6', QStringLiteral("\u25BC")},     {'r', QStringLiteral("\u2715")}, // close
            {'#', QStringLiteral("\U0001F572")},                                  // no piracy: a blocked sign
            {'@', QStringLiteral("\U0001F6E0")},                                  // hammer and wrench
            {'U', QStringLiteral("\U0001F56C")},                                  // bullhorn with sound waves
            {'V', QStringLiteral("\U0001F56B")},                                  // bullhorn
            {'a', QStringLiteral("\u2714")},                                      // heavy check mark
            {'i', QStringLiteral("\U0001F6C8")},                                  // circled information source
            {'n', QStringLiteral("\u26AB")},                                      // medium black circle
            {'q', QStringLiteral("\U0001F5D8")},                                  // clockwise semicircle arrows
        };
        QString out;
        // The result can be longer than the input: signs above U+FFFF take two QChars, which is
        // why the table holds strings.
        for (const QChar c : text)
            out += glyphs.value(c, QString(c));
        return out;
    }
    // Webdings has already returned above, so only Marlett gets here. The tables differ: 'n' is a
    // circle there and a square here.
    if (isCaptionGlyphFont(faceName)) {
        static const QHash<QChar, QString> glyphs = {
            {'r', QStringLiteral("\u2715")}, // close
            {'0', QStringLiteral("\u2581")}, // minimise
            {'1', QStringLiteral("\u25A1")}, // maximise
            {'2', QStringLiteral("\u2750")}, // restore
            {'3', QStringLiteral("\u25C0")}, {'4', QStringLiteral("\u25B6")}, {'5', QStringLiteral("\u25B2")},
            {'6', QStringLiteral("\u25BC")}, {'a', QStringLiteral("\u2713")}, // check mark
            {'n', QStringLiteral("\u25A0")},                                  // filled square
            {'=', QStringLiteral("\u2261")}, {'i', QStringLiteral("\u2139")}, // information
        };
        QString out;
        for (const QChar c : text)
            out += glyphs.value(c, QString(c));
        return out;
    }
    if (isWingdings(faceName)) {
        static const QHash<QChar, QString> glyphs = {
            {QChar(0xFC), QStringLiteral("\u2713")}, {QChar(0xFB), QStringLiteral("\u2717")},
            {'J', QStringLiteral("\u263A")},         {'L', QStringLiteral("\u2639")},
            {'l', QStringLiteral("\u25CF")},         {'n', QStringLiteral("\u25A0")},
            {'o', QStringLiteral("\u25A1")},         {QChar(0xE8), QStringLiteral("\u2794")},
        };
        QString out;
        for (const QChar c : text)
            out += glyphs.value(c, QString(c));
        return out;
    }
    // Symbol ends here too: its face is mapped by toQFont(), but its characters are left alone.
    return text;
}

} // namespace platform
