// Times a bill line added and a bill line deleted from the middle of a bill at the cashier while Recovery.log holds
// 500 running sessions of 30 lines each: the changes of the record, the grid and the recovery file. Beside it,
// measured in the same run: one replacement of the same recovery file (read whole, written whole through a
// temporary file and renamed), the floor of any change that reaches the file. The cashier is the real window on a
// fresh data folder; prints medians over the samples.
//
//   bench_bill_change [sessions] [lines] [samples]
#include "server/cashier/frmCashier.h"
#include "server/foundation/DefaultData.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"

#include "common/clsError.h"
#include "platform/data/Connection.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void seed(int workstations, int lines)
{
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    cn->BeginTrans();
    for (int n = 1; n <= workstations; ++n)
        cn->Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                    "VALUES (?,?,?,?,?)",
                    {qint16(n), QStringLiteral("PC%1").arg(n, 3, 10, QChar('0')), QStringLiteral("CAFE-PC%1").arg(n),
                     QStringLiteral("192.168.%1.%2").arg(n / 250).arg(n % 250 + 1), "Default"});
    for (int k = 1; k <= lines + 1; ++k)
        cn->Execute("INSERT INTO POS (Code, Description, CostPrice, SellingPrice) VALUES (?,?,?,?)",
                    {QStringLiteral("P%1").arg(1000 + k), QStringLiteral("Snack number %1, 50 g bag").arg(k),
                     platform::Currency::fromRaw(4567), platform::Currency::fromRaw(12500)});
    cn->CommitTrans();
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

// The floor: the whole file read and written again through a temporary file.
double rawReplace(const QString& file)
{
    QElapsedTimer clock;
    clock.start();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = in.readAll();
    in.close();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return 0;
    return clock.nsecsElapsed() / 1e6;
}

void press(QWidget* w)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &key);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CAFE_DRY_RUN", "1");
    QApplication app(argc, argv);
    const int sessions = argc > 1 ? std::clamp(atoi(argv[1]), 2, 2000) : 500;
    const int lines = argc > 2 ? std::clamp(atoi(argv[2]), 3, 200) : 30;
    const int samples = argc > 3 ? std::clamp(atoi(argv[3]), 1, 200) : 15;

    QTemporaryDir dir;
    const QString data = dir.path() + "/Data/";
    QDir().mkpath(data);
    BuildDefaultData(data);
    setDataPath(data);
    InitPaths();
    common::ErrorHandler().setTraceMode(common::LogOnly);
    seed(sessions, lines);
    const QByteArray text = recoveryFile(sessions, lines);
    QFile f(RecoveryFilePath());
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return 2;
    f.close();

    // Add Billing of the action panel for a workstation in the middle of the file.
    const qint16 pc = qint16(sessions / 2);
    SelectedPC().assign({pc});
    frmCashier& w = forms::Fresh<frmCashier>();
    w.setCashierAction(caSaleOfGoods);
    w.setCashierStatus(csEntering);
    w.setCashierType(ctWorkstation);
    w.Show(platform::ShowStyle::Modeless);
    if (!waitFor([&] { return platform::Form::activeForm() == &w; }, 60000) || w.TotalRowInGrid != lines) {
        std::printf("the cashier did not open with the bill of %d lines (%d shown)\n", lines, w.TotalRowInGrid);
        return 2;
    }

    bool whole = true;
    std::vector<double> adds, deletes, raws;
    const QString added = QStringLiteral("P%1").arg(1000 + lines + 1);
    for (int i = 0; i < samples; ++i) {
        w.txtCode->setText(added);
        w.txtUnit->setText(QStringLiteral("1"));
        w.txtUnit->setFocus();
        QElapsedTimer clock;
        clock.start();
        press(w.txtUnit);
        adds.push_back(clock.nsecsElapsed() / 1e6);
        whole = whole && w.TotalRowInGrid == lines + 1 && clsRecovery().Billings(pc).size() == size_t(lines + 1);

        w.grdMajorPOS->setRow(lines / 2);
        clock.restart();
        w.mnuDelete->trigger(); // the question is answered Yes by the unattended prompts
        deletes.push_back(clock.nsecsElapsed() / 1e6);
        whole = whole && w.TotalRowInGrid == lines && clsRecovery().Billings(pc).size() == size_t(lines);

        raws.push_back(rawReplace(RecoveryFilePath()));
    }
    std::printf("Recovery.log of %d sessions with %d lines (%lld KB): a line added median %.2f ms (min %.2f, max "
                "%.2f), a line deleted from the middle median %.2f ms (min %.2f, max %.2f) over %d samples; raw "
                "replacement of the file: median %.2f ms\n",
                sessions, lines, static_cast<long long>(text.size() / 1024), median(adds),
                *std::min_element(adds.begin(), adds.end()), *std::max_element(adds.begin(), adds.end()),
                median(deletes), *std::min_element(deletes.begin(), deletes.end()),
                *std::max_element(deletes.begin(), deletes.end()), samples, median(raws));
    if (!whole)
        std::printf("a change did not reach the bill whole\n");
    w.Unload();
    ReleaseProgram();
    return whole ? 0 : 1;
}
