#include "platform/ui/OwnedWindows.h"

#include "platform/ui/Form.h"
#include "platform/ui/PromptOwner.h"
#include "platform/ui/TypeAhead.h"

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

// The shown windows a window owns, at any depth; modal ones too where asked.
QList<QWidget*> shownOwned(const QWidget& owner, bool modalToo)
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (modalToo || !w->isModal()) && type != Qt::Popup && type != Qt::ToolTip &&
            ownedBy(w, owner))
            shown << w;
    }
    return shown;
}
} // namespace

void OwnedWindows::putAway(const QWidget& owner)
{
    for (QWidget* w : PromptOwner::inActivationOrder(shownOwned(owner, false))) {
        m_windows << w;
        w->hide();
    }
    // The keys typed once the operator brings the program back are the last one's, which will hold the keyboard
    // again; a modal window that stays keeps them.
    if (!m_windows.isEmpty() && !QApplication::activeModalWidget())
        TypeAhead::expectAtReturn(m_windows.last());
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
        Form::raiseWindow(w);
        last = w;
    }
    return last;
}

QWidget* OwnedWindows::bringForward(QWidget& owner)
{
    owner.setWindowState(owner.windowState() & ~Qt::WindowMinimized);
    owner.show();
    Form::raiseWindow(&owner);
    QWidget* front = &owner;
    for (QWidget* w : PromptOwner::inActivationOrder(shownOwned(owner, true))) {
        Form::raiseWindow(w);
        front = w;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        front = modal;
    return front;
}

} // namespace platform
