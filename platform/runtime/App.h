#pragma once

#include <QString>

#include <functional>

namespace platform {

// The running program: its folder and executable name. Tests point the folder at a temporary one.
class App {
public:
    // The program folder, without a trailing separator.
    static QString path();
    static void setPath(const QString& folder);
    static QString exeName();
    static void setExeName(const QString& name);

    // Joins the program folder and a Windows-style relative path such as "\Data\Corda.mdb".
    static QString file(const QString& windowsRelative);

    // The name of the program's active window, empty when none; the window layer provides it.
    static QString activeWindowName();
    static void setActiveWindowNameSource(std::function<QString()> source);
};

// Turns a Windows-style path ("C:\x\Data\Corda.ini" or "\Data\") into one with "/" separators.
QString nativePath(const QString& windowsPath);

} // namespace platform
