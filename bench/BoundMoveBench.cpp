// Times a data window moving through a big catalogue: the products of table POS bound to a grid and to two text
// boxes (the data member "Stock" of the window's own data source; the description, and the cost in the "Currency"
// format), then 1,000 moves as the grid's click makes them (to the first record, then forward to the clicked row)
// and 1,000 steps to the next record, each redrawing every bound control. Beside them, the same moves on a raw
// recordset of the same rows with nothing bound, measured in the same run.
//
//   bench_bound_move [products] [moves]        (default: 50000 1000)
#include "bench/BenchSupport.h"
#include "platform/data/Recordset.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/clsDatabase.h"

#include <cstdio>

using namespace platform;

namespace {

const QString kFill = QStringLiteral(
    "INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, Supplier, Department, ServiceType) "
    "SELECT printf('P%06d', i), 'Product number ' || i, 10000 + (i % 97) * 500, 25000 + (i % 89) * 500, i % 200, "
    "'S' || (i % 40), 'D' || (i % 12), i % 2 FROM n");

// The row of the k-th of `moves` clicks, spread over the whole table.
int clickedRow(int k, int moves, int rows)
{
    return 1 + int(qint64(k) * (rows - 1) / qMax(1, moves - 1));
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int products = program.number(1, 50000, 10);
    const int moves = program.number(2, 1000, 10);

    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addGeneratedRows(cn, products, kFill);

    marlbeck::clsDatabase CoreCLS;
    FlexGrid grdStock;
    grdStock.resize(800, 400);
    BoundTextBox txtDescription;
    BoundTextBox txtCost;
    const double bindMs = bench::timeOnce([&] {
        grdStock.setDataMember("Stock");
        grdStock.setDataSource(&CoreCLS);
        txtDescription.bind(&CoreCLS, "Stock", "Description");
        txtCost.bind(&CoreCLS, "Stock", "Cost Price");
        txtCost.setDataFormat("Currency");
    });

    Recordset raw;
    const double openMs = bench::timeOnce([&] {
        raw.Open("SELECT Code, Description, CostPrice AS [Cost Price], SellingPrice AS [Selling Price], Stock, "
                 "Supplier, Department, Reminder, CreatedDate AS [Created Date], UpdatedDate AS [Updated Date], "
                 "ServiceType AS [Service Type] FROM POS ORDER BY Code",
                 cn, adOpenStatic, adLockBatchOptimistic);
    });
    const int rows = raw.RecordCount();

    const auto clicks = [&](auto&& moveFirst, auto&& move) {
        return bench::medianMs(3, [&] {
            for (int k = 0; k < moves; ++k) {
                moveFirst();
                move(clickedRow(k, moves, rows) - 1);
            }
        });
    };
    const auto steps = [&](auto&& moveFirst, auto&& moveNext) {
        return bench::medianMs(3, [&] {
            moveFirst();
            for (int k = 0; k < moves; ++k)
                moveNext();
        });
    };
    const double boundClicks = clicks([&] { CoreCLS.MoveFirst(); }, [&](int n) { CoreCLS.Move(n); });
    const double rawClicks = clicks([&] { raw.MoveFirst(); }, [&](int n) { raw.Move(n); });
    const double boundSteps = steps([&] { CoreCLS.MoveFirst(); }, [&] { CoreCLS.MoveNext(); });
    const double rawSteps = steps([&] { raw.MoveFirst(); }, [&] { raw.MoveNext(); });

    std::printf("%d products (grid rows %d), bound to a grid and two text boxes in %s ms; the raw recordset opened "
                "in %s ms; box now shows \"%s\" / \"%s\"\n",
                rows, grdStock.Rows() - 1, qPrintable(bench::fixed(bindMs, 1)), qPrintable(bench::fixed(openMs, 1)),
                qPrintable(txtDescription.text()), qPrintable(txtCost.text()));
    const std::vector<int> widths{-30, 12, 12, 10};
    bench::printRow(widths, {"1,000 moves (median of 3)", "bound ms", "raw ms", "ratio"});
    bench::printRow(widths, {"as the grid's click", bench::fixed(boundClicks, 2), bench::fixed(rawClicks, 2),
                             bench::fixed(boundClicks / qMax(rawClicks, 1e-6), 1)});
    bench::printRow(widths, {"next record", bench::fixed(boundSteps, 2), bench::fixed(rawSteps, 2),
                             bench::fixed(boundSteps / qMax(rawSteps, 1e-6), 1)});
    return 0;
}
