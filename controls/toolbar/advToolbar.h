#pragma once

#include "controls/toolbar/clsTbrButton.h"
#include "controls/toolbar/clsTbrLogFont.h"
#include "controls/toolbar/clsTbrMemoryBitmap.h"
#include "controls/toolbar/modTbrGDI.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PropertyBag.h"
#include "platform/ui/Timer.h"

#include <memory>
#include <optional>
#include <vector>

namespace controls {

enum TbrAppearance : qint32 { ifcaStandard = 0, ifcaFlat = 1 };
enum TbrBorderStyle : qint32 {
    tbbsNone = 0,
    tbbsInset = 1,
    tbbsRaised = 2,
    tbbsFrame = 3,
    tbbsInsetButton = 4,
    tbbsRaisedButton = 5
};
enum TbrCaptionAlignment : qint32 {
    ifcaCaptionOnTop = 0,
    ifcaCaptionOnBottom = 1,
    ifcaCaptionOnLeft = 2,
    ifcaCaptionOnRight = 3
};
enum TbrCaptionOptions : qint32 { iftoNoLabels = 0, iftoShowLabels = 1, iftoSelectedLabels = 2 };
enum TbrStyle : qint32 { tbtsVariable = 0, tbtsFixed = 1 };

// The server's owner-drawn tool bar: one row (or column) of buttons with captions, pictures, tooltips, keys and
// toggle groups, drawn in pixels on its own surface. Buttons are numbered from 1 and addressed by number or key.
// In a running program its errors reach the caller with the source "<program>.advToolbar:<procedure>"; at design
// time (the host not in user mode) they are shown in a message box instead and the member goes on.
class advToolbar : public platform::UserControl {
    Q_OBJECT
public:
    explicit advToolbar(QWidget* parent = nullptr);
    ~advToolbar() override;

    // While false, Refresh and the painting of single buttons draw nothing.
    bool Redraw = false;

    // --- Buttons by number or key ---
    // A number is returned as it stands; a key text finds the first button with that key, ignoring case.
    qint16 KeyToIndex(const platform::Variant& Key);
    qint16 ButtonCount() const { return m_buttonCount; }
    // The record itself: what a caller changes through it is neither repainted nor noticed.
    clsTbrButton& Button(const platform::Variant& Index);

    QString ButtonCaption(const platform::Variant& Index);
    void setButtonCaption(const platform::Variant& Index, const QString& value);
    QString ButtonDescription(const platform::Variant& Index);
    void setButtonDescription(const platform::Variant& Index, const QString& value);
    QString ButtonToolTipText(const platform::Variant& Index);
    void setButtonToolTipText(const platform::Variant& Index, const QString& value);
    QString ButtonKey(const platform::Variant& Index);
    void setButtonKey(const platform::Variant& Index, const QString& value);
    bool ButtonEnabled(const platform::Variant& Index);
    void setButtonEnabled(const platform::Variant& Index, bool value);
    bool ButtonAlwaysShowCaption(const platform::Variant& Index);
    void setButtonAlwaysShowCaption(const platform::Variant& Index, bool value);
    bool ButtonVisible(const platform::Variant& Index);
    void setButtonVisible(const platform::Variant& Index, bool value);
    bool ButtonUseMaskColor(const platform::Variant& Index);
    void setButtonUseMaskColor(const platform::Variant& Index, bool value);
    platform::OleColor ButtonMaskColor(const platform::Variant& Index);
    void setButtonMaskColor(const platform::Variant& Index, platform::OleColor value);
    platform::Picture ButtonPicture(const platform::Variant& Index);
    void setButtonPicture(const platform::Variant& Index, const platform::Picture& value);
    platform::Picture ButtonPictureOver(const platform::Variant& Index);
    void setButtonPictureOver(const platform::Variant& Index, const platform::Picture& value);
    platform::Picture ButtonPictureDown(const platform::Variant& Index);
    void setButtonPictureDown(const platform::Variant& Index, const platform::Picture& value);
    bool ButtonChecked(const platform::Variant& Index);
    void setButtonChecked(const platform::Variant& Index, bool value);
    qint32 ButtonStyle(const platform::Variant& Index);
    void setButtonStyle(const platform::Variant& Index, qint32 value);
    float ButtonPlaceholderWidth(const platform::Variant& Index);
    void setButtonPlaceholderWidth(const platform::Variant& Index, float value);
    qint16 ButtonGroupID(const platform::Variant& Index);
    void setButtonGroupID(const platform::Variant& Index, qint16 value);
    // The button's rectangle in twips.
    float ButtonClientLeft(const platform::Variant& Index);
    float ButtonClientTop(const platform::Variant& Index);
    float ButtonClientWidth(const platform::Variant& Index);
    float ButtonClientHeight(const platform::Variant& Index);

