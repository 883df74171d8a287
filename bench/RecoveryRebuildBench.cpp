// Times the rebuild of every workstation record at server start: 500 workstations in the workstation table, each
// with a running session and a full bill in Recovery.log. Prints one line per bill size.
//
//   bench_recovery_rebuild [workstations] [runs]
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"

#include "server/foundation/DefaultData.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"

#include "common/clsError.h"
#include "platform/data/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace marlbeck;

namespace {

void seedTable(int workstations)
{
    auto cn = std::make_shared<platform::Connection>();
    cn->Open(DatabaseConnectionString());
    cn->BeginTrans();
    for (int n = 1; n <= workstations; ++n)
        cn->Execute("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
                    "VALUES (?,?,?,?,?)",
                    {qint16(n), QStringLiteral("PC%1").arg(n, 3, 10, QChar('0')), QStringLiteral("CAFE-PC%1").arg(n),
                     QStringLiteral("192.168.%1.%2").arg(n / 250).arg(n % 250 + 1), "Default"});
    cn->CommitTrans();
}

// The file as the server writes it: the session lines first, then each workstation's bill and its total.
QByteArray recoveryFile(int workstations, int lines)
{
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= workstations; ++n) {
        const bool member = n % 2 == 0;
        text += QByteArray::number(n) + "=|" + (member ? "2" : "3") +
                "|12/12/2026 9:" + QByteArray::number(n % 60).rightJustified(2, '0') + ":07 AM|12:00:00 AM|" +
                (member ? "M-" + QByteArray::number(n) : QByteArray()) + "|" + QByteArray::number(n % 7) + ".5||\r\n";
    }
    for (int n = 1; n <= workstations; ++n) {
        text += "\r\n[" + QByteArray::number(n) + "]\r\n";
        for (int k = 1; k <= lines; ++k)
            text += QByteArray::number(k) + "=|P" + QByteArray::number(1000 + k) + "|Snack number " +
                    QByteArray::number(k) + ", 50 g bag|0.4567|1.25|" + QByteArray::number(k % 4 + 1) + "||\r\n";
        text += "Total=" + QByteArray::number(lines * 3) + ".75\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int workstations = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    QTemporaryDir dir;
    const QString data = dir.path() + "/Data/";
    QDir().mkpath(data);
    BuildDefaultData(data);
    setDataPath(data);
    setDatabasePath(data + "Corda.mdb");
    setSettingsFilePath(data + "Corda.ini");
    setPolicyFilePath(data + "Default.chr");
    setRecoveryFilePath(data + "Recovery.log");
    setErrorLogPath(data + "Error.log");
    common::ErrorHandler().setTraceMode(common::LogOnly);
    seedTable(workstations);

    int failures = 0;
    for (int lines : {10, 30}) {
        const QByteArray text = recoveryFile(workstations, lines);
        QFile f(RecoveryFilePath());
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 2;
        f.close();

        std::vector<double> seconds;
        for (int r = 0; r < runs; ++r) {
            ReleasePCs();
            ReleaseWorkstationList(); // the table is read again too, as at a start of the server
            const auto t0 = std::chrono::steady_clock::now();
            clsPCs& pcs = PCs();
            const auto t1 = std::chrono::steady_clock::now();
            seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
            // Every record must have come back whole.
            qint64 billed = 0;
            for (const auto& pc : pcs)
                billed += pc->BillingCount();
            if (pcs.Count() != workstations || billed != qint64(workstations) * lines ||
                pcs.Item(workstations)->Status() == pcAvailable)
                ++failures;
        }
        std::sort(seconds.begin(), seconds.end());
        std::printf("rebuild of %d workstations, %d bill lines each (Recovery.log %lld KB): median %.3f s, "
                    "min %.3f s, max %.3f s over %d runs\n",
                    workstations, lines, static_cast<long long>(text.size() / 1024), seconds[seconds.size() / 2],
                    seconds.front(), seconds.back(), runs);
    }
    ReleasePCs();
    ReleaseWorkstationList();
    if (failures)
        std::printf("%d rebuilds came back incomplete\n", failures);
    return failures ? 1 : 0;
}
