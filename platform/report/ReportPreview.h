#pragma once

#include "platform/report/ReportResult.h"
#include "platform/ui/Form.h"

class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace platform {

// The preview of a made report: the laid-out pages to read, Print (the print dialog) and Save as PDF.
// Modeless, above its owner, titled as the report; it deletes itself when closed.
class ReportPreview : public Form {
    Q_OBJECT
public:
    explicit ReportPreview(ReportResult result);
    ~ReportPreview() override;

    const ReportResult& result() const { return m_result; }

    QTextBrowser* txtReport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSavePdf = nullptr;

    void cmdPrint_Click();
    void cmdSavePdf_Click();

private:
    ReportResult m_result;
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace platform
