#pragma once

#include "controls/toolbar/modTbrGDI.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"

namespace controls {

// The raster work of the tool bars: pictures drawn plainly, through a mask colour or embossed as disabled, the
// checked pattern and tiling. One object serves every tool bar of the program. The images are true colour, so
// no palette is needed: every colour is drawn as it is.
class clsTbrPaintEffects {
public:
    // Copies the bitmap in lWidth x lHeight blocks over the destination rectangle; the last block of a row or
    // column is cut to what is left. A picture that is no bitmap raises error 481. A block width or height of
    // 0 or less draws nothing.
    void TileBitmapToHDC(TbrDC& lhDCDest, const platform::Picture& picSource, int lLeft, int lTop, int lWidth,
                         int lHeight, int lDestLeft, int lDestTop, int lDestWidth, int lDestHeight);
    // The picture embossed as disabled (highlight copy one pixel lower right, shadow in place); never fails.
    void PaintDisabledPicture(TbrDC& hDCDest, const platform::Picture& picSource, int xDest, int yDest, int Width,
                              int Height, int xSrc, int ySrc, platform::OleColor clrMask);
    // A one-pixel checkerboard from the 8 x 8 pattern of hdcSrc: its white pixels become clrRequired and its
    // black ones the destination's background colour. Leaves the destination's text colour at clrRequired.
    void PaintCheckedPattern(TbrDC& hDCDest, const TbrDC& hdcSrc, int xDest, int yDest, int wRequired, int hRequired,
                             platform::OleColor clrRequired);
    void PaintDisabledPictureEx(TbrDC& hDCDest, int xDest, int yDest, int Width, int Height,
                                const platform::Picture& picSource, int xSrc, int ySrc, platform::OleColor clrMask,
                                platform::OleColor clrHighlight, platform::OleColor clrShadow);
    // The embossing itself: the source's dark pixels (nearer black than white, the mask colour counting as
    // white) painted in the highlight colour one pixel right and down, then in the shadow colour in place.
    void PaintDisabledDC(TbrDC& hDCDest, int xDest, int yDest, int Width, int Height, const TbrDC& hdcSrc, int xSrc,
                         int ySrc, platform::OleColor clrMask, platform::OleColor clrHighlight,
                         platform::OleColor clrShadow);
    // Copies the source block except its pixels in the mask colour.
    void PaintTransparentDC(TbrDC& hDCDest, int xDest, int yDest, int Width, int Height, const TbrDC& hdcSrc, int xSrc,
                            int ySrc, platform::OleColor clrMask);
    void PaintTransparentPicture(TbrDC& hDCDest, const platform::Picture& picSource, int xDest, int yDest, int Width,
                                 int Height, int xSrc, int ySrc, platform::OleColor clrMask);
    // A bitmap copied unchanged; an icon drawn stretched to Width x Height over what is there.
    void PaintStandardPicture(TbrDC& hDCDest, const platform::Picture& picSource, int xDest, int yDest, int Width,
                              int Height, int xSrc, int ySrc);
};

} // namespace controls
