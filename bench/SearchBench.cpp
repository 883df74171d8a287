// Times the search dialog over a big cafe's catalogue, in rounds: an "ALL" search by a text, by a number and by a
// date, each applied to the catalogue and shown in its grid (drawn), and Show All bringing every product back. Each
// search is for a text other than the one the dialog kept, so each writes the settings file; the catalogue shows
// every product again before each. Beside each step, in the same round, the plain work it must do: the same rows read
// by a plain sqlite3_step loop over a statement with the same conditions (for Show All, every row).
//
//   bench_search [products] [rounds]        (default: 50000 products, 3 rounds)
#include "bench/BenchSupport.h"
#include "platform/ui/FlexGrid.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/frmPOS.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"

#include <QComboBox>
#include <QLineEdit>

#include <cstdio>

using namespace platform;

namespace {
// An "ALL" search for `text` from the catalogue's Search button, as the operator makes it.
void searchAll(marlbeck::frmPOS& catalogue, const QString& text)
{
    catalogue.cmdSearch_Click();
    marlbeck::frmSearch& dialog = marlbeck::forms::frmSearch();
    dialog.cboSearchBy->setCurrentIndex(0);
    dialog.txtSearch->setText(text);
    dialog.cmdSearch_Click();
}

// Every product shown again, and another text left in the search dialog, which it offers next time: the next
// search is for a new text, written to the settings file when the dialog closes.
void showAllWithAnotherText(marlbeck::frmPOS& catalogue)
{
    catalogue.cmdShowAll_Click();
    catalogue.cmdSearch_Click();
    marlbeck::frmSearch& dialog = marlbeck::forms::frmSearch();
    dialog.txtSearch->setText(dialog.txtSearch->text() + QStringLiteral(" before"));
    dialog.cmdExit_Click();
}
} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int products = program.number(1, 50000, 10);
    const int rounds = program.number(2, bench::DefaultRounds, 1, 100);
    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addProducts(cn, products);
    marlbeck::MenuState().setSubMenuSelected(31);
    marlbeck::frmPOS& catalogue = marlbeck::forms::frmPOS();
    catalogue.Show();
    const QString file = marlbeck::DatabasePath();
    const QString columns = QStringLiteral("SELECT Code, Description, CostPrice, SellingPrice, Stock, Supplier, "
                                           "Department, Reminder, CreatedDate, UpdatedDate, ServiceType FROM POS ");

    struct Step {
        const char* name;
        const char* text;
        const char* where;
    };
    const Step steps[] = {
        {"ALL by a text (\"number 123\")", "number 123",
         "WHERE Code LIKE '%number 123%' OR Description LIKE '%number 123%' OR Supplier LIKE '%number 123%' OR "
         "Department LIKE '%number 123%'"},
        {"ALL by a number (\"150\")", "150",
         "WHERE CostPrice = 1500000 OR SellingPrice = 1500000 OR Stock = 150 OR Reminder = 150"},
        {"ALL by a date (\"3/1/2026\")", "3/1/2026", "WHERE CreatedDate = '2026-03-01' OR UpdatedDate = '2026-03-01'"},
    };
    const QString plainRows = QStringLiteral("the same rows read by a plain sqlite3_step loop");
    bench::RoundTable table;
    QStringList found;
    for (int r = 0; r < rounds; ++r) {
        found.clear();
        for (const Step& step : steps) {
            showAllWithAnotherText(catalogue);
            const QString text = QString::fromLatin1(step.text);
            int rows = 0;
            table.time(
                QString::fromLatin1(step.name),
                [&] {
                    searchAll(catalogue, text);
                    catalogue.grab();
                },
                [&] { rows = bench::plainRead(file, columns + step.where + " ORDER BY Code"); }, plainRows);
            found << catalogue.txtRecordFound->text() + "/" + QString::number(rows);
        }
        table.time(
            QStringLiteral("Show All"),
            [&] {
                catalogue.cmdShowAll_Click();
                catalogue.grab();
            },
            [&] { bench::plainRead(file, columns + "ORDER BY Code"); }, plainRows);
    }
    std::printf("%d products; found by the searches (the window / the plain statement): %s\n", products,
                qPrintable(found.join(QStringLiteral(", "))));
    table.print();
    catalogue.Unload();
    return 0;
}
