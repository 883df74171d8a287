#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <qtestspontaneevent.h>

namespace testing_support {

// A window manager's close of a top-level window (Alt+F4, its title bar's close, a panel's close), as the window system
// delivers it: a spontaneous close request. True when the window accepted it.
inline bool windowManagerClose(QWidget& window)
{
    QCloseEvent event;
    // Delivered as the window system delivers it (sendEvent would mark it the program's own).
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event);
    return event.isAccepted();
}

} // namespace testing_support
