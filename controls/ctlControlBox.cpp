/*
 * Keeps a pane's colour, white outline and close button in step with two stored properties. The
 * constructor builds the button once; after that, loading the properties just sets fields and asks
 * for a repaint, and the paint handler brings the surface colour and the button's visibility into
 * line with them. The resize handler works out the outline size that painting uses and keeps the
 * button near the right edge.
 */
#include "controls/ctlControlBox.h"

#include "platform/ui/Twips.h"

namespace controls {
inline namespace CAFE_BUILD_NS {

using namespace platform;

namespace {
// OLE colours hold blue, green and red from the high byte down, so 0xB5BEC6 is red 198, green 190,
// blue 181.
constexpr OleColor DesignColor = 0xB5BEC6;
constexpr OleColor OutlineColor = 0xFFFFFF;
} // namespace

ctlControlBox::ctlControlBox(QWidget* parent) : UserControl(parent)
{
    surface().setBackColor(DesignColor);

    cmdClose = new advCommandButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    PropertyBag design;
    design.WriteProperty(QStringLiteral("Caption"), QStringLiteral("r")); // the close cross of the symbol font
    design.WriteProperty(QStringLiteral("BackColor"), qint32(0xEFF7F7));
    design.WriteProperty(QStringLiteral("HighlightColor"), qint32(0));
    design.WriteProperty(QStringLiteral("Alignment"), qint16(2));
    design.WriteProperty(QStringLiteral("SelectBox"), !ClientBuild);
    design.WriteFont(QStringLiteral("Font"), StdFont(QStringLiteral("Webdings"), 8.25));
    cmdClose->Load(design);
    placeTwips(cmdClose, 4290, 80, 255, 255);
    connect(cmdClose, &advCommandButton::Click, this, [this] { Q_EMIT CloseBox(); });
    placeTwips(this, 0, 0, 4635, 2835);
    // Needs cmdClose to exist. At the design width it gives 4635 - 30 - 255 - 60 = 4290, the same
    // left edge as placed above.
    UserControl_Resize();
}

void ctlControlBox::setBackColor(OleColor value)
{
    m_backColor = value;
    surface().setBackColor(value);
    update();
    PropertyChanged(QStringLiteral("BackColor"));
}

void ctlControlBox::setCloseBox(bool value)
{
    m_closeBox = value;
    cmdClose->setVisible(value);
    PropertyChanged(QStringLiteral("CloseBox"));
}

void ctlControlBox::UserControl_InitProperties()
{
    setBackColor(surface().BackColor());
    setCloseBox(true);
}

void ctlControlBox::UserControl_ReadProperties(const PropertyBag& bag)
{
    m_backColor = OleColor(bag.ReadProperty(QStringLiteral("BackColor"), qint32(0)).toLong());
    m_closeBox = bag.ReadProperty(QStringLiteral("CloseBox"), true).toBool();
    update();
}

void ctlControlBox::UserControl_WriteProperties(PropertyBag& bag)
{
    // Both defaults must equal those in UserControl_ReadProperties, or a property left at its
    // default could read back changed.
    bag.WriteProperty(QStringLiteral("BackColor"), qint32(m_backColor), qint32(0));
    bag.WriteProperty(QStringLiteral("CloseBox"), m_closeBox, true);
}

void ctlControlBox::UserControl_Paint()
{
    Surface& s = surface();
    if (s.BackColor() != m_backColor)
        s.setBackColor(m_backColor);
    else
        s.Cls();
    // isVisibleTo leaves out whether the pane itself is shown, so a hidden pane does not make the
    // button look switched off.
    if (cmdClose->isVisibleTo(this) != m_closeBox)
        cmdClose->setVisible(m_closeBox);
    const int fillStyle = s.FillStyle();
    const int drawWidth = s.DrawWidth();
    s.setFillStyle(Fill::Transparent);
    s.setDrawWidth(1);
    s.Box(0, 0, m_shapeWidth, m_shapeHeight, OutlineColor);
    s.setFillStyle(fillStyle);
    s.setDrawWidth(drawWidth);
}

void ctlControlBox::UserControl_Resize()
{
    m_shapeWidth = widthTwips(this) - 30;
    m_shapeHeight = heightTwips(this) - 30;
    setTopTwips(cmdClose, 0 + 80);
    setLeftTwips(cmdClose, int(m_shapeWidth) - widthTwips(cmdClose) - 60);
}

} // namespace CAFE_BUILD_NS
} // namespace controls
