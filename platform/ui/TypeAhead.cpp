/*
 * Passes requests about typed keys on to one KeyQueue shared by the whole program. Before install
 * has made the queue, and after the application goes, the pointer is null: queries answer false
 * and requests do nothing. Only activate still acts then, asking for the window's activation.
 */
#include "platform/ui/TypeAhead.h"

#include "platform/ui/KeyQueue.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform {

namespace {
KeyQueue* queue = nullptr;
} // namespace

void TypeAhead::install()
{
    if (queue || !qApp)
        return;
    xcb_connection_t* connection = nullptr;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        connection = x11->connection();
    queue = new KeyQueue(connection);
    // The application emits destroyed before it deletes its children, so the pointer is cleared
    // before the queue goes.
    QObject::connect(qApp, &QObject::destroyed, [] { queue = nullptr; });
    queue->setParent(qApp);
}

bool TypeAhead::installed()
{
    return queue != nullptr;
}

void TypeAhead::expect(QWidget* window)
{
    if (queue)
        queue->expect(window);
}

void TypeAhead::activate(QWidget* window)
{
    // Where the operator has turned to another program, the window stays in sight without the keyboard.
    if (queue && queue->elsewhere())
        return;
    window->activateWindow();
    expect(window);
}

void TypeAhead::handOn()
{
    if (queue)
        queue->handOn();
}

void TypeAhead::expectAtReturn(QWidget* window)
{
    if (queue)
        queue->expectAtReturn(window);
}

bool TypeAhead::waiting()
{
    return queue && queue->waiting();
}

} // namespace platform
