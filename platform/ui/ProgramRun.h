#pragma once

#include <QString>

#include <functional>

namespace platform {

// How a program starts: its name, its start routine, and how a start that fails is told.
struct ProgramStart {
    QString name;                // the application's name; window titles stay as each window gives them
    std::function<bool()> start; // shows the first window; false when the program has nothing to do and ends
    QString failureTitle;        // the title of the box that tells of a failed start
    QString failurePrefix;       // the text before the failure's own description
    bool keysTypedAhead = false; // keys typed while a window comes up wait for it (TypeAhead)
};

// The whole of a program's main: the application with the real dialogs, the start routine (any failure shown in
// a box, exit code 1), then the event loop. The program does not end when its last window closes (a window may
// only be hidden): it ends when EndProgramWhenNoWindowIsLeft finds no window loaded.
int RunProgram(int argc, char** argv, const ProgramStart& program);

// Ends the program once no window of it is loaded any more.
void EndProgramWhenNoWindowIsLeft();
// What ending the program does: leaves the event loop; tests count it instead (an empty function restores it).
void setProgramEnd(std::function<void()> end);

} // namespace platform
