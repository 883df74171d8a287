#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

namespace marlbeck {

// Whether another product of the table already has this code (codes match ignoring case, as the table compares
// them). `ownCode` is the code the product had when it was read (null for a new product), so a product keeps its
// own code.
bool ProductCodeTaken(const QString& code, const platform::Variant& ownCode);

// The product fields an operator types, by what the table holds in them.
enum class ProductText { Code, Description, Money, Count };

// Whether the table holds this typed text as it was typed: a code of up to 20 characters, a description of up to
// 100, a count in whole units, an amount of up to four decimals. A text that is not a number at all is not judged
// here (the bound box already keeps it unwritten).
bool ProductTextFits(ProductText kind, const QString& text);

} // namespace marlbeck
