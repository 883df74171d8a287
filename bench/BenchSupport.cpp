/*
 * Runs the server program on a throwaway data folder, fills its tables and recovery file with
 * generated content, and times operations beside plain baselines. A ServerProgram has to exist
 * first: it readies the environment, makes the application object and points the server's paths at
 * the new folder, which the helpers opening DatabaseConnectionString() then use. Generated rows
 * are computed from a running number, so the same counts give the same data in each run.
 * Measurements taken here go through timeOnce as milliseconds; they are summed up by spread or
 * kept as rounds, and reach the output through printRow.
 */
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
#include <QListWidget>
#include <QLineEdit>
#include <QSaveFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

void prepareEnvironment()
{
    // Qt reads this variable while the application object is constructed, so setting it later
    // would have no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CAFE_DRY_RUN", "1");
    // Qt wants a private runtime folder; a bench run without a login session has none, so it gets one of its own
    // (its child processes inherit it), removed when the bench ends.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Static, so the folder outlives this call and is removed only when the process ends; a
        // local one would vanish on return and leave the variable pointing at nothing.
        static QTemporaryDir runtime;
        if (runtime.isValid()) {
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        }
    }
}

// A missing argument gives `fallback` as it is, not clamped. Text that is no number reads as 0 and
// so becomes `least`: with a range of 2 to 2000, "abc" gives 2 and "5000" gives 2000. `least` must
// not exceed `most`.
int numberArgument(int argc, char** argv, int index, int fallback, int least, int most)
{
    return argc > index ? std::clamp(std::atoi(argv[index]), least, most) : fallback;
}

// The folder lives inside `dir` and goes with it, so `dir` must outlive any use of the returned
// path. `folder` has to bring its own trailing slash, as none is added here.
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

// Members are initialised in the order the class declares them, not the order written here. The
// comma expression prepares the environment before m_app is built, and m_dir exists before m_data
// is made inside it; moving those declarations would break the start. `argc` is a reference
// because QApplication keeps it and lowers it when it removes its own options.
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

// The operator is logged in before the main window is asked for. The caller must check for null,
// and does not own the window it gets.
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
    // Activation reaches the window through events, so they have to run before the test can
    // succeed.
    return waitFor([&] { return platform::Form::activeForm() == &window; }, ms);
}

double enterCashierLine(marlbeck::frmCashier& cashier, const QString& code)
{
    cashier.txtCode->setText(code);
    cashier.txtUnit->setText(QStringLiteral("1"));
    cashier.txtUnit->setFocus();
    // sendEvent runs the handler before it returns and does not take the event over, so the event
    // can live on the stack and the timing covers the whole handling. A posted event would return
    // at once and measure nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    return timeOnce([&] { QApplication::sendEvent(cashier.txtUnit, &enter); });
}

void fillTable(const QString& sql, int rows, const std::function<QList<platform::Variant>(int)>& values)
{
    platform::Connection cn;
    cn.Open(marlbeck::DatabaseConnectionString());
    fillTable(cn, sql, rows, values);
}

void fillTable(platform::Connection& cn, const QString& sql, int rows,
               const std::function<QList<platform::Variant>(int)>& values)
{
    // One transaction around all rows: without it SQLite would commit each insert separately, and
    // the disk work of that would dominate the filling.
    cn.BeginTrans();
    for (int n = 1; n <= rows; ++n)
        cn.Execute(sql, values(n));
    cn.CommitTrans();
}

// The remainder plus 1 keeps the last part of the address between 1 and 250: workstation 249 ends
// in 0.250, workstation 250 in 1.1. The caption is padded to three digits, the machine name is
// not.
WorkstationRow cafeWorkstation(int n)
{
    return {QStringLiteral("PC%1").arg(n, 3, 10, QChar('0')), QStringLiteral("CAFE-PC%1").arg(n),
            QStringLiteral("192.168.%1.%2").arg(n / 250).arg(n % 250 + 1)};
}

// The fleet counts from 0 and the table from 1, hence n - 1 for the name and the address while the
// caption keeps n.
WorkstationRow fleetWorkstation(int n)
{
    return {QStringLiteral("PC%1").arg(n, 3, 10, QChar('0')), wsim::Fleet::nameOf(QStringLiteral("WS"), n - 1),
            wsim::Fleet::addressOf(QStringLiteral("10.0."), n - 1)};
}

void addWorkstations(int count, const std::function<WorkstationRow(int)>& row)
{
    platform::Connection cn;
    cn.Open(marlbeck::DatabaseConnectionString());
    addWorkstations(cn, count, row);
}

