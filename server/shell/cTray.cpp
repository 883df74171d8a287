#include "server/shell/cTray.h"

#include "platform/ui/Form.h"
#include "platform/ui/PromptOwner.h"
#include "platform/ui/TypeAhead.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace marlbeck {

namespace {
std::optional<bool>& availableOverride()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

cTray::cTray(QObject* parent) : QObject(parent) {}

cTray::~cTray()
{
    Remove();
}

bool cTray::trayAvailable()
{
    if (availableOverride())
        return *availableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void cTray::setTrayAvailableForTests(std::optional<bool> available)
{
    availableOverride() = available;
}

void cTray::Init(QWidget* owner, QMenu* popupMenu, qint32 restoreClicks, qint32 iconSize, const QIcon& icon,
                 qint32 balloonSeconds, qint32 menuButtons)
{
    Q_UNUSED(balloonSeconds); // the server shows no balloon
    m_owner = owner;
    m_menu = popupMenu;
    m_restoreClicks = restoreClicks;
    m_menuButtons = menuButtons;
    // The icon is made even where the desktop has no tray yet: a tray that starts later (the desktop's panel after
    // the server) takes it in then.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            const bool restoreClick = (reason == QSystemTrayIcon::DoubleClick && m_restoreClicks == 2) ||
                                      (reason == QSystemTrayIcon::Trigger && m_restoreClicks == 1);
            if (restoreClick && m_inTray) {
                Restore();
                return;
            }
            // Where a double click restores, its first click must not pop the menu up: the menu would take the
            // second. The right button still pops it up.
            const bool left = reason == QSystemTrayIcon::Trigger && (m_menuButtons & 1) && m_restoreClicks != 2;
            if (left && m_menu)
                m_menu->popup(QCursor::pos());
        });
    }
    QIcon sized = icon;
    if (iconSize > 0 && !icon.isNull())
        sized = QIcon(icon.pixmap(iconSize, iconSize));
    m_icon->setIcon(sized);
    if (owner)
        m_icon->setToolTip(owner->windowTitle());
    // The right button pops the menu up through the tray itself.
    m_icon->setContextMenu((m_menuButtons & 2) ? popupMenu : nullptr);
    if (!sized.isNull())
        m_icon->show();
}

void cTray::Hide()
{
    if (!m_owner)
        return;
    // Into the tray only while its icon is there to bring the window back. Without a tray the window stays where it
    // is: a desktop without one may have no task list either (a window manager alone), and a minimised counter
    // would leave the operator a black screen with no way back. The window in front keeps the keyboard, as a
    // restore would give it, not the main window that the click on the button activated.
    if (!(trayAvailable() && m_icon && m_icon->isVisible())) {
        if (QWidget* front = platform::PromptOwner::front(nullptr, m_owner))
            platform::TypeAhead::activate(front);
        return;
    }
    // The windows the owner owns (the monitor, a cashier and its payment) go with it: none floats alone on the
    // desktop.
    m_owned.putAway(*m_owner);
    m_owner->hide();
    m_inTray = true;
}

void cTray::Restore()
{
    if (!m_owner)
        return;
    m_inTray = false;
    m_owner->showNormal();
    platform::Form::raiseWindow(m_owner);
    // The owned windows come back over their owner as they stood, the one in front with the keyboard.
    QWidget* last = m_owned.bringBack();
    if (!last)
        last = m_owner;
    platform::TypeAhead::activate(last);
}

void cTray::Remove()
{
    if (m_icon)
        m_icon->hide();
}

} // namespace marlbeck
