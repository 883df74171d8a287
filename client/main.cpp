// Tallisk, the workstation client: the lock screen that obeys the café's counter.
#include "client/basMain.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/DialogPrompts.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The name people see; set as the application's name so that window titles stay as each window gives them.
    QApplication::setApplicationName(QString::fromLatin1(tallisk::ApplicationTitle));
    // The lock screen hides while the workstation is in use: the client ends when its lock screen unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::DialogPrompts dialogs;
    platform::Prompts::install(&dialogs);
    QString failure;
    try {
        if (!tallisk::Main())
            return 0;
    } catch (const platform::Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty()) {
        platform::MsgBox(failure, platform::Msg::Critical, QString::fromLatin1(tallisk::ApplicationTitle));
        return 1;
    }
    return QApplication::exec();
}
