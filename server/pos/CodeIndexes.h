#pragma once

#include <QString>
#include <QStringList>

namespace marlbeck {

// Supplier and department codes are unique in their tables. A data folder made before the unique indexes existed
// gets them at start; where a table already holds duplicate codes, every row is kept, the duplicates are traced
// (one line for the table) and the table goes without its index, the windows refusing new duplicates themselves.
// Returns the tables left without their index.
QStringList EnsureCodeIndexes();

// Whether a code other than the record's own (`ownCode`, empty for a new record) already names a row of `table`
// ("POS", "[POS Supplier]" or "[POS Department]"), in any case of any letter.
bool CodeTaken(const QString& table, const QString& code, const QString& ownCode);

} // namespace marlbeck
