#pragma once

#include <QString>

namespace testing_support {

// Where tests leave pictures for a person to look at: <build>/screenshots/, created when missing.
QString screenshotFolder();

} // namespace testing_support
