// Times a bill line added and a bill line deleted from the middle of a bill at the cashier while Recovery.log holds
// 500 running sessions of 30 lines each: the changes of the record, the grid and the recovery file. Beside it,
// measured in the same run: one replacement of the same recovery file (read whole, written whole through a
// temporary file and renamed), the floor of any change that reaches the file. The cashier is the real window on a
// fresh data folder; prints medians over the samples.
//
//   bench_bill_change [sessions] [lines] [samples]
#include "server/cashier/frmCashier.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"

#include "bench/BenchSupport.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/FlexGrid.h"

#include <QAction>
#include <QApplication>

#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

void seed(int workstations, int lines)
{
    bench::addWorkstations(workstations, bench::cafeWorkstation);
    bench::fillTable("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES (?,?,?,?)", lines + 1,
                     [](int k) -> QList<platform::Variant> {
                         return {QStringLiteral("P%1").arg(1000 + k),
                                 QStringLiteral("Snack number %1, 50 g bag").arg(k), platform::Currency::fromRaw(4567),
                                 platform::Currency::fromRaw(12500)};
                     });
}

// The file as the server writes it: the session lines first, then each workstation's bill and its total.
QByteArray recoveryFile(int workstations, int lines)
{
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= workstations; ++n)
        text += QByteArray::number(n) + "=|3|12/12/2026 9:" + QByteArray::number(n % 60).rightJustified(2, '0') +
                ":07 AM|12:00:00 AM||" + QByteArray::number(n % 7) + ".5||\r\n";
    for (int n = 1; n <= workstations; ++n) {
        text += "[" + QByteArray::number(n) + "]\r\n";
        for (int k = 1; k <= lines; ++k)
            text += QByteArray::number(k) + "=|P" + QByteArray::number(1000 + k) + "|Snack number " +
                    QByteArray::number(k) + ", 50 g bag|0.4567|1.25|1||\r\n";
        text += "Total=" + QByteArray::number(lines) + ".25\r\n";
    }
    return text;
}

// Add Billing of the action panel for workstation `pc`, opened on its bill of `lines` lines; null (with a line
// printed) when it did not open so.
frmCashier* openCashier(qint16 pc, int lines)
{
    SelectedPC().assign({pc});
    frmCashier& w = forms::Fresh<frmCashier>();
    w.setCashierAction(caSaleOfGoods);
    w.setCashierStatus(csEntering);
    w.setCashierType(ctWorkstation);
    if (bench::showAndActivate(w, 60000) && w.Settlement().TotalRowInGrid() == lines)
        return &w;
    std::printf("the cashier did not open with the bill of %d lines (%d shown)\n", lines,
                w.Settlement().TotalRowInGrid());
    return nullptr;
}

// The milliseconds of each change and of the raw replacement of the file, sample after sample.
struct Samples {
    std::vector<double> adds, deletes, raws;
    bool whole = true;
};

// A line of `code` added (the Enter of the unit count) and then the middle line deleted, each timed alone, and the
// file replaced raw.
void change(frmCashier& w, qint16 pc, int lines, const QString& code, Samples& s)
{
    s.adds.push_back(bench::enterCashierLine(w, code));
    s.whole = s.whole && w.Settlement().TotalRowInGrid() == lines + 1 &&
              clsRecovery().Billings(pc).size() == size_t(lines + 1);

    w.grdMajorPOS->setRow(lines / 2);
    // The question is answered Yes by the unattended prompts.
    s.deletes.push_back(bench::timeOnce([&] { w.mnuDelete->trigger(); }));
    s.whole = s.whole && w.Settlement().TotalRowInGrid() == lines && clsRecovery().Billings(pc).size() == size_t(lines);

    const QString file = RecoveryFilePath();
    s.raws.push_back(bench::timeOnce([&] { s.whole = bench::replaceWhole(file) && s.whole; }));
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int sessions = program.number(1, 500, 2, 2000);
    const int lines = program.number(2, 30, 3, 200);
    const int samples = program.number(3, 15, 1, 200);

    seed(sessions, lines);
    const QByteArray text = recoveryFile(sessions, lines);
    if (!bench::writeFile(RecoveryFilePath(), text))
        return 2;

    // A workstation in the middle of the file.
    const qint16 pc = qint16(sessions / 2);
    frmCashier* w = openCashier(pc, lines);
    if (!w)
        return 2;
    Samples s;
    for (int i = 0; i < samples; ++i)
        change(*w, pc, lines, QStringLiteral("P%1").arg(1000 + lines + 1), s);
    const bench::Spread add = bench::spread(s.adds), del = bench::spread(s.deletes);
    std::printf("Recovery.log of %d sessions with %d lines (%lld KB): a line added median %.2f ms (min %.2f, max "
                "%.2f), a line deleted from the middle median %.2f ms (min %.2f, max %.2f) over %d samples; raw "
                "replacement of the file: median %.2f ms\n",
                sessions, lines, static_cast<long long>(text.size() / 1024), add.median, add.min, add.max, del.median,
                del.min, del.max, samples, bench::median(s.raws));
    if (!s.whole)
        std::printf("a change did not reach the bill whole\n");
    w->Unload();
    ReleaseProgram();
    return s.whole ? 0 : 1;
}
