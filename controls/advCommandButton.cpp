/*
 * Draws a flat or raised command button on a retained surface and turns mouse, focus and key
 * events into Click and related signals. Paint draws at once, while resizing and loading only set
 * m_invalid and leave the drawing to the next paintEvent. paintFace draws the background and
 * borders, keeps that image in m_backdrop and lets DrawCaption put the text on top, so hovering
 * can recolour the caption without redrawing the face. Mouse movement starts a timer that polls
 * the cursor until it has left the button.
 */
#include "controls/advCommandButton.h"

#include "common/clsMultiMedia.h"
#include "platform/media/WavePlayer.h"
#include "platform/runtime/App.h"
#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace controls {
inline namespace CAFE_BUILD_NS {

using namespace platform;

namespace {
// The runtime's rounding to a whole number: halves go to the even neighbour.
double cint(double v)
{
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(v);
}

constexpr OleColor DisabledText = 0xA7A7A7;
constexpr OleColor FocusBoxColor = 0x808080;

// Stored defaults (the creation values differ: see the constructor).
constexpr OleColor DefaultBackColor = 0x808080;
// Must stay the same for loading and storing; both property methods below use these constants.
constexpr OleColor DefaultHighlightColor = SysColor::ButtonFace;
constexpr qint16 DefaultAppearance = 1;
} // namespace

advCommandButton::advCommandButton(QWidget* parent) : UserControl(parent)
{
    // The surface keeps what is drawn on it: the hover colour and the focus box are drawn outside the paint.
    Surface& s = surface();
    s.setAutoRedraw(true);
    s.setBackColor(SysColor::WindowBackground);
    s.setForeColor(0);
    s.setFillStyle(Fill::Solid);
    s.setFillColor(SysColor::ButtonFace);

    tmrMouse = new Timer(this, QStringLiteral("tmrMouse"));
    // No interval yet: the first mouse move over the button sets one and enables the timer.
    tmrMouse->setInterval(0);
    connect(tmrMouse, &Timer::timer, this, &advCommandButton::tmrMouse_Timer);

    m_backColor = DefaultBackColor;
    m_playSound = true;
    // Comes last because setCaption paints, and the painting uses the colours and the surface
    // settings made above.
    setCaption(QStringLiteral("advCommand"));
}

void advCommandButton::setAlignment(int value)
{
    m_alignment = value;
    PropertyChanged(QStringLiteral("Alignment"));
    Paint();
}

void advCommandButton::setBackColor(OleColor value)
{
    m_backColor = value;
    PropertyChanged(QStringLiteral("BackColor"));
    Paint();
}

void advCommandButton::setForeColor(OleColor value)
{
    m_foreColor = value;
    PropertyChanged(QStringLiteral("ForeColor"));
    Paint();
}

void advCommandButton::setHighlightColor(OleColor value)
{
    // No repaint: the colour shows only under the mouse, and the hover poll draws the caption
    // again anyway.
    m_highlightColor = value;
    PropertyChanged(QStringLiteral("HighlightColor"));
}

void advCommandButton::setFont(const StdFont& value)
{
    surface().setFont(value);
    PropertyChanged(QStringLiteral("Font"));
    Paint();
}

void advCommandButton::setCaption(const QString& value)
{
    m_caption = value;
    if constexpr (ClientBuild) {
        Paint();
        PropertyChanged(QStringLiteral("Caption"));
    } else {
        // The character after the first "&" is the access key; a caption without one keeps the keys it had.
        const qsizetype amp = value.indexOf(QLatin1Char('&'));
        // "Save &As" gives the key "A". An "&" at the very end gives an empty text, which clears
        // the keys.
        if (amp >= 0)
            setAccessKeys(value.mid(amp + 1, 1));
        PropertyChanged(QStringLiteral("AccessKeys"));
        PropertyChanged(QStringLiteral("Caption"));
        Paint();
    }
}

void advCommandButton::setAppearanceOnMouse(int value)
{
    m_appearanceOnMouse = value;
    PropertyChanged(QStringLiteral("AppearanceOnMouse"));
    Paint();
}

void advCommandButton::setAppearance(int value)
{
    m_appearance = value;
    PropertyChanged(QStringLiteral("Appearance"));
    Paint();
}

void advCommandButton::setPlaySound(bool value)
{
    m_playSound = value;
    PropertyChanged(QStringLiteral("PlaySound"));
}

void advCommandButton::setSelectBox(bool value)
{
    // Takes effect the next time the focus routine runs; a box already drawn stays until the face
    // is painted again.
    m_selectBox = value;
    PropertyChanged(QStringLiteral("SelectBox"));
}

void advCommandButton::setEnabled(bool value)
{
    // QWidget::setEnabled delivers its EnabledChange event during the call. The flag tells
    // changeEvent that this method paints by itself, so no second drawing is scheduled.
    m_settingEnabled = true;
    QWidget::setEnabled(value);
    m_settingEnabled = false;
    PropertyChanged(QStringLiteral("Enabled"));
    Paint();
}

void advCommandButton::UserControl_ReadProperties(const PropertyBag& bag)
{
    // The fields are set directly, because the setters would paint and report a change for each
    // property while the others still hold old values.
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("advCommand")).toString();
    m_backColor = OleColor(bag.ReadProperty(QStringLiteral("BackColor"), qint32(DefaultBackColor)).toLong());
    m_foreColor = OleColor(bag.ReadProperty(QStringLiteral("ForeColor"), qint32(0)).toLong());
    m_highlightColor =
        OleColor(bag.ReadProperty(QStringLiteral("HighlightColor"), qint32(DefaultHighlightColor)).toLong());
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    m_appearance = bag.ReadProperty(QStringLiteral("Appearance"), DefaultAppearance).toInt();
    m_appearanceOnMouse = bag.ReadProperty(QStringLiteral("AppearanceOnMouse"), qint16(0)).toInt();
    m_alignment = bag.ReadProperty(QStringLiteral("Alignment"), qint16(0)).toInt();
    m_playSound = bag.ReadProperty(QStringLiteral("PlaySound"), true).toBool();
    m_selectBox = bag.ReadProperty(QStringLiteral("SelectBox"), true).toBool();
    // The access key has a stored property of its own. It has to be read here, since assigning
    // m_caption directly bypasses the search for "&" in setCaption.
    if constexpr (!ClientBuild)
        setAccessKeys(bag.ReadProperty(QStringLiteral("AccessKeys"), QString()).toString());
    surface().setFont(bag.ReadFont(QStringLiteral("Font"), AmbientFont()));
    // The host paints afterwards.
    m_invalid = true;
    // Schedules a paintEvent, which draws the face because m_invalid is set.
    update();
}

