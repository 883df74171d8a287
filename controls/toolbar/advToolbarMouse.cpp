// advToolbar's mouse handling: the hot button, the tooltip and its timers, the clicks.
#include "controls/toolbar/advToolbar.h"

#include "controls/toolbar/advToolbarInternal.h"
#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/system/WindowServices.h"
#include "platform/ui/Keys.h"

#include <QApplication>

namespace controls {

using platform::Variant;

// Besides closing the tip it starts tmrCheck, which watches for the mouse leaving the bar.
void advToolbar::HideToolTip()
{
    try {
        tmrTip->setEnabled(false);
        HideToolTipWindow();
        tmrCheck->setEnabled(true);
        setToolTipText(QString());
    } catch (...) {
    }
}

// Only stores the text and starts tmrTip; tmrTip_Timer shows the tip later from m_tipText. Empty
// text or switched-off tips cancel whatever is pending.
void advToolbar::ScheduleToolTip(const QString& Text)
{
    try {
        if (!Text.isEmpty() && m_showToolTips) {
            if (UserMode())
                tmrTip->setEnabled(true);
            m_tipText = Text;
        } else {
            HideToolTipWindow();
            tmrTip->setEnabled(false);
            setToolTipText(QString());
        }
    } catch (...) {
    }
}

// Index 0, meaning no hot button, falls outside the range and does nothing, so callers can pass
// m_hotButton unchecked.
void advToolbar::ResetHotButton(const Variant& Index)
{
    try {
        const qint16 index = KeyToIndex(Index);
        if (index >= 1 && index <= m_buttonCount) {
            RefreshButton(index, false, true);
            HideToolTipWindow();
            setToolTipText(QString());
        }
    } catch (...) {
    }
}

// Shared by the move and press handlers; errors pass through to their handled() wrapper. MouseMove
// is emitted only off the buttons, ButtonMouseOver once on entering one.
void advToolbar::mouseMoveSteps(int& button, int& shift, double& x, double& y)
{
    m_mouseX = float(x);
    m_mouseY = float(y);
    const qint16 b = IsWithinButton(float(x), float(y));
    // Set before any repaint below, because paintButton compares it with the index to decide
    // whether the mouse is on the button.
    m_buttonUnderMouse = IsMouseOverWindow(this) ? b : 0;
    if (b == 0) {
        if (m_hotButton != 0) {
            ResetHotButton(m_hotButton);
            m_hotButton = 0;
            tmrCheck->setEnabled(false);
        }
        tmrTip->setEnabled(false);
        HideToolTipWindow();
        setToolTipText(QString());
        Q_EMIT MouseMove(button, shift, x, y);
        return;
    }
    if (b == m_hotButton)
        return;
    const clsTbrButton& over = record(b);
    if (over.Style == tbbsButton) {
        ScheduleToolTip(over.ToolTipText);
    } else {
        tmrTip->setEnabled(false);
        HideToolTipWindow();
        setToolTipText(QString());
    }
    // Repaints the old hot button without its border. It closes the tip window but leaves tmrTip
    // running, so the tip scheduled above still comes.
    ResetHotButton(m_hotButton);
    if (over.Enabled) {
        if (over.Style != tbbsButton) {
            m_hotButton = b;
            return;
        }
        RefreshButton(b, m_mouseIsDown, false);
        tmrCheck->setEnabled(true);
    }
    const QString key = over.Key;
    Q_EMIT ButtonMouseOver(b, key);
    m_hotButton = b;
}

void advToolbar::UserControl_MouseMove(int button, int shift, double x, double y)
{
    handled([&] { mouseMoveSteps(button, shift, x, y); });
}

void advToolbar::UserControl_MouseDown(int button, int shift, double x, double y)
{
    handled([&] {
        m_savedHotButton = m_hotButton;
        m_mouseIsDown = true;
        // Clearing the hot button stops mouseMoveSteps from returning early on the same button, so
        // the button is repainted pressed. The release puts the saved value back.
        m_hotButton = 0;
        HideToolTip();
        mouseMoveSteps(button, shift, x, y);
        Q_EMIT MouseDown(button, shift, x, y);
    });
}

void advToolbar::UserControl_MouseUp(int button, int shift, double x, double y)
{
    handled([&] {
        // Cleared before the repaint below, so that the picture and caption lose their pressed
        // offset.
        m_mouseIsDown = false;
        m_hotButton = m_savedHotButton;
        HideToolTip();
        Q_EMIT MouseUp(button, shift, x, y);
        const qint16 b = IsWithinButton(float(x), float(y));
        if (b == 0) {
            if (button == platform::Button::Right)
                Q_EMIT RightClick();
        } else {
            RefreshButton(b, false, false);
            const clsTbrButton& released = record(b);
            const QString key = released.Key;
            if (!(released.Enabled && released.Style == tbbsButton)) {
                ResetHotButton(b);
            } else if (button == platform::Button::Left) {
                bool cancel = false;
                Q_EMIT BeforeButtonClick(b, key, cancel);
                if (!cancel) {
                    PlayClickSound(QStringLiteral("BUTTON_CLICK"), m_playSounds);
                    // Makes the next UserControl_Click swallow its Click signal. The group is then
                    // switched before ButtonClick, so listeners find the new checked states.
                    m_clickConsumed = true;
                    ToggleGroup(b);
                    Q_EMIT ButtonClick(b, key);
                }
            } else {
                bool cancelBeep = false;
                Q_EMIT ButtonRightClick(b, key, cancelBeep);
                if (!cancelBeep)
                    QApplication::beep();
            }
        }
        HideToolTip();
    });
}

void advToolbar::UserControl_Click()
{
    if (!m_clickConsumed)
        Q_EMIT Click();
    m_clickConsumed = false;
}

void advToolbar::UserControl_DblClick()
{
    Q_EMIT DblClick();
}

void advToolbar::UserControl_Resize()
{
    // Refresh can resize the bar when it sizes itself, so the signal reads the scale sizes
    // afterwards.
    handled([this] {
        Refresh();
        Q_EMIT Resize(ScaleWidth(), ScaleHeight());
    });
}

// Polls for the mouse having left the bar, then takes the border off the hot button and stops both
// timers until a later hover starts them.
void advToolbar::tmrCheck_Timer()
{
    if (IsMouseOverWindow(this))
        return;
    m_mouseX = 0;
    m_mouseY = 0;
    ResetHotButton(m_hotButton);
    m_hotButton = 0;
    tmrCheck->setEnabled(false);
    tmrTip->setEnabled(false);
}

void advToolbar::tmrTip_Timer()
{
    try {
        // Stops tmrTip first, so one hover shows the tip once, and starts tmrCheck again. Nothing
        // is shown if the mouse has left meanwhile.
        HideToolTip();
        if (!IsMouseOverWindow(this))
            return;
        ShowToolTipWindow(m_tipText, platform::system::desktop().activeWindow(), m_toolTipFont);
    } catch (...) {
    }
}

} // namespace controls
