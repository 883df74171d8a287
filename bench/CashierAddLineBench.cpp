// Times one line added at the cashier with a large catalogue: the code looked up, the line written to the record,
// the recovery file and the bill grid, and the product list filled afresh with every product, as after every line.
// Beside it, the plain work that line must do: the code looked up by a plain statement, Recovery.log read and
// replaced whole once, and the product list's rows read by a plain sqlite3_step loop. The cashier is the real window
// on a fresh data folder; each of three rounds adds some lines and prints the median of each beside the other.
//
//   bench_cashier_add_line [products] [lines a round] [rounds]
#include "server/cashier/frmCashier.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"

#include "bench/BenchSupport.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

QString codeOf(int i)
{
    return QStringLiteral("P%1").arg(i, 5, 10, QChar('0'));
}

void seedCatalogue(int products)
{
    bench::fillTable("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES (?,?,?,?)", products,
                     [](int i) -> QList<platform::Variant> {
                         return {codeOf(i), QStringLiteral("Product number %1").arg(i),
                                 platform::Currency::fromRaw(5000 + i), platform::Currency::fromRaw(12500 + i * 100)};
                     });
}

// The plain work of a line: the code looked up, the recovery file replaced with the line in it, the list read.
double plainLine(const QString& code)
{
    return bench::timeOnce([&] {
        bench::plainRead(
            DatabasePath(),
            QStringLiteral("SELECT Code, Description, CostPrice, SellingPrice FROM POS WHERE Code = '%1'").arg(code));
        bench::replaceWhole(RecoveryFilePath());
        bench::plainRead(DatabasePath(),
                         QStringLiteral("SELECT Code, Description, SellingPrice, CostPrice FROM POS ORDER BY Code"));
    });
}

// The counter-sale cashier, opened with the whole catalogue in its product list; null (with what went wrong
// printed) when it did not.
frmCashier* openCashier(int products)
{
    SelectedPC().assign({1}); // as the monitor leaves it when it opens
    frmCashier& w = forms::Fresh<frmCashier>();
    w.setCashierType(ctCounterSale);
    if (bench::showAndActivate(w, 20000) && w.grdProductList->Rows() == products + 1)
        return &w;
    std::printf("the cashier did not open with the whole catalogue (%d rows, %s)\n", w.grdProductList->Rows(),
                platform::Form::activeForm() == &w ? "active" : "not active");
    QFile log(ErrorLogPath());
    if (log.open(QIODevice::ReadOnly))
        std::printf("%s\n", log.readAll().constData());
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int products = program.number(1, 50000, 10, 500000);
    const int lines = program.number(2, 5, 1, 60);
    const int rounds = program.number(3, bench::DefaultRounds, 1, 20);

    seedCatalogue(products);
    frmCashier* w = openCashier(products);
    if (!w)
        return 2;

    int added = 0;
    const std::vector<bench::Round> figures = bench::timeRounds(
        rounds,
        [&] {
            std::vector<double> adds;
            for (int i = 0; i < lines; ++i, ++added)
                adds.push_back(bench::enterCashierLine(*w, codeOf(1 + (added * 7919) % products)));
            return bench::median(adds);
        },
        [&] {
            std::vector<double> plain;
            for (int i = 0; i < lines; ++i)
                plain.push_back(plainLine(codeOf(1 + ((added - lines + i) * 7919) % products)));
            return bench::median(plain);
        });
    const bool whole = w->Settlement().TotalRowInGrid() == added && PCs().Item(0)->BillingCount() == added &&
                       w->grdProductList->Rows() == products + 1;
    std::printf("%d products; %d rounds of %d lines added (median of each round's lines)\n", products, rounds, lines);
    bench::printRoundsHeader();
    bench::printRounds(QStringLiteral("a line added, the list filled afresh"), figures,
                       QStringLiteral("the code looked up by a plain statement, Recovery.log replaced once, the "
                                      "list's rows read by a plain loop"));
    if (!whole)
        std::printf("not every line reached the bill\n");
    w->Unload();
    ReleaseProgram();
    return whole ? 0 : 1;
}
