#include "platform/ui/ProgramRun.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/DialogPrompts.h"
#include "platform/ui/Form.h"
#include "platform/ui/TypeAhead.h"

#include <QApplication>
#include <QThread>

#include <exception>

namespace platform {

namespace {
// A seam of the tests rather than a state of the program: it outlives the program's release.
std::function<void()>& programEndHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

int RunProgram(int argc, char** argv, const ProgramStart& program)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(program.name);
    QApplication::setQuitOnLastWindowClosed(false);
    DialogPrompts dialogs;
    Prompts::install(&dialogs);
    if (program.keysTypedAhead)
        TypeAhead::install();
    QString failure;
    try {
        if (!program.start())
            return 0;
    } catch (const Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty()) {
        MsgBox(program.failurePrefix + failure, Msg::Critical, program.failureTitle);
        return 1;
    }
    return QApplication::exec();
}

void setProgramEnd(std::function<void()> end)
{
    programEndHook() = std::move(end);
}

void EndProgramWhenNoWindowIsLeft()
{
    if (!Form::loadedForms().isEmpty())
        return;
    if (programEndHook())
        programEndHook()();
    else if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0); // outside a running loop (tests) it would only stop the next loop at once
}

} // namespace platform
