#include "server/shell/GlyphButton.h"

#include "platform/ui/Font.h"
#include "platform/ui/Twips.h"

namespace marlbeck {

controls::advCommandButton* glyphButton(QWidget* parent, const char* name, const QString& glyph, double size,
                                        platform::OleColor back, platform::OleColor highlight)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(platform::StdFont(QStringLiteral("Webdings"), size));
    b->setCaption(glyph);
    // Centred: a picture of the symbol font nearly fills its button, and from the left margin it would not fit.
    b->setAlignment(2);
    b->setBackColor(back);
    b->setForeColor(0xFFFFFF);
    b->setHighlightColor(highlight);
    return b;
}

controls::advCommandButton* closeBox(QWidget* parent, platform::OleColor back, int left)
{
    auto* b = glyphButton(parent, "cmdExit", QStringLiteral("r"), 12, back);
    b->setToolTipText(QStringLiteral("Close"));
    platform::placeTwips(b, left, 0, 375, 345);
    return b;
}

} // namespace marlbeck
