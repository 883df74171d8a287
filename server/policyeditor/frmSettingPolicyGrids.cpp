// The scheme grids of the rate policy editor's advanced panel: filled from the policy in force, coloured against
// the normal rates, checked and saved.
#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/clsPolicy.h"
#include "server/policyeditor/SchemeCells.h"

#include <QCheckBox>
#include <QLocale>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using namespace scheme_cells;

namespace {

// This label doubles as a marker: fncFollowingHours finds the closing row of the hourly scheme by
// comparing cell text with it, so the cell must hold exactly this string.
const QString kFollowing = followingHours();
// In OLE byte order 0x8000 is half-strength green and 0x800000 half-strength blue.
constexpr OleColor Green = 0x8000, Navy = 0x800000;

} // namespace

// Lays out the daily grid as a header and ten rows, fills in the stored rates, then labels the
// last filled row as the following hours. With the daily scheme unticked the grid is left as it
// was.
void frmSettingPolicy::rtnBindingGridByHour()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingGridByHour"), [&] {
        if (!chkScheme(0).isChecked())
            return;
        clsPolicy& policy = CurrentPolicy();
        FlexGrid* g = grdDaily;
        g->Clear();
        g->setRows(11);
        g->setCols(3);
        g->setFixedRows(1);
        g->setFixedCols(0);
        const int widths[] = {2000, 1200, 1200};
        const QString headers[] = {QStringLiteral("Hour"), QStringLiteral("Member"), QStringLiteral("Non-Member")};
        for (int c = 0; c < 3; ++c) {
            g->setColWidth(c, widths[c]);
            g->setTextMatrix(0, c, headers[c]);
        }
        g->setColAlignment(0, 2); // left, bottom
        for (int r = 1; r <= 9; ++r)
            g->setTextMatrix(r, 0, hourLabel(r));
        // Entries past the grid's ten rows are not shown.
        for (int r = 1; r <= 10; ++r) {
            const Variant member = policy.ChargeRate(r, scDailyByHour, mbMember);
            const Variant nonMember = policy.ChargeRate(r, scDailyByHour, mbNonMember);
            // A row needs both rates; the first one lacking either ends the list, and the cells
            // below stay blank from Clear.
            if (member.isEmpty() || nonMember.isEmpty())
                break;
            g->setTextMatrix(r, 1, displayText(member));
            g->setTextMatrix(r, 2, displayText(nonMember));
        }
        // The first row without a member amount marks the end, and the row above it takes the
        // closing label. With three rates stored, row 4 is blank, so row 3 becomes the following
        // hours. A blank row 1 has only the header above it, so nothing is relabelled.
        for (int r = 1; r <= 10; ++r)
            if (!amount(g->TextMatrix(r, 1))) {
                if (r >= 2)
                    g->setTextMatrix(r - 1, 0, kFollowing);
                break;
            }
        // Hour labels below the closing row are wiped: with the marker in row 3, rows 4 to 9 lose
        // theirs. With no marker the function gives 0, and the wiping starts at row 1.
        for (int r = fncFollowingHours() + 1; r <= 9; ++r)
            g->setTextMatrix(r, 0, QString());
        // Colouring reads the cell texts, so it has to follow the filling.
        rtnSetGridColor(g);
    });
}

