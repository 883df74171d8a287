#pragma once

#include "platform/ui/OwnedWindows.h"

#include <QIcon>
#include <QObject>
#include <QList>
#include <QPointer>

#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace marlbeck {

// The tray component: puts its owner window into the system tray and brings it back, with a pop-up menu on the
// tray icon. Where the desktop has no system tray the window stays where it is, so that it is never lost.
class cTray : public QObject {
    Q_OBJECT
public:
    explicit cTray(QObject* parent = nullptr);
    ~cTray() override;

    // The settings the main window gives at load, in its order: the owner window, the pop-up menu, the clicks on
    // the icon that restore the window (1 a click, 2 a double click), the icon's size in pixels, the icon, the
    // balloon time in seconds (0: none) and the mouse buttons that pop the menu up (1 left, 2 right, 3 both).
    void Init(QWidget* owner, QMenu* popupMenu, qint32 restoreClicks, qint32 iconSize, const QIcon& icon,
              qint32 balloonSeconds, qint32 menuButtons);

    // Hides the owner into the tray, and with it the windows it owns; without a tray, nothing.
    void Hide();
    // Brings the owner back as it was before it went, with the windows that went with it.
    void Restore();
    // Takes the icon out of the tray (the owner is closing).
    void Remove();

    bool isInTray() const { return m_inTray; }
    QSystemTrayIcon* icon() const { return m_icon; }

    // Whether the desktop shows a system tray; tests may decide.
    static bool trayAvailable();
    static void setTrayAvailableForTests(std::optional<bool> available);

private:
    QPointer<QWidget> m_owner;
    QPointer<QMenu> m_menu;
    platform::OwnedWindows m_owned; // the owner's windows that went to the tray with it
    QSystemTrayIcon* m_icon = nullptr;
    qint32 m_restoreClicks = 2;
    qint32 m_menuButtons = 3;
    bool m_inTray = false;
};

} // namespace marlbeck
