#pragma once

#include "platform/ui/OleColor.h"
#include "platform/ui/Picture.h"

#include <QString>

#include <array>

namespace controls {

// Button styles of the tool bar.
enum TbrButtonStyle : qint32 { tbbsPlaceholder = 0, tbbsButton = 1, tbbsSeparator = 2 };

// One button of the tool bar: a plain record that the tool bar owns. A record made by the list itself has
// every field zero, empty or false; the tool bar sets a new button's values when it adds one.
class clsTbrButton {
public:
    QString Caption;
    QString ToolTipText;
    bool Enabled = false;
    bool Visible = false;
    bool UseMaskColor = false;
    bool Checked = false;
    platform::OleColor MaskColor = 0;
    // The button's rectangle in pixels of the tool bar, set by the layout.
    float ClientLeft = 0;
    float ClientHeight = 0;
    float ClientWidth = 0;
    float ClientTop = 0;
    QString Key;
    QString Description;
    qint32 Style = tbbsPlaceholder;
    float PlaceholderSize = 0;
    bool AlwaysShowCaption = false;
    qint16 GroupID = 0;
    // Drawn as the button's background in place of the back colour when set.
    platform::Picture TemporaryPicture;

    // The three pictures: 0 normal, 1 while the mouse is over the button, 2 while pressed or checked.
    // Any other slot is error 9.
    platform::Picture APicture(qint16 WhichPicture) const;
    void setAPicture(qint16 WhichPicture, const platform::Picture& picture);

private:
    std::array<platform::Picture, 3> m_pictures;
};

} // namespace controls
