#pragma once

#include "controls/advCommandButton.h"

#include <QString>

namespace marlbeck {

// The dark push button of the option and editor windows: white bold Arial on dark grey, yellow under the pointer,
// its caption centred; `sound` makes it play the click.
controls::advCommandButton* DarkButton(QWidget* parent, const char* name, const QString& caption, bool sound,
                                       double points = 9);

// The light push button of the data windows (their Enter, Cancel, New...): grey-blue, grey under the pointer, Arial
// 8.25 (bold when asked), its caption centred.
void StyleDataButton(controls::advCommandButton* button, bool bold = false);
// The same as settings of a window's control table: the data button, and one that plays no click.
void DataButtonSetting(QWidget* control);
void QuietDataButtonSetting(QWidget* control);

} // namespace marlbeck
