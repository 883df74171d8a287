#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

class QLabel;

namespace platform {
class ReportControl;
class Shape;
} // namespace platform

namespace marlbeck {

// The report launcher: five stacked bands, one per prepared report; a click selects a band, a double-click
// runs its report through the band's report control. The window computes nothing itself.
class frmReport : public platform::Form {
    Q_OBJECT
public:
    frmReport();

    platform::Shape* shpBorder = nullptr;
    platform::ControlArray<QLabel> lblShowReport;
    platform::ControlArray<QLabel> lblLarge;
    platform::ControlArray<QLabel> lblSmall;
    platform::ReportControl* rptToday = nullptr;
    platform::ReportControl* rptDaily = nullptr;
    platform::ReportControl* rptWeekly = nullptr;
    platform::ReportControl* rptMonthly = nullptr;
    platform::ReportControl* rptYearly = nullptr;

    void lblShowReport_Click(qint16 Index);
    void lblShowReport_DblClick(qint16 Index);
    void lblLarge_Click(qint16 Index) { lblShowReport_Click(Index); }
    void lblLarge_DblClick(qint16 Index) { lblShowReport_DblClick(Index); }
    void lblSmall_Click(qint16 Index) { lblShowReport_Click(Index); }
    void lblSmall_DblClick(qint16 Index) { lblShowReport_DblClick(Index); }

    static constexpr platform::OleColor BandColor = 14608367;
    static constexpr platform::OleColor SelectedColor = 10077906;

protected:
    void Form_Load() override;
    // It has no close of its own: the window manager's close is refused, so that the main window's menu stays in
    // step with the window it shows.
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        if (unloadMode == platform::UnloadMode::FormControlMenu)
            cancel = 1;
    }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadReportFile();
    void setBandColor(int index, platform::OleColor color);
    platform::ReportControl* control(int index) const;

    bool m_releaseEndsDouble = false;
};

} // namespace marlbeck