void advCommandButton::UserControl_WriteProperties(PropertyBag& bag)
{
    // Each property needs the same name and default here as in UserControl_ReadProperties, or a
    // stored design would load with other values.
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, QStringLiteral("advCommand"));
    bag.WriteProperty(QStringLiteral("BackColor"), qint32(m_backColor), qint32(DefaultBackColor));
    bag.WriteProperty(QStringLiteral("ForeColor"), qint32(m_foreColor), qint32(0));
    bag.WriteProperty(QStringLiteral("HighlightColor"), qint32(m_highlightColor), qint32(DefaultHighlightColor));
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("Alignment"), qint16(m_alignment), qint16(0));
    bag.WriteProperty(QStringLiteral("Appearance"), qint16(m_appearance), DefaultAppearance);
    bag.WriteProperty(QStringLiteral("AppearanceOnMouse"), qint16(m_appearanceOnMouse), qint16(0));
    bag.WriteProperty(QStringLiteral("PlaySound"), m_playSound, true);
    bag.WriteProperty(QStringLiteral("SelectBox"), m_selectBox, true);
    bag.WriteFont(QStringLiteral("Font"), surface().Font(), AmbientFont());
    if constexpr (!ClientBuild)
        bag.WriteProperty(QStringLiteral("AccessKeys"), AccessKeys(), QString());
}

