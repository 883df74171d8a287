// advToolbar's painting: the whole bar with its border, and one button in its steps (face, border, picture,
// caption).
#include "controls/toolbar/advToolbar.h"

#include "controls/toolbar/advToolbarInternal.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/ui/Surface.h"

#include <cmath>

namespace controls {

using platform::OleColor;
using platform::Picture;
using platform::StdFont;
using platform::Variant;

namespace {
const QString RefreshButtonProc = QStringLiteral("RefreshButton");
constexpr int DrawTextCentred = platform::DT::Center | platform::DT::VCenter | platform::DT::SingleLine;
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The whole bar

TbrDC advToolbar::surfaceDC()
{
    // The colours are read at the moment of the call, so set the surface's colours before asking
    // for the DC.
    return TbrDC(surface().image(), platform::toQRgb(surface().ForeColor()), platform::toQRgb(surface().BackColor()));
}

// Width and Height are distances to the far edges, not pixel counts: Left = 10 and Width = 19 put
// the right edge at 29, a box 20 wide. That is why callers pass w - 1. The right and bottom lines
// are drawn last and take the two shared corners.
void advToolbar::DrawBox(qint16 Left, qint16 Top, qint16 Width, qint16 Height, OleColor TopLeftColour,
                         OleColor BottomRightColour)
{
    platform::Surface& s = surface();
    s.Line(Left, Top, Left + Width + 1, Top, TopLeftColour);
    s.Line(Left, Top, Left, Top + Height, TopLeftColour);
    s.Line(Left + Width, Top, Left + Width, Top + Height + 1, BottomRightColour);
    s.Line(Left, Top + Height, Left + Width + 1, Top + Height, BottomRightColour);
}

// The frame and the two button borders go round the whole bar whatever the side flags say; only
// the plain inset and raised styles look at the flags for each side. BorderInset reserves the room
// for these lines, so a change in thickness belongs in both.
void advToolbar::DrawBorder()
{
    platform::Surface& s = surface();
    const int w = int(std::lround(s.ScaleWidth())), h = int(std::lround(s.ScaleHeight()));
    TbrDC dc = surfaceDC();
    switch (m_borderStyle) {
    case tbbsNone:
        return;
    case tbbsFrame:
        // The highlight box goes first and the shadow box, one pixel up and left, is drawn over
        // it, which gives the etched look.
        s.Box(1, 1, w - 1, h - 1, m_highlightColor);
        s.Box(0, 0, w - 2, h - 2, m_shadowColor);
        return;
    case tbbsInsetButton:
        Draw3DRect(dc, 0, 0, w, h, m_shadowColor, m_highlightColor);
        Draw3DRect(dc, 1, 1, w - 2, h - 2, m_shadowDarkColor, m_highlightDarkColor);
        return;
    case tbbsRaisedButton:
        Draw3DRect(dc, 0, 0, w, h, m_highlightColor, m_shadowDarkColor);
        Draw3DRect(dc, 1, 1, w - 2, h - 2, m_highlightDarkColor, m_shadowColor);
        return;
    case tbbsInset:
    case tbbsRaised: {
        // Here light is the colour of the top and left edges and dark that of the right and bottom
        // ones. For an inset border the two swap, so light then holds the shadow colour.
        const OleColor light = m_borderStyle == tbbsInset ? m_shadowColor : m_highlightColor;
        const OleColor dark = m_borderStyle == tbbsInset ? m_highlightColor : m_shadowColor;
        if (m_borderTop)
            s.Line(0, 0, w - 1, 0, light);
        if (m_borderRight)
            s.Line(w - 1, 0, w - 1, h - 1, dark);
        if (m_borderBottom)
            s.Line(0, h - 1, w, h - 1, dark);
        if (m_borderLeft)
            s.Line(0, 0, 0, h - 1, light);
        // The double lines come after the single ones because they reuse the outermost row: the
        // top pair covers rows 0 and 1, the bottom pair rows h - 1 and h - 2.
        if (m_doubleTopBorder) {
            s.Line(0, 0, w, 0, m_shadowColor);
            s.Line(0, 1, w - 1, 1, m_highlightColor);
        }
        if (m_doubleBottomBorder) {
            s.Line(0, h - 1, w, h - 1, m_highlightColor);
            s.Line(1, h - 2, w - 1, h - 2, m_shadowColor);
        }
        return;
    }
    default:
        return;
    }
}

// Repaints everything from the background up. Each drawing step has its own trap, so an error in
// one is reported and the others still run. With Redraw off nothing is drawn and the buttons keep
// their old rectangles.
void advToolbar::Refresh()
{
    const QString proc = QStringLiteral("Refresh");
    trapped(proc, [] { EnsurePaintEffects(); });
    if (!Redraw)
        return;
    platform::Surface& s = surface();
    // The surface must have the control's size before anything else is drawn, since the border and
    // the layout take their measurements from it.
    if (s.pixelSize() != size())
        s.resize(size());
    trapped(proc, [&] {
        s.setBackColor(m_backColor);
        s.BoxFilled(-1, -1, s.ScaleWidth() + 1, s.ScaleHeight() + 1, m_backColor);
    });
    trapped(proc, [&] {
        HideToolTipWindow();
        setToolTipText(QString());
        tmrTip->setEnabled(false);
    });
    trapped(proc, [&] { DrawBorder(); });
    // May call Refresh again when the bar sizes itself; the nested call then does a complete
    // repaint at the new size.
    layoutButtons();
    update();
}

// ---------------------------------------------------------------------------------------------------------------
// One button

void advToolbar::RefreshButton(const Variant& Index, bool ButtonLowered, bool ForceNoBorder)
{
    // Resolved outside any trap here, so an error in finding the button goes to the caller,
    // whereas errors in the painting steps are reported and swallowed.
    const qint16 index = KeyToIndex(Index);
    paintButton(index, ButtonLowered, ForceNoBorder);
    update();
}

// The steps below share what one painting of a button knows.
struct advToolbar::ButtonPaint {
    // A reference into the bar's own records, so a ButtonPaint must not outlive the paintButton
    // call that builds it.
    clsTbrButton& b;
    qint16 index;
    float L, T, W, H; // the button's rectangle in pixels
    bool lowered;
    bool forceNoBorder;
    // Worked out once for the whole painting, so that the face, the picture and the caption colour
    // agree even if the mouse moves meanwhile.
    bool mouseOn;
    int off = 0;          // how far picture and caption sit down and right: 1 when checked, 1 more while pressed
    float pw = 0, ph = 0; // the size of the picture shown, 0 without one
};

// Paints into the rectangle that the last layout stored and never places the button itself. The
// order matters: the face erases the old drawing and sets the offset, and the picture step stores
// the size that the caption step needs to keep clear of it.
void advToolbar::paintButton(qint16 index, bool lowered, bool forceNoBorder)
{
    if (!Redraw)
        return;
    clsTbrButton* found = nullptr;
    if (!trapped(RefreshButtonProc, [&] { found = &record(index); }))
        return;
    clsTbrButton& b = *found;
    if (!b.Visible)
        return;
    EnsurePaintEffects();
    const bool mouseOn = IsMouseOverWindow(this) && m_buttonUnderMouse == index;
    // A separator always shows its lines.
    const bool noBorder = forceNoBorder && b.Style != tbbsSeparator;
    ButtonPaint p{b, index, b.ClientLeft, b.ClientTop, b.ClientWidth, b.ClientHeight, lowered, noBorder, mouseOn};
    paintButtonFace(p);
    // Added after the face step, which assigns off = 1 for a checked button and would overwrite
    // it. A checked button being pressed ends at 2, an unchecked one at 1. Being lowered is not
    // enough; the mouse must be down as well.
    if (lowered && m_mouseIsDown)
        ++p.off;
    paintButtonBorder(p);
    paintButtonPicture(p);
    paintButtonCaption(p);
}

// A temporary picture takes the place of the plain background fill. One of the two has to run, or
// a repaint of a single button would draw over its previous caption and border.
void advToolbar::paintButtonFace(ButtonPaint& p)
{
    platform::Surface& s = surface();
    trapped(RefreshButtonProc, [&] {
        if (!p.b.TemporaryPicture.isNone())
            s.PaintPicture(p.b.TemporaryPicture, p.L, p.T);
        else
            s.BoxFilled(p.L, p.T, p.L + p.W, p.T + p.H, m_backColor);
    });
    if (!p.b.Checked)
        return;
    // A checked button shows the checked pattern, unless the mouse is on it.
    trapped(RefreshButtonProc, [&] {
        if (!p.mouseOn) {
            TbrDC dc = surfaceDC();
            PaintEffects()->PaintCheckedPattern(dc, DitherPattern.hDC(), roundEven(p.L), roundEven(p.T), roundEven(p.W),
                                                roundEven(p.H), m_highlightColor);
        }
    });
    // Outside the mouse test above, so a checked button keeps its offset while the mouse is on it
    // and the pattern is gone.
    p.off = 1;
}

// Placeholders get no border. For the rest, the lowered or checked state and the flat or raised
// appearance choose between a single box, a double box and separator lines.
void advToolbar::paintButtonBorder(const ButtonPaint& p)
{
    const clsTbrButton& b = p.b;
    if (b.Style != tbbsButton && b.Style != tbbsSeparator)
        return;
    platform::Surface& s = surface();
    const bool designTime = !UserMode();
    trapped(RefreshButtonProc, [&] {
        const qint16 l = qint16(roundEven(p.L)), t = qint16(roundEven(p.T));
        const qint16 w = qint16(roundEven(p.W)), h = qint16(roundEven(p.H));
        // The lines run across the bar at 2 and 3, the middle of the 6 pixels that placeButton
        // gives a separator.
        auto separatorLines = [&] {
            if (width() >= height()) {
                s.Line(p.L + 2, p.T, p.L + 2, p.T + p.H, m_shadowColor);
                s.Line(p.L + 3, p.T, p.L + 3, p.T + p.H, m_highlightColor);
            } else {
                s.Line(p.L, p.T + 2, p.L + p.W, p.T + 2, m_shadowColor);
                s.Line(p.L, p.T + 3, p.L + p.W, p.T + 3, m_highlightColor);
            }
        };
        // The inner box lies one pixel inside the outer: with l = 10 and w = 20 the outer edges
        // are at 10 and 29, the inner at 11 and 28.
        auto doubleBox = [&](OleColor outerTL, OleColor outerBR, OleColor innerTL, OleColor innerBR) {
            DrawBox(l, t, w - 1, h - 1, outerTL, outerBR);
            DrawBox(l + 1, t + 1, w - 3, h - 3, innerTL, innerBR);
        };
        const bool isButton = b.Style == tbbsButton;
        if (p.lowered || b.Checked) {
            if (m_appearance == ifcaFlat) {
                // A flat button that is lowered but not checked gets its box only outside the
                // layout pass, or when it is the hot button. Solid checking, a checked state or
                // design time draw it regardless, even with forceNoBorder.
                if ((!p.forceNoBorder && (!m_paintingOneButton || m_hotButton == p.index)) || m_solidChecked ||
                    b.Checked || designTime) {
                    if (!isButton)
                        separatorLines();
                    else if (m_solidChecked)
                        doubleBox(m_shadowDarkColor, m_highlightColor, m_shadowColor, m_highlightDarkColor);
                    else
                        DrawBox(l, t, w - 1, h - 1, m_shadowColor, m_highlightColor);
                }
            } else if (isButton) {
                doubleBox(m_shadowDarkColor, m_highlightColor, m_shadowColor, m_highlightDarkColor);
            }
        } else if (m_appearance == ifcaFlat) {
            // This is what makes a flat button rise under the mouse: the layout pass and
            // ResetHotButton leave the box out, while the hover repaint from mouseMoveSteps draws
            // it. At design time the box is always there.
            if ((!p.forceNoBorder && !m_paintingOneButton) || designTime) {
                if (isButton)
                    DrawBox(l, t, w - 1, h - 1, m_highlightColor, m_shadowColor);
                else
                    separatorLines();
            }
        } else if (isButton) {
            // Outside the flat appearance the box ignores forceNoBorder, and separators get no
            // lines.
            doubleBox(m_highlightColor, m_shadowDarkColor, m_highlightDarkColor, m_shadowColor);
        }
    });
}

// Slot 0 is the normal picture, slot 1 needs the mouse on the button and slot 2 a lowered or
// checked one. An empty slot leaves the earlier choice standing. Without a picture pw and ph stay
// 0, and the caption is placed as if there were none.
void advToolbar::paintButtonPicture(ButtonPaint& p)
{
    const clsTbrButton& b = p.b;
    // The down picture wins over the one shown while the mouse is over the button.
    Picture picture = b.APicture(0);
    if (!b.APicture(1).isNone() && p.mouseOn)
        picture = b.APicture(1);
    if ((p.lowered || b.Checked) && !b.APicture(2).isNone())
        picture = b.APicture(2);
    if (picture.isNone())
        return;
    trapped(RefreshButtonProc, [&] {
        platform::Surface& s = surface();
        // Picture sizes come in hundredths of a millimetre and are converted to the surface's
        // scale. They must be stored before pictureOrigin runs, which centres with them.
        p.pw = float(s.himetricToScaleX(picture.Width()));
        p.ph = float(s.himetricToScaleY(picture.Height()));
        const QPointF origin = pictureOrigin(p);
        TbrDC dc = surfaceDC();
        const int x = roundEven(origin.x()), y = roundEven(origin.y()), w = roundEven(p.pw), h = roundEven(p.ph);
        clsTbrPaintEffects& effects = *PaintEffects();
        if (b.Enabled && Enabled()) {
            // An icon carries its own transparency, so the mask colour is applied only to other
            // picture types that ask for it.
            if (picture.type() == Picture::Icon || !b.UseMaskColor)
                effects.PaintStandardPicture(dc, picture, x, y, w, h, 0, 0);
            else
                effects.PaintTransparentPicture(dc, picture, x, y, w, h, 0, 0, b.MaskColor);
        } else {
            effects.PaintDisabledPicture(dc, picture, x, y, w, h, 0, 0, b.MaskColor);
        }
    });
}

// Returns the top left corner of the picture. On a horizontal bar without a caption, L = 10, W =
// 22 and pw = 16 give floor(6 / 2) + 10 = 13, or 14 when the button is checked.
QPointF advToolbar::pictureOrigin(const ButtonPaint& p) const
{
    const float L = p.L, T = p.T, W = p.W, H = p.H, pw = p.pw, ph = p.ph;
    const int off = p.off;
    const bool hasCaption = !p.b.Caption.isEmpty();
    float px = 0, py = 0;
    if (width() < height()) {
        // Vertical: centred across, above the caption when there is one.
        px = std::floor((ScaleWidth() - pw) / 2) + off;
        // With a caption the picture sits at the lower end of the button: T = 10, H = 80, ph = 16
        // and an inset of 1 give 90 - 20 = 70. The caption starts above that.
        py = !hasCaption ? std::floor((H - ph) / 2) + T + off : T + H + off - (ph + BorderInset(1) + 3);
        return QPointF(px, py);
    }
    // Both axes start out centred; the switch then replaces only the one along which the caption
    // and the picture share the button.
    px = std::floor((W - pw) / 2) + off + L;
    py = std::floor((H - ph) / 2) + off + T;
    if (!hasCaption)
        return QPointF(px, py);
    // The picture moves to the side away from the caption.
    switch (m_captionAlignment) {
    case ifcaCaptionOnTop:
        py = T + H + off - (BorderInset(1) + 2 + ph);
        break;
    case ifcaCaptionOnBottom:
        py = T + BorderInset(1) + 2 + off;
        break;
    case ifcaCaptionOnLeft:
        px = L + W + off - (BorderInset(0) + 2 + pw);
        break;
    case ifcaCaptionOnRight:
        px = L + BorderInset(0) + 4 + off;
        break;
    default:
        break;
    }
    return QPointF(px, py);
}

void advToolbar::paintButtonCaption(const ButtonPaint& p)
{
    const clsTbrButton& b = p.b;
    // The same test as captionCounts in placeButton. Change both together, or captions are drawn
    // without room or room is kept for captions not drawn.
    const bool showCaption = !b.Caption.isEmpty() && (m_captionOptions == iftoShowLabels ||
                                                      (m_captionOptions == iftoSelectedLabels && b.AlwaysShowCaption));
    if (!showCaption)
        return;
    platform::Surface& s = surface();
    const bool enabled = b.Enabled && Enabled();
    trapped(RefreshButtonProc, [&] {
        s.setForeColor(0);
        OleColor state = 0;
        if (enabled)
            state = p.mouseOn && m_hotTracking ? m_hotTrackingColor : m_textColor;
        else
            state = m_disabledText3D ? m_highlightColor : m_textDisabledColor;
        s.setForeColor(state);
    });
    // Only checked buttons are drawn bold, although placeButton measures every caption in bold, so
    // checking a button does not change its length.
    const StdFont kept = s.Font();
    if (b.Checked && m_boldOnChecked) {
        StdFont bold = kept;
        bold.setBold(true);
        s.setFont(bold);
    }
    // A disabled caption in 3D: the light text one pixel down and right, the shadow text over it.
    if (!enabled && m_disabledText3D) {
        trapped(RefreshButtonProc, [&] { drawCaption(p, 1); });
        // drawCaption takes its colour from the surface, so the colour has to change between the
        // two passes.
        trapped(RefreshButtonProc, [&] { s.setForeColor(m_shadowColor); });
        trapped(RefreshButtonProc, [&] { drawCaption(p, 0); });
    } else {
        trapped(RefreshButtonProc, [&] { drawCaption(p, 0); });
    }
    // The surface's font is shared by all buttons; left bold, it would carry over to the next
    // caption and the next measurement.
    s.setFont(kept);
}

// Draws the caption once, moved by e in both directions, with the surface's current font and
// colour. It relies on paintButtonPicture having filled in pw and ph.
void advToolbar::drawCaption(const ButtonPaint& p, int e)
{
    const clsTbrButton& b = p.b;
    const float L = p.L, T = p.T, W = p.W, H = p.H, pw = p.pw, ph = p.ph;
    const int off = p.off;
    platform::Surface& s = surface();
    const float th = float(s.TextHeight(b.Caption)), tw = float(s.TextWidth(b.Caption));
    TbrDC dc = surfaceDC();
    const QRgb colour = platform::toQRgb(s.ForeColor());
    if (width() > height()) {
        float left = 0, top = 0, w = 0, h = 0;
        switch (m_captionAlignment) {
        case ifcaCaptionOnTop:
            left = L + off + e;
            top = T + BorderInset(1) + 2 + off + e;
            w = W;
            h = th;
            break;
        case ifcaCaptionOnBottom:
            left = L + off + e;
            top = T + H + off - (BorderInset(1) + th + 2) + e;
            w = W;
            h = th;
            break;
        case ifcaCaptionOnLeft:
            left = L + BorderInset(0) + 2 + off + e;
            top = T + off + e;
            w = tw;
            h = H + off;
            break;
        case ifcaCaptionOnRight:
            // The picture starts at the inset plus 4, so this leaves 3 pixels after it: L = 0, an
            // inset of 1 and pw = 16 put the picture at 5 to 21 and the text at 24.
            left = L + pw + 5 + BorderInset(0) + 2 + off + e;
            top = T + off + e;
            w = tw;
            h = H + off;
            break;
        default:
            return;
        }
        DrawTextInRect(dc, b.Caption, left, top, w, h, DrawTextCentred, s.Font(), colour);
        return;
    }
    // Vertical: the caption runs upwards from above the picture, in the font turned by 90 degrees.
    VerticalFont.setLOGFONT(s.Font());
    const int x = roundEven(std::floor((ScaleWidth() - th) / 2) + off + e);
    // Starts 3 pixels above the picture: T = 10, H = 80, ph = 16 and an inset of 1 give 90 - 23 =
    // 67, where pictureOrigin gives 70.
    const int y = roundEven(T + H + off + e - (ph + BorderInset(1) + 6));
    TextOutRotated(dc, x, y, b.Caption, VerticalFont.font(), s.Font().Name, VerticalFont.Rotation(), colour);
}

} // namespace controls
