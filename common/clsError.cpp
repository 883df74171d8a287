#include "common/clsError.h"

#include "platform/runtime/ProgramWide.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Prompts.h"
#include "platform/system/Services.h"

#include <QFile>

#include <memory>

namespace common {

namespace {
constinit platform::ProgramObject<clsError> errorObject{"ErrorHandler"};

QString two(int v)
{
    return QString::number(v).rightJustified(2, '0');
}
} // namespace

namespace {
struct LogPath {
    QString path;
};
constinit platform::ProgramObject<LogPath> logPath{"ErrorLogPath"};

// Whether the operator was told this run that the error log refuses its lines: told once, with the error it lost.
struct LogRefusal {
    bool told = false;
};
constinit platform::ProgramObject<LogRefusal> logRefusal{"ErrorLogRefusal"};
} // namespace

QString ErrorLogPathValue()
{
    const LogPath* p = logPath.peek();
    return p ? p->path : QString();
}
void setErrorLogPathValue(const QString& path)
{
    logPath().path = path;
}

clsError& ErrorHandler()
{
    return errorObject();
}

void ReleaseErrorHandler()
{
    errorObject.release();
}

QString clsError::ErrorPath() const
{
    return ErrorLogPathValue();
}
void clsError::setErrorPath(const QString& path)
{
    setErrorLogPathValue(path);
}

qint32 clsError::Trace(const platform::Error& oErr, const QString& sFunction, std::initializer_list<platform::Variant>)
{
    m_lastTraceLogged = false;
    switch (m_traceMode) {
    case ReRaise:
        throw platform::Error(oErr.number(), oErr.source(), oErr.description());
    case LogAndShow:
        LogAndShowError(oErr, sFunction);
        break;
    case LogOnly:
        LogError(oErr, sFunction);
        break;
    default:
        break;
    }
    return 0;
}

void clsError::LogError(const platform::Error& oErr, const QString& sFunction)
{
    m_lastTraceLogged = AppendLogLine(QString::number(oErr.number()) + '\t' + oErr.source() + '\t' + sFunction + '\t' +
                                      oErr.description());
    if (m_lastTraceLogged || !m_tellsARefusedLog || logRefusal().told)
        return;
    // The first line lost (a full disk, a read-only file or folder) is shown instead, so it is not lost to everyone.
    logRefusal().told = true;
    platform::MsgBox("The error log " + ErrorPath() + " cannot be written, so this error was not recorded:\r\n\r\n" +
                         "Error No : " + QString::number(oErr.number()) + "\r\n" + oErr.description() + "\r\n" +
                         "In Function: " + sFunction + "\r\n\r\n" +
                         "Further errors that cannot be written are not told again.",
                     platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("Error Log"));
}

void clsError::LogAndShowError(const platform::Error& oErr, const QString& sFunction)
{
    LogError(oErr, sFunction);
    platform::MsgBox("Error No : " + QString::number(oErr.number()) + "\r\n" + oErr.description() + "\r\n\r\n" +
                         "In Function: " + sFunction + "\r\n" + "Parameters : ",
                     platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("Error"));
}

bool clsError::AppendLogLine(const QString& text)
{
    // A log that cannot be written is passed over: the failing procedure still ends normally.
    const platform::Date now = platform::Clock::current().now();
    const QString sep = platform::Regional::current().timeSeparator;
    const QString stamp = two(now.day()) + ' ' + two(now.month()) + ' ' +
                          QString::number(now.year()).rightJustified(4, '0') + ' ' + two(now.hour()) + sep +
                          two(now.minute()) + sep + two(now.second());
    // No path yet: the start-up has not got as far as naming the log; nothing to tell.
    if (ErrorPath().isEmpty())
        return true;
    QFile f(ErrorPath());
    // Unbuffered: a refused write is known here, and nothing of it is left to be written at the close.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 size = f.size();
    const QByteArray line = platform::toAnsi(stamp + '\t' + text + "\r\n");
    if (f.write(line) == line.size())
        return true;
    // A disk that filled up in the middle of the line keeps no part of it.
    f.resize(size);
    return false;
}

void clsError::DisplayInNotepad()
{
    if (!platform::system::programs().startEditor(ErrorPath()))
        platform::MsgBox("Could not run Notepad with " + ErrorPath(),
                         platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("DisplayLog"));
}

} // namespace common
