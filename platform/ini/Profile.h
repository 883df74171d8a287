#pragma once

#include <QString>

#include <optional>

namespace platform {

// Profile (INI) files with the Windows rules: sections and keys match ignoring case, values are read
// trimmed with one pair of enclosing quotes dropped, every call reads the file anew, and a write
// replaces the file through a temporary one so that a crash never leaves half a file. Lines the
// rules do not understand are kept as they are. Text is Windows-1252, lines end in CR LF.
namespace Profile {

// The value, cut to `bufferSize - 1` characters, or the default (cut the same way) when the file,
// section or key is missing.
QString getString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                  int bufferSize = 255);

// Sets the key, creating file, section and key as needed; no value removes the key. Returns false
// when the file cannot be written (missing folder, read-only file, full disk).
bool writeString(const QString& file, const QString& section, const QString& key, const std::optional<QString>& value);

// Removes a whole section; false when the file cannot be written.
bool deleteSection(const QString& file, const QString& section);

} // namespace Profile

} // namespace platform