void advCommandButton::UserControl_Resize()
{
    // Only marks the face, so several size changes before the next paintEvent cost one drawing.
    m_invalid = true;
}

void advCommandButton::paintEvent(QPaintEvent* event)
{
    if (m_invalid) {
        // The face is drawn before the base class handles the event, so the base class works with
        // the current surface.
        m_invalid = false;
        paintFace();
    }
    UserControl::paintEvent(event);
}

void advCommandButton::changeEvent(QEvent* event)
{
    UserControl::changeEvent(event);
    // A window disabling or enabling the button (or a stored set) shows at the next paint notification.
    if (event->type() == QEvent::EnabledChange && !m_settingEnabled) {
        m_invalid = true;
        update();
    }
}

void advCommandButton::Paint()
{
    // A mark left standing would make the next paintEvent draw the face again and wipe a focus box
    // drawn in the meantime.
    m_invalid = false;
    paintFace();
    Refresh();
}

Surface& advCommandButton::face()
{
    // A hidden button is told of its new size only when shown: its surface follows the size before drawing.
    if (surface().pixelSize() != size())
        surface().resize(size());
    return surface();
}

void advCommandButton::paintFace()
{
    // Fetched through face(), so the measurements below belong to the current size even when the
    // button is hidden.
    Surface& s = face();
    const double width = s.ScaleWidth(), height = s.ScaleHeight();
    // Ten twips short of the full size, so a width of 915 gives w = 905. The fill and the edge
    // lines of style 2 end there.
    const double w = cint(width - 10), h = cint(height - 10);

    s.Cls();
    s.setDrawWidth(1);
    s.setFillStyle(Fill::Solid);
    s.setFillColor(m_backColor);
    s.BoxFilled(0, 0, w, h, m_backColor);

    switch (m_appearance) {
    case 0:
        // The image is kept after the background and before the caption. DrawCaption restores the
        // pixels under the text from it, so the snapshot must not contain the caption. The other
        // styles do the same after their borders.
        m_backdrop = s.image();
        DrawCaption(false);
        break;
    case 1:
        s.setDrawWidth(2);
        s.Box(0, 0, width, height, OleColor(0));
        m_backdrop = s.image();
        DrawCaption(false);
        break;
    case 2: {
        s.setDrawWidth(2);
        // Pressing swaps the light and dark edges, so the raised button looks sunken.
        const OleColor lowerRight = m_pressed ? SysColor::Light3D : SysColor::DarkShadow3D;
        const OleColor upperLeft = m_pressed ? SysColor::DarkShadow3D : SysColor::Light3D;
        s.Line(0, h, w, h, lowerRight);
        s.Line(w, 0, w, h, lowerRight);
        s.Line(0, 0, w, 0, upperLeft);
        s.Line(0, 0, 0, h, upperLeft);
        m_backdrop = s.image();
        // Only this style lets the caption move while the button is pressed.
        DrawCaption(true);
        break;
    }
    default: // an unknown style shows the face alone
        m_backdrop = s.image();
        break;
    }
}

