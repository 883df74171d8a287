#pragma once

#include "platform/runtime/Date.h"
#include "platform/runtime/Variant.h"

#include <QString>

namespace marlbeck {

class clsDatabase;

// Whether another product of the table already has this code (codes match in any case of any letter). `ownCode` is the
// code the product had when it was read (null for a new product), so a product keeps its own code.
bool ProductCodeTaken(const QString& code, const platform::Variant& ownCode);

// Dates what a save of the catalogue writes: the current product and every other product with a change pending
// take the day of the save as their UpdatedDate, a new one as its CreatedDate too. The current product stays
// current.
void StampSavedProducts(clsDatabase& source, const platform::Date& today);

// The product fields an operator types, by what the table holds in them.
enum class ProductText { Code, Description, Money, Count };

// Whether the table holds this typed text as it was typed: a code of up to 20 characters, a description of up to
// 100, a count in whole units, an amount of nothing or more with up to four decimals. A text that is not a number at
// all is not judged here (the bound box already keeps it unwritten).
bool ProductTextFits(ProductText kind, const QString& text);

} // namespace marlbeck
