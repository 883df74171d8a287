// Marlbeck, the café's counter server.
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/DialogPrompts.h"
#include "server/shell/basMain.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marlbeck"));
    // The server ends when its log-in window or its main window closes, not when a window is hidden in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::DialogPrompts dialogs;
    platform::Prompts::install(&dialogs);
    QString failure;
    try {
        if (!marlbeck::Main())
            return 0;
    } catch (const platform::Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty()) {
        // Before the settings file sets the trace mode, a failure of the start reaches here.
        platform::MsgBox(QStringLiteral("Cordavel Server System cannot start.\r\n") + failure, platform::Msg::Critical,
                         QString::fromUtf8(marlbeck::ApplicationTitle));
        return 1;
    }
    return QApplication::exec();
}