// Draws the caption over the current surface, both as the last step of paintFace and alone on each
// hover poll. It picks position and colour from the current state, restores the background under
// the text, prints, and in the server build underlines the access character.
void advCommandButton::DrawCaption(bool allowShift)
{
    Surface& s = face();
    QString text = m_caption;
    qsizetype p = 0; // 1-based position of the access character in the drawn text
    if constexpr (!ClientBuild) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0) {
            text.remove(amp, 1);
            // For "Save &As" the "&" is at index 5, so p is 6, and "A" is the sixth character of
            // "Save As". Zero means that there is no access character.
            p = amp + 1;
        }
    }

    const double w = cint(s.ScaleWidth() - 10), h = cint(s.ScaleHeight() - 10);
    const double tw = s.TextWidth(text), th = s.TextHeight(text);
    double x = 0, y = 0;
    // 0 is left and 1 is right, each with a margin of 120 twips, and 2 is centred: w = 905 and tw
    // = 225 give x = 340. Any other value leaves the text in the top left corner.
    switch (m_alignment) {
    case 0:
        x = 120;
        break;
    case 1:
        x = cint(w - tw - 120);
        break;
    case 2:
        x = cint((w - tw) / 2);
        break;
    default:
        break;
    }
    if (m_alignment >= 0 && m_alignment <= 2)
        y = cint((h - th) / 2);
    if (allowShift && m_pressed) {
        // The shift grows with the line width. Style 2 draws with width 2, so its pressed caption
        // moves 40 twips right and down, in step with the swapped edges.
        x += 20 * s.DrawWidth();
        y += 20 * s.DrawWidth();
    }

    OleColor color = m_foreColor;
    // Disabled outranks hovering, so a disabled button under the mouse stays grey.
    if (!Enabled())
        color = DisabledText;
    else if (m_mouseOver && m_highlightColor != m_foreColor)
        color = m_highlightColor;
    // The caption goes over what lies beneath it. Smoothed text drawn again over itself would grow bolder with
    // every hover poll, so the pixels under the text are first put back as the face had them.
    if (m_backdrop.size() == s.image().size()) {
        // Done only when the backdrop has the surface's size; one from another size would put back
        // the wrong pixels.
        const QSize extent = s.textSizePixels(text);
        // The rectangle reaches 2 pixels past the text at each side and 1 above and below, to take
        // in smoothed edges outside the measured extent.
        const QRect under(s.toPixelX(x) - 2, s.toPixelY(y) - 1, extent.width() + 4, extent.height() + 2);
        // The painter is a temporary that ends with this statement, so it has let go of the image
        // before Print draws on the surface.
        QPainter(&s.image()).drawImage(under.topLeft(), m_backdrop, under);
    }
    s.setForeColor(color);
    s.setCurrentX(x);
    s.setCurrentY(y);
    s.Print(text);

    if constexpr (!ClientBuild) {
        // No underline without an access key or an access character. The last test covers a
        // caption ending in "&": "OK&" gives p = 3 for a text of two characters.
        if (AccessKeys().isEmpty() || p == 0 || p > text.size())
            return;
        double xu = x;
        // Adds up the widths of the characters before the access character, rounding at each step;
        // p = 6 adds five of them.
        for (qsizetype i = 0; i + 1 < p; ++i)
            xu = cint(xu + s.TextWidth(text.mid(i, 1)));
        const double k = s.TextHeight(AccessKeys());
        // The line lies at nine tenths of the text height: y = 30 and k = 200 give 210.
        const double yu = cint(y + k - 0.1 * k);
        s.setDrawWidth(1);
        s.Line(xu, yu, xu + s.TextWidth(text.mid(p - 1, 1)), yu, color);
    }
}

void advCommandButton::focusRoutine()
{
    // Set before the test of m_selectBox, because UserControl_KeyPress needs the focus state even
    // when no box is drawn.
    m_hasFocus = true;
    if (!m_selectBox)
        return;
    Surface& s = face();
    s.setDrawWidth(1);
    s.Box(35, 35, s.ScaleWidth() - 40, s.ScaleHeight() - 40, FocusBoxColor);
    m_backdrop = s.image();
    DrawCaption(false);
    Refresh();
}

void advCommandButton::UserControl_GotFocus()
{
    focusRoutine();
}

void advCommandButton::UserControl_LostFocus()
{
    m_hasFocus = false;
    // Painting the whole face removes the focus box, since paintFace starts by clearing the
    // surface.
    Paint();
}

