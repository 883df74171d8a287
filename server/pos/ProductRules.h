#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

namespace marlbeck {

// Whether another product of the table already has this code (codes match ignoring case, as the table compares
// them). `ownCode` is the code the product had when it was read (null for a new product), so a product keeps its
// own code.
bool ProductCodeTaken(const QString& code, const platform::Variant& ownCode);

} // namespace marlbeck
