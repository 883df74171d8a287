#pragma once

#include "platform/report/ReportPreview.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

// The report control a window places for each of its reports: it is given a report file and runs it when its
// Action is set to 1, showing the made report in a preview window. Everything that stops the report (a file
// missing or not a definition, a database that does not open) is raised at once from the setting of Action.
class ReportControl : public QObject {
    Q_OBJECT
public:
    explicit ReportControl(QObject* parent = nullptr, const QString& name = QString());

    QString ReportFileName() const { return m_reportFileName; }
    void setReportFileName(const QString& path) { m_reportFileName = path; }
    // The database the reports read, as a connection string; the report file's folder holds the logo copy.
    QString Connect() const { return m_connect; }
    void setConnect(const QString& connectionString) { m_connect = connectionString; }
    // The window the preview stays above.
    void setWindowParent(QWidget* owner) { m_owner = owner; }

    // 1 runs the report; other values do nothing.
    void setAction(qint16 action);

    // The preview the last run opened, while it is open.
    ReportPreview* preview() const { return m_preview; }

private:
    QString m_reportFileName;
    QString m_connect;
    QPointer<QWidget> m_owner;
    QPointer<ReportPreview> m_preview;
};

} // namespace platform
