#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

class QMenu;

namespace platform {

// Pops a window's menu up at a point of the screen and returns at once: the entry the operator then chooses runs
// its handler from the event loop, so no handler waits inside a loop of the menu's own.
void PopupMenu(QMenu* menu, const QPoint& globalPos);

// Tests: while alive, every popup menu is recorded instead of shown, and the test chooses an entry itself.
class PopupScript {
public:
    PopupScript();
    ~PopupScript();
    PopupScript(const PopupScript&) = delete;
    PopupScript& operator=(const PopupScript&) = delete;

    struct Shown {
        QPointer<QMenu> menu;
        QPoint at;
    };
    const QList<Shown>& shown() const { return m_shown; }
    // Triggers the enabled, visible entry of that objectName in the last menu popped; false when there is none.
    bool choose(const QString& entryName);

private:
    QList<Shown> m_shown;
};

} // namespace platform
