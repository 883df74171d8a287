#pragma once

#include "controls/advCommandButton.h"

#include <QString>

namespace marlbeck {

// The dark push button of the option and editor windows: white bold Arial on dark grey, yellow under the pointer,
// its caption centred; `sound` makes it play the click.
controls::advCommandButton* DarkButton(QWidget* parent, const char* name, const QString& caption, bool sound,
                                       double points = 9);

} // namespace marlbeck
