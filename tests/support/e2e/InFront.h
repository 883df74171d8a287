#pragma once

#include "tests/support/e2e/XSession.h"

#include <QString>

#include <optional>

namespace e2e {

// The one check of every step that opens a window: the window of that title once it is the one before the operator
// (XSession::waitForFront: it holds the keyboard, the window manager stacks it over every client, nothing stands over
// it and it stays so). The screen then goes to the screenshots' folder as "e2e-front-<test>-<title>.png", or under
// the name given. Nullopt, with the test failed and told why, when it is not.
std::optional<XSession::Window> opened(XSession& x, const QString& title, const QString& pictureName = QString());

} // namespace e2e
