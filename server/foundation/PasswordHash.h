#pragma once

#include <QString>

namespace marlbeck {

// Operators' passwords as the operator table keeps them: a salted Argon2id string of the crypto library, never
// the typed text. Both the log-in and the builder of the default data folder use these.

// The stored form of a typed password. Raises platform::Error when the library cannot make it (out of memory).
QString HashPassword(const QString& typed);

// Whether a stored value is in the hashed form (as opposed to a clear-text value written before hashing).
bool IsPasswordHash(const QString& stored);

// Whether the typed password matches the stored value. A hashed value is verified by the library; a value of an
// older database, stored as typed, is compared exactly (case-sensitive, not trimmed) until a new password is set.
// A null stored value matches nothing.
bool PasswordMatches(const QString& stored, bool storedIsNull, const QString& typed);

// What an operator record stores after a save from the operators window, whose password box never shows the
// stored value: a new operator gets the hash of what was typed (an empty password too); an edited one keeps the
// stored value while the box is left empty and gets the hash of a new password typed there.
QString PasswordToStore(bool adding, const QString& typed, const QString& stored);

// Every operator password that an older version stored as typed becomes its hash when the server starts, all in one
// transaction: a refusal leaves every row as it was (the log-in still hashes a matching one). The typed text is not
// left in the file's free space either. A failure is traced, without any password; returns the number hashed.
int HashClearPasswords();

} // namespace marlbeck
