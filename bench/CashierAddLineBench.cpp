// Times one line added at the cashier with a large catalogue: the code looked up, the line written to the record,
// the recovery file and the bill grid, and the product list filled afresh with every product, its prices in the
// money format, as after every line. Beside it, the raw engine reading the same catalogue and formatting its prices
// (the floor of the refill). The cashier is the real window on a fresh data folder; prints medians over the lines.
//
//   bench_cashier_add_line [products] [lines]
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

#include <sqlite3.h>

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

// The engine alone: the list's query read whole, each price formatted as money text, and one code looked up.
double rawRefill(const QString& file, const QString& code)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const double ms = bench::timeOnce([&] {
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db, "SELECT Code, Description, CostPrice, SellingPrice FROM POS WHERE Code = ?", -1, &find,
                           nullptr);
        const QByteArray key = code.toUtf8();
        sqlite3_bind_text(find, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        while (sqlite3_step(find) == SQLITE_ROW) {
        }
        sqlite3_finalize(find);
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT Code, Description, SellingPrice, CostPrice FROM POS ORDER BY Code", -1, &list,
                           nullptr);
        std::vector<QString> cells;
        char text[64];
        while (sqlite3_step(list) == SQLITE_ROW) {
            cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0))));
            cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1))));
            for (int c = 2; c <= 3; ++c) {
                const sqlite3_int64 raw = sqlite3_column_int64(list, c);
                std::snprintf(text, sizeof text, "$%lld.%02lld", raw / 10000, (raw % 10000) / 100);
                cells.push_back(QString::fromLatin1(text));
            }
        }
        sqlite3_finalize(list);
    });
    sqlite3_close(db);
    return ms;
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
    const int lines = program.number(2, 15, 1, 200);

    seedCatalogue(products);
    frmCashier* w = openCashier(products);
    if (!w)
        return 2;

    std::vector<double> adds, raws;
    for (int i = 0; i < lines; ++i) {
        const QString code = codeOf(1 + (i * 7919) % products);
        adds.push_back(bench::enterCashierLine(*w, code));
        raws.push_back(rawRefill(DatabasePath(), code));
    }
    const bool added = w->Settlement().TotalRowInGrid() == lines && PCs().Item(0)->BillingCount() == lines &&
                       w->grdProductList->Rows() == products + 1;
    const bench::Spread a = bench::spread(adds);
    std::printf("a line added with %d products (the list filled afresh): median %.1f ms, min %.1f ms, max %.1f ms "
                "over %d lines; raw engine read and format of the list: median %.1f ms\n",
                products, a.median, a.min, a.max, lines, bench::median(raws));
    if (!added)
        std::printf("not every line reached the bill\n");
    w->Unload();
    ReleaseProgram();
    return added ? 0 : 1;
}
