// Times the search dialog over a big cafe's catalogue: an "ALL" search by a text, by a number and by a date, each
// applied to the catalogue and shown in its grid, and Show All bringing every product back. Beside them, in the
// same run: the same rows read by a raw statement with the same conditions. Each step runs a few times, the
// catalogue showing every product again before each search: the first run (the dialog made for the first time in
// the program), the median of all (each for a text other than the one the dialog kept, so each writes the settings
// file), and the median of the same search again (the text the dialog offers) are printed, the raw statement's
// median beside them; the ratio is the new text's.
//
//   bench_search [products] [runs]        (default: 50000 products, 5 runs)
#include "bench/BenchSupport.h"
#include "platform/data/Recordset.h"
#include "platform/ui/FlexGrid.h"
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
const QString kFill = QStringLiteral(
    "INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, Supplier, Department, Reminder, "
    "CreatedDate, UpdatedDate, ServiceType) "
    "SELECT printf('P%06d', i), 'Product number ' || i, 10000 + (i % 97) * 500, 25000 + (i % 89) * 500, i % 200, "
    "'S' || (i % 40), 'D' || (i % 12), i % 7, date('2026-01-01', '+' || (i % 300) || ' days'), "
    "date('2026-01-01', '+' || (i % 300) || ' days'), 0 FROM n");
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
    const int runs = program.number(2, 5, 1, 100);
    auto cn = std::make_shared<Connection>();
    cn->Open(marlbeck::DatabaseConnectionString());
    bench::addGeneratedRows(cn, products, kFill);
    marlbeck::MenuState().setSubMenuSelected(31);
    marlbeck::frmPOS& catalogue = marlbeck::forms::frmPOS();
    catalogue.Show();

    struct Step {
        const char* name;
        const char* text;
        const char* raw;
    };
    struct Result {
        double first = 0, ms = 0, again = 0, rawMs = 0;
        QString found;
        int rawRows = 0;
    };
    Step steps[] = {
        {"ALL by a text (\"number 123\")", "number 123",
         "SELECT Code FROM POS WHERE Code LIKE '%number 123%' OR Description LIKE '%number 123%' OR Supplier LIKE "
         "'%number 123%' OR Department LIKE '%number 123%'"},
        {"ALL by a number (\"150\")", "150",
         "SELECT Code FROM POS WHERE CostPrice = 150 OR SellingPrice = 150 OR Stock = 150 OR Reminder = 150"},
        {"ALL by a date (\"3/1/2026\")", "3/1/2026",
         "SELECT Code FROM POS WHERE CreatedDate = '2026-03-01' OR UpdatedDate = '2026-03-01'"},
    };
    Result results[3];
    for (int i = 0; i < 3; ++i) {
        const Step& step = steps[i];
        Result& result = results[i];
        const QString text = QString::fromLatin1(step.text);
        const std::vector<double> times = bench::timeRuns(
            runs, [&] { searchAll(catalogue, text); }, [&] { showAllWithAnotherText(catalogue); });
        result.first = times.front();
        result.ms = bench::median(times);
        // The same search again, for the text the dialog offers.
        result.again = bench::medianMs(
            runs, [&] { searchAll(catalogue, text); }, [&] { catalogue.cmdShowAll_Click(); });
        result.found = catalogue.txtRecordFound->text();
        result.rawMs = bench::medianMs(runs, [&] {
            Recordset raw;
            raw.Open(QString::fromLatin1(step.raw), cn, adOpenStatic, adLockReadOnly);
            result.rawRows = raw.RecordCount();
        });
    }
    const double showAllMs = bench::medianMs(
        runs, [&] { catalogue.cmdShowAll_Click(); }, [&] { searchAll(catalogue, QString::fromLatin1(steps[0].text)); });
    Recordset all;
    const double rawAllMs = bench::medianMs(runs, [&] {
        if (all.State() != adStateClosed)
            all.Close();
        all.Open("SELECT Code, Description, CostPrice AS [Cost Price], SellingPrice AS [Selling Price], Stock, "
                 "Supplier, Department, Reminder, CreatedDate AS [Created Date], UpdatedDate AS [Updated Date], "
                 "ServiceType AS [Service Type] FROM POS ORDER BY Code",
                 cn, adOpenStatic, adLockBatchOptimistic);
    });

    std::printf("%d products (%d runs of each step, ms)\n", all.RecordCount(), runs);
    const std::vector<int> widths{-34, 8, 10, 8, 8, 10, 28, 8};
    bench::printRow(widths, {"step", "first", "new text", "again", "found", "raw rows", "baseline (median)", "ratio"});
    for (int i = 0; i < 3; ++i)
        bench::printRow(widths,
                        {QString::fromLatin1(steps[i].name), bench::fixed(results[i].first, 1),
                         bench::fixed(results[i].ms, 1), bench::fixed(results[i].again, 1), results[i].found,
                         QString::number(results[i].rawRows), bench::fixed(results[i].rawMs, 1) + " (raw select)",
                         bench::fixed(results[i].ms / results[i].rawMs, 2) + u'x'});
    bench::printRow(widths,
                    {"Show All", "", bench::fixed(showAllMs, 1), "", QString::number(catalogue.grdStock->Rows() - 1),
                     QString::number(all.RecordCount()), bench::fixed(rawAllMs, 1) + " (raw recordset open)",
                     bench::fixed(showAllMs / rawAllMs, 2) + u'x'});
    catalogue.Unload();
    return 0;
}
