#pragma once

#include "platform/ui/PropertyBag.h"

namespace controls {

// The stored property set of the server main window's function bar tbrFunction, as the window keeps it: black
// background, light grey captions that turn white under the mouse, Arial 8.25, a gap of 20 pixels between
// buttons, no tooltips, and the nine buttons of the main menus ("Main Menu" hidden, two spacers, "Close" last).
// The main window loads its tool bar from it.
platform::PropertyBag tbrFunctionProperties();

} // namespace controls
