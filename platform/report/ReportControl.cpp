#include "platform/report/ReportControl.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"

#include <QFileInfo>

namespace platform {

ReportControl::ReportControl(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

void ReportControl::setAction(qint16 action)
{
    if (action != 1)
        return;
    const ReportDefinition definition = ReportDefinition::load(m_reportFileName);
    const QString folder = QFileInfo(m_reportFileName).absolutePath();
    ReportResult result = ReportEngine(m_connect, folder).run(definition);
    auto* preview = new ReportPreview(std::move(result));
    preview->Show(ShowStyle::Modeless, m_owner);
    m_preview = preview;
}

} // namespace platform
