#pragma once

#include "controls/toolbar/FunctionBar.h"
#include "controls/toolbar/advToolbar.h"
#include "platform/ui/Twips.h"

#include <QPoint>

namespace e2e {

// The middle of a button of the main window's tool bar (1 Main Menu, ... 5 Membership, 6 Report, 7 Setting,
// 9 Close) on the main window's screen, whose inner area starts 3 pixels in: the bar laid out as the window lays it.
inline QPoint toolbarButton(int index)
{
    controls::advToolbar bar;
    platform::placeTwips(&bar, 0, 0, 11910, 375);
    bar.Load(controls::tbrFunctionProperties());
    return {3 + platform::twipsToPixels(int(bar.ButtonClientLeft(index) + bar.ButtonClientWidth(index) / 2)),
            3 + platform::twipsToPixels(int(bar.ButtonClientTop(index) + bar.ButtonClientHeight(index) / 2))};
}

} // namespace e2e
