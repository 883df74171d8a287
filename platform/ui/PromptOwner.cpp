#include "platform/ui/PromptOwner.h"

#include "platform/system/WindowServices.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

struct Activations {
    bool following = false;
    QList<QPointer<QWidget>> order; // oldest first
};

Activations& activations()
{
    static Activations a;
    return a;
}

// A window a dialog can stand over: shown, not minimised, and not a menu, tip or splash.
bool canOwn(const QWidget* w)
{
    return PromptOwner::isWindowKind(w) && w->isVisible() && !w->isMinimized();
}

// A menu or tip that is active stands for the window it opened from.
QWidget* windowOf(QWidget* w)
{
    while (w && (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) && w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

bool ownsAShownWindow(const QWidget* w, const QWidgetList& shown)
{
    for (const QWidget* other : shown)
        for (const QWidget* o = other->parentWidget(); o; o = o->parentWidget())
            if (o == w)
                return true;
    return false;
}

} // namespace

void PromptOwner::follow()
{
    Activations& a = activations();
    if (a.following || !qApp)
        return;
    a.following = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (!window)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) {
                QList<QPointer<QWidget>>& order = activations().order;
                order.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
                order.append(w);
                constexpr qsizetype kept = 64;
                if (order.size() > kept)
                    order.remove(0, order.size() - kept);
                return;
            }
    });
}

QWidget* PromptOwner::window()
{
    follow();
    if (QWidget* active = windowOf(QApplication::activeWindow()); canOwn(active))
        return active;
    if (QWidget* modal = QApplication::activeModalWidget(); canOwn(modal))
        return modal;
    const QList<QPointer<QWidget>>& order = activations().order;
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (canOwn(it->data()))
            return it->data();
    // Never activated (the program started on a display that gives no activation): a shown window with no shown
    // window of its own over it.
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (canOwn(w))
            shown << w;
    for (QWidget* w : shown)
        if (!ownsAShownWindow(w, shown))
            return w;
    return nullptr;
}

QWidget* PromptOwner::front(const QWidget* except, QWidget* fallback)
{
    const QWidgetList own = QApplication::topLevelWidgets();
    QWidgetList stacked; // top first
    for (const system::TopWindows::Handle handle : system::topWindows().list())
        for (QWidget* w : own)
            // Only windows that have their platform window already: asking another for its id would create one.
            if (w != except && w->windowHandle() && w->windowHandle()->handle() &&
                system::TopWindows::Handle(w->winId()) == handle && canOwn(w) && takesKeyboard(w))
                stacked << w;
    if (stacked.isEmpty())
        return fallback != except && canOwn(fallback) && takesKeyboard(fallback) ? fallback : nullptr;
    // A window that another one owns stands over its owner, whatever a display without a window manager stacks.
    QWidget* top = stacked.first();
    for (bool owned = true; owned;) {
        owned = false;
        for (QWidget* w : stacked)
            if (w->parentWidget() && w->parentWidget()->window() == top) {
                top = w;
                owned = true;
                break;
            }
    }
    return top;
}

bool PromptOwner::takesKeyboard(const QWidget* window)
{
    return isWindowKind(window) && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
           !window->testAttribute(Qt::WA_ShowWithoutActivating) && !window->testAttribute(Qt::WA_DontShowOnScreen);
}

QList<QWidget*> PromptOwner::inActivationOrder(const QList<QWidget*>& windows)
{
    follow();
    QList<QWidget*> ordered;
    const QList<QPointer<QWidget>>& order = activations().order;
    for (QWidget* w : windows)
        if (!order.contains(w))
            ordered << w;
    for (const QPointer<QWidget>& w : order)
        if (w && windows.contains(w.data()))
            ordered << w.data();
    return ordered;
}

void PromptOwner::centre(QWidget& dialog, const QWidget& owner)
{
    // The dialog's frame is not known before it is mapped: the owner's stands in for it.
    const QMargins frame = owner.windowHandle() ? owner.windowHandle()->frameMargins() : QMargins();
    const QSize outer = dialog.size().grownBy(frame);
    QRect placed(owner.frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    if (const QScreen* screen = owner.screen()) {
        const QRect shown = screen->availableGeometry();
        placed.moveLeft(std::max(shown.left(), std::min(placed.left(), shown.right() + 1 - placed.width())));
        placed.moveTop(std::max(shown.top(), std::min(placed.top(), shown.bottom() + 1 - placed.height())));
    }
    dialog.move(placed.topLeft());
}

bool PromptOwner::isWindowKind(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

} // namespace platform
