#pragma once

#include "platform/runtime/Variant.h"

#include <QString>

namespace common {

// The one door to INI files of both programs: one key at a time, nothing cached.
class clsINI {
public:
    // The key's value trimmed, at most 254 characters; sDefault (trimmed) when file, section or key is missing.
    QString ReadINI(const QString& sINIFilePath, const QString& sSection, const QString& sKey,
                    const QString& sDefault = QString());
    // Sets the key to the value's text (line breaks become blanks); a null value removes the key. False when the
    // file refused the write (missing folder, read-only file, full disk): the file is as it was and the refusal
    // is traced with the runtime's error for it.
    bool WriteINI(const QString& sINIFilePath, const QString& sSection, const QString& sKey,
                  const platform::Variant& sValue);
    // Deletes the whole file.
    void DeleteINI(const QString& sINIFilePath);
};

// The server's program-wide accessor.
clsINI& IniFile();

} // namespace common
