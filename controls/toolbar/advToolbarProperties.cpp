// advToolbar's tool-bar-wide properties: colours, borders, captions, fonts and the mouse pointer.
#include "controls/toolbar/advToolbar.h"

#include <QCursor>
#include <QPixmap>

namespace controls {

using platform::OleColor;
using platform::Picture;
using platform::StdFont;

namespace {
// Turns a pointer number into a Qt shape. Numbers without a case, such as 0, 1, 4 and 5, end at
// the arrow, and so does 99 when applyMousePointer finds no icon to go with it.
Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    // The two diagonals are easy to swap: 6 runs from bottom left to top right, 8 from top left to
    // bottom right.
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case 15:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

void advToolbar::setAppearance(qint32 value)
{
    m_appearance = value;
    PropertyChanged(QStringLiteral("Appearance"));
    Refresh();
}

// Turning it on is refused while the tool bar is aligned: the error is raised, the field keeps its
// value and no PropertyChanged follows. Turning it off is accepted at any alignment.
void advToolbar::setAutoSize(bool value)
{
    if (value && AlignValue() != platform::Align::None) {
        RaiseToolbarError(QStringLiteral("AutoSize"), -2147221503,
                          QStringLiteral("AutoSize property cannot be set to True when Align property is set."));
        return;
    }
    m_autoSize = value;
    PropertyChanged(QStringLiteral("AutoSize"));
    Refresh();
}

void advToolbar::setBackColor(OleColor value)
{
    m_backColor = value;
    Refresh();
    PropertyChanged(QStringLiteral("BackColor"));
}

// 0 and 1 are the accepted values; 2, for instance, raises the error and leaves m_backStyle as it
// was.
void advToolbar::setBackStyle(qint32 value)
{
    if (value != 0 && value != 1) {
        RaiseToolbarError(QStringLiteral("BackStyle"), platform::ErrNo::InvalidPropertyValue, QString());
        return;
    }
    m_backStyle = value;
    PropertyChanged(QStringLiteral("BackStyle"));
    Refresh();
}

void advToolbar::setBoldOnChecked(bool value)
{
    m_boldOnChecked = value;
    PropertyChanged(QStringLiteral("BoldOnChecked"));
    Refresh();
}

// Under tbbsFrame the four edges stay on: setBorderLeft(false) then still stores true. The other
// three edge setters keep the same rule.
void advToolbar::setBorderLeft(bool value)
{
    m_borderLeft = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderLeft"));
}

void advToolbar::setBorderTop(bool value)
{
    m_borderTop = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderTop"));
}

void advToolbar::setBorderRight(bool value)
{
    m_borderRight = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderRight"));
}

void advToolbar::setBorderBottom(bool value)
{
    m_borderBottom = value || m_borderStyle == tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("BorderBottom"));
}

void advToolbar::setBorderStyle(qint32 value)
{
    if (value < tbbsNone || value > tbbsRaisedButton) {
        RaiseToolbarError(QStringLiteral("BorderStyle"), platform::ErrNo::InvalidPropertyValue, QString());
    } else {
        // Stored before the calls below, because those setters test m_borderStyle themselves.
        // Going back from tbbsFrame to another style leaves the four edges on; what they were
        // before is not kept.
        m_borderStyle = value;
        if (value == tbbsFrame) {
            setDoubleTopBorder(false);
            setDoubleBottomBorder(false);
            setBorderBottom(true);
            setBorderTop(true);
            setBorderLeft(true);
            setBorderRight(true);
        }
        Refresh();
    }
    PropertyChanged(QStringLiteral("BorderStyle"));
}

void advToolbar::setButtonGap(qint16 value)
{
    m_buttonGap = value;
    PropertyChanged(QStringLiteral("ButtonGap"));
    // The gap moves the buttons, so the old layout has to be marked stale before the repaint, or
    // Refresh could still go by the old positions.
    m_layoutValid = false;
    Refresh();
}

void advToolbar::setCaptionAlignment(qint32 value)
{
    m_captionAlignment = value;
    PropertyChanged(QStringLiteral("CaptionAlignment"));
    Refresh();
}

void advToolbar::setCaptionOptionss(qint32 value)
{
    m_captionOptions = value;
    PropertyChanged(QStringLiteral("CaptionOptionss"));
    Refresh();
}

void advToolbar::setDisabledText3D(bool value)
{
    m_disabledText3D = value;
    PropertyChanged(QStringLiteral("DisabledText3D"));
    Refresh();
}

// A double top border needs the single one, so turning it on turns that on too, while turning it
// off leaves the single one alone. With tbbsFrame the field stays false whatever is asked, though
// setBorderTop is still called. setDoubleBottomBorder works the same way.
void advToolbar::setDoubleTopBorder(bool value)
{
    m_doubleTopBorder = value && m_borderStyle != tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("DoubleTopBorder"));
    if (value)
        setBorderTop(true);
}

