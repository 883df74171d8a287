#include "platform/ui/OwnedWindows.h"

#include "platform/ui/PromptOwner.h"

#include <QApplication>

#include <utility>

namespace platform {

namespace {
bool ownedBy(const QWidget* window, const QWidget& owner)
{
    for (const QWidget* o = window->parentWidget(); o; o = o->parentWidget())
        if (o == &owner)
            return true;
    return false;
}
} // namespace

void OwnedWindows::putAway(const QWidget& owner)
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && !w->isModal() && type != Qt::Popup && type != Qt::ToolTip && ownedBy(w, owner))
            shown << w;
    }
    for (QWidget* w : PromptOwner::inActivationOrder(shown)) {
        m_windows << w;
        w->hide();
    }
}

QWidget* OwnedWindows::bringBack()
{
    QWidget* last = nullptr;
    const QList<QPointer<QWidget>> windows = std::exchange(m_windows, {});
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        // A window manager may have minimised it with its owner: shown minimised, it would take its owner down again.
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            w->raise();
        last = w;
    }
    return last;
}

} // namespace platform
