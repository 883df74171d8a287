#pragma once

#include "controls/toolbar/clsTbrPaintEffects.h"

#include "platform/ui/Font.h"

#include <QString>

#include <optional>

class QWidget;

namespace controls {

class frmTooltip;

// What all tool bars of the program share: the one painting-effects object, the one tooltip window, the
// mouse-over test, the click sound and two path helpers.

// The shared painting-effects object; nullptr until the first layout of a tool bar.
clsTbrPaintEffects* PaintEffects();
// Creates the shared painting-effects object when there is none.
void EnsurePaintEffects();
// Ends it (when the last tool bar ends).
void ReleasePaintEffects();

// Shows the tooltip window with the text under the mouse pointer, with the active window as its owner; the
// font, when given, becomes the tooltip's. Every step runs even when one before failed; always true.
bool ShowToolTipWindow(const QString& text, QWidget* owner, const std::optional<platform::StdFont>& font);
// Closes the tooltip window if it is open; never fails.
void HideToolTipWindow();
// The tooltip window while it is open, else nullptr.
frmTooltip* OpenToolTipWindow();

// True when the window under the mouse pointer is exactly this one (a child window of it does not count).
bool IsMouseOverWindow(const QWidget* window);

// Plays the named wave built into the program when the program's sound switch and enabled are both on;
// never fails.
void PlayClickSound(const QString& resourceName, bool enabled);

// The text without its last point and what follows it ("a.b.c" -> "a.b"); a text without a point unchanged.
QString StripLastDotPart(const QString& text);
// The part after the last backslash (or slash); the whole text when there is none.
QString FileNameOfPath(const QString& path);

// The program-wide mouse pointer over every window (0 default, 11 hourglass).
void SetScreenMousePointer(qint16 pointer);

} // namespace controls