void advToolbar::setDoubleBottomBorder(bool value)
{
    m_doubleBottomBorder = value && m_borderStyle != tbbsFrame;
    Refresh();
    PropertyChanged(QStringLiteral("DoubleBottomBorder"));
    if (value)
        setBorderBottom(true);
}

void advToolbar::setEnabled(bool value)
{
    // The class name is needed: a bare setEnabled would call this method again without end.
    UserControl::setEnabled(value);
    Refresh();
    // Its own timers follow it: off, nothing of the mouse is followed.
    try {
        // An exception from either timer is swallowed, so PropertyChanged still goes out; if
        // tmrTip throws, tmrCheck is left as it was.
        tmrTip->setEnabled(value);
        tmrCheck->setEnabled(value);
    } catch (...) {
    }
    PropertyChanged(QStringLiteral("Enabled"));
}

void advToolbar::setFixedSize(float value)
{
    m_fixedSize = value;
    PropertyChanged(QStringLiteral("FixedSize"));
    Refresh();
}

void advToolbar::setFont(const StdFont& value)
{
    surface().setFont(value);
    Refresh();
    PropertyChanged(QStringLiteral("Font"));
}

void advToolbar::setHighlightColor(OleColor value)
{
    m_highlightColor = value;
    Refresh();
    PropertyChanged(QStringLiteral("HighlightColor"));
}

void advToolbar::setHighlightDarkColor(OleColor value)
{
    m_highlightDarkColor = value;
    PropertyChanged(QStringLiteral("HighlightDarkColor"));
    Refresh();
}

void advToolbar::setHotTracking(bool value)
{
    m_hotTracking = value;
    PropertyChanged(QStringLiteral("HotTracking"));
}

void advToolbar::setHotTrackingColor(OleColor value)
{
    m_hotTrackingColor = value;
    PropertyChanged(QStringLiteral("HotTrackingColor"));
}

// Runs after a change of the pointer number or the icon, and on loading once both are read. Number
// 0 gives up the control's own cursor, so the parent's shows, while 1 sets an arrow explicitly.
void advToolbar::applyMousePointer()
{
    // 99 asks for the icon; without one the test fails and cursorShape(99) gives the arrow.
    // QCursor gets no hot spot here, so Qt takes the centre: (16, 16) for a 32 by 32 image.
    if (m_mousePointer == 99 && !m_mouseIcon.isNone())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon.image())));
    else if (m_mousePointer == 0)
        unsetCursor();
    else
        setCursor(cursorShape(m_mousePointer));
}

void advToolbar::setMouseIcon(const Picture& value)
{
    m_mouseIcon = value;
    applyMousePointer();
    PropertyChanged(QStringLiteral("MouseIcon"));
}

void advToolbar::setMousePointer(qint16 value)
{
    m_mousePointer = value;
    applyMousePointer();
    PropertyChanged(QStringLiteral("MousePointer"));
}