void advCommandButton::playClick()
{
    // A failing sound never keeps the click from happening.
    try {
        if constexpr (ClientBuild) {
            // This build plays the file directly and does not ask the SoundPlayer switch, so the
            // button's own m_playSound alone decides.
            media::WavePlayer::current().playFile(App::file(QStringLiteral("\\Others\\Sound\\Click.wav")));
        } else {
            common::clsMultiMedia& player = common::SoundPlayer();
            if (player.SoundEnabled())
                player.PlaySound(common::SoundEnum::Click, QString());
        }
    } catch (...) {
    }
}

void advCommandButton::clickRoutine()
{
    focusRoutine();
    if (m_playSound)
        playClick();
    // Emitted last: a slot may close the window and delete this button, so no member may be used
    // after it.
    Q_EMIT Click();
}

void advCommandButton::UserControl_Click()
{
    clickRoutine();
}

void advCommandButton::UserControl_MouseDown(int button, int shift, double x, double y)
{
    // The state is set before painting, as paintFace and DrawCaption read it, and the signal
    // follows once the button already looks pressed.
    m_pressed = true;
    Paint();
    Q_EMIT MouseDown(button, shift, x, y);
}

void advCommandButton::UserControl_MouseUp(int button, int shift, double x, double y)
{
    m_pressed = false;
    Paint();
    Q_EMIT MouseUp(button, shift, x, y);
}

void advCommandButton::UserControl_MouseMove(int button, int shift, double x, double y)
{
    // Each move arms the poll again, so hovering resumes after tmrMouse_Timer has switched itself
    // off.
    tmrMouse->setInterval(10);
    tmrMouse->setEnabled(true);
    Q_EMIT MouseMove(button, shift, x, y);
}

void advCommandButton::UserControl_KeyDown(int& keyCode, int shift)
{
    Q_EMIT KeyDown(keyCode, shift);
}

void advCommandButton::UserControl_KeyPress(int& keyAscii)
{
    // Every character key on the focused button clicks it (Enter, Space, letters and the rest), unless the window
    // keeps all but Enter and Space for itself.
    QPointer<advCommandButton> self(this);
    if (m_hasFocus && (m_characterKeysClick || keyAscii == 13 || keyAscii == 32))
        clickRoutine();
    // The click may have deleted the button; the guarded pointer is then null and the signal must
    // not be emitted.
    if (self)
        Q_EMIT KeyPress(keyAscii);
}

void advCommandButton::UserControl_KeyUp(int& keyCode, int shift)
{
    Q_EMIT KeyUp(keyCode, shift);
}

void advCommandButton::UserControl_AccessKeyPress(int keyAscii)
{
    // The window's default (Enter) and cancel (Escape) keys reach the button in both builds; the access key
    // of its caption only in the server build. Either raises Click without the sound and the focus box.
    if constexpr (ClientBuild) {
        if (keyAscii != 13 && keyAscii != 27)
            return;
    }
    Q_EMIT Click();
}

// One hover poll with three outcomes: inside, the caption is drawn in the hover state; on the
// first tick outside, it returns to normal and MouseOut is raised; on the next tick outside, the
// timer stops.
void advCommandButton::tmrMouse_Timer()
{
    const QPoint local = mapFromGlobal(system::desktop().cursorPos());
    // The cursor position is in pixels and the surface's scale in twips: at 15 twips per pixel, 10
    // pixels become 150.
    const qint32 x = qint32(cint(double(local.x()) * TwipsPerPixelX));
    const qint32 y = qint32(cint(double(local.y()) * TwipsPerPixelY));
    const Surface& s = face();
    const bool inside = x >= 0 && x <= s.ScaleWidth() && y >= 0 && y <= s.ScaleHeight();
    if (inside) {
        m_mouseOver = true;
        DrawCaption(false);
        Refresh();
    } else if (m_mouseOver) {
        // Cleared before drawing, so that DrawCaption goes back to the normal colour, and so that
        // MouseOut is raised once for each time the mouse leaves.
        m_mouseOver = false;
        DrawCaption(false);
        Refresh();
        Q_EMIT MouseOut();
    } else {
        tmrMouse->setEnabled(false);
    }
}

} // namespace CAFE_BUILD_NS
} // namespace controls
