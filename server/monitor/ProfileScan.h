#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace marlbeck {

// Reads one value of a profile file by the profile rules (sections and keys ignore letter case, the first
// matching section counts, the value is trimmed and loses one pair of enclosing quotes), without a length
// limit. Every call reads the file anew; it finds the key by scanning the file's bytes and decodes only the
// lines it needs, so one read of a large recovery file stays cheap.
namespace ProfileScan {

// The value, or the default (trimmed) when the file, the section or the key is missing.
QString value(const QString& file, const QString& section, const QString& key,
              const QString& defaultValue = QString());

// Every key line of the first section of that name, in file order: the key as written (trimmed) and its value
// as value() would give it. A key that occurs twice is listed twice; value() gives the first.
QList<std::pair<QString, QString>> section(const QString& file, const QString& section);

} // namespace ProfileScan

} // namespace marlbeck