void advToolbar::setPlaySounds(bool value)
{
    m_playSounds = value;
    PropertyChanged(QStringLiteral("PlaySounds"));
}

void advToolbar::setShadowColor(OleColor value)
{
    m_shadowColor = value;
    Refresh();
    PropertyChanged(QStringLiteral("ShadowColor"));
}

void advToolbar::setShadowDarkColor(OleColor value)
{
    m_shadowDarkColor = value;
    PropertyChanged(QStringLiteral("ShadowDarkColor"));
    Refresh();
}

void advToolbar::setShowSeparators(bool value)
{
    m_showSeparators = value;
    PropertyChanged(QStringLiteral("ShowSeparators"));
    // Repaints for the ifcaFlat appearance alone; with another one the value is just stored and
    // announced.
    if (m_appearance == ifcaFlat)
        Refresh();
}

void advToolbar::setShowToolTips(bool value)
{
    m_showToolTips = value;
    PropertyChanged(QStringLiteral("ShowToolTips"));
}

void advToolbar::setSolidChecked(bool value)
{
    m_solidChecked = value;
    PropertyChanged(QStringLiteral("SolidChecked"));
    // Just the checked buttons are redrawn, one by one, instead of the whole tool bar.
    for (int i = 1; i <= m_buttonCount; ++i)
        if (record(i).Checked)
            RefreshButton(i);
}

void advToolbar::setStyle(qint32 value)
{
    m_style = value;
    PropertyChanged(QStringLiteral("Style"));
    Refresh();
}

void advToolbar::setTextColor(OleColor value)
{
    m_textColor = value;
    PropertyChanged(QStringLiteral("TextColor"));
    // Buttons without a caption have no text to recolour and are skipped.
    for (int i = 1; i <= m_buttonCount; ++i)
        if (!record(i).Caption.isEmpty())
            RefreshButton(i);
}

void advToolbar::setTextDisabledColor(OleColor value)
{
    m_textDisabledColor = value;
    PropertyChanged(QStringLiteral("TextDisabledColor"));
    // Narrower than in setTextColor: an enabled button with a caption is skipped, and so is a
    // disabled one without.
    for (int i = 1; i <= m_buttonCount; ++i)
        if (!record(i).Enabled && !record(i).Caption.isEmpty())
            RefreshButton(i);
}

// An empty optional stands for a missing font object: it raises an error and the current tool tip
// font stays. An accepted font is stored without a repaint.
void advToolbar::setToolTipFont(const std::optional<StdFont>& value)
{
    if (!value) {
        RaiseToolbarError(QStringLiteral("ToolTipFont"), platform::ErrNo::ObjectRequired, QString());
        return;
    }
    m_toolTipFont = *value;
    PropertyChanged(QStringLiteral("ToolTipFont"));
}

// Works on a copy of the current font and puts the whole copy back, so the other font attributes
// keep their values. The five setters after it go the same way, each announcing its own property
// name rather than Font.
void advToolbar::setFontName(const QString& value)
{
    StdFont font = Font();
    font.Name = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontName"));
    Refresh();
}

void advToolbar::setFontBold(bool value)
{
    StdFont font = Font();
    font.setBold(value);
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontBold"));
    Refresh();
}

void advToolbar::setFontItalic(bool value)
{
    StdFont font = Font();
    font.Italic = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontItalic"));
    Refresh();
}

void advToolbar::setFontUnderline(bool value)
{
    StdFont font = Font();
    font.Underline = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontUnderline"));
    Refresh();
}

void advToolbar::setFontStrikethru(bool value)
{
    StdFont font = Font();
    font.Strikethrough = value;
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontStrikethru"));
    Refresh();
}

void advToolbar::setFontSize(float value)
{
    StdFont font = Font();
    font.setSize(value);
    surface().setFont(font);
    PropertyChanged(QStringLiteral("FontSize"));
    Refresh();
}

} // namespace controls
