#pragma once

// What the benchmarks share: the program set up on a fresh data folder, tables filled with many rows, timings
// taken and summed up, the event loop run until a condition holds, and rows of figures printed.
#include "platform/data/Connection.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <vector>

class QByteArray;

namespace platform {
class Form;
}

namespace marlbeck {
class frmCashier;
class frmContainer;
} // namespace marlbeck

namespace bench {

// ---- The program.

// Before the application object: windows offscreen (unless the caller chose a platform) and the session-ending
// service in dry-run mode, so a bench never touches the display or the machine.
void prepareEnvironment();

// The number argument at `index` (1 for the first), held within [least, most]; `fallback` when it is not given.
int numberArgument(int argc, char** argv, int index, int fallback, int least,
                   int most = std::numeric_limits<int>::max());

// A data folder "Data/" (or `folder`) inside `dir`, filled with the default data; returns its path with the
// trailing slash.
QString makeDataFolder(const QTemporaryDir& dir, const QString& folder = QStringLiteral("Data/"));

// The server's paths under `data` as the program sets them at start, and the error tracer in log-only mode.
void useDataFolder(const QString& data);

// A bench of the server's side as it starts: the environment prepared, the application object made, and a fresh
// data folder in use as the server's.
class ServerProgram {
public:
    ServerProgram(int& argc, char** argv);
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    // The number argument at `index`, as numberArgument reads it.
    int number(int index, int fallback, int least, int most = std::numeric_limits<int>::max()) const;

private:
    int m_argc;
    char** m_argv;
    bool m_prepared; // the environment, made ready before the application object
    QApplication m_app;
    QTemporaryDir m_dir;
    QString m_data;
};

// The server's main window, logged in as the default operator and shown without a tray icon; null (with a line
// printed) when the operator cannot log in.
marlbeck::frmContainer* openMainWindow();

// Shows the window and lets events run until it is the active one.
bool showAndActivate(platform::Form& window, int ms);

// One unit of `code` entered at the cashier as the operator enters it, with the Enter of the unit count; the
// milliseconds of that Enter.
double enterCashierLine(marlbeck::frmCashier& cashier, const QString& code);

// ---- Tables and files.

// Runs `sql` once for each of `rows` parameter lists (`values(1)` .. `values(rows)`) in one transaction, on the
// server's own database or on a connection given.
void fillTable(const QString& sql, int rows, const std::function<QList<platform::Variant>(int)>& values);
void fillTable(platform::Connection& cn, const QString& sql, int rows,
               const std::function<QList<platform::Variant>(int)>& values);

// The workstation table's row of workstation `n` (1 ..): its caption, machine name and address.
struct WorkstationRow {
    QString caption, machineName, machineIP;
};
// PC001 .. named CAFE-PC1 .. at 192.168.0.2 ..
WorkstationRow cafeWorkstation(int n);
// PC001 .. named WS001 .. at 10.0.0.1 .., as the simulated workstations name themselves.
WorkstationRow fleetWorkstation(int n);
// Workstations 1 to `count` in the workstation table, on the default policy: the server's own, or the one of a
// connection given.
void addWorkstations(int count, const std::function<WorkstationRow(int)>& row);
void addWorkstations(platform::Connection& cn, int count, const std::function<WorkstationRow(int)>& row);

// The rows of a table.
qint64 countRows(const platform::ConnectionPtr& cn, const QString& table);
// Adds `rows` rows in one transaction: `insertFromN` is an INSERT .. SELECT .. FROM n, with i running from 1.
void addGeneratedRows(const platform::ConnectionPtr& cn, qint64 rows, const QString& insertFromN);
// Back to the first `rows` rows of the table.
void trimTable(const platform::ConnectionPtr& cn, const QString& table, qint64 rows);

// A big café's members, "M000001" on: the odd numbers expired years ago, the even ones active for years.
void addMembers(const platform::ConnectionPtr& cn, int count);
// A big café's products, "P000001" on, with prices, stock, supplier and department codes, reminders, the dates
// they were created and updated through 2026 and no services.
void addProducts(const platform::ConnectionPtr& cn, int count);
// A year of ledger spread evenly over 2026: the settlements (each paid at its log-out), the goods lines and the
// member fees.
void addYearOfLedger(const platform::ConnectionPtr& cn, int settlements, int goods, int fees);
// Recovery.log as the server writes it for `workstations` running sessions (members on the even numbers, walk-ins
// on the odd ones, each with some prepaid credit), each with a bill of `lines` goods lines and its total.
QByteArray recoveryText(int workstations, int lines);

// Writes the file whole; false when it could not.
bool writeFile(const QString& path, const QByteArray& text);
// The file read whole and written again through a temporary file and a rename; false when it could not.
bool replaceWhole(const QString& path);

// ---- Time.

// Lets events run (deleting what was released on the way, as the program's own loop does) until the condition
// holds or `ms` have passed; false when the time ran out.
bool waitFor(const std::function<bool()>& condition, int ms);
// Lets events run for `ms`.
void pause(int ms);

// The milliseconds of each of `runs` runs of `body`; `prepare` runs untimed before each.
std::vector<double> timeRuns(int runs, const std::function<void()>& body, const std::function<void()>& prepare = {});
// The milliseconds `body` takes once.
double timeOnce(const std::function<void()>& body);

// The middle of a set of figures, its least and its greatest.
struct Spread {
    double median = 0, min = 0, max = 0;
};
Spread spread(std::vector<double> values);
double median(std::vector<double> values);
// The median of `runs` timings of `body` in milliseconds; `prepare` runs untimed before each.
double medianMs(int runs, const std::function<void()>& body, const std::function<void()>& prepare = {});

// ---- Baselines: the plain work an operation must do.

// The rows of `sql` read by a plain sqlite3_step loop on a connection of its own to the database `file`, opened
// and closed within: each value taken as the engine stores it, nothing converted or kept. The rows read.
int plainRead(const QString& file, const QString& sql);
// The milliseconds of plainRead.
double plainReadMs(const QString& file, const QString& sql, int* rows = nullptr);
// The first column of the first row of `sql` as text, read the same way.
QString plainValue(const QString& file, const QString& sql);
// The plain reading of a recovery file: read whole once, each line cut at "=" and its value into its fields at
// "|", each amount and count converted; the lines read.
int plainRecoveryRead(const QString& path);
// `items` items with a picture put into a plain Qt list in icon mode of the monitor's size, laid out and drawn
// once: what showing as many workstations takes Qt alone.
void plainIconList(int items);

// ---- Rounds: a figure beside its baseline, measured one after the other, again and again.

struct Round {
    double figure = 0, baseline = 0;
};
// `rounds` rounds, each the operation and then its baseline, each giving its own milliseconds (so that what it
// prepares stays out of its time).
std::vector<Round> timeRounds(int rounds, const std::function<double()>& figure,
                              const std::function<double()>& baseline);
// The number of rounds every bench runs unless told otherwise.
inline constexpr int DefaultRounds = 3;
// The header of the rounds' lines, and the lines of one step: a line a round with the figure, the baseline, their
// ratio and what the baseline is.
void printRoundsHeader();
void printRounds(const QString& step, const std::vector<Round>& rounds, const QString& baseline);

// The rounds of several steps taken in turn, a round of each step after the other: kept as they come and printed
// step by step, in the order the steps first came.
class RoundTable {
public:
    void add(const QString& step, double figure, double baseline, const QString& baselineName);
    // The figure of `body` beside that of `plain`, each timed once, now.
    void time(const QString& step, const std::function<void()>& body, const std::function<void()>& plain,
              const QString& baselineName);
    void print() const;

private:
    struct Step {
        QString name, baseline;
        std::vector<Round> rounds;
    };
    std::vector<Step> m_steps;
};

// ---- Printing.

// A row of a table of figures: each cell right-aligned in its column's width, or left-aligned where the width is
// negative; flushed at once, so a long run shows its rows as they come.
void printRow(const std::vector<int>& widths, const QStringList& cells);
// A figure as text with `decimals` decimals.
QString fixed(double value, int decimals);

} // namespace bench
