// Times the product catalogue over a big cafe's table: opening it (binding and formatting the grid), saving an edit
// through the product editor, and adding stock through the add-stock dialog, each with the grid bound anew as the
// window does. Beside them, in the same run: the same rows read into a raw recordset, and the same one-row change
// written by a raw statement.
//
//   bench_catalogue [products]        (default: 50000)
#include "bench/BenchSupport.h"
#include "platform/data/Recordset.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FlexGrid.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/frmPOS.h"
#include "server/pos/frmPOSStock.h"
#include "server/pos/frmPOSTotal.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QLineEdit>

#include <cstdio>

using namespace platform;

namespace {
const QString kFill = QStringLiteral(
    "INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, Supplier, Department, ServiceType) "
    "SELECT printf('P%06d', i), 'Product number ' || i, 10000 + (i % 97) * 500, 25000 + (i % 89) * 500, i % 200, "
    "'S' || (i % 40), 'D' || (i % 12), 0 FROM n");
} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int products = program.number(1, 50000, 10);
    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addGeneratedRows(cn, products, kFill);
    marlbeck::MenuState().setSubMenuSelected(31);

    marlbeck::frmPOS* catalogue = nullptr;
    const double openMs = bench::timeOnce([&] {
        catalogue = &marlbeck::forms::frmPOS();
        catalogue->Show();
    });
    Recordset raw;
    const double rawOpenMs = bench::timeOnce([&] {
        raw.Open("SELECT Code, Description, CostPrice AS [Cost Price], SellingPrice AS [Selling Price], Stock, "
                 "Supplier, Department, Reminder, CreatedDate AS [Created Date], UpdatedDate AS [Updated Date], "
                 "ServiceType AS [Service Type] FROM POS ORDER BY Code",
                 cn, adOpenStatic, adLockBatchOptimistic);
    });

    // An edit of a product in the middle of the table, saved by the editor's Enter.
    qint16 row = qint16(qMin(products / 2, 30000));
    catalogue->grid().SelectRow(row);
    const double editMs = bench::timeOnce([&] {
        catalogue->cmdEdit_Click();
        marlbeck::forms::frmPOSStock().txtSell->setText(QStringLiteral("$9.99"));
        catalogue->cmdEnter_Click();
    });
    const QString code = catalogue->grdStock->TextMatrix(catalogue->grdStock->Row(), 0);

    // Five added to its stock by the dialog's Enter.
    Form::setModalHook([](Form& f) {
        auto& dialog = static_cast<marlbeck::frmPOSTotal&>(f);
        dialog.txtAdded->setText(QStringLiteral("5"));
        dialog.cmdAdd_Click();
    });
    const double stockMs = bench::timeOnce([&] { catalogue->cmdAdd_Click(); });
    Form::setModalHook({});
    const double rawUpdateMs = bench::timeOnce(
        [&] { cn->Execute(QStringLiteral("UPDATE POS SET Stock = Stock + 5 WHERE Code = ?"), {Variant(code)}); });

    std::printf("%d products; edited and stocked %s (stock now %s)\n", raw.RecordCount(), qPrintable(code),
                qPrintable(catalogue->grdStock->TextMatrix(catalogue->grdStock->Row(), 4)));
    const std::vector<int> widths{-40, 10, 26};
    bench::printRow(widths, {"step", "ms", "baseline ms"});
    bench::printRow(
        widths, {"open the catalogue", bench::fixed(openMs, 1), bench::fixed(rawOpenMs, 1) + " (raw recordset open)"});
    bench::printRow(widths, {"save an edit (Enter, grid bound anew)", bench::fixed(editMs, 1),
                             bench::fixed(rawUpdateMs, 2) + " (raw one-row update)"});
    bench::printRow(widths, {"add stock (Enter, grid bound anew)", bench::fixed(stockMs, 1),
                             bench::fixed(rawUpdateMs, 2) + " (raw one-row update)"});
    catalogue->Unload();
    return 0;
}
