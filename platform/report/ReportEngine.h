#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportResult.h"

#include <QString>

namespace platform {

// Makes a report from the income tables of a database: sums and counts are asked of the database engine, one
// query per part, so a year of a busy café never passes through memory row by row. "Today" is the clock's.
class ReportEngine {
public:
    // connectionString opens the database on a connection of the engine's own; dataFolder holds the logo copy.
    ReportEngine(QString connectionString, QString dataFolder);

    ReportResult run(const ReportDefinition& definition) const;

private:
    QString m_connectionString;
    QString m_dataFolder;
};

} // namespace platform
