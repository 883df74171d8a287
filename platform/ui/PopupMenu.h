#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMenu;

namespace platform {

// Shows a window's pop-up menu at the mouse and returns once it has closed, after the handler of the chosen
// entry has run.
void PopupMenu(QMenu* menu);

// Tests: answers pop-up menus instead of showing them, while alive. Each PopupMenu takes the next queued answer:
// the objectName of an entry (in the menu or one of its submenus) whose handler then runs, as when the operator
// chooses it; an entry that is hidden or disabled cannot be chosen and the menu closes untouched, as it does for
// an empty answer or when nothing is queued. Every menu shown is recorded with the state of its entries.
class MenuScript {
public:
    struct Shown {
        QString menu;         // the menu's objectName
        QStringList visible;  // the objectNames of the entries shown, submenus' entries included, in order
        QStringList checked;  // of those, the ones with a check mark
        QStringList disabled; // of those, the ones that cannot be chosen
        QString chosen;       // the entry whose handler ran, empty when none
    };

    MenuScript();
    ~MenuScript();
    MenuScript(const MenuScript&) = delete;
    MenuScript& operator=(const MenuScript&) = delete;

    void choose(const QString& entry) { m_answers.append(entry); }
    const QList<Shown>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

    // What PopupMenu calls while a script is installed.
    void popup(QMenu* menu);
    static MenuScript* current();

private:
    QStringList m_answers;
    QList<Shown> m_shown;
};

} // namespace platform
