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

// The data window under test: the grid and the two text boxes bound to the window's own data source.
struct BoundWindow {
    marlbeck::clsDatabase CoreCLS;
    FlexGrid grdStock;
    BoundTextBox txtDescription;
    BoundTextBox txtCost;
};

// Binds the grid and the boxes to the products, as the window does when it loads; the milliseconds it took.
double bind(BoundWindow& w)
{
    w.grdStock.resize(800, 400);
    return bench::timeOnce([&] {
        w.grdStock.setDataMember("Stock");
        w.grdStock.setDataSource(&w.CoreCLS);
        w.txtDescription.bind(&w.CoreCLS, "Stock", "Description");
        w.txtCost.bind(&w.CoreCLS, "Stock", "Cost Price");
        w.txtCost.setDataFormat("Currency");
    });
}

// The plain widgets: the same rows read once by a plain loop into memory, and two line edits that show the
// description and the cost written as money.
struct PlainWindow {
    std::vector<std::pair<QString, qint64>> rows;
    QLineEdit description, cost;
    int at = 0;

    int count() const { return int(rows.size()); }
    // The row at `n` shown in the line edits, as a move to it shows it.
    void showRow(int n)
    {
        at = n;
        description.setText(rows[size_t(at)].first);
        cost.setText(Regional::current().currencyText(Currency::fromRaw(rows[size_t(at)].second)));
    }
};

void readPlainRows(Connection& cn, PlainWindow& plain)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(cn.handle(), "SELECT Description, CostPrice FROM POS ORDER BY Code", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        plain.rows.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
}

// The milliseconds of `moves` clicks on the grid: each to the first record, then forward to the clicked row.
template <class MoveFirst, class Move> double timeClicks(int moves, int rows, MoveFirst&& moveFirst, Move&& move)
{
    return bench::timeOnce([&] {
        for (int k = 0; k < moves; ++k) {
            moveFirst();
            move(clickedRow(k, moves, rows) - 1);
        }
    });
}

// The milliseconds of `moves` steps to the next record, from the first.
template <class MoveFirst, class MoveNext> double timeSteps(int moves, MoveFirst&& moveFirst, MoveNext&& moveNext)
{
    return bench::timeOnce([&] {
        moveFirst();
        for (int k = 0; k < moves; ++k)
            moveNext();
    });
}

std::vector<bench::Round> clickRounds(int rounds, int moves, BoundWindow& bound, PlainWindow& plain)
{
    const int rows = plain.count();
    return bench::timeRounds(
        rounds,
        [&] {
            return timeClicks(
                moves, rows, [&] { bound.CoreCLS.MoveFirst(); }, [&](int n) { bound.CoreCLS.Move(n); });
        },
        [&] {
            return timeClicks(
                moves, rows, [&] { plain.showRow(0); }, [&](int n) { plain.showRow(n); });
        });
}

std::vector<bench::Round> stepRounds(int rounds, int moves, BoundWindow& bound, PlainWindow& plain)
{
    const int rows = plain.count();
    return bench::timeRounds(
        rounds,
        [&] {
            return timeSteps(
                moves, [&] { bound.CoreCLS.MoveFirst(); }, [&] { bound.CoreCLS.MoveNext(); });
        },
        [&] {
            return timeSteps(
                moves, [&] { plain.showRow(0); }, [&] { plain.showRow(std::min(plain.at + 1, rows - 1)); });
        });
}

void printFigures(int rows, int moves, double bindMs, const BoundWindow& bound, const std::vector<bench::Round>& clicks,
                  const std::vector<bench::Round>& steps)
{
    std::printf("%d products (grid rows %d), bound to a grid and two text boxes in %s ms; the boxes now show \"%s\" "
                "/ \"%s\"\n",
                rows, bound.grdStock.Rows() - 1, qPrintable(bench::fixed(bindMs, 1)),
                qPrintable(bound.txtDescription.text()), qPrintable(bound.txtCost.text()));
    const QString plain = QStringLiteral("the rows held in memory, two plain line edits set to the row's values");
    bench::printRoundsHeader();
    bench::printRounds(QStringLiteral("%1 moves as the grid's click").arg(moves), clicks, plain);
    bench::printRounds(QStringLiteral("%1 moves to the next record").arg(moves), steps, plain);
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

    BoundWindow bound;
    const double bindMs = bind(bound);
    PlainWindow plain;
    readPlainRows(*cn, plain);

    const std::vector<bench::Round> clicks = clickRounds(rounds, moves, bound, plain);
    const std::vector<bench::Round> steps = stepRounds(rounds, moves, bound, plain);
    printFigures(plain.count(), moves, bindMs, bound, clicks, steps);
    return 0;
}
