// The program's tasks in the desktop's task list: every top-level window is told as it is shown whether it has a task
// of its own, message boxes of the real prompts included; only a window that belongs to no other and keeps no task
// away has one.
#include "platform/runtime/Prompts.h"
#include "platform/ui/DialogPrompts.h"
#include "platform/ui/Form.h"
#include "tests/support/RecordingSystem.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class frmTaskWindow : public Form {
public:
    explicit frmTaskWindow(const char* name) { setObjectName(QString::fromLatin1(name)); }
};

// The answer the window was last told, "none" when it was never told.
QString toldOf(const testing_support::RecordingWindowStack& stack, const QWidget* window)
{
    QString told = QStringLiteral("none");
    for (const auto& listed : stack.taskList)
        if (listed.window == window)
            told = listed.shown ? QStringLiteral("task") : QStringLiteral("no task");
    return told;
}

TEST(TaskList, OnlyAWindowThatBelongsToNoOtherHasATaskOfItsOwn)
{
    testing_support::RecordingWindowStack stack;
    frmTaskWindow main("frmMain"), alone("frmAlone"), owned("frmOwned");
    alone.setShowInTaskbar(false);
    main.Show();
    alone.Show();
    owned.Show(ShowStyle::Modeless, &main);
    EXPECT_EQ(toldOf(stack, &main), "task");
    EXPECT_EQ(toldOf(stack, &alone), "no task");
    EXPECT_EQ(toldOf(stack, &owned), "no task");

    // A message box of the real prompts belongs to the window that asked.
    DialogPrompts dialogs;
    Prompts::install(&dialogs);
    QString boxTold;
    main.activateWindow();
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxTold = toldOf(stack, box);
            box->accept();
        }
    });
    MsgBox(QStringLiteral("Saved"));
    Prompts::install(nullptr);
    EXPECT_EQ(boxTold, "no task");
    owned.Unload();
    alone.Unload();
    main.Unload();
}

} // namespace
