// Marlbeck, the café's counter server.
#include "platform/ui/ProgramRun.h"
#include "server/shell/basMain.h"

int main(int argc, char** argv)
{
    // The server ends when its log-in window or its main window closes, not when a window is hidden in the tray.
    // Before the settings file sets the trace mode, a failure of the start is told in a box.
    return platform::RunProgram(argc, argv,
                                {QStringLiteral("Marlbeck"), marlbeck::Main,
                                 QString::fromUtf8(marlbeck::ApplicationTitle),
                                 QStringLiteral("Cordavel Server System cannot start.\r\n"), true});
}
