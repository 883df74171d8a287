#pragma once

#include <QIcon>
#include <QPixmap>

namespace marlbeck {

// The main window's own pictures, drawn here rather than shipped: the program icon (window and tray) and the
// banner over the data area.
namespace ShellArt {
QIcon programIcon();
QPixmap banner();
} // namespace ShellArt

} // namespace marlbeck
