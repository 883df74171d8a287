#pragma once

#include <QString>

namespace platform {
class Error;
}

namespace marlbeck {

// What the operator is told when another program holds the database (busy or locked): that cause first, then what it
// left undone ("Nothing has been added to the bill; please try again.").
QString DatabaseHeldText(const QString& undone);
// Tells it in a box titled "Database".
void TellDatabaseHeld(const QString& undone);
// Whether a refusal of the database was that hold.
bool DatabaseHeld(const platform::Error& e);

} // namespace marlbeck