void frmSettingPolicy::rtnBindingGridByPeriod()
{
    // Redraw is switched outside the trapped block because a return inside it leaves only the
    // lambda; the line that turns drawing back on is still reached.
    grdDaily->setRedraw(false);
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingGridByPeriod"), [&] {
        if (!chkScheme(0).isChecked())
            return;
        clsPolicy& policy = CurrentPolicy();
        FlexGrid* g = grdDaily;
        g->Clear();
        g->setRows(10);
        g->setCols(4);
        g->setFixedRows(1);
        g->setFixedCols(0);
        const int widths[] = {1300, 1300, 1200, 1200};
        const QString headers[] = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Member"),
                                   QStringLiteral("Non-Member")};
        for (int c = 0; c < 4; ++c) {
            g->setColWidth(c, widths[c]);
            g->setTextMatrix(0, c, headers[c]);
        }
        g->setColAlignment(0, 1);
        g->setColAlignment(1, 1);
        for (int r = 1; r <= 9; ++r) {
            const Variant start = policy.PeriodStart(r);
            // The first period without a start ends the list. The test here is for Null, whereas
            // the hourly grid looks for Empty rates.
            if (start.isNull())
                break;
            g->setTextMatrix(r, 0, displayText(start));
            g->setTextMatrix(r, 1, displayText(policy.PeriodEnd(r)));
            g->setTextMatrix(r, 2, displayText(policy.ChargeRate(r, scDailyByPeriod, mbMember)));
            g->setTextMatrix(r, 3, displayText(policy.ChargeRate(r, scDailyByPeriod, mbNonMember)));
        }
        rtnSetGridColor(g);
    });
    grdDaily->setRedraw(true);
}

// Rewrites headings and cells without clearing or sizing the grid, which must already have three
// rows and eight columns.
void frmSettingPolicy::rtnBindingGridWeekly()
{
    grdWeekly->setRedraw(false);
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingGridWeekly"), [&] {
        if (!chkScheme(1).isChecked())
            return;
        clsPolicy& policy = CurrentPolicy();
        FlexGrid* g = grdWeekly;
        const QLocale locale;
        // QLocale counts days from Monday = 1, so column 1 is Monday, and the same number selects
        // the day's rate in ChargeRate below.
        for (int d = 1; d <= 7; ++d) {
            g->setColAlignment(d, 2);
            g->setTextMatrix(0, d, locale.dayName(d, QLocale::LongFormat));
        }
        g->setColWidth(0, 1200);
        g->setColWidth(1, -1);
        g->setColWidth(2, -1);
        g->setTextMatrix(1, 0, QStringLiteral("Member"));
        g->setTextMatrix(2, 0, QStringLiteral("Non-Member"));
        for (int d = 1; d <= 7; ++d) {
            g->setTextMatrix(1, d, displayText(policy.ChargeRate(d, scWeekly, mbMember)));
            g->setTextMatrix(2, d, displayText(policy.ChargeRate(d, scWeekly, mbNonMember)));
        }
        rtnSetGridColor(g);
    });
    grdWeekly->setRedraw(true);
}

// Checks the hourly grid, adds a closing row if the operator agrees, and saves. It reads up to row
// 10, so it needs the eleven-row layout of rtnBindingGridByHour. The result is true only after a
// successful save.
bool frmSettingPolicy::rtnUpdateGridByHour()
{
    bool completed = false;
    grdDaily->setRedraw(false);
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateGridByHour"), [&] {
        FlexGrid* g = grdDaily;
        if (fncCheckBlankColumnForDaily())
            return;
        if (fncFollowingHours() == 0) {
            if (MsgBox(QStringLiteral("You MUST have the Following Hours selection at the end of scheme, do you want "
                                      "to create a Following Hours selection?"),
                       Msg::YesNo | Msg::Question, kFollowing) != Msg::Yes)
                return;
            int first = 0;
            // Looks for the first row with a blank label, which will take the closing row. With
            // labels in rows 1 to 3 this is row 4, and it then copies the rates of row 3.
            for (int r = 1; r <= 10 && !first; ++r)
                if (g->TextMatrix(r, 0).isEmpty())
                    first = r;
            if (!first)
                first = 0;
            int empty = 0;
            for (int r = 1; r <= 10; ++r)
                empty += g->TextMatrix(r, 0).isEmpty() ? 1 : 0;
            // A grid with no labels at all has no scheme to close, and one with no blank label has
            // no room for the closing row; neither is saved.
            if (empty == 10 || !first)
                return;
            g->setTextMatrix(first, 0, kFollowing);
            // Row 1 has only the header above it, whose captions must not be copied as rates.
            if (first > 1) {
                g->setTextMatrix(first, 1, g->TextMatrix(first - 1, 1));
                g->setTextMatrix(first, 2, g->TextMatrix(first - 1, 2));
            }
        }
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 2; ++c)
                if (!acceptableRate(g->TextMatrix(r, c)))
                    return;
        // The list has nine pairs, blanks included, so the position gives the hour: index 0 is row
        // 1. A closing row among these nine is sent twice; in row 4 it is both hours[3] and
        // following.
        QList<RatePair> hours;
        for (int r = 1; r <= 9; ++r)
            hours.append({g->TextMatrix(r, 1), g->TextMatrix(r, 2)});
        std::optional<RatePair> following;
        if (const int h = fncFollowingHours())
            following = RatePair{g->TextMatrix(h, 1), g->TextMatrix(h, 2)};
        if (!CurrentPolicy().SaveDailyByHour(chkScheme(0).isChecked(), hours, following)) {
            rtnShowStoredSchemes();
            return;
        }
        // Reached only after the save succeeded, so a refusal leaves the pending mark as it was.
        PendingChange = false;
        enableAdvance(false);
        completed = true;
    });
    grdDaily->setRedraw(true);
    return completed;
}

