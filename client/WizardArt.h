#pragma once

#include <QPixmap>
#include <QSize>

namespace tallisk {

// The setup wizard's pictures, drawn here rather than shipped.
namespace WizardArt {
// A workstation linked to the server: the header's picture.
QPixmap connection(int size);
// A locked workstation: the picture beside the closing page's hints.
QPixmap lockedWorkstation(QSize size);
// The small icon of a hint: 0 the drop-down arrow, 1 the settings, 2 a restart, 3 the exit.
QPixmap hintIcon(int hint, int size);
} // namespace WizardArt

} // namespace tallisk
