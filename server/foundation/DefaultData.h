#pragma once

#include <QString>

namespace marlbeck {

// The operator of a fresh data folder: a security level with every right and one operator in it.
inline constexpr const char* DefaultOperatorUserName = "admin";
inline constexpr const char* DefaultOperatorPassword = "admin";
inline constexpr const char* DefaultLevelName = "Administrator";

// Builds the default data folder the server starts on: Corda.mdb with every table, the administrator level and
// operator and the one company record; Corda.ini with the default settings; the default rate policy file.
// Each file is written complete under a temporary name and then renamed, so nothing is left half-written.
// Existing files are kept unless `overwrite`; raises platform::Error (58 for an existing file) on failure.
void BuildDefaultData(const QString& dataFolder, bool overwrite = false);

// The schema text (every table of the system), as the builder runs it.
QString DefaultSchema();

} // namespace marlbeck
