// Times the back office from outside, as the operator meets it: the real Marlbeck installed on a big café's data
// (100,000 members, 50,000 products, 500 workstations each in a session with a bill of 30 lines in Recovery.log, a
// year of ledger), on a virtual display, worked through X events. Each step is timed from the click or key that
// starts it to the window filled: the moment the part of the screen that the step changes shows the picture it then
// keeps (captured again and again; a picture counts once it has stayed for half a second). Beside each step, in the
// same round, its baseline: the plain work the step must do, done by a plain Qt program on the same display and
// files and timed the same way (plainqt: the same rows read by a plain sqlite3_step loop and shown in a plain Qt
// table view, the same file read once).
//
// A round starts the program, logs in and walks: the monitor after the log-in, the member register opened from the
// tool bar with its Active, Expired and All Member tabs, an "ALL" search of the members for a text, the catalogue
// opened and searched for a number, and Today's report previewed from the report launcher.
//
//   bench_windows_outside [members] [products] [workstations] [rounds]
#include "bench/BenchSupport.h"
#include "bench/PlainQt.h"
#include "platform/data/Connection.h"
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/ServerProgram.h"
#include "tests/support/e2e/ServerWindows.h"
#include "tests/support/e2e/VirtualDisplay.h"
#include "tests/support/e2e/XSession.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

using e2e::XSession;
using Window = XSession::Window;

constexpr int Settle = 500; // ms a picture must stay to be the one the step ends on
constexpr int Timeout = 60000;

// Places in pixels: the member register's grid, its tabs and its Search button; the catalogue's grid and Search
// button; the monitor's list; the preview's page.
const QRect MemberGrid(0, 22, 653, 307), CatalogueGrid(0, 68, 650, 377), MonitorList(0, 22, 655, 505);
QPoint memberTab(int i)
{
    return {(55 + i * 1385 + 667) / 15, (4950 + 15 + 150) / 15};
}
constexpr QPoint MemberSearch = e2e::middleOf(60 + 5280, 4950 + 660 + 1830, 1335, 285);
constexpr QPoint CatalogueSearch = e2e::middleOf(4950, 7080, 1335, 285);
const QColor Highlight(10, 36, 106); // a grid's selected row

// Whether a picture holds a selected row: some dozens of pixels in the selection's colour.
bool showsSelection(const QImage& picture)
{
    int found = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (picture.pixelColor(x, y) == Highlight && ++found > 40)
                return true;
    return false;
}

// The milliseconds, from the start of `clock`, at which an area of the window of that title (looked for each time:
// it may not be there yet; the whole window for a null area) first showed the picture it then kept for Settle ms,
// a picture other than `before` that `ready` accepts; -1 when none came.
double untilFilled(XSession& x, const QString& title, const QRect& area, const QElapsedTimer& clock,
                   const QImage& before = QImage(), const std::function<bool(const QImage&)>& ready = {})
{
    QImage last;
    double since = -1;
    while (clock.elapsed() < Timeout) {
        const std::optional<Window> w = x.findWindow(title);
        if (!w) {
            since = -1;
            last = QImage();
            continue;
        }
        const QImage now = x.captureArea(area.isNull() ? w->geometry : area.translated(w->geometry.topLeft()));
        const double at = double(clock.nsecsElapsed()) / 1e6;
        if (now != last) {
            if (qEnvironmentVariableIsSet("I64DEBUG"))
                std::printf("  change at %.1f (%s)\n", at, qPrintable(title));
            last = now;
            since = now != before && (!ready || ready(now)) ? at : -1;
        } else if (since >= 0 && at - since >= Settle) {
            return since;
        }
    }
    return -1;
}

// A walk through the back office, round after round, with what each step and its plain work took.
class Walk {
public:
    Walk(XSession& x, QString display, e2e::ServerProgram& server, QProcess& plain)
        : m_x(x), m_display(std::move(display)), m_server(server), m_plain(plain)
    {
    }

    bool round()
    {
        if (!logIn())
            return false;
        m_main = m_x.waitForWindow(QStringLiteral("Cordavel Server System"));
        bool walked = m_main && memberRegister() && memberSearch() && catalogue() && report();
        m_server.stop();
        return walked;
    }

    void print() const { m_table.print(); }

private:
    // A figure of a step (-1: it did not come) beside its baseline.
    bool record(const QString& name, double figure, double baseline, const QString& baselineName)
    {
        if (figure < 0 || baseline < 0) {
            std::printf("%s: %s was not filled within %d s\n", qPrintable(name),
                        figure < 0 ? "the window" : "the baseline's window", Timeout / 1000);
            return false;
        }
        m_table.add(name, figure, baseline, baselineName);
        return true;
    }

    // The plain program told a statement or a command, and given the time to read it.
    void tellPlain(const QString& line)
    {
        m_plain.write(line.toUtf8() + '\n');
        m_plain.waitForBytesWritten(Timeout);
        bench::pause(200);
    }

