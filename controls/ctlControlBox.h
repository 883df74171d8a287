#pragma once

#include "controls/Build.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/OleColor.h"

namespace controls {
inline namespace CAFE_BUILD_NS {

// The framed panel that windows use as an in-window pane: a coloured surface with a white outline and, when
// wanted, a close button at its top right whose click raises CloseBox. The window hides the pane itself.
class ctlControlBox : public platform::UserControl {
    Q_OBJECT
public:
    explicit ctlControlBox(QWidget* parent = nullptr);

    platform::OleColor BackColor() const { return m_backColor; }
    void setBackColor(platform::OleColor value);
    // Whether the close button is shown (the property shares its name with the event).
    bool CloseBoxValue() const { return m_closeBox; }
    void setCloseBox(bool value);

    advCommandButton* cmdClose = nullptr;

Q_SIGNALS:
    // The close button was clicked.
    void CloseBox();

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& bag) override;
    void UserControl_WriteProperties(platform::PropertyBag& bag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;

private:
    platform::OleColor m_backColor = 0;
    bool m_closeBox = false;
    // Shape, the white outline drawn on the surface (twips).
    double m_shapeWidth = 0, m_shapeHeight = 0;
};

} // namespace CAFE_BUILD_NS
} // namespace controls
