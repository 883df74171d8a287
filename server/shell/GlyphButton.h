#pragma once

#include "controls/advCommandButton.h"
#include "platform/ui/OleColor.h"

#include <QString>

class QWidget;

namespace marlbeck {

// A push button whose caption is a glyph of the symbol font, white on the given colour and centred: the close boxes
// of the windows without a title bar and the main window's small function buttons.
controls::advCommandButton* glyphButton(QWidget* parent, const char* name, const QString& glyph, double size,
                                        platform::OleColor back, platform::OleColor highlight = 0xFFFFFF);

// The close box of a window without a title bar ("r" of the symbol font), 375 by 345 twips at its left edge.
controls::advCommandButton* closeBox(QWidget* parent, platform::OleColor back, int left);

} // namespace marlbeck
