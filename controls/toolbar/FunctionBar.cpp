/*
 * Builds a fresh property bag for the tool bar on each call: first the bar-wide values, then five
 * numbered properties per button from a fixed table. The table's row order is the button order and
 * the property names follow from it, so moving a row renumbers the buttons around it.
 */
#include "controls/toolbar/FunctionBar.h"

#include "controls/toolbar/clsTbrButton.h"

#include "platform/ui/OleColor.h"

namespace controls {

platform::PropertyBag tbrFunctionProperties()
{
    using platform::Variant;
    platform::PropertyBag bag;
    bag.WriteProperty("TextColor", Variant(qint32(platform::RGB(192, 192, 192))));
    bag.WriteProperty("ButtonGap", Variant(qint16(20)));
    bag.WriteProperty("BackColor", Variant(qint32(platform::RGB(0, 0, 0))));
    bag.WriteFont("Font", platform::StdFont(QStringLiteral("Arial"), 8.25));
    // Written apart from the table, so it must be changed together with the number of rows in
    // buttons.
    bag.WriteProperty("ButtonCount", Variant(qint16(9)));
    bag.WriteProperty("ShowToolTips", Variant(false));
    bag.WriteProperty("HotTracking", Variant(true));
    bag.WriteProperty("HotTrackingColor", Variant(qint32(platform::RGB(255, 255, 255))));

    struct Entry {
        const char* key;
        const char* caption;
        bool visible;
        double width;
        qint32 style;
    };
    static const Entry buttons[] = {
        {"Main Menu", "Main Menu  ", false, 0, tbbsButton},
        {"", "", true, 120, tbbsPlaceholder},
        {"Workstation", " Workstation  ", true, 0, tbbsButton},
        {"Point of Sales", "Point of Sales  ", true, 0, tbbsButton},
        {"Membership", "Membership  ", true, 0, tbbsButton},
        {"Report", "Report  ", true, 0, tbbsButton},
        {"Setting", "Setting  ", true, 0, tbbsButton},
        {"", "", true, 58, tbbsPlaceholder},
        {"Close", "Close  ", true, 0, tbbsButton},
    };
    int i = 0;
    for (const Entry& b : buttons) {
        const QString n = QString::number(++i);
        // Numbering starts at 1: the third row becomes ButtonCaption3, ButtonKey3 and so on. The
        // last argument is the property's default, here a visible plain button without text or
        // width.
        bag.WriteProperty("ButtonCaption" + n, QString::fromLatin1(b.caption), Variant(""));
        bag.WriteProperty("ButtonKey" + n, QString::fromLatin1(b.key), Variant(""));
        bag.WriteProperty("ButtonWidth" + n, b.width, Variant(0.0));
        bag.WriteProperty("ButtonStyle" + n, b.style, Variant(qint32(tbbsButton)));
        bag.WriteProperty("ButtonVisible" + n, b.visible, Variant(true));
    }
    return bag;
}

} // namespace controls
