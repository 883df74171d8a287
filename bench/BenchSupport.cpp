#include "bench/BenchSupport.h"

#include "server/cashier/frmCashier.h"
#include "server/foundation/DefaultData.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/cTray.h"
#include "server/shell/clsPassword.h"
#include "server/shell/frmContainer.h"
#include "tools/wsim/Workstation.h"

#include "common/clsError.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CAFE_DRY_RUN", "1");
    // Qt wants a private runtime folder; a bench run without a login session has none, so it gets one of its own
    // (its child processes inherit it), removed when the bench ends.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        if (runtime.isValid()) {
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        }
    }
}

int numberArgument(int argc, char** argv, int index, int fallback, int least, int most)
{
    return argc > index ? std::clamp(std::atoi(argv[index]), least, most) : fallback;
}

QString makeDataFolder(const QTemporaryDir& dir, const QString& folder)
{
    const QString data = dir.path() + "/" + folder;
    QDir().mkpath(data);
    marlbeck::BuildDefaultData(data);
    return data;
}

void useDataFolder(const QString& data)
{
    marlbeck::setDataPath(data);
    marlbeck::InitPaths();
    common::ErrorHandler().setTraceMode(common::LogOnly);
}

ServerProgram::ServerProgram(int& argc, char** argv)
    : m_argc(argc), m_argv(argv), m_prepared((prepareEnvironment(), true)), m_app(argc, argv),
      m_data(makeDataFolder(m_dir))
{
    // The application takes its own options out of the arguments: the bench reads what is left.
    m_argc = argc;
    useDataFolder(m_data);
}

int ServerProgram::number(int index, int fallback, int least, int most) const
{
    return numberArgument(m_argc, m_argv, index, fallback, least, most);
}

marlbeck::frmContainer* openMainWindow()
{
    marlbeck::InitMenuTable();
    marlbeck::cTray::setTrayAvailableForTests(false);
    if (!marlbeck::OperatorSecurity().Validate("admin", "admin")) {
        std::printf("the default operator cannot log in\n");
        return nullptr;
    }
    marlbeck::frmContainer& main = marlbeck::forms::frmContainer();
    main.Show(platform::ShowStyle::Modeless);
    return &main;
}

bool showAndActivate(platform::Form& window, int ms)
{
    window.Show(platform::ShowStyle::Modeless);
    return waitFor([&] { return platform::Form::activeForm() == &window; }, ms);
}

double enterCashierLine(marlbeck::frmCashier& cashier, const QString& code)
{
    cashier.txtCode->setText(code);
    cashier.txtUnit->setText(QStringLiteral("1"));
    cashier.txtUnit->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    return timeOnce([&] { QApplication::sendEvent(cashier.txtUnit, &enter); });
}

void fillTable(const QString& sql, int rows, const std::function<QList<platform::Variant>(int)>& values)
{
    platform::Connection cn;
    cn.Open(marlbeck::DatabaseConnectionString());
    cn.BeginTrans();
    for (int n = 1; n <= rows; ++n)
        cn.Execute(sql, values(n));
    cn.CommitTrans();
}

WorkstationRow cafeWorkstation(int n)
{
    return {QStringLiteral("PC%1").arg(n, 3, 10, QChar('0')), QStringLiteral("CAFE-PC%1").arg(n),
            QStringLiteral("192.168.%1.%2").arg(n / 250).arg(n % 250 + 1)};
}

WorkstationRow fleetWorkstation(int n)
{
    return {QStringLiteral("PC%1").arg(n, 3, 10, QChar('0')), wsim::Fleet::nameOf(QStringLiteral("WS"), n - 1),
            wsim::Fleet::addressOf(QStringLiteral("10.0."), n - 1)};
}

void addWorkstations(int count, const std::function<WorkstationRow(int)>& row)
{
    fillTable("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
              "VALUES (?,?,?,?,'Default')",
              count, [&](int n) -> QList<platform::Variant> {
                  const WorkstationRow r = row(n);
                  return {qint16(n), r.caption, r.machineName, r.machineIP};
              });
}

qint64 countRows(const platform::ConnectionPtr& cn, const QString& table)
{
    platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table), cn, platform::adOpenStatic,
            platform::adLockReadOnly);
    return qint64(rs.Fields("n").Value().toDouble());
}

void addGeneratedRows(const platform::ConnectionPtr& cn, qint64 rows, const QString& insertFromN)
{
    if (rows <= 0)
        return;
    cn->BeginTrans();
    cn->Execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows) +
        insertFromN);
    cn->CommitTrans();
}

void trimTable(const platform::ConnectionPtr& cn, const QString& table, qint64 rows)
{
    cn->Execute(QStringLiteral("DELETE FROM %1 WHERE rowid > %2").arg(table).arg(rows));
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

bool replaceWhole(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = in.readAll();
    in.close();
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void pause(int ms)
{
    waitFor([] { return false; }, ms);
}

std::vector<double> timeRuns(int runs, const std::function<void()>& body, const std::function<void()>& prepare)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        if (prepare)
            prepare();
        ms.push_back(timeOnce(body));
    }
    return ms;
}

double timeOnce(const std::function<void()>& body)
{
    QElapsedTimer clock;
    clock.start();
    body();
    return double(clock.nsecsElapsed()) / 1e6;
}

Spread spread(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

double median(std::vector<double> values)
{
    return spread(std::move(values)).median;
}

double medianMs(int runs, const std::function<void()>& body, const std::function<void()>& prepare)
{
    return median(timeRuns(runs, body, prepare));
}

void printRow(const std::vector<int>& widths, const QStringList& cells)
{
    QString line;
    for (qsizetype c = 0; c < cells.size(); ++c) {
        const int width = c < qsizetype(widths.size()) ? widths[size_t(c)] : 0;
        if (c > 0)
            line += QLatin1Char(' ');
        line += width < 0 ? cells[c].leftJustified(-width) : cells[c].rightJustified(width);
    }
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace bench
