// advToolbar's life cycle in its window's stored property set: placed fresh, loaded and saved.
#include "controls/toolbar/advToolbar.h"

#include "controls/toolbar/advToolbarInternal.h"

namespace controls {

using platform::OleColor;
using platform::StdFont;
using platform::Variant;

namespace {
// Colours are kept as 32-bit integers in the stored property sets.
Variant colourValue(OleColor colour)
{
    // OLE system colours have the top bit set, so they are stored as negative numbers: 0x8000000F
    // goes in as -2147483633. colourOf casts back to the same bits, so nothing is lost on the way.
    return Variant(qint32(colour));
}
OleColor colourOf(const Variant& v)
{
    return OleColor(v.toLong());
}

// The per-button keys: the name followed by the button's number.
QString buttonKey(const char* name, int index)
{
    // No separator or padding goes between the two: "ButtonCaption" with index 3 gives
    // "ButtonCaption3". Reading and writing both build their keys here, so a change to the scheme
    // would lose the buttons of sets already stored.
    return QLatin1String(name) + QString::number(index);
}

// One button's entries, each under its name followed by the button's number.
void readButton(clsTbrButton& b, const platform::PropertyBag& bag, int i)
{
    // The second argument is what the button gets when its entry is absent. These fallbacks differ
    // from a bare clsTbrButton, whose Enabled and Visible start false and whose Style starts as
    // tbbsPlaceholder.
    b.Enabled = bag.ReadProperty(buttonKey("ButtonEnabled", i), true).toBool();
    b.Checked = bag.ReadProperty(buttonKey("ButtonChecked", i), false).toBool();
    b.Caption = bag.ReadProperty(buttonKey("ButtonCaption", i), "").toString();
    b.Description = bag.ReadProperty(buttonKey("ButtonDescription", i), "").toString();
    b.Key = bag.ReadProperty(buttonKey("ButtonKey", i), "").toString();
    b.UseMaskColor = bag.ReadProperty(buttonKey("ButtonUseMaskColor", i), true).toBool();
    b.MaskColor = colourOf(bag.ReadProperty(buttonKey("ButtonMaskColor", i), colourValue(DefaultMaskColor)));
    b.setAPicture(0, bag.ReadPicture(buttonKey("ButtonPicture", i)));
    b.setAPicture(1, bag.ReadPicture(buttonKey("ButtonPictureOver", i)));
    b.setAPicture(2, bag.ReadPicture(buttonKey("ButtonPictureDown", i)));
    // ButtonWidth holds PlaceholderSize, not the laid-out ClientWidth. It travels as a double and
    // is narrowed to float here.
    b.PlaceholderSize = float(bag.ReadProperty(buttonKey("ButtonWidth", i), 0.0).toDouble());
    b.Style = bag.ReadProperty(buttonKey("ButtonStyle", i), qint32(tbbsButton)).toLong();
    b.ToolTipText = bag.ReadProperty(buttonKey("ButtonToolTipText", i), "").toString();
    b.Visible = bag.ReadProperty(buttonKey("ButtonVisible", i), true).toBool();
    b.AlwaysShowCaption = bag.ReadProperty(buttonKey("ButtonAlwaysShowCaption", i), false).toBool();
    b.GroupID = bag.ReadProperty(buttonKey("ButtonGroupID", i), qint16(0)).toInt();
}

// Mirrors readButton. The last argument of each WriteProperty must stay equal to the fallback
// readButton gives for that key; otherwise an entry left out for matching its default would come
// back as another value. The Client rectangle and TemporaryPicture are not stored; the layout sets
// the rectangle again.
void writeButton(const clsTbrButton& b, platform::PropertyBag& bag, int i)
{
    bag.WriteProperty(buttonKey("ButtonEnabled", i), b.Enabled, Variant(true));
    bag.WriteProperty(buttonKey("ButtonChecked", i), b.Checked, Variant(false));
    bag.WriteProperty(buttonKey("ButtonCaption", i), b.Caption, Variant(""));
    bag.WriteProperty(buttonKey("ButtonDescription", i), b.Description, Variant(""));
    bag.WriteProperty(buttonKey("ButtonKey", i), b.Key, Variant(""));
    bag.WriteProperty(buttonKey("ButtonUseMaskColor", i), b.UseMaskColor, Variant(true));
    bag.WriteProperty(buttonKey("ButtonMaskColor", i), colourValue(b.MaskColor), colourValue(DefaultMaskColor));
    bag.WritePicture(buttonKey("ButtonPicture", i), b.APicture(0));
    bag.WritePicture(buttonKey("ButtonPictureOver", i), b.APicture(1));
    bag.WritePicture(buttonKey("ButtonPictureDown", i), b.APicture(2));
    bag.WriteProperty(buttonKey("ButtonWidth", i), double(b.PlaceholderSize), Variant(0.0));
    bag.WriteProperty(buttonKey("ButtonStyle", i), b.Style, Variant(qint32(tbbsButton)));
    bag.WriteProperty(buttonKey("ButtonToolTipText", i), b.ToolTipText, Variant(""));
    bag.WriteProperty(buttonKey("ButtonVisible", i), b.Visible, Variant(true));
    bag.WriteProperty(buttonKey("ButtonAlwaysShowCaption", i), b.AlwaysShowCaption, Variant(false));
    bag.WriteProperty(buttonKey("ButtonGroupID", i), b.GroupID, Variant(qint16(0)));
}
} // namespace

// Gives a newly placed tool bar the same values that UserControl_ReadProperties falls back to for
// missing entries, so a default changed here must change there and in UserControl_WriteProperties
// too. Fields not named here, such as m_style and m_buttonGap, keep what they held.
void advToolbar::UserControl_InitProperties()
{
    m_borderLeft = m_borderTop = m_borderRight = m_borderBottom = true;
    m_backStyle = 1;
    m_captionOptions = iftoShowLabels;
    m_disabledText3D = true;
    m_playSounds = true;
    m_showToolTips = true;
    m_borderStyle = tbbsRaised;
    m_backColor = platform::SysColor::ButtonFace;
    m_highlightColor = platform::SysColor::Highlight3D;
    m_highlightDarkColor = platform::SysColor::Light3D;
    m_hotTrackingColor = platform::SysColor::Highlight;
    m_shadowColor = platform::SysColor::ButtonShadow;
    m_shadowDarkColor = platform::SysColor::DarkShadow3D;
    m_textColor = platform::SysColor::WindowText;
    m_textDisabledColor = platform::SysColor::GrayText;
    m_captionAlignment = ifcaCaptionOnRight;
    surface().setFont(AmbientFont());
    m_toolTipFont = AmbientFont();
    Redraw = true;
    Refresh();
}

// Loads plain settings first, then makes blank button records, then sets Enabled, the remaining
// settings and at last each button's entries. Fields are assigned directly, without the setters'
// PropertyChanged and Refresh calls, and one Refresh at the end covers them. Enabled is the
// exception and goes through its setter.
void advToolbar::UserControl_ReadProperties(const platform::PropertyBag& bag)
{
    using namespace platform::SysColor;
    // Held false until the whole set is in, because setEnabled below calls Refresh while later
    // settings and the button entries are still unread.
    Redraw = false;
    const StdFont ambient = AmbientFont();
    m_disabledText3D = bag.ReadProperty("DisabledText3D", true).toBool();
    m_fixedSize = float(bag.ReadProperty("FixedSize", 0.0).toDouble());
    m_style = bag.ReadProperty("Style", qint32(0)).toLong();
    m_toolTipFont = bag.ReadFont("ToolTipFont", ambient);
    m_textColor = colourOf(bag.ReadProperty("TextColor", colourValue(WindowText)));
    m_textDisabledColor = colourOf(bag.ReadProperty("TextDisabledColor", colourValue(GrayText)));
    m_solidChecked = bag.ReadProperty("SolidChecked", false).toBool();
    m_buttonGap = bag.ReadProperty("ButtonGap", qint16(0)).toInt();
    m_borderStyle = bag.ReadProperty("BorderStyle", qint32(tbbsRaised)).toLong();
    m_borderLeft = bag.ReadProperty("BorderLeft", true).toBool();
    m_borderTop = bag.ReadProperty("BorderTop", true).toBool();
    m_borderRight = bag.ReadProperty("BorderRight", true).toBool();
    m_borderBottom = bag.ReadProperty("BorderBottom", true).toBool();
    m_doubleTopBorder = bag.ReadProperty("DoubleTopBorder", false).toBool();
    m_doubleBottomBorder = bag.ReadProperty("DoubleBottomBorder", false).toBool();
    m_backColor = colourOf(bag.ReadProperty("BackColor", colourValue(ButtonFace)));
    m_highlightColor = colourOf(bag.ReadProperty("HighlightColor", colourValue(Highlight3D)));
    m_shadowColor = colourOf(bag.ReadProperty("ShadowColor", colourValue(ButtonShadow)));
    m_highlightDarkColor = colourOf(bag.ReadProperty("HighlightDarkColor", colourValue(Light3D)));
    m_shadowDarkColor = colourOf(bag.ReadProperty("ShadowDarkColor", colourValue(DarkShadow3D)));
    m_playSounds = bag.ReadProperty("PlaySounds", true).toBool();
    surface().setFont(bag.ReadFont("Font", ambient));
    m_appearance = bag.ReadProperty("Appearance", qint32(ifcaStandard)).toLong();
    // Kept in a local for now: m_buttonCount is changed together with m_buttons further down, so
    // the count and the records agree up to that point.
    const qint16 count = bag.ReadProperty("ButtonCount", qint16(0)).toInt();
    m_showToolTips = bag.ReadProperty("ShowToolTips", true).toBool();
    m_mousePointer = qint16(bag.ReadProperty("MousePointer", qint32(0)).toLong());
    m_mouseIcon = bag.ReadPicture("MouseIcon");
    // Needs both fields above, since pointer 99 takes its shape from m_mouseIcon.
    applyMousePointer();

    m_buttons.clear();
    // A negative count is taken as 0. Buttons are numbered from 1, so the list gets one slot more
    // than the count: 3 buttons make slots 0 to 3, of which 1 to 3 are filled from the bag. Slot 0
    // gets a blank record too, so no slot is left null.
    m_buttonCount = std::max<qint16>(count, 0);
    m_buttons.resize(size_t(m_buttonCount) + 1);
    for (auto& slot : m_buttons)
        slot = std::make_unique<clsTbrButton>();

    // Comes after the records are made because the setter refreshes at once, and by now each
    // number up to m_buttonCount has its record. It also switches the two timers to match.
    setEnabled(bag.ReadProperty("Enabled", true).toBool());

    // The doubled s is part of the stored key and must match UserControl_WriteProperties, or the
    // setting would fall back to iftoShowLabels.
    m_captionOptions = bag.ReadProperty("CaptionOptionss", qint32(iftoShowLabels)).toLong();
    m_showSeparators = bag.ReadProperty("ShowSeparators", false).toBool();
    m_hotTracking = bag.ReadProperty("HotTracking", false).toBool();
    m_hotTrackingColor = colourOf(bag.ReadProperty("HotTrackingColor", colourValue(Highlight)));
    m_boldOnChecked = bag.ReadProperty("BoldOnChecked", false).toBool();
    m_captionAlignment = bag.ReadProperty("CaptionAlignment", qint32(ifcaCaptionOnRight)).toLong();
    m_autoSize = bag.ReadProperty("AutoSize", false).toBool();
    // Same rule as in setAutoSize, but a stored true on an aligned tool bar is dropped quietly
    // here instead of raising an error in the middle of a load.
    if (AlignValue() != platform::Align::None)
        m_autoSize = false;
    m_backStyle = bag.ReadProperty("BackStyle", qint32(1)).toLong();

    for (int i = 1; i <= m_buttonCount; ++i)
        readButton(*m_buttons[size_t(i)], bag, i);

    Redraw = true;
    Refresh();
}

// Counterpart of UserControl_ReadProperties: a key, value type or default changed in one has to
// change in the other. Font and Enabled are fetched through their accessors, because loading hands
// them to the surface and the base control rather than to fields.
void advToolbar::UserControl_WriteProperties(platform::PropertyBag& bag)
{
    using namespace platform::SysColor;
    const StdFont ambient = AmbientFont();
    bag.WriteProperty("DisabledText3D", m_disabledText3D, Variant(true));
    bag.WriteProperty("FixedSize", double(m_fixedSize), Variant(0.0));
    bag.WriteProperty("Style", m_style, Variant(qint32(0)));
    bag.WriteFont("ToolTipFont", m_toolTipFont, ambient);
    bag.WriteProperty("TextColor", colourValue(m_textColor), colourValue(WindowText));
    bag.WriteProperty("TextDisabledColor", colourValue(m_textDisabledColor), colourValue(GrayText));
    bag.WriteProperty("ButtonGap", m_buttonGap, Variant(qint16(0)));
    bag.WriteProperty("BorderStyle", m_borderStyle, Variant(qint32(tbbsRaised)));
    bag.WriteProperty("BorderLeft", m_borderLeft, Variant(true));
    bag.WriteProperty("BorderTop", m_borderTop, Variant(true));
    bag.WriteProperty("BorderRight", m_borderRight, Variant(true));
    bag.WriteProperty("BorderBottom", m_borderBottom, Variant(true));
    bag.WriteProperty("DoubleTopBorder", m_doubleTopBorder, Variant(false));
    bag.WriteProperty("DoubleBottomBorder", m_doubleBottomBorder, Variant(false));
    bag.WriteProperty("BackColor", colourValue(m_backColor), colourValue(ButtonFace));
    bag.WriteProperty("HighlightColor", colourValue(m_highlightColor), colourValue(Highlight3D));
    bag.WriteProperty("ShadowColor", colourValue(m_shadowColor), colourValue(ButtonShadow));
    bag.WriteProperty("HighlightDarkColor", colourValue(m_highlightDarkColor), colourValue(Light3D));
    bag.WriteProperty("ShadowDarkColor", colourValue(m_shadowDarkColor), colourValue(DarkShadow3D));
    bag.WriteFont("Font", Font(), ambient);
    bag.WriteProperty("Appearance", m_appearance, Variant(qint32(ifcaStandard)));
    bag.WriteProperty("Enabled", Enabled(), Variant(true));
    // Goes out with no default, unlike its neighbours. Loading reads as many buttons as this says,
    // so without it the per-button entries would all be passed over.
    bag.WriteProperty("ButtonCount", m_buttonCount);
    bag.WriteProperty("PlaySounds", m_playSounds, Variant(true));
    bag.WriteProperty("ShowToolTips", m_showToolTips, Variant(true));
    bag.WriteProperty("MousePointer", qint32(m_mousePointer), Variant(qint32(0)));
    bag.WritePicture("MouseIcon", m_mouseIcon);
    bag.WriteProperty("CaptionOptionss", m_captionOptions, Variant(qint32(iftoShowLabels)));
    bag.WriteProperty("SolidChecked", m_solidChecked, Variant(false));
    bag.WriteProperty("ShowSeparators", m_showSeparators, Variant(false));
    bag.WriteProperty("HotTracking", m_hotTracking, Variant(false));
    bag.WriteProperty("HotTrackingColor", colourValue(m_hotTrackingColor), colourValue(Highlight));
    bag.WriteProperty("BoldOnChecked", m_boldOnChecked, Variant(false));
    bag.WriteProperty("CaptionAlignment", m_captionAlignment, Variant(qint32(ifcaCaptionOnRight)));
    bag.WriteProperty("AutoSize", m_autoSize, Variant(false));
    bag.WriteProperty("BackStyle", m_backStyle, Variant(qint32(1)));
    // Numbers follow the buttons' current places, starting at 1; slot 0 is not saved.
    for (int i = 1; i <= m_buttonCount; ++i)
        writeButton(record(i), bag, i);
}

} // namespace controls
