// Times the bill changes of a running session with Recovery.log holding running sessions on 500 workstations (each
// with a bill of 10 lines, the one worked on with 100), through the windows as the operator works them, in rounds:
//   - a line added in the compact cashier (the Enter of the unit count) and line 1 of the 100-line bill deleted,
//     each one read of the file and one replacement of it;
//   - a session with 100 lines moved to a free workstation by the change of workstation;
//   - the plain work beside each, in each round: the file read and replaced whole once (read, temporary file,
//     rename).
// Nothing is cached between two changes: each reads the file anew.
//
//   bench_session_bill [workstations] [runs a round] [rounds]
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmWorkstationChangePC.h"
#include "server/monitor/frmWorkstationMenu.h"

#include "bench/BenchSupport.h"
#include "common/clsINI.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "server/foundation/ProgramPaths.h"
#include "server/shell/ProgramForms.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>

using namespace marlbeck;

namespace {

constexpr qint16 Worked = 1; // the workstation whose 100-line bill is changed and moved

// Workstations 1 to count; all but the last two in a running session with a bill of 10 lines, PC 1's of 100.
void seed(int count)
{
    bench::addWorkstations(count, bench::cafeWorkstation);
    bench::fillTable("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES ('P9', 'Cola can', 0.8, 1.5)",
                     1, [](int) { return QList<platform::Variant>(); });
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= count - 2; ++n)
        text += QByteArray::number(n) + "=|3|12/12/2026 9:15:00 AM|12:00:00 AM||5||\r\n";
    for (int n = 1; n <= count - 2; ++n) {
        const int lines = n == Worked ? 100 : 10;
        text += "\r\n[" + QByteArray::number(n) + "]\r\nTotal=" + QByteArray::number(lines * 2) + ".5\r\n";
        for (int k = 1; k <= lines; ++k)
            text += QByteArray::number(k) + "=|P" + QByteArray::number(1000 + k) + "|Snack number " +
                    QByteArray::number(k) + ", 50 g bag|0.45|1.25|2||\r\n";
    }
    bench::writeFile(RecoveryFilePath(), text);
}

// The operator's answers: Yes to "Delete Billing ?", OK to the message of a move; nothing printed.
class Operator : public platform::Prompts {
public:
    int msgBox(const QString&, int style, const QString&) override
    {
        return (style & 7) == platform::Msg::YesNo ? platform::Msg::Yes : platform::Msg::OK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> fileDialog(const platform::FileRequest&) override { return std::nullopt; }
    std::optional<QStringList> fileDialogMultiple(const platform::FileRequest&) override { return std::nullopt; }
    std::optional<quint32> colorDialog(quint32) override { return std::nullopt; }
    std::optional<platform::PrintChoice> printDialog(const platform::PrintRequest&) override { return std::nullopt; }
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The compact cashier of PC n, loaded and shown in its panel (not on the screen).
frmWorkstationMenu& compactCashier(qint16 n)
{
    SelectedPC().assign({n});
    frmWorkstationMenu& panel = forms::frmWorkstationMenu();
    panel.Load();
    panel.cmdTransaction_Click(1);
    return panel;
}

// Adds one unit of P9 and deletes line 1, run after run, so the bill stays at 100 lines; each step timed alone.
int benchCashier(int runs, double& add, double& remove)
{
    frmWorkstationMenu& panel = compactCashier(Worked);
    auto enter = [&](const QString& text) {
        panel.txtProduct->setText(text);
        int key = 13;
        panel.txtProduct_KeyPress(key);
    };
    add = bench::medianMs(
        runs, [&] { enter(QStringLiteral("1")); }, [&] { enter(QStringLiteral("P9")); });
    const int afterAdds = panel.POSLineCount();
    remove = bench::medianMs(
        runs, [&] { panel.mnuDelete_Click(); }, [&] { panel.grdMinorPOS->setRow(1); });
    const int failures = afterAdds != 100 + runs || panel.POSLineCount() != 100 ||
                                 PCs().Item(Worked)->BillingCount() != 100 ||
                                 clsRecovery().Billings(Worked).size() != 100
                             ? 1
                             : 0;
    panel.Unload();
    settle();
    return failures;
}

// The session of PC 1 moved to the last workstation (free) and back again, run after run.
int benchMove(int workstations, int runs, double& move)
{
    frmWorkstation& monitor = forms::frmWorkstation();
    qint16 from = Worked, to = qint16(workstations);
    move = bench::medianMs(
        runs,
        [&] {
            forms::frmWorkstationChangePC().cmdApply_Click();
            std::swap(from, to);
        },
        [&] {
            settle();
            monitor.lvMain->setSelectedItem(monitor.PCIcon(from));
            frmWorkstationChangePC& dialog = forms::frmWorkstationChangePC();
            dialog.Load();
            dialog.lvChangePC->setSelectedItem(dialog.lvChangePC->ListItems().Item(to));
        });
    settle();
    return PCs().Item(from)->BillingCount() != 100 || clsRecovery().Billings(from).size() != 100 ||
                   PCs().Item(to)->Status() != pcAvailable
               ? 1
               : 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::ServerProgram program(argc, argv);
    Operator answers;
    platform::Prompts::install(&answers);
    const int workstations = program.number(1, 500, 3);
    const int runs = program.number(2, 7, 1);
    const int rounds = program.number(3, bench::DefaultRounds, 1);

    seed(workstations);
    common::clsINI().WriteINI(SettingsFilePath(), "Workstation Options", "CashierMenu", "0"); // the compact cashier
    forms::frmWorkstation().Load();
    const qint64 size = QFile(RecoveryFilePath()).size();
    const QString path = RecoveryFilePath();

    int failures = 0;
    bench::RoundTable table;
    const QString once = QStringLiteral("Recovery.log read and replaced whole once");
    for (int r = 0; r < rounds; ++r) {
        double add = 0, remove = 0, move = 0;
        failures += benchCashier(runs, add, remove);
        // An even number of moves, so the session is back on its workstation for the next round.
        failures += benchMove(workstations, runs + runs % 2, move);
        const double replace = bench::medianMs(runs, [&] { bench::replaceWhole(path); });
        table.add(QStringLiteral("compact cashier, a line added to 100"), add, replace, once);
        table.add(QStringLiteral("compact cashier, line 1 of 100 deleted"), remove, replace, once);
        table.add(QStringLiteral("a session of 100 lines moved to a free PC"), move, replace, once);
    }
    std::printf("Recovery.log of %lld KB, %d workstations in a session; each round the medians of %d runs\n",
                static_cast<long long>(size / 1024), workstations - 2, runs);
    table.print();
    forms::frmWorkstation().Unload();
    settle();
    platform::Prompts::install(nullptr);
    if (failures)
        std::printf("%d checks failed\n", failures);
    return failures ? 1 : 0;
}
