/*
 * Builds the five bands, gives each one's report control its file and database, and turns mouse
 * events on the labels into clicks and double-clicks. An index from 0 to 4 ties together the texts
 * in kBands, the positions in BandTops, the three label arrays and the controls returned by
 * control. The constructor makes the widgets, Form_Load points the controls at their files, and
 * from then on eventFilter drives the window.
 */
#include "server/admin/frmReport.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"

#include <QLabel>
#include <QMouseEvent>

namespace marlbeck {

using namespace platform;

namespace {

// The two label texts and the report's file name, kept as plain characters and converted to
// QString at use.
struct Band {
    const char* title;
    const char* description;
    const char* file;
};

// The order is that of the list in control(); a row moved here alone would open its report from
// another band's control.
const Band kBands[5] = {
    {"Today's Report", "Report which give you a brief and quick view of today's business.", "Today Report.rpt"},
    {"Daily Report", "Report which will provide you a quick view of daily business.", "Daily Report.rpt"},
    {"Weekly Report", "Report that show the result throughout the whole week.", "Weekly Report.rpt"},
    {"Monthly Report", "Report that show you the summary of your business for the whole month.", "Monthly Report.rpt"},
    {"Yearly Report", "Report that give you a brief view of your annually business archievements.",
     "Yearly Report.rpt"},
};

// In twips. The step of 1020 is 15 more than a band's height of 1005, which leaves a thin line
// between the bands.
constexpr int BandTops[5] = {330, 1350, 2370, 3390, 4410};

QString colorSheet(OleColor color)
{
    return QStringLiteral("background-color: %1;").arg(toQColor(color).name());
}

} // namespace

frmReport::frmReport()
    : lblShowReport(QStringLiteral("lblShowReport"), nullptr), lblLarge(QStringLiteral("lblLarge"), nullptr),
      lblSmall(QStringLiteral("lblSmall"), nullptr)
{
    setObjectName(QStringLiteral("frmReport"));
    setCaption(QStringLiteral("Report"));
    setBorderless(true);
    setBackColor(BandColor);
    resize(twipsToPixels(9795), twipsToPixels(7965));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), 6242142, 0, 0, 9795, 345);
    for (int i = 0; i < 5; ++i) {
        auto* band = lblShowReport.Add(i, new QLabel(this));
        band->setAutoFillBackground(true);
        placeTwips(band, 0, BandTops[i], 9765, 1005);
        // Title and description are children of the band, so their positions count from its corner
        // and their clear background shows its colour.
        auto* title = lblLarge.Add(i, new QLabel(QString::fromLatin1(kBands[i].title), band));
        title->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
        title->setAttribute(Qt::WA_TranslucentBackground);
        placeTwips(title, 300, 360, 1680, 285);
        auto* text = lblSmall.Add(i, new QLabel(QString::fromLatin1(kBands[i].description), band));
        text->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        text->setWordWrap(true);
        text->setAttribute(Qt::WA_TranslucentBackground);
        placeTwips(text, 1995, 240, 4665, 540);
        // The two texts cover parts of the band and receive the mouse there, so all three labels
        // are watched.
        for (QLabel* l : {band, title, text})
            l->installEventFilter(this);
        setBandColor(i, BandColor);
    }
    // The two decorative bands under the reports.
    Shape::band(this, QStringLiteral("shpGrey"), RGB(200, 200, 200), 0, 6390, 9795, 960);
    Shape::band(this, QStringLiteral("shpDark"), RGB(94, 63, 95), 0, 7350, 9795, 615);

    rptToday = new ReportControl(this, QStringLiteral("rptToday"));
    rptDaily = new ReportControl(this, QStringLiteral("rptDaily"));
    rptWeekly = new ReportControl(this, QStringLiteral("rptWeekly"));
    rptMonthly = new ReportControl(this, QStringLiteral("rptMonthly"));
    rptYearly = new ReportControl(this, QStringLiteral("rptYearly"));
}

// Null outside 0 to 4, which lblShowReport_DblClick tests for before it starts a report.
ReportControl* frmReport::control(int index) const
{
    ReportControl* controls[5] = {rptToday, rptDaily, rptWeekly, rptMonthly, rptYearly};
    return index >= 0 && index < 5 ? controls[index] : nullptr;
}

// The style sheet paints the band; the BackColor property keeps the plain number beside it.
void frmReport::setBandColor(int index, OleColor color)
{
    lblShowReport(index).setStyleSheet(colorSheet(color));
    lblShowReport(index).setProperty("BackColor", color);
}

void frmReport::Form_Load()
{
    LoadReportFile();
}

void frmReport::LoadReportFile()
{
    common::trap(QStringLiteral("frmReport.LoadReportFile"), [&] {
        for (int i = 0; i < 5; ++i) {
            ReportControl* rpt = control(i);
            // The reports read the program's own database; their preview opens centred over this window, over the
            // data area rather than over the main window's menus, and stays above it.
            rpt->setConnect(DatabaseConnectionString());
            rpt->setWindowParent(this);
            // Joined without a separator, so DataPath() has to end in one.
            rpt->setReportFileName(DataPath() + QString::fromLatin1(kBands[i].file));
        }
    });
}

void frmReport::lblShowReport_Click(qint16 Index)
{
    common::trap(QStringLiteral("frmReport.lblShowReport_Click(Index)"),
                 [&] {
                     // Clearing all five first keeps a single band selected without remembering
                     // which one it was.
                     for (int i = 0; i < 5; ++i)
                         setBandColor(i, BandColor);
                     setBandColor(Index, SelectedColor);
                     common::SoundPlayer().PlaySound(23, QString());
                 },
                 {Index});
}

// The first click of the pair has already selected the band through lblShowReport_Click, so only
// the sound and the report are left to do here.
void frmReport::lblShowReport_DblClick(qint16 Index)
{
    common::trap(QStringLiteral("frmReport.lblShowReport_DblClick(Index)"),
                 [&] {
                     common::SoundPlayer().PlaySound(24, QString());
                     if (ReportControl* rpt = control(Index))
                         rpt->setAction(1);
                 },
                 {Index});
}

bool frmReport::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant index = watched->property("Index");
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    // The window also sees the events of other windows; only its own bands are its business.
    if (!index.isValid() || !mouse || mouse->button() != Qt::LeftButton || !widget || widget->window() != this)
        return Form::eventFilter(watched, event);
    const qint16 i = qint16(index.toInt());
    // A new press drops a mark left by a double-click whose release never arrived; otherwise the
    // next click would be swallowed.
    if (event->type() == QEvent::MouseButtonPress)
        m_releaseEndsDouble = false;
    const QString name = watched->objectName();
    // A double-click arrives as press, release, double-click, release: the first release has
    // counted as a click, and the last one is marked here to be skipped.
    if (event->type() == QEvent::MouseButtonDblClick) {
        m_releaseEndsDouble = true;
        if (name == u"lblLarge")
            lblLarge_DblClick(i);
        else if (name == u"lblSmall")
            lblSmall_DblClick(i);
        else
            lblShowReport_DblClick(i);
        // Ends the event here; passed on, it would go from a title or description to the band
        // behind it and run the report twice.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release that ends a double-click is no click of its own.
        if (std::exchange(m_releaseEndsDouble, false))
            return true;
        if (name == u"lblLarge")
            lblLarge_Click(i);
        else if (name == u"lblSmall")
            lblSmall_Click(i);
        else
            lblShowReport_Click(i);
        return true;
    }
    return Form::eventFilter(watched, event);
}

} // namespace marlbeck
