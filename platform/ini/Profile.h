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

// The outcome of a write: true when the file holds the change. A refused write leaves the file as it was and
// tells why with the runtime's error number: 76 (path not found) for a missing folder, 70 (permission denied)
// for a read-only file or folder, 61 (disk full) when the disk or the file-size limit is reached, 75 (path/file
// access error) for anything else.
struct WriteResult {
    long error = 0;
    explicit operator bool() const { return error == 0; }
};

// Sets the key, creating file, section and key as needed; no value removes the key. A file without any
// write permission is read-only, also for the administrator, as the profile rules treat the read-only mark.
WriteResult writeString(const QString& file, const QString& section, const QString& key,
                        const std::optional<QString>& value);

// Removes a whole section.
WriteResult deleteSection(const QString& file, const QString& section);

} // namespace Profile

} // namespace platform
