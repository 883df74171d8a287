// Times the product catalogue over a big cafe's table, in rounds: opening it (the grid bound and formatted, the
// window drawn), saving an edit through the product editor and adding stock through the add-stock dialog, each with
// the grid bound anew as the window does. Beside each step, in the same round, the plain work it must do: the same
// rows read by a plain sqlite3_step loop; for a save, the one-row change written by a plain statement and the rows
// read again the same way.
//
//   bench_catalogue [products] [rounds]        (default: 50000 products, 3 rounds)
#include "bench/BenchSupport.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FlexGrid.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/frmPOS.h"
#include "server/pos/frmPOSStock.h"
#include "server/pos/frmPOSTotal.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QLineEdit>

#include <sqlite3.h>

#include <cstdio>

using namespace platform;

namespace {

const QString kRows = QStringLiteral("SELECT Code, Description, CostPrice, SellingPrice, Stock, Supplier, Department, "
                                     "Reminder, CreatedDate, UpdatedDate, ServiceType FROM POS ORDER BY Code");

// A one-row change by a plain statement, on a connection of its own, then the rows read again.
void plainSave(const QString& file, const QString& change)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, change.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    bench::plainRead(file, kRows);
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int products = program.number(1, 50000, 10);
    const int rounds = program.number(2, bench::DefaultRounds, 1);
    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addProducts(cn, products);
    const QString file = marlbeck::DatabasePath();
    const QString saved = QStringLiteral("a one-row change by a plain statement, the rows read again by a plain "
                                         "sqlite3_step loop");

    bench::RoundTable table;
    QString code, stock;
    for (int r = 0; r < rounds; ++r) {
        marlbeck::MenuState().setSubMenuSelected(31);
        marlbeck::frmPOS* catalogue = nullptr;
        table.time(
            QStringLiteral("open the catalogue, drawn"),
            [&] {
                catalogue = &marlbeck::forms::frmPOS();
                catalogue->Show();
                catalogue->grab();
            },
            [&] { bench::plainRead(file, kRows); }, QStringLiteral("the same rows read by a plain sqlite3_step loop"));

        // An edit of a product in the middle of the table, saved by the editor's Enter.
        qint16 row = qint16(qMin(products / 2, 30000) + r);
        catalogue->grid().SelectRow(row);
        code = catalogue->grdStock->TextMatrix(catalogue->grdStock->Row(), 0);
        table.time(
            QStringLiteral("save an edit (Enter, grid bound anew)"),
            [&] {
                catalogue->cmdEdit_Click();
                marlbeck::forms::frmPOSStock().txtSell->setText(QStringLiteral("$9.99"));
                catalogue->cmdEnter_Click();
            },
            [&] { plainSave(file, QStringLiteral("UPDATE POS SET SellingPrice = 99900 WHERE Code = '%1'").arg(code)); },
            saved);

        // Five added to its stock by the dialog's Enter.
        Form::setModalHook([](Form& f) {
            auto& dialog = static_cast<marlbeck::frmPOSTotal&>(f);
            dialog.txtAdded->setText(QStringLiteral("5"));
            dialog.cmdAdd_Click();
        });
        table.time(
            QStringLiteral("add stock (Enter, grid bound anew)"), [&] { catalogue->cmdAdd_Click(); },
            [&] { plainSave(file, QStringLiteral("UPDATE POS SET Stock = Stock + 5 WHERE Code = '%1'").arg(code)); },
            saved);
        Form::setModalHook({});
        stock = catalogue->grdStock->TextMatrix(catalogue->grdStock->Row(), 4);
        catalogue->Unload();
    }
    std::printf("%d products; the last edited and stocked %s (stock now %s)\n", products, qPrintable(code),
                qPrintable(stock));
    table.print();
    return 0;
}
