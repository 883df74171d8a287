/*
 * Builds and paints a small borderless text window and closes it again. Two things lead to Unload:
 * a mouse move over the window, and a timer tick that finds a window other than CtlHWnd active.
 * CtlHWnd must therefore be set before the timer is enabled.
 */
#include "controls/toolbar/frmTooltip.h"

#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"
#include "platform/ui/OleColor.h"

#include <QPainter>

namespace controls {

using namespace platform;

frmTooltip::frmTooltip(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmTooltip"));
    // If showing the tooltip activated it, the next tick would find CtlHWnd no longer active and
    // close it at once.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setBackColor(SysColor::InfoBackground);
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);

    lblTip = new QLabel(this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->move(3, 2); // 45, 30 twips
    lblTip->setAutoFillBackground(true);
    QPalette palette = lblTip->palette();
    palette.setColor(QPalette::Window, toQColor(SysColor::InfoBackground));
    palette.setColor(QPalette::WindowText, toQColor(SysColor::InfoText));
    lblTip->setPalette(palette);
    lblTip->setContentsMargins(0, 0, 0, 0);
    // The mouse over the label counts as over the window.
    lblTip->setAttribute(Qt::WA_TransparentForMouseEvents);

    tmrTip = new Timer(this, QStringLiteral("tmrTip"));
    tmrTip->setInterval(100);
    tmrTip->setEnabled(false);
    connect(tmrTip, &Timer::timer, this, &frmTooltip::tmrTip_Timer);
}

void frmTooltip::Form_Unload(int&)
{
    tmrTip->setEnabled(false);
}

void frmTooltip::tmrTip_Timer()
{
    // CtlHWnd turns null when its window is destroyed; an active window then counts as a different
    // one.
    if (system::desktop().activeWindow() != CtlHWnd.data())
        Unload();
}

void frmTooltip::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    // A raised one-pixel edge: light on the top and left, dark on the right and bottom.
    QPainter p(this);
    const int w = width(), h = height();
    p.setPen(toQColor(SysColor::Light3D));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    // The dark lines come second and so own the top right and bottom left corners.
    p.setPen(toQColor(SysColor::DarkShadow3D));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
}

void frmTooltip::mouseMoveEvent(QMouseEvent*)
{
    Unload();
}

} // namespace controls