void addWorkstations(platform::Connection& cn, int count, const std::function<WorkstationRow(int)>& row)
{
    fillTable(cn,
              "INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy]) "
              "VALUES (?,?,?,?,'Default')",
              count, [&](int n) -> QList<platform::Variant> {
                  // Called once per workstation and kept, so the three texts come from the same
                  // row. The ID is 16 bits wide, which limits `count` to 32767.
                  const WorkstationRow r = row(n);
                  return {qint16(n), r.caption, r.machineName, r.machineIP};
              });
}

// The table name goes into the statement as given, so a name with a space must come already
// bracketed, such as [Profit Sales].
qint64 countRows(const platform::ConnectionPtr& cn, const QString& table)
{
    platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table), cn, platform::adOpenStatic,
            platform::adLockReadOnly);
    // A double holds whole numbers exactly up to 2^53, far above any row count met here.
    return qint64(rs.Fields("n").Value().toDouble());
}

void addGeneratedRows(const platform::ConnectionPtr& cn, qint64 rows, const QString& insertFromN)
{
    // The recursion yields its first row, i = 1, before it tests the limit, so a count of 0 would
    // still insert one row without this return.
    if (rows <= 0)
        return;
    cn->BeginTrans();
    // Only the prefix passes through arg(). `insertFromN` is appended afterwards because it may
    // hold printf formats such as %06d, which arg() would take for place markers.
    cn->Execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(rows) +
        insertFromN);
    cn->CommitTrans();
}

// Works by rowid, so it keeps exactly `rows` rows only while the rowids run from 1 without gaps,
// as they do in a table filled by inserts alone. With 0 it empties the table.
void trimTable(const platform::ConnectionPtr& cn, const QString& table, qint64 rows)
{
    cn->Execute(QStringLiteral("DELETE FROM %1 WHERE rowid > %2").arg(table).arg(rows));
}

// Numbering starts at 1 on each call, so a second call on the same database produces the same IDs
// again. Row 7 becomes M000007 and, being odd, has expired.
void addMembers(const platform::ConnectionPtr& cn, int count)
{
    addGeneratedRows(
        cn, count,
        QStringLiteral("INSERT INTO Membership (MemberID, MemberName, MemberIC, RegisteredDate, ExpiredDate, "
                       "MemberAddStreet, MemberAddCity, MemberAddCountry) "
                       "SELECT printf('M%06d', i), 'Member number ' || i, printf('IC%08d', i), '2025-01-05 00:00:00', "
                       "CASE WHEN i % 2 = 0 THEN '2099-06-30 00:00:00' ELSE '2001-06-30 00:00:00' END, "
                       "i || ' Main Road', 'Northtown', 'Westland' FROM n"));
}

// Prices are whole numbers in ten-thousandths. Row 100 costs 10000 + 3 * 500 = 11500, or 1.15, and
// sells at 25000 + 11 * 500 = 30500, or 3.05. The differing remainders keep the columns from
// repeating in step; each 200th product has no stock.
void addProducts(const platform::ConnectionPtr& cn, int count)
{
    addGeneratedRows(
        cn, count,
        QStringLiteral("INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, Supplier, Department, "
                       "Reminder, CreatedDate, UpdatedDate, ServiceType) "
                       "SELECT printf('P%06d', i), 'Product number ' || i, 10000 + (i % 97) * 500, "
                       "25000 + (i % 89) * 500, i % 200, 'S' || (i % 40), 'D' || (i % 12), i % 7, "
                       "date('2026-01-01', '+' || (i % 300) || ' days'), "
                       "date('2026-01-01', '+' || (i % 300) || ' days'), 0 FROM n"));
}

// Row i falls i * span / count seconds into the year. The multiplication comes first because
// SQLite divides integers whole: i / count would be 0 for all rows but the last. With 1000 rows
// the step is 31536 seconds, so row 1 falls at 08:45:36 on the first day. The inner brackets are
// needed as || binds tighter than the arithmetic. A count of 0 never reaches the division, since
// addGeneratedRows returns first.
void addYearOfLedger(const platform::ConnectionPtr& cn, int settlements, int goods, int fees)
{
    const QString year = QStringLiteral("'2026-01-01'");
    const int span = 365 * 86400;
    addGeneratedRows(cn, settlements,
                     QStringLiteral("INSERT INTO [Profit Services] SELECT 1 + i % 60, 'Default', "
                                    "CASE WHEN i % 3 = 0 THEN 'M' || (i % 900) ELSE '' END, "
                                    "strftime('%Y-%m-%d %H:%M:%S', %1, '+' || (i * %2 / %3 - 3600) || "
                                    "' seconds'), strftime('%Y-%m-%d %H:%M:%S', %1, '+' || (i * %2 / %3) || "
                                    "' seconds'), 10000 + (i % 50) * 500, (i % 4) * 12500, "
                                    "strftime('%Y-%m-%d %H:%M:%S', %1, '+' || (i * %2 / %3) || ' seconds') FROM n")
                         .arg(year)
                         .arg(span)
                         .arg(settlements));
    addGeneratedRows(cn, goods,
                     QStringLiteral("INSERT INTO [Profit Sales] SELECT 'P' || (i % 500), 'Snack ' || (i % 500), "
                                    "4567, 12500, 1 + i % 3, strftime('%Y-%m-%d %H:%M:%S', %1, '+' || "
                                    "(i * %2 / %3) || ' seconds') FROM n")
                         .arg(year)
                         .arg(span)
                         .arg(goods));
    addGeneratedRows(cn, fees,
                     QStringLiteral("INSERT INTO [Profit Member] SELECT 'M' || (i % 900), 100000, i % 2, "
                                    "strftime('%Y-%m-%d %H:%M:%S', %1, '+' || (i * %2 / %3) || ' seconds') "
                                    "FROM n")
                         .arg(year)
                         .arg(span)
                         .arg(fees));
}

