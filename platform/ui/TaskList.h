#pragma once

class QWidget;

namespace platform {

// The program's tasks in the desktop's task list. A window has a task of its own only when it belongs to no other
// window and its ShowInTaskbar is on (Form): the windows a window owns (the data windows, the dialogs, the message
// boxes) are reached through their owner's task, as on the original platform, so the program is one task however
// many windows it has open. A window that asks for the operator without a task of its own asks through the task that
// stands for it.
class TaskList {
public:
    // Applies the rule to every top-level window the program shows from now on, as it is shown (the first window
    // starts it).
    static void follow();
    static bool hasTask(const QWidget* window);
    // The shown window whose task stands for a window: the window itself, or the nearest of its owners, that has a
    // task; else the program's first shown window that has one; nullptr when none shows.
    static QWidget* taskOf(const QWidget* window);
    // Asks for the operator's look at a shown window, and through the task that stands for it, until the window
    // takes the keyboard or goes.
    static void askForOperator(QWidget* window);
};

} // namespace platform