    // Appends a blank button; returns the new count.
    qint16 AddButton();
    qint16 AddButtonEx(const QString& Key, qint32 Style, const platform::Picture& Picture, const QString& ToolTipText,
                       platform::OleColor MaskColor, bool UseMaskColor, const QString& Caption, bool Checked,
                       bool Enabled, float PlaceholderWidth, bool Visible);
    // Returns the new count; -1 after a refused index at design time.
    qint16 DeleteButton(const platform::Variant& Index);
    // Moves one button to the new place, the buttons between shifting back; returns where it now stands, 0 after
    // a refused index at design time.
    qint16 SwapButton(const platform::Variant& CurIndex, const platform::Variant& NewIndex);
    // Raises ButtonClick for the button and applies its group, whatever its style and state.
    void ForceClick(const platform::Variant& Index);
    void ForceResize();
    // The largest width (height) in pixels of that picture (0 normal, 1 over, 2 down) over all buttons.
    float PictureWidth(qint32 What);
    float PictureHeight(qint32 What);
    // The checked button of the group (the highest index when several are); 0 when none is.
    qint16 CurrentGroupID(qint16 GroupID);

    // --- Layout and painting ---
    // Lays out and repaints the whole control.
    void Refresh();
    // The first visible button whose rectangle holds the point; 0 when none.
    qint16 IsWithinButton(float X, float Y);
    // The check groups: checks the button and unchecks the other members of its group (group 0: nothing).
    void ToggleGroup(qint16 Index);
    // Forces a complete repaint of a button in a Toolbar control.
    void RefreshButton(const platform::Variant& Index, bool ButtonLowered = false, bool ForceNoBorder = false);
    // Pixels the border takes on a side (0 left, 1 top, 2 right, 3 bottom).
    qint16 BorderInset(qint16 Side) const;
    void DrawBox(qint16 Left, qint16 Top, qint16 Width, qint16 Height, platform::OleColor TopLeftColour,
                 platform::OleColor BottomRightColour);

