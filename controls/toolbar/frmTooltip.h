#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

#include <QLabel>
#include <QPointer>

namespace controls {

// The program's own tooltip: a borderless window with one line of text under the mouse pointer. It closes
// itself when the mouse moves onto it or when another window becomes active, and never takes the activation.
class frmTooltip : public platform::Form {
    Q_OBJECT
public:
    explicit frmTooltip(QWidget* parent = nullptr);

    QLabel* lblTip;
    platform::Timer* tmrTip;
    // The window that was active when the tooltip was shown.
    QPointer<QWidget> CtlHWnd;

    // The timer's check: closes the tooltip once another window is active.
    void tmrTip_Timer();

protected:
    void Form_Unload(int& cancel) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace controls
