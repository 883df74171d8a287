#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace platform {

namespace {
std::function<void(QMenu*, const QPoint&)>& popupHook()
{
    static std::function<void(QMenu*, const QPoint&)> hook;
    return hook;
}
} // namespace

void PopupMenu(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    if (popupHook()) {
        popupHook()(menu, globalPos);
        return;
    }
    menu->popup(globalPos);
}

PopupScript::PopupScript()
{
    popupHook() = [this](QMenu* menu, const QPoint& at) { m_shown.append({menu, at}); };
}

PopupScript::~PopupScript()
{
    popupHook() = nullptr;
}

bool PopupScript::choose(const QString& entryName)
{
    if (m_shown.isEmpty() || !m_shown.last().menu)
        return false;
    const QList<QAction*> actions = m_shown.last().menu->actions();
    for (QAction* action : actions)
        if (action->objectName() == entryName && action->isEnabled() && action->isVisible()) {
            action->trigger();
            return true;
        }
    return false;
}

} // namespace platform