    // --- Tool-bar-wide properties ---
    qint32 Appearance() const { return m_appearance; }
    void setAppearance(qint32 value);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    platform::OleColor BackColor() const { return m_backColor; }
    void setBackColor(platform::OleColor value);
    qint32 BackStyle() const { return m_backStyle; }
    void setBackStyle(qint32 value);
    bool BoldOnChecked() const { return m_boldOnChecked; }
    void setBoldOnChecked(bool value);
    bool BorderLeft() const { return m_borderLeft; }
    void setBorderLeft(bool value);
    bool BorderTop() const { return m_borderTop; }
    void setBorderTop(bool value);
    bool BorderRight() const { return m_borderRight; }
    void setBorderRight(bool value);
    bool BorderBottom() const { return m_borderBottom; }
    void setBorderBottom(bool value);
    qint32 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 value);
    qint16 ButtonGap() const { return m_buttonGap; }
    void setButtonGap(qint16 value);
    qint32 CaptionAlignment() const { return m_captionAlignment; }
    void setCaptionAlignment(qint32 value);
    qint32 CaptionOptionss() const { return m_captionOptions; }
    void setCaptionOptionss(qint32 value);
    bool DisabledText3D() const { return m_disabledText3D; }
    void setDisabledText3D(bool value);
    bool DoubleTopBorder() const { return m_doubleTopBorder; }
    void setDoubleTopBorder(bool value);
    bool DoubleBottomBorder() const { return m_doubleBottomBorder; }
    void setDoubleBottomBorder(bool value);
    // The control's own enabled state; turning it on or off also starts or stops its timers.
    bool Enabled() const { return !testAttribute(Qt::WA_Disabled); }
    void setEnabled(bool value);
    float FixedSize() const { return m_fixedSize; }
    void setFixedSize(float value);
    const platform::StdFont& Font() const { return surface().Font(); }
    void setFont(const platform::StdFont& value);
    platform::OleColor HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(platform::OleColor value);
    platform::OleColor HighlightDarkColor() const { return m_highlightDarkColor; }
    void setHighlightDarkColor(platform::OleColor value);
    bool HotTracking() const { return m_hotTracking; }
    void setHotTracking(bool value);
    platform::OleColor HotTrackingColor() const { return m_hotTrackingColor; }
    void setHotTrackingColor(platform::OleColor value);
    const platform::Picture& MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const platform::Picture& value);
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 value);
    bool PlaySounds() const { return m_playSounds; }
    void setPlaySounds(bool value);
    platform::OleColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(platform::OleColor value);
    platform::OleColor ShadowDarkColor() const { return m_shadowDarkColor; }
    void setShadowDarkColor(platform::OleColor value);
    bool ShowSeparators() const { return m_showSeparators; }
    void setShowSeparators(bool value);
    bool ShowToolTips() const { return m_showToolTips; }
    void setShowToolTips(bool value);
    bool SolidChecked() const { return m_solidChecked; }
    void setSolidChecked(bool value);
    qint32 Style() const { return m_style; }
    void setStyle(qint32 value);
    platform::OleColor TextColor() const { return m_textColor; }
    void setTextColor(platform::OleColor value);
    platform::OleColor TextDisabledColor() const { return m_textDisabledColor; }
    void setTextDisabledColor(platform::OleColor value);
    const platform::StdFont& ToolTipFont() const { return m_toolTipFont; }
    // None is refused with error 424.
    void setToolTipFont(const std::optional<platform::StdFont>& value);

    // Font shortcuts: one attribute of Font each; a write repaints.
    QString FontName() const { return Font().Name; }
    void setFontName(const QString& value);
    bool FontBold() const { return Font().Bold; }
    void setFontBold(bool value);
    bool FontItalic() const { return Font().Italic; }
    void setFontItalic(bool value);
    bool FontUnderline() const { return Font().Underline; }
    void setFontUnderline(bool value);
    bool FontStrikethru() const { return Font().Strikethrough; }
    void setFontStrikethru(bool value);
    float FontSize() const { return float(Font().Size); }
    void setFontSize(float value);

    // Read only.
    qint64 hwnd() const { return qint64(reinterpret_cast<quintptr>(this)); }
    qint64 hDC() const { return surface().image().cacheKey(); }
    float ScaleWidth() const { return float(surface().ScaleWidth()); }
    float ScaleHeight() const { return float(surface().ScaleHeight()); }
    float MouseX() const { return m_mouseX; }
    float MouseY() const { return m_mouseY; }

    // --- Mouse state, the timers and their handlers (tests call the handlers directly) ---
    qint16 HotButton() const { return m_hotButton; }
    qint16 ButtonUnderMouse() const { return m_buttonUnderMouse; }
    bool MouseIsDown() const { return m_mouseIsDown; }
    bool LayoutValid() const { return m_layoutValid; }
    // The tooltip text waiting in the tip timer.
    const QString& PendingToolTip() const { return m_tipText; }
    platform::Timer* tmrTip;   // shows the tooltip 1000 ms after the mouse reached a button
    platform::Timer* tmrCheck; // every 10 ms: has the mouse left the control?
    void tmrTip_Timer();
    void tmrCheck_Timer();

Q_SIGNALS:
    void ButtonClick(qint16 ButtonIndex, const QString& ButtonKey);
    void ButtonRightClick(qint16 ButtonIndex, const QString& ButtonKey, bool& CancelBeep);
    void ButtonMouseOver(qint16 ButtonIndex, const QString& ButtonKey);
    void BeforeButtonClick(qint16 ButtonIndex, const QString& ButtonKey, bool& Cancel);
    void Click();
    void DblClick();
    void MouseUp(int& Button, int& Shift, double& X, double& Y);
    void MouseDown(int& Button, int& Shift, double& X, double& Y);
    void MouseMove(int& Button, int& Shift, double& X, double& Y);
    void Resize(double NewWidth, double NewHeight);
    void RightClick();

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& bag) override;
    void UserControl_WriteProperties(platform::PropertyBag& bag) override;
    void UserControl_Resize() override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_MouseDown(int button, int shift, double x, double y) override;
    void UserControl_MouseMove(int button, int shift, double x, double y) override;
    void UserControl_MouseUp(int button, int shift, double x, double y) override;

