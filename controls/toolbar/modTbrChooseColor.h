#pragma once

#include <QtGlobal>

#include <array>

class QWidget;

namespace controls {

// Shows the colour dialog with the initial colour (an RGB OLE colour) selected; the chosen colour, or -1 when
// the user cancels. With loadCustomColours the dialog's 16 custom colours are first read from the user's
// settings of the tool bar (a missing or empty entry is white); they are never written back.
qint64 ChooseColour(QWidget* owner, quint32 initialColour, bool fullOpen, bool loadCustomColours);

// The 16 custom colours as last read.
const std::array<quint32, 16>& CustomColours();

} // namespace controls
