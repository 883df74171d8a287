#include "platform/ui/TaskList.h"

#include "platform/system/WindowServices.h"
#include "platform/ui/Form.h"
#include "platform/ui/PromptOwner.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Tells each window as it is shown whether it has a task, and follows the windows that ask for the operator.
class TaskListRule final : public QObject {
public:
    void ask(QWidget* window)
    {
        system::windowStack().askForAttention(window);
        if (TaskList::hasTask(window))
            return;
        QWidget* task = TaskList::taskOf(window);
        if (!task)
            return;
        m_asking.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
        m_asking << window;
        if (m_task && m_task != task)
            system::windowStack().withdrawAttention(m_task);
        m_task = task;
        system::windowStack().askForAttention(task);
    }

    // The operator came to a window that asked, or it went: its task asks no more once none is left.
    void answered(const QWidget* window)
    {
        if (!m_asking.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; }))
            return;
        if (m_asking.isEmpty() && m_task) {
            system::windowStack().withdrawAttention(m_task);
            m_task.clear();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!PromptOwner::isWindowKind(w))
                return false;
            if (event->type() == QEvent::Hide)
                answered(w);
            else if (!event->spontaneous())
                // Sent before the window is mapped: the window manager and the panel read it as the window comes. A
                // window the desktop shows again (restored) keeps the state it has.
                system::windowStack().showInTaskList(w, TaskList::hasTask(w));
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_asking;
    QPointer<QWidget> m_task; // the task asked through
};

TaskListRule* g_rule = nullptr;

} // namespace

void TaskList::follow()
{
    if (g_rule || !qApp)
        return;
    g_rule = new TaskListRule;
    g_rule->setParent(qApp);
    qApp->installEventFilter(g_rule);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, g_rule, [](QWindow* focus) {
        if (!focus || !g_rule)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focus)
                g_rule->answered(w);
    });
}

bool TaskList::hasTask(const QWidget* window)
{
    if (!PromptOwner::isWindowKind(window) || window->parentWidget())
        return false;
    const auto* form = qobject_cast<const Form*>(window);
    return !form || form->ShowInTaskbar();
}

QWidget* TaskList::taskOf(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isVisible() && hasTask(w))
            return const_cast<QWidget*>(w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && hasTask(w))
            return w;
    return nullptr;
}

void TaskList::askForOperator(QWidget* window)
{
    follow();
    if (window && window->isVisible())
        g_rule->ask(window);
}

} // namespace platform
