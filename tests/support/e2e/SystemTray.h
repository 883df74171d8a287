#pragma once

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace e2e {

// A system tray of our own on a display, as a desktop's panel holds one: a strip at the screen's bottom right that
// owns the display's tray selection, takes in the icon windows that programs ask it to dock (the freedesktop
// system-tray protocol, with X embedding) and shows them side by side. Kept free of the X headers.
class SystemTray {
public:
    explicit SystemTray(const QString& display);
    ~SystemTray();
    SystemTray(const SystemTray&) = delete;
    SystemTray& operator=(const SystemTray&) = delete;

    // Whether it holds the display's tray (false when another program does, or without a display).
    bool running() const { return m_window != 0; }
    // The strip on the screen.
    QRect geometry() const { return m_geometry; }
    // The icons docked and still there, each as its place on the screen, the first docked first.
    std::vector<QRect> icons();

private:
    // Handles every request and notice that has come: docks new icons, drops those that went.
    void handleEvents();
    void dock(unsigned long icon);

    void* m_display = nullptr;
    unsigned long m_window = 0;
    QRect m_geometry;
    std::vector<unsigned long> m_icons;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace e2e
