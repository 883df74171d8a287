// Times a data window moving through a big catalogue: the products of table POS bound to a grid and to two text
// boxes (the data member "Stock" of the window's own data source; the description, and the cost in the "Currency"
// format), then 1,000 moves as the grid's click makes them (to the first record, then forward to the clicked row)
// and 1,000 steps to the next record, each redrawing every bound control. Beside them, in each round, the plain
// work: the same rows held in memory (read once by a plain sqlite3_step loop) and two plain line edits set to the
// description and the cost written as money at each move.
//
//   bench_bound_move [products] [moves] [rounds]        (default: 50000 1000 3)
#include "bench/BenchSupport.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/clsDatabase.h"

#include <QLineEdit>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace platform;

namespace {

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
    const int rounds = program.number(3, bench::DefaultRounds, 1);

    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addProducts(cn, products);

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

    // The plain widgets: the same rows read once by a plain loop into memory, and two line edits that show the
    // description and the cost written as money.
    std::vector<std::pair<QString, qint64>> plainRows;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(cn->handle(), "SELECT Description, CostPrice FROM POS ORDER BY Code", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            plainRows.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                   sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
    }
    const int rows = int(plainRows.size());
    QLineEdit plainDescription, plainCost;
    int at = 0;
    const auto show = [&] {
        plainDescription.setText(plainRows[size_t(at)].first);
        plainCost.setText(Regional::current().currencyText(Currency::fromRaw(plainRows[size_t(at)].second)));
    };

    const auto clicks = [&](auto&& moveFirst, auto&& move) {
        return bench::timeOnce([&] {
            for (int k = 0; k < moves; ++k) {
                moveFirst();
                move(clickedRow(k, moves, rows) - 1);
            }
        });
    };
    const auto steps = [&](auto&& moveFirst, auto&& moveNext) {
        return bench::timeOnce([&] {
            moveFirst();
            for (int k = 0; k < moves; ++k)
                moveNext();
        });
    };
    const std::vector<bench::Round> clickRounds = bench::timeRounds(
        rounds, [&] { return clicks([&] { CoreCLS.MoveFirst(); }, [&](int n) { CoreCLS.Move(n); }); },
        [&] {
            return clicks(
                [&] {
                    at = 0;
                    show();
                },
                [&](int n) {
                    at = n;
                    show();
                });
        });
    const std::vector<bench::Round> stepRounds = bench::timeRounds(
        rounds, [&] { return steps([&] { CoreCLS.MoveFirst(); }, [&] { CoreCLS.MoveNext(); }); },
        [&] {
            return steps(
                [&] {
                    at = 0;
                    show();
                },
                [&] {
                    at = std::min(at + 1, rows - 1);
                    show();
                });
        });

    std::printf("%d products (grid rows %d), bound to a grid and two text boxes in %s ms; the boxes now show \"%s\" "
                "/ \"%s\"\n",
                rows, grdStock.Rows() - 1, qPrintable(bench::fixed(bindMs, 1)), qPrintable(txtDescription.text()),
                qPrintable(txtCost.text()));
    const QString plain = QStringLiteral("the rows held in memory, two plain line edits set to the row's values");
    bench::printRoundsHeader();
    bench::printRounds(QStringLiteral("%1 moves as the grid's click").arg(moves), clickRounds, plain);
    bench::printRounds(QStringLiteral("%1 moves to the next record").arg(moves), stepRounds, plain);
    return 0;
}