    // The plain program's step: its button clicked with the statement given, until its rows are shown.
    double plainStep(plainqt::Button button, const QString& sql)
    {
        const std::optional<Window> plain = m_x.findWindow(QStringLiteral("Plain Qt"));
        if (!plain)
            return -1;
        const QString rows = QStringLiteral("Plain rows");
        if (button != plainqt::Button::Refresh) {
            tellPlain(QStringLiteral("close"));
            m_x.waitForGone(rows);
        }
        tellPlain(sql);
        // A new table shows its first row selected; rows shown anew show what they show, none perhaps.
        const auto ready = button == plainqt::Button::Open ? showsSelection : std::function<bool(const QImage&)>();
        return clickToFilled(*plain, QPoint(plainqt::buttonX(button), plainqt::ButtonY), rows, QRect(), ready);
    }

    bool plainRows(const QString& name, double figure, plainqt::Button button, const QString& sql)
    {
        return record(name, figure, figure < 0 ? 0 : plainStep(button, sql),
                      button == plainqt::Button::Open
                          ? QStringLiteral("plain Qt: the rows by a plain loop, a new table view shown")
                          : QStringLiteral("plain Qt: the rows by a plain loop, shown in the table view"));
    }

    // The milliseconds from a click at a point of a window to an area of a window filled.
    double clickToFilled(const Window& w, QPoint at, const QString& title, const QRect& area,
                         const std::function<bool(const QImage&)>& ready = {})
    {
        QImage before;
        if (const std::optional<Window> target = m_x.findWindow(title))
            before = m_x.captureArea(area.isNull() ? target->geometry : area.translated(target->geometry.topLeft()));
        m_x.click(w.id, at);
        QElapsedTimer clock;
        clock.start();
        return untilFilled(m_x, title, area, clock, before, ready);
    }

    bool logIn()
    {
        if (!m_server.start(m_display))
            return false;
        const std::optional<Window> window = e2e::ServerProgram::waitForLogInWindow(m_x);
        if (!window || !e2e::ServerProgram::typeDefaultOperator(m_x, *window))
            return false;
        // The monitor's first icon drawn in some picture: a session's or a free workstation's.
        const auto iconDrawn = [](const QImage& list) {
            const QColor c = list.pixelColor(37, 33 - 22);
            return c.green() > 150 || c.red() > 180;
        };
        const double ms =
            clickToFilled(*window, QPoint(170, 182), QStringLiteral("Workstation"), MonitorList, iconDrawn);
        return record(QStringLiteral("log-in to the monitor"), ms,
                      ms < 0 ? 0 : plainStep(plainqt::Button::LogIn, QString()),
                      QStringLiteral("plain Qt: the password checked, the table read by a plain loop, Recovery.log "
                                     "read once, as many items in a new icon list shown"));
    }

    bool memberRegister()
    {
        const QString member = QStringLiteral("Member");
        const QString columns = QStringLiteral(
            "SELECT MemberID, MemberName, MemberIC, RegisteredDate, ExpiredDate, MemberAddStreet, MemberAddArea, "
            "MemberAddPoscode, MemberAddCity, MemberAddState, MemberAddCountry FROM Membership ");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        if (!plainRows(QStringLiteral("member register opened (all members)"),
                       clickToFilled(*m_main, e2e::toolbarButton(5), member, MemberGrid, showsSelection),
                       plainqt::Button::Open, columns + "ORDER BY MemberID"))
            return false;
        m_register = m_x.findWindow(member);
        const struct {
            int tab;
            const char* name;
            QString where;
        } tabs[] = {{1, "tab Active", "WHERE ExpiredDate >= '" + today + "' "},
                    {2, "tab Expired", "WHERE ExpiredDate < '" + today + "' "},
                    {0, "tab All Member", QString()}};
        for (const auto& t : tabs)
            if (!m_register || !plainRows(QString::fromLatin1(t.name),
                                          clickToFilled(*m_register, memberTab(t.tab), member, MemberGrid),
                                          plainqt::Button::Refresh, columns + t.where + "ORDER BY MemberID"))
                return false;
        return true;
    }

    // An "ALL" search for a text from a window's Search button: the text typed into the dialog, then its Enter; the
    // milliseconds from the Enter to the window's grid filled anew.
    double search(const Window& owner, QPoint button, const QString& title, const QRect& grid, const QString& text)
    {
        std::optional<Window> dialog;
        if (!m_x.clickUntil(owner.id, button,
                            [&] { return (dialog = m_x.findWindow(QStringLiteral("Search"))).has_value(); }) ||
            !m_x.waitForFocus(dialog->id, Timeout))
            return -1;
        m_x.type(dialog->id, text);
        const QImage before = m_x.captureArea(grid.translated(owner.geometry.topLeft()));
        m_x.key(dialog->id, QStringLiteral("Return"));
        QElapsedTimer clock;
        clock.start();
        return untilFilled(m_x, title, grid, clock, before);
    }

