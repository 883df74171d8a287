#pragma once

#include "controls/toolbar/FunctionBar.h"
#include "controls/toolbar/advToolbar.h"
#include "platform/ui/Twips.h"
#include "tests/support/e2e/InFront.h"
#include "tests/support/e2e/XSession.h"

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

// The middle of a sub-menu button of the main window's column (0 the first), stacked edge to edge from 1380 twips
// down, on the main window's screen.
inline QPoint subMenuButton(int index)
{
    return {3 + platform::twipsToPixels(240 + 1635 / 2), 3 + platform::twipsToPixels(1380 + 435 * index + 217)};
}

// The window of that title, opened from a button of the main window's tool bar and, where given, a sub-menu button
// under it, once it is the one before the operator (e2e::opened); nullopt when none came or it is not.
inline std::optional<XSession::Window> openFromMenu(XSession& x, unsigned long mainWindow, int button,
                                                    const QString& title, int subMenu = -1)
{
    std::optional<XSession::Window> w;
    const auto shown = [&] { return (w = x.findWindow(title)).has_value(); };
    if (subMenu < 0) {
        if (!x.clickUntil(mainWindow, toolbarButton(button), shown))
            return std::nullopt;
    } else {
        // The tool bar's button opens its menu's first window: the sub-menu is there once its button is clicked.
        x.click(mainWindow, toolbarButton(button));
        if (!x.clickUntil(mainWindow, subMenuButton(subMenu), shown))
            return std::nullopt;
    }
    return opened(x, title);
}

// The same from the server's main window, once it is shown.
inline std::optional<XSession::Window> openFromTheMainWindow(XSession& x, int button, const QString& title,
                                                             int subMenu = -1)
{
    const std::optional<XSession::Window> main = x.waitForWindow(QStringLiteral("Cordavel Server System"));
    return main ? openFromMenu(x, main->id, button, title, subMenu) : std::nullopt;
}

} // namespace e2e
