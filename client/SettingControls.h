#pragma once

#include "client/SettingSave.h"
#include "platform/ui/OleColor.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace platform {
class Form;
class MaskEdBox;
} // namespace platform

namespace controls {
inline namespace client_build {
class advCommandButton;
} // namespace client_build
} // namespace controls

namespace tallisk {

// What the settings dialog and the setup wizard share: their title strip, their controls' looks, the check of
// the server's address and the messages of a refused save.
namespace SettingControls {

inline constexpr platform::OleColor StripColor = platform::RGB(20, 60, 112); // the dark blue title band
inline constexpr platform::OleColor NoteGreen = platform::RGB(0, 128, 0);
inline constexpr platform::OleColor ButtonColor = 0xCEDBDE;
inline constexpr int StripHeight = 345;

// The title band across the top of a window without a title bar: its white title label, which drags the window,
// and the close glyph "r" at its right end. The label is returned; the glyph button through closeButton.
QLabel* titleStrip(platform::Form* form, const QString& title, int widthTwips,
                   controls::advCommandButton** closeButton);
// A label of the dialogs, transparent over its page.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A heading of a page: bold, in the dark blue of the title band.
QLabel* heading(QWidget* parent, const char* name, const QString& text, int left, int top);
// A push button of the dialogs.
controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                   int width, int height = 375);
// The address box: the mask of four groups of three digits, blanks for the open places.
platform::MaskEdBox* addressBox(QWidget* parent, int left, int top);
// The address as typed into the box: its groups and dots without the blanks of the places left open; empty for a
// box with no digit in it.
QString TypedAddress(const platform::MaskEdBox* address);
// A text box named and placed.
QLineEdit* textBox(QWidget* parent, const char* name, int left, int top, int width);

// The check before a save: "Server IP" chosen with the address box untouched, or "Server Name" with an empty
// name box, asks whether to enter it now; Yes runs goToBox (which shows and focuses that box). False then.
bool ValidateServerAddress(bool byAddress, platform::MaskEdBox* address, QLineEdit* name,
                           const std::function<void(QWidget*)>& goToBox);

// Shows why a save was refused.
void ShowRefusal(const SettingSave::Refusal& refusal);
// Writes the values; false after telling that the settings file did not keep them.
bool WriteOrTell(const SettingValues& values);

} // namespace SettingControls

} // namespace tallisk