    bool memberSearch()
    {
        QString sql = QStringLiteral("SELECT * FROM Membership WHERE ");
        QStringList likes;
        for (const char* column : {"MemberID", "MemberName", "MemberIC", "MemberAddStreet", "MemberAddArea",
                                   "MemberAddPoscode", "MemberAddCity", "MemberAddState", "MemberAddCountry"})
            likes << QString::fromLatin1(column) + " LIKE '%number 4242%'";
        return plainRows(
            QStringLiteral("member search, ALL for \"number 4242\""),
            search(*m_register, MemberSearch, QStringLiteral("Member"), MemberGrid, QStringLiteral("number 4242")),
            plainqt::Button::Refresh, sql + likes.join(QStringLiteral(" OR ")) + " ORDER BY MemberID");
    }

    bool catalogue()
    {
        const QString stock = QStringLiteral("Stock");
        const QString columns = QStringLiteral("SELECT Code, Description, CostPrice, SellingPrice, Stock, Supplier, "
                                               "Department, Reminder, CreatedDate, UpdatedDate, ServiceType FROM POS ");
        if (!plainRows(QStringLiteral("catalogue opened"),
                       clickToFilled(*m_main, e2e::toolbarButton(4), stock, CatalogueGrid, showsSelection),
                       plainqt::Button::Open, columns + "ORDER BY Code"))
            return false;
        const std::optional<Window> w = m_x.findWindow(stock);
        return w && plainRows(QStringLiteral("catalogue search, ALL for the number 150"),
                              search(*w, CatalogueSearch, stock, CatalogueGrid, QStringLiteral("150")),
                              plainqt::Button::Refresh,
                              columns + "WHERE CostPrice = 1500000 OR SellingPrice = 1500000 OR Stock = 150 OR "
                                        "Reminder = 150 ORDER BY Code");
    }

    bool report()
    {
        const std::optional<Window> launcher = e2e::openFromMenu(m_x, m_main->id, 6, QStringLiteral("Report"));
        if (!launcher)
            return false;
        m_x.doubleClick(launcher->id, e2e::report::TodaysBand);
        QElapsedTimer clock;
        clock.start();
        const double ms = untilFilled(m_x, QStringLiteral("Today's Report"), QRect(), clock);
        const QString day = QDate::currentDate().toString(Qt::ISODate);
        const QString next = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        const bool shown = plainRows(QStringLiteral("Today's report previewed"), ms, plainqt::Button::Open,
                                     QStringLiteral("SELECT * FROM [Profit Sales] WHERE [Date] >= '%1' AND [Date] < "
                                                    "'%2' ORDER BY [Date]")
                                         .arg(day, next));
        const std::optional<Window> preview = m_x.findWindow(QStringLiteral("Today's Report"));
        if (preview)
            m_x.press(preview->id, QStringLiteral("Escape"),
                      [&] { return !m_x.findWindow(QStringLiteral("Today's Report")).has_value(); });
        return shown;
    }

    XSession& m_x;
    QString m_display;
    e2e::ServerProgram& m_server;
    QProcess& m_plain;
    std::optional<Window> m_main, m_register;
    bench::RoundTable m_table;
};

} // namespace

int main(int argc, char** argv)
{
    bench::prepareEnvironment();
    QApplication app(argc, argv);
    const int members = bench::numberArgument(argc, argv, 1, 100000, 10);
    const int products = bench::numberArgument(argc, argv, 2, 50000, 10);
    const int workstations = bench::numberArgument(argc, argv, 3, 500, 1, 999);
    const int rounds = bench::numberArgument(argc, argv, 4, bench::DefaultRounds, 1);

    e2e::VirtualDisplay display(QStringLiteral("2048x900x24")); // the plain program's windows right of the server's
    XSession x(display.name());
    e2e::ServerProgram server;
    if (display.name().isEmpty() || !x.connected() || !server.valid() || !server.takeTurn() ||
        !e2e::ServerProgram::portIsFree()) {
        std::printf("no virtual display, no Marlbeck built, or port %d taken\n", e2e::ServerProgram::Port);
        return 2;
    }
    {
        auto cn = std::make_shared<platform::Connection>();
        cn->Open(server.databaseConnection());
        bench::addMembers(cn, members);
        bench::addProducts(cn, products);
        bench::addYearOfLedger(cn, 250000, 1000000, 20000);
        bench::addWorkstations(*cn, workstations, bench::cafeWorkstation);
    }
    const QByteArray recovery = bench::recoveryText(workstations, 30);
    if (!server.writeRecovery(recovery))
        return 2;
    std::printf("%d members, %d products, %d workstations (Recovery.log %lld KB), a year of ledger; %d rounds\n",
                members, products, workstations, static_cast<long long>(recovery.size() / 1024), rounds);
    QProcess plain;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    plain.setProcessEnvironment(env);
    plain.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    plain.start(QCoreApplication::applicationDirPath() + "/bench_plain_qt", {server.dataPath()});
    if (!x.waitForWindow(QStringLiteral("Plain Qt"))) {
        std::printf("the plain Qt program did not start\n");
        return 2;
    }
    Walk walk(x, display.name(), server, plain);
    bool walked = true;
    for (int r = 0; r < rounds && walked; ++r)
        walked = walk.round();
    walk.print();
    plain.closeWriteChannel();
    plain.waitForFinished(5000);
    return walked ? 0 : 1;
}
