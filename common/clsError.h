#pragma once

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <initializer_list>

namespace common {

enum TraceModeEnum : qint32 {
    ReRaise = 0,    // pass the error on to the caller
    LogAndShow = 1, // write the log line and show a warning box
    LogOnly = 2,    // write the log line only
};

// The error tracer: by its mode it passes a trapped error on, or appends one line to the error log
// (and perhaps warns the operator). Both programs use it unchanged.
class clsError {
public:
    // The program-wide error-log path: one value shared by every instance.
    QString ErrorPath() const;
    void setErrorPath(const QString& path);

    qint32 TraceMode() const { return m_traceMode; }
    void setTraceMode(qint32 mode) { m_traceMode = mode; }
    // Whether a line the error log refuses is shown once instead (the default); a tracer whose errors nobody at
    // the screen may see keeps that to itself too.
    void setTellsARefusedLog(bool tells) { m_tellsARefusedLog = tells; }

    // Handles one trapped error of the procedure named by sFunction ("clsINI.ReadINI(sINIFilePath,...)").
    // The parameter values are accepted and not used. Mode 0 throws the error again; always returns 0.
    qint32 Trace(const platform::Error& oErr, const QString& sFunction,
                 std::initializer_list<platform::Variant> mParameters = {});

    // Opens the error log in the text editor; reports a failed start.
    void DisplayInNotepad();

    // Whether the last error traced is in the error log: false when its line could not be written or its mode
    // writes none (true before any error).
    bool LastTraceLogged() const { return m_lastTraceLogged; }

private:
    void LogError(const platform::Error& oErr, const QString& sFunction);
    void LogAndShowError(const platform::Error& oErr, const QString& sFunction);
    // False when the line could not be written.
    bool AppendLogLine(const QString& text);

    qint32 m_traceMode = ReRaise;
    bool m_tellsARefusedLog = true;
    bool m_lastTraceLogged = true;
};

// The program-wide error-log path (the server's ErrorLogPath is this very value); empty until it is set.
QString ErrorLogPathValue();
void setErrorLogPathValue(const QString& path);

// The program-wide tracer, created at first use; ReleaseErrorHandler ends it, a later use starts afresh.
clsError& ErrorHandler();
void ReleaseErrorHandler();

} // namespace common
