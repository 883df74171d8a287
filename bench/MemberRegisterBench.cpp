// Times the member register over a big cafe's members: opening it on all members (binding, styling and colouring
// the grid, the panel bound), switching to the Active view, and one search as the search dialog runs it (a filter on
// the register's data source, the grid refreshed and the first member found shown). Beside them, in the same run:
// the same rows read into a raw recordset, and the same filter on that raw recordset.
//
//   bench_member_register [members]        (default: 100000)
#include "bench/BenchSupport.h"
#include "controls/advTapStrip.h"
#include "platform/data/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/clsDatabase.h"
#include "server/membership/frmMembership.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QLabel>
#include <QLineEdit>

#include <cstdio>

using namespace platform;

namespace {
// Half the members expired (odd numbers a year back), half active (even numbers next year).
const QString kFill = QStringLiteral(
    "INSERT INTO Membership (MemberID, MemberName, MemberIC, RegisteredDate, ExpiredDate, MemberAddStreet, "
    "MemberAddCity, MemberAddCountry) "
    "SELECT printf('M%06d', i), 'Member number ' || i, printf('IC%08d', i), '2025-01-05 00:00:00', "
    "CASE WHEN i % 2 = 0 THEN '2099-06-30 00:00:00' ELSE '2001-06-30 00:00:00' END, i || ' Main Road', "
    "'Northtown', 'Westland' FROM n");
const QString kColumns = QStringLiteral(
    "SELECT MemberID AS [Member ID], MemberName AS [Name], MemberIC AS [IC No], RegisteredDate AS [Registered Date], "
    "ExpiredDate AS [Expired Date], MemberAddStreet AS [Street], MemberAddArea AS [Area], MemberAddPoscode AS "
    "[Poscode], MemberAddCity AS [City], MemberAddState AS [State], MemberAddCountry AS [Country] FROM Membership ");
} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int members = program.number(1, 100000, 10);
    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addGeneratedRows(cn, members, kFill);
    marlbeck::MenuState().setSubMenuSelected(41);

    marlbeck::frmMembership* reg = nullptr;
    const double openMs = bench::timeOnce([&] {
        reg = &marlbeck::forms::frmMembership();
        reg->Show();
    });
    Recordset raw;
    const double rawOpenMs =
        bench::timeOnce([&] { raw.Open(kColumns + "ORDER BY MemberID", cn, adOpenStatic, adLockBatchOptimistic); });

    const double activeMs = bench::timeOnce([&] { reg->tbrMember_Click(1); });
    const int activeRows = reg->grdMember->Rows() - 1;
    Recordset rawActive;
    const double rawActiveMs = bench::timeOnce([&] {
        rawActive.Open(kColumns + "WHERE ExpiredDate >= '2026-01-01' ORDER BY MemberID", cn, adOpenStatic,
                       adLockBatchOptimistic);
    });

    // The view's own query, as its data member runs it (today compared per row).
    Recordset rawView;
    const double rawViewMs = bench::timeOnce([&] {
        rawView.Open(kColumns + "WHERE ExpiredDate>= Format(Now,'Short Date') ORDER BY MemberID", cn, adOpenStatic,
                     adLockBatchOptimistic);
    });

    const QString wanted = QStringLiteral("M%1").arg(qMin(members, 50000) / 2 * 2, 6, 10, QLatin1Char('0'));
    const QString criteria = QStringLiteral("[Member ID] = '%1'").arg(wanted);
    const double searchMs = bench::timeOnce([&] {
        reg->CoreCLS->Filter(criteria);
        reg->rtnSetGridEffect();
        reg->grdMember->Refresh();
        reg->txtRecordFound->setText(reg->CoreCLS->RecordCount().toString());
        reg->rtnSearchApplied();
    });
    const double rawSearchMs = bench::timeOnce([&] { rawActive.setFilter(Variant(criteria)); });

    std::printf("%d members, %d active; the search found %s (%s shown)\n", raw.RecordCount(), activeRows,
                qPrintable(reg->txtRecordFound->text()), qPrintable(reg->lblData[0]->text()));
    const std::vector<int> widths{-36, 10, 30};
    bench::printRow(widths, {"step", "ms", "baseline ms"});
    bench::printRow(widths, {"open the register (all members)", bench::fixed(openMs, 1),
                             bench::fixed(rawOpenMs, 1) + " (raw recordset open)"});
    bench::printRow(widths, {"switch to Active", bench::fixed(activeMs, 1),
                             bench::fixed(rawActiveMs, 1) + " (raw recordset open)"});
    bench::printRow(widths, {"", "", bench::fixed(rawViewMs, 1) + " (raw open of the view's query)"});
    bench::printRow(widths, {"one search (filter, grid, panel)", bench::fixed(searchMs, 1),
                             bench::fixed(rawSearchMs, 1) + " (raw recordset filter)"});
    reg->Unload();
    return 0;
}