private:
    // The error helpers of every member.
    void RaiseToolbarError(const QString& procedure, long number, const QString& description);
    void ReportTrappedError(const QString& procedure, const platform::Error& error);
    void RaiseInvalidIndexError(const QString& procedure);
    QString errorSource(const QString& procedure) const;
    void showErrorBox(const QString& title, const QString& description, long number);
    // Runs one step of Refresh or RefreshButton under their error trap.
    template <typename Step> bool trapped(const QString& procedure, Step&& step);
    // Runs an event handler: a failure there has no caller to reach and is dropped.
    template <typename Handler> void handled(Handler&& handler);

    // The record at an index, created on first touch; error 9 outside 0 to ButtonCount.
    clsTbrButton& record(int index);
    TbrDC surfaceDC();
    // One button painted in its steps: face, border, picture, caption.
    struct ButtonPaint;
    void paintButton(qint16 index, bool lowered, bool forceNoBorder);
    void paintButtonFace(ButtonPaint& p);
    void paintButtonBorder(const ButtonPaint& p);
    void paintButtonPicture(ButtonPaint& p);
    QPointF pictureOrigin(const ButtonPaint& p) const;
    void paintButtonCaption(const ButtonPaint& p);
    void drawCaption(const ButtonPaint& p, int emboss);
    void DrawBorder();
    // Places the visible buttons one after another and paints them; with AutoSize the bar then fits them.
    void layoutButtons();
    // Sets the button's rectangle at (x, y): t across the bar, along it as its style and caption need.
    void placeButton(clsTbrButton& b, float x, float y, float t, bool horizontal);
    // The etched line in the gap after a button of a flat bar.
    void drawGapSeparator(float x, float y, float bw, float bh, bool horizontal);
    void mouseMoveSteps(int& button, int& shift, double& x, double& y);
    void HideToolTip();
    void ScheduleToolTip(const QString& Text);
    void ResetHotButton(const platform::Variant& Index);
    void repaintOne(int index, bool withFlag);
    void applyMousePointer();
    float largestPicture(qint32 what, bool width);

    std::vector<std::unique_ptr<clsTbrButton>> m_buttons; // 0 to ButtonCount
    qint16 m_buttonCount = 0;

    qint32 m_appearance = 0;
    bool m_autoSize = false;
    platform::OleColor m_backColor = 0;
    qint32 m_backStyle = 0;
    bool m_boldOnChecked = false;
    bool m_borderLeft = false;
    bool m_borderTop = false;
    bool m_borderRight = false;
    bool m_borderBottom = false;
    qint32 m_borderStyle = 0;
    qint16 m_buttonGap = 0;
    qint32 m_captionAlignment = 0;
    qint32 m_captionOptions = 0;
    bool m_disabledText3D = false;
    bool m_doubleTopBorder = false;
    bool m_doubleBottomBorder = false;
    float m_fixedSize = 0;
    platform::OleColor m_highlightColor = 0;
    platform::OleColor m_highlightDarkColor = 0;
    bool m_hotTracking = false;
    platform::OleColor m_hotTrackingColor = 0;
    platform::Picture m_mouseIcon;
    qint16 m_mousePointer = 0;
    bool m_playSounds = false;
    platform::OleColor m_shadowColor = 0;
    platform::OleColor m_shadowDarkColor = 0;
    bool m_showSeparators = false;
    bool m_showToolTips = false;
    bool m_solidChecked = false;
    qint32 m_style = 0;
    platform::OleColor m_textColor = 0;
    platform::OleColor m_textDisabledColor = 0;
    platform::StdFont m_toolTipFont;

    qint16 m_hotButton = 0;
    qint16 m_savedHotButton = 0;
    qint16 m_buttonUnderMouse = 0;
    bool m_mouseIsDown = false;
    bool m_clickConsumed = false;
    bool m_layoutValid = false;
    bool m_paintingOneButton = false;
    float m_mouseX = 0;
    float m_mouseY = 0;
    QString m_tipText;

    clsTbrMemoryBitmap DitherPattern;
    clsTbrLogFont VerticalFont;
};

} // namespace controls
