// Tallisk, the workstation client: the lock screen that obeys the café's counter.
#include "client/basMain.h"
#include "platform/ui/ProgramRun.h"

int main(int argc, char** argv)
{
    const QString title = QString::fromLatin1(tallisk::ApplicationTitle);
    // The lock screen hides while the workstation is in use: the client ends when its lock screen unloads.
    return platform::RunProgram(argc, argv, {title, tallisk::Main, title, QString()});
}