QByteArray recoveryText(int workstations, int lines)
{
    QByteArray text = "[Status]\r\n";
    for (int n = 1; n <= workstations; ++n) {
        const bool member = n % 2 == 0;
        // Session 2, a member, becomes 2=|2|12/12/2026 9:02:07 AM|12:00:00 AM|M-2|2.5||. A walk-in
        // has 3 as its first field and an empty member field.
        text += QByteArray::number(n) + "=|" + (member ? "2" : "3") +
                "|12/12/2026 9:" + QByteArray::number(n % 60).rightJustified(2, '0') + ":07 AM|12:00:00 AM|" +
                (member ? "M-" + QByteArray::number(n) : QByteArray()) + "|" + QByteArray::number(n % 7) + ".5||\r\n";
    }
    for (int n = 1; n <= workstations; ++n) {
        text += "\r\n[" + QByteArray::number(n) + "]\r\n";
        int cents = 0;
        for (int k = 1; k <= lines; ++k) {
            text += QByteArray::number(k) + "=|P" + QByteArray::number(1000 + k) + "|Snack number " +
                    QByteArray::number(k) + ", 50 g bag|0.4567|1.25|" + QByteArray::number(k % 4 + 1) + "||\r\n";
            // Repeats the price and count written just above, in whole cents to avoid rounding;
            // both must change together. Three lines give 250 + 375 + 500 = 1125, written as
            // Total=11.25.
            cents += 125 * (k % 4 + 1);
        }
        // The total its lines add up to, as the server keeps it: a total that disagreed with its lines would be a
        // damaged bill, which the first start after writing the file corrects.
        text += "Total=" + QByteArray::number(cents / 100) + "." +
                QByteArray::number(cents % 100).rightJustified(2, '0') + "\r\n";
    }
    return text;
}

// Opening for writing empties an existing file at once, so its old content is gone even if the
// write then fails.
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
    // Closed before the replacement, since some platforms refuse to rename over a file that is
    // still open.
    in.close();
    QSaveFile out(path);
    // Only commit() puts the new file in place. When the open or the write fails, it is skipped
    // and the original stays as it was.
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

// The condition is tested before the clock, so one that already holds returns true without running
// any events, and one that comes true during the last batch still counts even if the time is over.
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents leaves deferred deletions pending when called outside a running event
        // loop, so they are sent explicitly; otherwise released objects would pile up during a
        // bench.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void pause(int ms)
{
    // A condition that never holds makes waitFor use up the whole time; its false result means
    // nothing here.
    waitFor([] { return false; }, ms);
}

// An empty `prepare` is skipped. The results stay in the order of the runs, and `runs` of 0 or
// less gives an empty list.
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

// Takes a copy, so sorting leaves the caller's order alone. For an even number of values the
// median is the upper of the two middle ones: 1, 2, 3, 4 gives 3. No values give three zeros.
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

int plainRead(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    int rows = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(st);
            // Gathers something from each value so that reading it has a use; the test against 42
            // after the loop makes the sum matter to the output, and so the reads cannot be
            // dropped as dead code.
            qint64 sink = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < columns; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        sink += sqlite3_column_int64(st, c);
                        break;
                    case SQLITE_FLOAT:
                        sink += qint64(sqlite3_column_double(st, c));
                        break;
                    case SQLITE_TEXT:
                    case SQLITE_BLOB:
                        // SQLite returns a null pointer for an empty blob, so the first byte is
                        // touched only when there is one.
                        if (const int bytes = sqlite3_column_bytes(st, c); bytes > 0)
                            sink += *static_cast<const char*>(sqlite3_column_blob(st, c)) + bytes;
                        break;
                    default:
                        break;
                    }
                }
            }
            if (sink == 42)
                std::printf(" ");
        } else {
            std::printf("the baseline's statement failed: %s\n", sqlite3_errmsg(db));
        }
        // A statement has to be finalized before its connection, or sqlite3_close refuses to
        // close. Finalizing null after a failed prepare does nothing.
        sqlite3_finalize(st);
    }
    // Outside the test on purpose: a failed open usually still hands back a handle that must be
    // closed.
    sqlite3_close(db);
    return rows;
}

