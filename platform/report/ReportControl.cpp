/*
 * Takes a report from its file to a preview window in one synchronous call: the definition is
 * loaded, the engine runs it on the connection set beforehand, and the result moves into the
 * window.
 */
#include "platform/report/ReportControl.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace platform {

ReportControl::ReportControl(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

void ReportControl::setAction(qint16 action)
{
    if (action != 1)
        return;
    // A year of a busy café's ledger takes the database a second: the hourglass shows meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the pointer on every way out, also when loading or running raises an
    // error.
    const struct RestorePointer {
        ~RestorePointer() { QGuiApplication::restoreOverrideCursor(); }
    } restorePointer;
    const ReportDefinition definition = ReportDefinition::load(m_reportFileName);
    const QString folder = QFileInfo(m_reportFileName).absolutePath();
    ReportResult result = ReportEngine(m_connect, folder).run(definition);
    auto* preview = new ReportPreview(std::move(result));
    preview->Show(ShowStyle::Modeless, m_owner);
    // Set last, so a run that raises leaves the earlier preview in place here.
    m_preview = preview;
}

} // namespace platform
