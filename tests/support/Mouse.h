#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace testing_support {

// A double click as the window system delivers it: press, release, press, the double click and release, stamped
// with consecutive milliseconds. QTest's own sends the double click alone, long after the click before it.
inline void doubleClickAsDelivered(QWidget* widget, QPoint at)
{
    const QPointF local(at), global(widget->mapToGlobal(at));
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                     QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    const ulong first = ulong(QTest::lastMouseTimestamp) + 1;
    ulong stamp = first;
    for (QEvent::Type type : sequence) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(stamp);
        if (type != QEvent::MouseButtonPress)
            ++stamp; // the double click comes with the press that made it
        QApplication::sendEvent(widget, &event);
    }
    // QTest's next event must not make a double click with these.
    QTest::lastMouseTimestamp = int(stamp + ulong(QApplication::doubleClickInterval()));
}

} // namespace testing_support
