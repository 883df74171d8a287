#pragma once

#include "platform/runtime/Error.h"

namespace platform {

// What a refusal of the database engine says of its cause, read from the error the data layer raised for it (every
// refused open or save is the general failure; its description names the cause).

// Another program holds the database file: busy or locked, at the open, a read or a write.
bool isHeldByAnother(const Error& e);
// A value a unique key already holds on another row.
bool isDuplicateKey(const Error& e);

} // namespace platform
