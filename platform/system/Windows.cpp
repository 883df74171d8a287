// The real window services on Qt: keeping a window on top, the pointer and the windows under it.

#include "platform/system/WindowServices.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform::system {

void WindowStack::keepOnTop(QWidget* window)
{
    if (!window)
        return;
    QWidget* top = window->window();
    // The native window takes the flag in place, and the widget only records it: setting the widget's flags
    // the ordinary way would hide it (ending a modal dialog's loop) and place it anew.
    if (QWindow* native = top->windowHandle()) {
        top->overrideWindowFlags(top->windowFlags() | Qt::WindowStaysOnTopHint);
        native->setFlag(Qt::WindowStaysOnTopHint, true);
    } else {
        top->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // The headless platform of the tests has no stacking to change.
    if (top->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        top->raise();
}

QPoint Desktop::cursorPos()
{
    return QCursor::pos();
}

QWidget* Desktop::windowAt(const QPoint& screenPos)
{
    return QApplication::widgetAt(screenPos);
}

QWidget* Desktop::activeWindow()
{
    return QApplication::activeWindow();
}

} // namespace platform::system