bool frmSettingPolicy::rtnUpdateGridByPeriod()
{
    bool completed = false;
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateGridByPeriod"), [&] {
        FlexGrid* g = grdDaily;
        // A row counts only with both times and both rates filled in. Both loops below use this
        // same test, so the rows written are exactly the rows checked; partly filled rows are
        // passed over without a message.
        const auto complete = [&](int r) {
            for (int c = 0; c <= 3; ++c)
                if (g->TextMatrix(r, c).isEmpty())
                    return false;
            return true;
        };
        // Every row that will be written is checked before anything is.
        for (int r = 1; r <= 9; ++r) {
            if (!complete(r))
                continue;
            for (int c = 0; c <= 1; ++c)
                if (g->TextMatrix(r, c).contains(u'|') || !isDate(Variant(g->TextMatrix(r, c)))) {
                    MsgBox(QStringLiteral("The Time format are different with your Regional Setting Time Format"),
                           Msg::OKOnly | Msg::Information, QStringLiteral("Invalid Data"));
                    return;
                }
            for (int c = 2; c <= 3; ++c)
                if (!acceptableRate(g->TextMatrix(r, c)))
                    return;
        }
        // Each entry carries its row number, so skipped rows do not shift the others: with rows 1
        // and 3 complete and row 2 half filled, the entries are numbered 1 and 3.
        QList<PeriodRates> periods;
        for (int r = 1; r <= 9; ++r)
            if (complete(r))
                periods.append(
                    {r, g->TextMatrix(r, 0), g->TextMatrix(r, 1), {g->TextMatrix(r, 2), g->TextMatrix(r, 3)}});
        if (!CurrentPolicy().SaveDailyByPeriod(chkScheme(0).isChecked(), periods)) {
            rtnShowStoredSchemes();
            return;
        }
        PendingChange = false;
        enableAdvance(false);
        completed = true;
    });
    return completed;
}

bool frmSettingPolicy::rtnUpdateGridWeekly()
{
    bool completed = false;
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateGridWeekly"), [&] {
        FlexGrid* g = grdWeekly;
        // The fourteen adjustments are checked only when none is blank, since otherwise no cell is
        // going to be stored.
        if (!fncCheckBlankColumnForWeekly())
            for (int r = 1; r <= 2; ++r)
                for (int d = 1; d <= 7; ++d)
                    if (!acceptableAdjustment(g->TextMatrix(r, d)))
                        return;
        // A grid with an empty cell stores the flag alone.
        const bool blank = fncCheckBlankColumnForWeekly();
        QList<RatePair> days;
        if (!blank)
            for (int d = 1; d <= 7; ++d)
                days.append({g->TextMatrix(1, d), g->TextMatrix(2, d)});
        if (!CurrentPolicy().SaveWeekly(chkScheme(1).isChecked(), days)) {
            rtnShowStoredSchemes();
            return;
        }
        completed = true;
        // Storing the flag alone still returns true, but the pending mark and the advanced
        // controls keep their state because the cells were not saved.
        if (blank)
            return;
        PendingChange = false;
        enableAdvance(false);
    });
    return completed;
}

