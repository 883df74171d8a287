/*
 * Gives a window the outline of a mask picture. Setting the picture or the mask colour first
 * shapes the control itself, then Refresh sizes the container to the picture and copies the
 * control's shape onto it through hRgn. That order matters, since the container's shape is read
 * back from the control's own mask. The pointer properties are separate and meet in applyPointer,
 * and mouse events are passed on as signals.
 */
#include "controls/CtlTransParent.h"

#include "platform/runtime/Clock.h"
#include "platform/ui/Form.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Twips.h"

#include <QCursor>
#include <QPixmap>

namespace controls {
inline namespace CAFE_BUILD_NS {

using namespace platform;

namespace {
// The same value as the initial m_maskColor, used as the default when the property is loaded and
// stored.
constexpr OleColor DefaultMaskColor = SysColor::ButtonFace;
constexpr int CustomPointer = 99;
} // namespace

CtlTransParent::CtlTransParent(QWidget* parent) : UserControl(parent)
{
    // The mask picture is the control's picture: the surface keeps showing it.
    surface().setAutoRedraw(true);
}

void CtlTransParent::setMaskPicture(const Picture& value)
{
    m_maskPicture = value;
    // Must come before Refresh, which copies the control's mask to the container; the other way
    // round the container would get the previous picture's shape.
    shapeSelf();
    Refresh();
    if (surface().pixelSize() != size())
        surface().resize(size()); // a hidden control is told of its new size only when shown
    surface().setPicture(value);
    // Named with its class because this control's own Refresh shapes the container, while here the
    // surface has to be shown again.
    SurfaceWidget::Refresh();
    PropertyChanged(QStringLiteral("MaskPicture"));
}

void CtlTransParent::setMaskColor(OleColor value)
{
    toQRgb(value); // an invalid colour is refused before anything changes
    m_maskColor = value;
    shapeSelf();
    Refresh();
    PropertyChanged(QStringLiteral("MaskColor"));
}

void CtlTransParent::shapeSelf()
{
    if (m_maskPicture.isNone()) {
        clearMask();
        return;
    }
    Raster::setWindowRegion(this, Raster::regionFromMask(m_maskPicture.image(), toQRgb(m_maskColor)));
}

void CtlTransParent::Refresh()
{
    QWidget* container = parentWidget();
    // Without a parent there is nothing to shape, so the call ends with a message and leaves the
    // control's size as it was.
    if (!container) {
        MsgBox(QStringLiteral("The Container not support the methods"), Msg::OKOnly);
        return;
    }
    if (m_maskPicture.isNone()) {
        // The container's plain rectangle again, the whole control included.
        Raster::setWindowRegion(container, QRegion());
        container->update();
        return;
    }
    // Picture sizes are in himetric, hundredths of a millimetre: 2540 is one inch, which is 1440
    // twips, or 96 pixels at 15 twips per pixel.
    const int width = twipsToPixels(himetricToTwips(m_maskPicture.Width()));
    const int height = twipsToPixels(himetricToTwips(m_maskPicture.Height()));
    resize(width, height);
    // A Form takes its size in twips through its own setters, any other container in pixels.
    if (auto* form = qobject_cast<Form*>(container)) {
        form->setWidth(pixelsToTwips(width));
        form->setHeight(pixelsToTwips(height));
    } else {
        container->resize(width, height);
    }
    move(0, 0);
    // Pending events, such as those of the resizing above, are handled before the region is
    // applied. Other handlers can therefore run in the middle of Refresh.
    Clock::current().doEvents();
    Raster::setWindowRegion(container, hRgn());
    container->update();
}

QRegion CtlTransParent::hRgn() const
{
    // A window without a shape of its own leaves the one-pixel start region, as the window system does.
    const QRegion own = mask();
    return own.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(own);
}

void CtlTransParent::setMouseIcon(const Picture& value)
{
    m_mouseIcon = value;
    applyPointer();
    PropertyChanged(QStringLiteral("MouseIcon"));
}

void CtlTransParent::setMousePointer(int value)
{
    m_mousePointer = value;
    applyPointer();
    PropertyChanged(QStringLiteral("MousePointer"));
}

void CtlTransParent::applyPointer()
{
    // The custom pointer needs both the value 99 and an icon; 99 without an icon goes to cursorFor
    // like any other number.
    if (m_mousePointer == Pointer::Default)
        unsetCursor();
    else if (m_mousePointer == CustomPointer && !m_mouseIcon.isNone())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon.image())));
    else
        setCursor(cursorFor(m_mousePointer));
}

void CtlTransParent::UserControl_ReadProperties(const PropertyBag& bag)
{
    // The colour is loaded before the picture, so that setMaskPicture shapes with the stored
    // colour at once.
    setMaskColor(OleColor(bag.ReadProperty(QStringLiteral("MaskColor"), qint32(DefaultMaskColor)).toLong()));
    setMaskPicture(bag.ReadPicture(QStringLiteral("MaskPicture")));
    setMouseIcon(bag.ReadPicture(QStringLiteral("MouseIcon")));
    // Set directly, not through setMousePointer, so loading reports no change of this property;
    // applyPointer then has to be called by hand.
    m_mousePointer = bag.ReadProperty(QStringLiteral("MousePointer"), qint16(0)).toInt();
    applyPointer();
}

void CtlTransParent::UserControl_WriteProperties(PropertyBag& bag)
{
    // The defaults match those in UserControl_ReadProperties, and the two lists have to change
    // together.
    bag.WriteProperty(QStringLiteral("MaskColor"), qint32(m_maskColor), qint32(DefaultMaskColor));
    bag.WritePicture(QStringLiteral("MaskPicture"), m_maskPicture);
    bag.WritePicture(QStringLiteral("MouseIcon"), m_mouseIcon);
    bag.WriteProperty(QStringLiteral("MousePointer"), qint16(m_mousePointer), qint16(0));
}

void CtlTransParent::UserControl_Resize()
{
    surface().Cls();
}

void CtlTransParent::UserControl_MouseMove(int button, int shift, double x, double y)
{
    Q_EMIT MouseMove(button, shift, x, y);
}

void CtlTransParent::UserControl_MouseDown(int button, int shift, double x, double y)
{
    Q_EMIT MouseDown(button, shift, x, y);
}

void CtlTransParent::UserControl_MouseUp(int button, int shift, double x, double y)
{
    Q_EMIT MouseUp(button, shift, x, y);
}

void CtlTransParent::UserControl_DblClick()
{
    Q_EMIT DblClick();
}

} // namespace CAFE_BUILD_NS
} // namespace controls
