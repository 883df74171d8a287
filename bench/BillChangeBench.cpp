// Times a bill line added and a bill line deleted from the middle of a bill at the cashier while Recovery.log holds
// 500 running sessions of 30 lines each: the changes of the record, the grid and the recovery file. Beside each, in
// the same round, the plain work: one replacement of the same recovery file (read whole, written whole through a
// temporary file and renamed), and for an added line the code looked up by a plain statement. The cashier is the
// real window on a fresh data folder; each round prints the medians of its samples.
//
//   bench_bill_change [sessions] [lines] [samples a round] [rounds]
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

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    const int sessions = program.number(1, 500, 2, 2000);
    const int lines = program.number(2, 30, 3, 200);
    const int samples = program.number(3, 5, 1, 200);
    const int rounds = program.number(4, bench::DefaultRounds, 1);

    seed(sessions, lines);
    const QByteArray text = bench::recoveryText(sessions, lines);
    if (!bench::writeFile(RecoveryFilePath(), text))
        return 2;

    // A workstation in the middle of the file.
    const qint16 pc = qint16(sessions / 2);
    frmCashier* w = openCashier(pc, lines);
    if (!w)
        return 2;
    const QString code = QStringLiteral("P%1").arg(1000 + lines + 1);
    const QString file = RecoveryFilePath();
    bool whole = true;
    bench::RoundTable table;
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> adds, deletes, plainAdds, plainDeletes;
        for (int i = 0; i < samples; ++i) {
            adds.push_back(bench::enterCashierLine(*w, code));
            whole = whole && w->Settlement().TotalRowInGrid() == lines + 1 &&
                    clsRecovery().Billings(pc).size() == size_t(lines + 1);
            w->grdMajorPOS->setRow(lines / 2);
            // The question is answered Yes by the unattended prompts.
            deletes.push_back(bench::timeOnce([&] { w->mnuDelete->trigger(); }));
            whole = whole && w->Settlement().TotalRowInGrid() == lines &&
                    clsRecovery().Billings(pc).size() == size_t(lines);
            plainAdds.push_back(bench::timeOnce([&] {
                bench::plainRead(DatabasePath(), QStringLiteral("SELECT Code, Description, CostPrice, SellingPrice "
                                                                "FROM POS WHERE Code = '%1'")
                                                     .arg(code));
                whole = bench::replaceWhole(file) && whole;
            }));
            plainDeletes.push_back(bench::timeOnce([&] { whole = bench::replaceWhole(file) && whole; }));
        }
        table.add(QStringLiteral("a line added"), bench::median(adds), bench::median(plainAdds),
                  QStringLiteral("the code looked up by a plain statement, Recovery.log replaced once"));
        table.add(QStringLiteral("a line deleted from the middle"), bench::median(deletes), bench::median(plainDeletes),
                  QStringLiteral("Recovery.log replaced once"));
    }
    std::printf("Recovery.log of %d sessions with %d lines (%lld KB); the median of %d samples a round\n", sessions,
                lines, static_cast<long long>(text.size() / 1024), samples);
    table.print();
    if (!whole)
        std::printf("a change did not reach the bill whole\n");
    w->Unload();
    ReleaseProgram();
    return whole ? 0 : 1;
}
