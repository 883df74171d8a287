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
    AppendLogLine(QString::number(oErr.number()) + '\t' + oErr.source() + '\t' + sFunction + '\t' + oErr.description());
}

void clsError::LogAndShowError(const platform::Error& oErr, const QString& sFunction)
{
    LogError(oErr, sFunction);
    platform::MsgBox("Error No : " + QString::number(oErr.number()) + "\r\n" + oErr.description() + "\r\n\r\n" +
                         "In Function: " + sFunction + "\r\n" + "Parameters : ",
                     platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("Error"));
}

void clsError::AppendLogLine(const QString& text)
{
    // A log that cannot be written is passed over: the failing procedure still ends normally.
    const platform::Date now = platform::Clock::current().now();
    const QString sep = platform::Regional::current().timeSeparator;
    const QString stamp = two(now.day()) + ' ' + two(now.month()) + ' ' +
                          QString::number(now.year()).rightJustified(4, '0') + ' ' + two(now.hour()) + sep +
                          two(now.minute()) + sep + two(now.second());
    QFile f(ErrorPath());
    if (ErrorPath().isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(platform::toAnsi(stamp + '\t' + text + "\r\n"));
}

void clsError::DisplayInNotepad()
{
    if (!platform::system::programs().startEditor(ErrorPath()))
        platform::MsgBox("Could not run Notepad with " + ErrorPath(),
                         platform::Msg::OKOnly | platform::Msg::Exclamation, QStringLiteral("DisplayLog"));
}

} // namespace common
