#pragma once

#include <QList>
#include <QString>

#include <functional>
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

// Every section of the file in file order (a name that occurs twice is listed twice), each with its key lines as
// readSection gives them, from one reading of the file.
using Section = std::pair<QString, QList<std::pair<QString, QString>>>;
QList<Section> readSections(const QString& file);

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

// Changes of several keys, in one or more sections, that writeKeys makes in one replacement of the file. They are
// made in the order given, so a later change of a key wins over an earlier one.
class KeyChanges {
public:
    // One change: a key set, or removed when it has no value; or, as a RemoveKeys change, every key of the section
    // that `which` accepts (every key when it is empty).
    struct Change {
        enum Kind { Set, RemoveKeys } kind = Set;
        QString section;
        QString key;
        std::optional<QString> value;
        std::function<bool(const QString& key)> which;
    };

    // Sets the key as writeString does, creating file, section and key as needed; no value removes the key. A line
    // break in the value becomes a blank, so that one value never splits into lines of their own.
    KeyChanges& set(const QString& section, const QString& key, const std::optional<QString>& value);
    // Removes every key of the first section of that name whose name `which` accepts, every key when no test is
    // given; the section's header and its other lines stay.
    KeyChanges& removeKeys(const QString& section, std::function<bool(const QString& key)> which = {});

    bool isEmpty() const { return m_changes.isEmpty(); }
    qsizetype size() const { return m_changes.size(); }
    const QList<Change>& changes() const { return m_changes; }

private:
    QList<Change> m_changes;
};

// Makes every change on one reading of the file and replaces the file once: afterwards the file holds all of them,
// or, when the write is refused, it is as it was and the result tells why, as for writeString. Nothing is written
// when no change alters the file.
WriteResult writeKeys(const QString& file, const KeyChanges& changes);

} // namespace Profile

} // namespace platform
