#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The font object of the windows and controls: a face name, a size in points (four decimals) and styles.
// Faces of the original platform are drawn with metric-compatible Linux faces (Arial -> Liberation Sans), and
// the symbol fonts (Webdings, Marlett, Wingdings) draw their glyphs as the matching Unicode symbols.
struct StdFont {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int Weight = 400;
    int Charset = 0;

    StdFont() = default;
    StdFont(const QString& name, double size, bool bold = false);

    // Bold and Weight follow each other as on the original platform: bold is a weight of 700 or more.
    void setBold(bool bold);
    void setWeight(int weight);
    void setSize(double points); // kept to four decimals

    bool operator==(const StdFont& o) const = default;

    // True for the symbol fonts whose characters stand for glyphs.
    bool isSymbolFont() const;
    // The Qt font that draws it: the mapped face, the pixel height of the size at 96 dots per inch.
    QFont toQFont() const;
    static StdFont fromQFont(const QFont& font);
};

// The Linux face that stands for a face name of the original platform (the name itself when none is known).
QString mappedFace(const QString& faceName);
// The text as drawn in the given face: for a symbol font each character is replaced by its Unicode symbol
// (Webdings/Marlett "r" -> the close cross, "0" minimise, "1" maximise, "2" restore, "3" to "6" arrows; Webdings
// "U" and "V" the bullhorn with and without sound waves, "#" the blocked sign, "@" hammer and wrench, ...).
QString glyphText(const QString& faceName, const QString& text);

} // namespace platform