void frmSettingPolicy::rtnSetGridColor(FlexGrid* grid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnSetGridColor(objMSHFlexgrid)"), [&] {
        // Colour is set through the grid's current cell, so painting moves that cell.
        // fncCheckBlankColumnForDaily later reads the same current row.
        const auto paint = [&](int r, int c, OleColor colour) {
            grid->setRow(r);
            grid->setCol(c);
            grid->setCellForeColor(colour);
        };
        if (grid == grdWeekly) {
            for (int d = 1; d <= 7; ++d)
                for (int r = 1; r <= 2; ++r) {
                    const QString t = grid->TextMatrix(r, d);
                    // Weekly cells are judged by their leading sign alone: plus is green, minus is
                    // navy, and text without a sign keeps its colour.
                    if (t.startsWith(u'+'))
                        paint(r, d, Green);
                    else if (t.startsWith(u'-'))
                        paint(r, d, Navy);
                }
            return;
        }
        // This is the column of the member rates: 1 by hour, after the single label column, and 2
        // by period, after From and To. The non-member rates stand in the next one.
        const int first = optDaily(0).isChecked() ? 1 : optDaily(1).isChecked() ? 2 : 0;
        if (!first)
            return;
        clsPolicy& policy = CurrentPolicy();
        const auto normalMember = amount(displayText(policy.ChargeRate(1, scNormalRate, mbMember)));
        const auto normalNon = amount(displayText(policy.ChargeRate(1, scNormalRate, mbNonMember)));
        for (int r = 1; r <= 9; ++r)
            for (int c = first; c <= first + 1; ++c) {
                const auto rate = amount(grid->TextMatrix(r, c));
                const auto normal = c == first ? normalMember : normalNon;
                if (!rate)
                    continue; // an empty cell keeps its colour
                // A rate equal to the normal one counts as green: against a normal 5, a 5 is green
                // and a 4 navy. A missing normal rate is taken as zero.
                paint(r, c, *rate >= normal.value_or(Currency()) ? Green : Navy);
            }
    });
}

int frmSettingPolicy::fncFollowingHours()
{
    // The bound on Rows() matters for the period layout, whose ten rows end at index 9; reading
    // row 10 there would go past the grid. A result of 0 means no closing row, as row 0 is the
    // header.
    for (int r = 1; r <= 10 && r < grdDaily->Rows(); ++r)
        if (grdDaily->TextMatrix(r, 0) == kFollowing)
            return r;
    return 0;
}

bool frmSettingPolicy::fncCheckBlankColumnForDaily()
{
    const int above = grdDaily->Row() - 1;
    // Tells whether the row above the current one has no label, which would leave a gap in the
    // scheme. With row 5 current it looks at row 4; from row 1 it meets the header text, and from
    // row 0 there is nothing above, so the answer is false.
    return above >= 0 && grdDaily->TextMatrix(above, 0).isEmpty();
}

// One blank among the seven days of either customer kind is enough for true; the heading row and
// the label column are not looked at.
bool frmSettingPolicy::fncCheckBlankColumnForWeekly()
{
    for (int r = 1; r <= 2; ++r)
        for (int d = 1; d <= 7; ++d)
            if (grdWeekly->TextMatrix(r, d).isEmpty())
                return true;
    return false;
}

} // namespace marlbeck
