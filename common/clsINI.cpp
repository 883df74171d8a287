#include "common/clsINI.h"

#include "common/Trap.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/App.h"
#include "platform/runtime/ProgramWide.h"

#include <QFile>

namespace common {

template <typename Body>
bool clsINI::trap(const QString& procedure, Body&& body, std::initializer_list<platform::Variant> parameters)
{
    if (!m_traceMode)
        return common::trap(procedure, std::forward<Body>(body), parameters);
    // A settings file with a trace mode of its own is traced for the log alone: the workstation's, whose customer
    // is never shown a box for it, the log's own refusal included.
    clsError tracer;
    tracer.setTraceMode(*m_traceMode);
    tracer.setTellsARefusedLog(false);
    return common::trap(tracer, procedure, std::forward<Body>(body), parameters);
}

QString clsINI::ReadINI(const QString& sINIFilePath, const QString& sSection, const QString& sKey,
                        const QString& sDefault)
{
    QString result;
    trap(QStringLiteral("clsINI.ReadINI(sINIFilePath,sSection,sKey,sDefault)"),
         [&] {
             result = platform::Profile::getString(platform::nativePath(sINIFilePath), sSection, sKey, sDefault, 255);
         },
         {sINIFilePath, sSection, sKey, sDefault});
    return result;
}

bool clsINI::WriteINI(const QString& sINIFilePath, const QString& sSection, const QString& sKey,
                      const platform::Variant& sValue)
{
    return trap(QStringLiteral("clsINI.WriteINI(sINIFilePath,sSection,sKey,sValue)"),
                [&] {
                    std::optional<QString> text;
                    if (!sValue.isNull()) {
                        text = sValue.toString();
                        text->replace('\r', ' ').replace('\n', ' ');
                    }
                    // A refused write must not pass for a done one: the caller would go on as if the value,
                    // a running session's line for one, were safe in the file.
                    const platform::Profile::WriteResult written =
                        platform::Profile::writeString(platform::nativePath(sINIFilePath), sSection, sKey, text);
                    if (!written)
                        platform::Error::raise(written.error);
                },
                {sINIFilePath, sSection, sKey, sValue});
}

void clsINI::DeleteINI(const QString& sINIFilePath)
{
    trap(QStringLiteral("clsINI.DeleteINI(sINIFilePath)"),
         [&] {
             QFile f(platform::nativePath(sINIFilePath));
             if (!f.exists())
                 platform::Error::raise(platform::ErrNo::FileNotFound);
             if (!f.remove())
                 platform::Error::raise(platform::ErrNo::PermissionDenied);
         },
         {sINIFilePath});
}

namespace {
constinit platform::ProgramObject<clsINI> iniFile{"IniFile"};
}

clsINI& IniFile()
{
    return iniFile();
}

} // namespace common
