#pragma once

#include "platform/report/ReportPages.h"
#include "platform/report/ReportResult.h"
#include "platform/ui/Form.h"

#include <memory>

class QPushButton;

namespace platform {

class ReportPageView;

// The preview of a made report: the laid-out pages to read, Print (the print dialog), Save as PDF and Close.
// Printing and saving show the hourglass and a progress bar with a Cancel from their start.
// Modeless, above its owner and centred over it, within the screen, titled as the report; Escape closes it too,
// so that it can be closed on a display without a window manager. It deletes itself when closed.
class ReportPreview : public Form {
    Q_OBJECT
public:
    explicit ReportPreview(ReportResult result);
    ~ReportPreview() override;

    const ReportResult& result() const { return m_result; }
    const ReportPages& pages() const { return *m_pages; }

    ReportPageView* txtReport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSavePdf = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdPrint_Click();
    void cmdSavePdf_Click();

protected:
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    // Runs a print or a save of the pages under the hourglass and the progress bar, events running after each page;
    // false when it was cancelled.
    bool withProgress(const QString& label, const std::function<bool(const ReportPages::Progress&)>& job);

    ReportResult m_result;
    std::unique_ptr<ReportPages> m_pages;
};

} // namespace platform
