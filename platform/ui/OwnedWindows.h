#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

// The shown windows that a window owns, at any depth, put away while it is minimised or in the tray and brought back
// as they stood: in the order the operator last had them before him, the last of them on top and holding the
// keyboard again.
class OwnedWindows {
public:
    // Hides the shown windows `owner` owns; a modal one stays, since hiding it would end it.
    void putAway(const QWidget& owner);
    // Shows them again in that order, each over the ones before, and returns the last (nullptr when none was put
    // away); the caller gives it the keyboard.
    QWidget* bringBack();
    bool isEmpty() const { return m_windows.isEmpty(); }
    // Brings a shown window forward with the windows it owns, as a return from the tray brings them: the owner first,
    // then each shown window it owns in the order the operator last had them, a modal one over all. Returns the
    // window in front, which the caller gives the keyboard.
    static QWidget* bringForward(QWidget& owner);

private:
    QList<QPointer<QWidget>> m_windows; // the one last before the operator last
};

} // namespace platform
