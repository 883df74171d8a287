#pragma once

#include "platform/report/ReportResult.h"

#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;

namespace platform {

// Lays a report out as a page document: the café's header with its logo, the title and span, each part's
// table and the totals. Dates and money are written the way the regional settings write them.
std::unique_ptr<QTextDocument> reportDocument(const ReportResult& result);

// Prints the report onto a printer already set up (paper or a PDF file).
void printReport(const ReportResult& result, QPrinter& printer);

// Writes the report as a PDF file, whole or not at all; raises the runtime's error when the file cannot be made.
void saveReportPdf(const ReportResult& result, const QString& path);

} // namespace platform