// The time includes opening the connection, preparing the statement and closing again, not just
// the stepping. `rows` may be null.
double plainReadMs(const QString& file, const QString& sql, int* rows)
{
    int read = 0;
    const double ms = timeOnce([&] { read = plainRead(file, sql); });
    if (rows)
        *rows = read;
    return ms;
}

QString plainValue(const QString& file, const QString& sql)
{
    QString value;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

int plainRecoveryRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int lines = 0;
    double sink = 0;
    // Section headers and blank lines have no "=" and are not counted, while the Total lines are.
    // For 500 sessions of 30 lines the count is 500 * (1 + 30 + 1) = 16000.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        ++lines;
        const QList<QByteArray> fields = line.mid(eq + 1).split('|');
        // In a goods line fields 3, 4 and 5 are cost, price and count, field 0 being the empty
        // text before the first "|". A session line passes the test too, but its texts there
        // convert to 0.
        if (fields.size() > 5)
            sink += fields[3].toDouble() + fields[4].toDouble() + fields[5].toInt();
    }
    // Ties the result to the sum, so the conversions cannot be left out as unused.
    return sink == 0.5 ? 0 : lines;
}

void plainIconList(int items)
{
    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.resize(655, 505);
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGreen);
    const QIcon icon(picture);
    for (int n = 1; n <= items; ++n)
        list.addItem(new QListWidgetItem(icon, QStringLiteral("PC%1").arg(n, 3, 10, QChar('0'))));
    // Renders the list into a pixmap without showing it, which forces the layout and the drawing
    // that filling alone would put off.
    list.grab();
}

std::vector<Round> timeRounds(int rounds, const std::function<double()>& figure,
                              const std::function<double()>& baseline)
{
    std::vector<Round> out;
    for (int r = 0; r < rounds; ++r) {
        Round round;
        round.figure = figure();
        round.baseline = baseline();
        out.push_back(round);
    }
    return out;
}

namespace {
// Widths for printRow, one per column of the rounds' lines. The last is -1 so that the baseline's
// description starts at the left and takes whatever length it needs.
const std::vector<int> kRoundWidths{-52, 5, 10, 11, 7, -1};
} // namespace

void printRoundsHeader()
{
    printRow(kRoundWidths, {"step", "round", "ms", "baseline", "ratio", "baseline is"});
}

void printRounds(const QString& step, const std::vector<Round>& rounds, const QString& baseline)
{
    // The step and the baseline's description appear only in the first line; later ones have a
    // blank and a ditto mark. A figure of 30 ms beside 20 ms prints 1.50x, and the lower bound on
    // the divisor avoids dividing by zero.
    for (size_t r = 0; r < rounds.size(); ++r)
        printRow(kRoundWidths,
                 {r == 0 ? step : QString(), QString::number(r + 1), fixed(rounds[r].figure, 1),
                  fixed(rounds[r].baseline, 1), fixed(rounds[r].figure / std::max(rounds[r].baseline, 1e-6), 2) + u'x',
                  r == 0 ? baseline : QStringLiteral("\"")});
}

// Steps are matched by name and new ones go to the end, which keeps the order of first arrival.
// The baseline's description is taken from the first call for a step; later ones are ignored.
void RoundTable::add(const QString& step, double figure, double baseline, const QString& baselineName)
{
    auto it = std::find_if(m_steps.begin(), m_steps.end(), [&](const Step& s) { return s.name == step; });
    if (it == m_steps.end())
        it = m_steps.insert(m_steps.end(), Step{step, baselineName, {}});
    it->rounds.push_back({figure, baseline});
}

void RoundTable::time(const QString& step, const std::function<void()>& body, const std::function<void()>& plain,
                      const QString& baselineName)
{
    // Held in a variable so that `body` runs before `plain`: C++ leaves the order of evaluating
    // arguments open.
    const double figure = timeOnce(body);
    add(step, figure, timeOnce(plain), baselineName);
}

void RoundTable::print() const
{
    printRoundsHeader();
    for (const Step& step : m_steps)
        printRounds(step.name, step.rounds, step.baseline);
}

void printRow(const std::vector<int>& widths, const QStringList& cells)
{
    QString line;
    for (qsizetype c = 0; c < cells.size(); ++c) {
        // A cell beyond the given widths gets width 0 and is printed as it is. Text longer than
        // its column is not cut but pushes the rest of the row to the right.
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
