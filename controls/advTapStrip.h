#pragma once

#include "controls/Build.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/ControlHost.h"

#include <QString>

namespace controls {
inline namespace CAFE_BUILD_NS {

// A strip of up to five tabs over a panel. Choosing a tab recolours and restacks the tabs so that the chosen one
// opens into the panel, plays "Tabbing" and raises Click with its index; the window shows the page that goes with
// it. The tab count follows the captions: the tabs up to the number of non-empty captions are shown.
class advTapStrip : public platform::UserControl {
    Q_OBJECT
public:
    explicit advTapStrip(QWidget* parent = nullptr);

    QString TabCaption1() const { return tabCaption(0); }
    void setTabCaption1(const QString& value) { setTabCaption(0, value); }
    QString TabCaption2() const { return tabCaption(1); }
    void setTabCaption2(const QString& value) { setTabCaption(1, value); }
    QString TabCaption3() const { return tabCaption(2); }
    void setTabCaption3(const QString& value) { setTabCaption(2, value); }
    QString TabCaption4() const { return tabCaption(3); }
    void setTabCaption4(const QString& value) { setTabCaption(3, value); }
    QString TabCaption5() const { return tabCaption(4); }
    void setTabCaption5(const QString& value) { setTabCaption(4, value); }

    // The number of tabs shown (0 to 5); it has no property of its own and follows the captions.
    int ButtonCount() const { return m_buttonCount; }

    // The five tab buttons, "cmdButton" 0 to 4.
    platform::ControlArray<advCommandButton> cmdButton;

Q_SIGNALS:
    void Click(int Button);

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& bag) override;
    void UserControl_WriteProperties(platform::PropertyBag& bag) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_Show() override;
    void UserControl_KeyDown(int& keyCode, int shift) override;

private:
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString& value);
    void CountTabs();
    void layoutTabs();
    void cmdButton_Click(int index);

    QWidget* m_stripLine = nullptr;
    // Shape1, the panel beneath the tabs, drawn on the strip's own surface (twips).
    double m_shapeLeft = 5, m_shapeTop = 290, m_shapeWidth = 0, m_shapeHeight = 0;
    int m_buttonCount = 5;
    int m_chosen = 0; // the server build remembers the chosen tab for the arrow keys
};

} // namespace CAFE_BUILD_NS
} // namespace controls
