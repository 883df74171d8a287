#pragma once

#include "controls/Build.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"

#include <QRegion>

namespace controls {
inline namespace CAFE_BUILD_NS {

// The window-shaping control: placed on a window, it takes the size of its mask picture, sizes the window to
// match, sits in its corner and gives the window the shape of the picture's pixels that are not in the mask
// colour. Without a mask picture the window is a plain rectangle again.
class CtlTransParent : public platform::UserControl {
    Q_OBJECT
public:
    explicit CtlTransParent(QWidget* parent = nullptr);

    const platform::Picture& MaskPicture() const { return m_maskPicture; }
    void setMaskPicture(const platform::Picture& value);
    platform::OleColor MaskColor() const { return m_maskColor; }
    void setMaskColor(platform::OleColor value);
    // Shapes the container (this control's own Refresh, not the surface's).
    void Refresh();
    // A new region holding a copy of this control's current shape.
    QRegion hRgn() const;
    const platform::Picture& MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const platform::Picture& value);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int value);

Q_SIGNALS:
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void DblClick();

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& bag) override;
    void UserControl_WriteProperties(platform::PropertyBag& bag) override;
    void UserControl_Resize() override; // the picture again over the new size
    void UserControl_MouseMove(int button, int shift, double x, double y) override;
    void UserControl_MouseDown(int button, int shift, double x, double y) override;
    void UserControl_MouseUp(int button, int shift, double x, double y) override;
    void UserControl_DblClick() override;

private:
    // The control's own shape: the mask picture's pixels that are not in the mask colour.
    void shapeSelf();
    void applyPointer();

    platform::Picture m_maskPicture;
    platform::OleColor m_maskColor = platform::SysColor::ButtonFace;
    platform::Picture m_mouseIcon;
    int m_mousePointer = 0;
};

} // namespace CAFE_BUILD_NS
} // namespace controls
