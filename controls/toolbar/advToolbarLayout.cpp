// advToolbar's layout: the border insets, the placing of the buttons along the bar, the hit test and the
// check groups.
#include "controls/toolbar/advToolbar.h"

#include "controls/toolbar/advToolbarInternal.h"

#include "platform/ui/Surface.h"

#include <cmath>

namespace controls {

using platform::StdFont;

namespace {
// The errors of laying out are reported as the Refresh that lays out.
const QString RefreshProc = QStringLiteral("Refresh");
} // namespace

// Side counts 0 left, 1 top, 2 right, 3 bottom; other values give the base inset of 1. A
// raised-button border with m_borderTop and m_doubleTopBorder set gives 1 + 1 + 1 + 1 = 4 on side
// 1.
qint16 advToolbar::BorderInset(qint16 Side) const
{
    if (Side < 0 || Side > 3)
        return 1;
    qint16 inset = 1;
    if (m_borderStyle == tbbsFrame || m_borderStyle == tbbsInsetButton || m_borderStyle == tbbsRaisedButton)
        ++inset;
    const bool sides[4] = {m_borderLeft, m_borderTop, m_borderRight, m_borderBottom};
    if (sides[Side])
        ++inset;
    if ((Side == 1 && m_doubleTopBorder) || (Side == 3 && m_doubleBottomBorder))
        ++inset;
    return inset;
}

// Gives each visible button its rectangle and paints it in the same pass, then fits the bar to the
// result. Refresh sizes the surface and draws background and border first, because the room is
// read from that surface.
void advToolbar::layoutButtons()
{
    platform::Surface& s = surface();
    float x = BorderInset(0), y = BorderInset(1);
    const bool horizontal = width() >= height();
    // t: the room across the bar inside its border; L: the bar's length.
    float t = 0, L = 0;
    if (horizontal) {
        t = s.ScaleHeight() - (BorderInset(1) + BorderInset(3));
        L = s.ScaleWidth();
    } else {
        t = s.ScaleWidth() - (BorderInset(0) + BorderInset(2));
        L = s.ScaleHeight();
    }
    float extent = 0;
    for (int i = 1; i <= m_buttonCount; ++i) {
        clsTbrButton* b = nullptr;
        if (!trapped(RefreshProc, [&] { b = &record(i); }) || !b->Visible)
            continue;
        float bw = 0, bh = 0;
        trapped(RefreshProc, [&] {
            placeButton(*b, x, y, t, horizontal);
            bw = b->ClientWidth;
            bh = b->ClientHeight;
        });
        // With this set, paintButtonBorder leaves the raised box off a flat, resting button. It
        // stays false for separators, whose lines would otherwise be left out too.
        m_paintingOneButton = b->Style == tbbsButton && !b->Checked;
        trapped(RefreshProc, [&] { RefreshButton(i, false, false); });
        if (m_buttonGap >= 4 && m_showSeparators && m_appearance == ifcaFlat)
            trapped(RefreshProc, [&] { drawGapSeparator(x, y, bw, bh, horizontal); });
        // Two buttons 20 long with gap 2 and insets of 1 bring x to 1 + 22 + 22 = 45 and the
        // extent to 46. On a vertical bar the top inset follows each button: 1 + 23 + 23 = 47.
        if (horizontal) {
            x = x + bw + m_buttonGap;
            extent = x + BorderInset(0);
        } else {
            y = y + bh + m_buttonGap + BorderInset(1);
            extent = y;
        }
    }
    m_paintingOneButton = false;
    // m_layoutValid is set before resize and Refresh because both can lead back here; the nested
    // pass then does not size the bar again.
    if (m_autoSize && L != extent && !m_layoutValid && AlignValue() == platform::Align::None) {
        trapped(RefreshProc, [&] {
            m_layoutValid = true;
            const int length = int(std::lround(extent));
            if (horizontal)
                resize(length, height());
            else
                resize(width(), length);
            Refresh();
        });
    }
    trapped(RefreshProc, [&] {
        if (m_backStyle == 0)
            platform::Raster::setWindowRegion(
                this, platform::Raster::regionFromMask(s.image(), platform::toQRgb(m_backColor)));
        else
            clearMask();
    });
}

// The button fills the room t across the bar. Along it, t = 22 and a counted caption 40 wide give
// 22 + 40 + 5 = 67 on a horizontal bar without fixed sizes.
void advToolbar::placeButton(clsTbrButton& b, float x, float y, float t, bool horizontal)
{
    platform::Surface& s = surface();
    // Caption space is measured in bold when checked buttons show bold captions.
    const StdFont kept = s.Font();
    if (m_boldOnChecked) {
        StdFont bold = kept;
        bold.setBold(true);
        s.setFont(bold);
    }
    const bool captionCounts =
        !b.Caption.isEmpty() &&
        (m_captionOptions == iftoShowLabels || (m_captionOptions == iftoSelectedLabels && b.AlwaysShowCaption));
    float along = 0;
    if (m_style == tbtsFixed)
        along = m_fixedSize;
    else if (b.Style == tbbsPlaceholder && b.PlaceholderSize != 0)
        along = b.PlaceholderSize;
    else
        along = t;
    if (b.Style == tbbsSeparator)
        along = 6;
    if (captionCounts)
        along += float(s.TextWidth(b.Caption)) + (horizontal ? 5 : 3);
    s.setFont(kept);
    const float bw = horizontal ? along : t;
    const float bh = horizontal ? t : along;
    b.ClientLeft = x;
    b.ClientTop = y;
    b.ClientWidth = bw;
    b.ClientHeight = bh;
}

void advToolbar::drawGapSeparator(float x, float y, float bw, float bh, bool horizontal)
{
    platform::Surface& s = surface();
    // Centres the pair of lines: a gap of 4 gives o = 1, so they fall on pixels 1 and 2 of the
    // gap's 0 to 3.
    const int o = m_buttonGap / 2 - 1;
    if (horizontal) {
        s.Line(x + bw + o, y, x + bw + o, y + bh, m_shadowColor);
        s.Line(x + bw + o + 1, y, x + bw + o + 1, y + bh, m_highlightColor);
    } else {
        s.Line(x, y + bh + o, x + bw, y + bh + o, m_shadowColor);
        s.Line(x, y + bh + o + 1, x + bw, y + bh + o + 1, m_highlightColor);
    }
}

// Returns the 1-based index of the first visible button hit, or 0. A button at 10 with width 20
// takes 10 to 29. Hidden buttons are skipped because layoutButtons leaves their old rectangles in
// place.
qint16 advToolbar::IsWithinButton(float X, float Y)
{
    for (int i = 1; i <= m_buttonCount; ++i) {
        const clsTbrButton& b = record(i);
        if (!b.Visible)
            continue;
        if (b.ClientLeft <= X && X <= b.ClientLeft + b.ClientWidth - 1 && b.ClientTop <= Y &&
            Y <= b.ClientTop + b.ClientHeight - 1)
            return qint16(i);
    }
    return 0;
}

// Group 0 changes nothing. Otherwise the other members are unchecked before Index is checked, so
// clicking a button that is already checked leaves it checked.
void advToolbar::ToggleGroup(qint16 Index)
{
    const qint16 group = record(Index).GroupID;
    if (group == 0)
        return;
    const int count = m_buttonCount;
    for (int i = 1; i <= count; ++i)
        if (i != Index && record(i).GroupID == group)
            setButtonChecked(i, false);
    setButtonChecked(Index, true);
}

} // namespace controls
