#pragma once

#include "platform/report/ReportResult.h"
#include "platform/ui/Form.h"

class QPushButton;
class QTextBrowser;
class QTextDocument;

namespace platform {

// The preview of a made report: the laid-out pages to read, Print (the print dialog), Save as PDF and Close.
// Modeless, above its owner and centred over it, within the screen, titled as the report; Escape closes it too,
// so that it can be closed on a display without a window manager. It deletes itself when closed.
class ReportPreview : public Form {
    Q_OBJECT
public:
    explicit ReportPreview(ReportResult result);
    ~ReportPreview() override;

    const ReportResult& result() const { return m_result; }

    QTextBrowser* txtReport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSavePdf = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdPrint_Click();
    void cmdSavePdf_Click();

protected:
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    ReportResult m_result;
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace platform
