#pragma once

#include "common/clsError.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <initializer_list>
#include <optional>

namespace common {

// The one door to INI files of both programs: one key at a time, nothing cached.
class clsINI {
public:
    clsINI() = default;
    // An accessor whose failures are traced in that mode, whatever the program's tracer's mode is: the client's
    // settings file logs a refused write and shows no box for it.
    explicit clsINI(TraceModeEnum traceMode) : m_traceMode(traceMode) {}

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

private:
    // The procedure's error handler, with the accessor's own trace mode when it has one.
    template <typename Body>
    bool trap(const QString& procedure, Body&& body, std::initializer_list<platform::Variant> parameters);

    std::optional<TraceModeEnum> m_traceMode;
};

// The server's program-wide accessor.
clsINI& IniFile();

} // namespace common
