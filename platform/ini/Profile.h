#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace platform {

// Profile (INI) files with the Windows rules: sections and keys match ignoring case, values are read
// trimmed with one pair of enclosing quotes dropped, every call reads the file anew, and a write
// replaces the file through a temporary one so that a crash never leaves half a file. Lines the
// rules do not understand are kept as they are. Text is Windows-1252, lines end in CR LF.
namespace Profile {

// The value, cut to `bufferSize - 1` characters (a size of 0 or less cuts nothing), or the default (cut the
// same way) when the file, section or key is missing. The first section of that name counts.
QString getString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                  int bufferSize = 255);

// Every key line of the first section of that name, in file order: the key as written (trimmed) and its value
// as getString gives it, uncut. A key that occurs twice is listed twice; getString gives the first.
QList<std::pair<QString, QString>> readSection(const QString& file, const QString& section);

// Sets the key, creating file, section and key as needed; no value removes the key. Returns false
// when the file cannot be written (missing folder, read-only file, full disk).
bool writeString(const QString& file, const QString& section, const QString& key, const std::optional<QString>& value);

// Removes a whole section; false when the file cannot be written.
bool deleteSection(const QString& file, const QString& section);

} // namespace Profile

} // namespace platform
