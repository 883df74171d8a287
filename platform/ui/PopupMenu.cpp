/*
 * Opens a menu at the mouse, or hands it to the installed MenuScript, which answers without
 * showing anything. The script walks the visible entries, records their state and triggers the one
 * its next queued answer names.
 */
#include "platform/ui/PopupMenu.h"

#include "platform/ui/FocusRule.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace platform {

namespace {
// Not owned: the script constructed last, or null. Destroying that script does not put an earlier
// one back.
MenuScript* installedScript = nullptr;

// Walks the entries of a menu and its submenus that show, calling `visit` with each entry and whether it can
// be chosen (it and every menu above it are enabled).
template <typename Visit> void walk(QMenu* menu, bool enabled, Visit&& visit)
{
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const bool usable = enabled && action->isEnabled();
        visit(action, usable);
        if (QMenu* sub = action->menu())
            walk(sub, usable, visit);
    }
}
} // namespace

void PopupMenu(QMenu* menu)
{
    const FocusLoan loan;
    if (!menu)
        return;
    if (MenuScript* script = MenuScript::current()) {
        script->popup(menu);
        return;
    }
    menu->exec(QCursor::pos());
}

MenuScript::MenuScript()
{
    installedScript = this;
}

MenuScript::~MenuScript()
{
    if (installedScript == this)
        installedScript = nullptr;
}

MenuScript* MenuScript::current()
{
    return installedScript;
}

void MenuScript::popup(QMenu* menu)
{
    Shown shown;
    shown.menu = menu->objectName();
    // One answer is used up per menu, even when it matches no entry.
    const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    QAction* chosen = nullptr;
    walk(menu, menu->isEnabled(), [&](QAction* action, bool usable) {
        // A submenu's entry is recorded under the submenu's own name, and can't itself be chosen.
        const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
        shown.visible << name;
        if (action->isChecked())
            shown.checked << name;
        if (!usable)
            shown.disabled << name;
        if (usable && !answer.isEmpty() && name == answer && !action->menu())
            chosen = action;
    });
    if (chosen)
        shown.chosen = answer;
    // Recorded before the handler runs, so a menu opened by that handler is listed after this one.
    m_shown.append(shown);
    if (chosen)
        chosen->trigger();
}

} // namespace platform
