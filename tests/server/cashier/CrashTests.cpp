// A settlement and a bill change stopped at each of their steps, as a crash of the server stops them: the child
// program runs the cashier on the test's data folder up to the step, and the server started again on the files it
// left shows the session either booked once and reset, or not booked and still to be paid; a bill either as it was
// or as changed, its total matching its lines.
#include "tests/server/cashier/CashierFixture.h"

#include "platform/runtime/StopPoint.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/server/CashierChild.h"

#include <QCoreApplication>
#include <QProcess>

using namespace marlbeck;
using namespace cashier_tests;

namespace {

class Crash : public CashierFixture {
protected:
    const Line cola{"A1", "Cola can", money("0.80"), money("1.50"), 3};
    const Line chips{"B2", "Chips", money("2.10"), money("3.50"), 2};
    const Line coffee{"C3", "Coffee cup", money("1.00"), money("4.15"), 1};
    const Line bottle{"D4", "Cola bottle", money("1.20"), money("2.25"), 3};
    const platform::Date started = clock.now().addMinutes(-125);

    // Before the server starts: two workstations, the catalogue, and the bill in the recovery file as the server
    // wrote it; a workstation's session with 5.00 paid in advance (the counter has no session line).
    void prepare(qint16 n, const QList<Line>& lines)
    {
        addWorkstation(1, "PC-01", "WS1");
        addWorkstation(2, "PC-02", "WS2");
        addCatalogue();
        clsRecovery recovery;
        if (n > 0) {
            recovery.setRecoveryStartTime(n, started);
            recovery.setRecoveryEndTime(n, platform::Date());
            recovery.setRecoveryStatus(n, pcInUseNonMember);
            recovery.setRecoveryPrepaidedCredit(n, money("5.00"));
        }
        for (qint16 k = 1; k <= lines.size(); ++k) {
            const Line& l = lines[k - 1];
            recovery.setCode(n, k, l.code);
            recovery.setDescription(n, k, l.description);
            recovery.setCostPrice(n, k, l.cost);
            recovery.setSellingPrice(n, k, l.selling);
            recovery.setUnit(n, k, l.unit);
        }
        recovery.setTOTAL(n, totalOf(lines));
    }

    static Currency totalOf(const QList<Line>& lines)
    {
        Currency total;
        for (const Line& l : lines)
            total += l.selling * qint64(l.unit);
        return total;
    }

    // The child program on the data folder, stopped where `step` says; its exit code.
    int runChild(const QStringList& work, const QString& step) const
    {
        return testing_support::runCashierChild(QStringList{data.dataPath()} + work, step);
    }

    // The record's bill and the recovery file's, with their totals.
    void expectRecordedBill(qint16 n, const QList<Line>& lines)
    {
        SCOPED_TRACE(QStringLiteral("bill of PC %1").arg(n).toStdString());
        const auto record = pc(n);
        ASSERT_EQ(record->BillingCount(), lines.size());
        const std::vector<clsBilling> stored = clsRecovery().Billings(n);
        ASSERT_EQ(stored.size(), size_t(lines.size()));
        for (int k = 1; k <= int(lines.size()); ++k) {
            const Line& l = lines[k - 1];
            for (const clsBilling& line : {*record->PurchasedItem(k), stored[size_t(k - 1)]}) {
                EXPECT_EQ(line.Code(), l.code) << k;
                EXPECT_EQ(line.Description(), l.description) << k;
                EXPECT_EQ(line.CostPrice(), l.cost) << k;
                EXPECT_EQ(line.SellingPrice(), l.selling) << k;
                EXPECT_EQ(line.Unit(), l.unit) << k;
            }
        }
        EXPECT_EQ(record->TotalPurchased(), totalOf(lines));
        EXPECT_EQ(clsRecovery().TOTAL(n), totalOf(lines));
    }

    // What the income tables hold: the services rows as "PC ID|Start At|Purchase", then the sales rows as
    // "code x units", in the order booked.
    QStringList bookedRows() const
    {
        QStringList rows;
        platform::Recordset rs;
        rs.Open("SELECT * FROM [Profit Services] ORDER BY rowid", data.open(), platform::adOpenStatic,
                platform::adLockReadOnly);
        for (; !rs.isEOF(); rs.MoveNext())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(rs.Fields("PC ID").Value().toLong())
                        .arg(platform::Variant(rs.Fields("Start At").Value().toDate()).toString())
                        .arg(CurrencyText(rs.Fields("Purchase").Value().toCurrency()));
        platform::Recordset sales;
        sales.Open("SELECT * FROM [Profit Sales] ORDER BY rowid", data.open(), platform::adOpenStatic,
                   platform::adLockReadOnly);
        for (; !sales.isEOF(); sales.MoveNext())
            rows << QStringLiteral("%1 x %2")
                        .arg(sales.Fields("Product Code").Value().toString())
                        .arg(sales.Fields("Unit").Value().toLong());
        return rows;
    }
    QStringList bookedOnce(qint16 n) const
    {
        const QString start = platform::Variant(n > 0 ? started : platform::Date()).toString();
        return {QStringLiteral("%1|%2|$15.65").arg(n).arg(start), "B2 x 2", "C3 x 1", "A1 x 3"};
    }

    // The section of a PC as the reset after payment leaves it: each of its lines (the usage line included)
    // "|||||||", "Total" "0", its [Status] value empty, no mark; the record available with nothing billed.
    void expectReset(qint16 n, int lines)
    {
        SCOPED_TRACE(QStringLiteral("reset of PC %1").arg(n).toStdString());
        QMap<QString, QString> expected{{"Total", "0"}};
        for (int k = 1; k <= lines; ++k)
            expected.insert(QString::number(k), "|||||||");
        QMap<QString, QString> section;
        for (const auto& [key, value] : platform::Profile::readSection(RecoveryFilePath(), QString::number(n)))
            section.insert(key, value);
        EXPECT_EQ(section, expected);
        EXPECT_EQ(recoveryValue("Status", QString::number(n)), "");
        const auto record = pc(n);
        EXPECT_EQ(record->Status(), pcAvailable);
        EXPECT_EQ(record->BillingCount(), 0);
        EXPECT_EQ(record->TotalPurchased(), Currency());
        EXPECT_EQ(record->PrepaidedCredit(), Currency());
        EXPECT_EQ(record->StartTime(), platform::Date());
        if (n > 0) {
            EXPECT_EQ(forms::frmWorkstation().PCPicture(n), 1);
        }
    }

    // The session as it ran before its log-out: its times, its credit and its bill, nothing marked.
    void expectRunning(qint16 n, const QList<Line>& lines)
    {
        SCOPED_TRACE(QStringLiteral("session of PC %1").arg(n).toStdString());
        expectRecordedBill(n, lines);
        EXPECT_EQ(recoveryValue(QString::number(n), "Settlement"), "<none>");
        if (n == 0)
            return;
        EXPECT_EQ(pc(n)->Status(), pcInUseNonMember);
        EXPECT_EQ(pc(n)->StartTime(), started);
        EXPECT_EQ(pc(n)->PrepaidedCredit(), money("5.00"));
        EXPECT_EQ(forms::frmWorkstation().PCPicture(n), 4);
    }
};

struct SettlementStop {
    const char* step;
    bool booked; // the step comes after the commit
};
void PrintTo(const SettlementStop& stop, std::ostream* os)
{
    *os << stop.step;
}

const SettlementStop kSettlementStops[] = {
    {"settlement.mark.before", false},   {"settlement.mark.after", false},  {"settlement.row.1", false},
    {"settlement.row.2", false},         {"settlement.row.3", false},       {"settlement.row.4", false},
    {"settlement.commit.before", false}, {"settlement.commit.after", true}, {"settlement.reset.before", true},
    {"settlement.reset.after", true},    {"settlement.lock", true},
};

class SettlementStopped : public Crash, public ::testing::WithParamInterface<std::tuple<SettlementStop, qint16>> {};

std::string stopName(const char* step, qint16 n)
{
    std::string name = std::string(n == 0 ? "CounterSale_" : "Session_") + step;
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
}

} // namespace

TEST_P(SettlementStopped, TheRestartShowsItBookedOnceOrStillToBePaid)
{
    const auto& [stop, n] = GetParam();
    const QList<Line> bill{chips, coffee, cola};
    prepare(n, bill);
    AppOptions().setWSTLockMode(1);
    ASSERT_EQ(runChild({"settle", QString::number(n)}, stop.step), platform::StoppedExitCode);

    start();
    // A workstation's reset covers its usage line too.
    const int lines = n > 0 ? 4 : 3;
    if (stop.booked) {
        EXPECT_EQ(bookedRows(), bookedOnce(n));
        expectReset(n, lines);
        return;
    }
    EXPECT_EQ(bookedRows(), QStringList());
    expectRunning(n, bill);

    // Still to be paid, and paying books it once.
    if (n > 0) {
        pay(openPayment(openLogOut(n)), "100");
    } else {
        frmCashier& w = openCounterSale();
        expectBill(w, 0, bill);
        pay(openPayment(w), "100");
    }
    EXPECT_EQ(bookedRows(), bookedOnce(n));
    expectReset(n, lines);
}

INSTANTIATE_TEST_SUITE_P(EachStep, SettlementStopped,
                         ::testing::Combine(::testing::ValuesIn(kSettlementStops),
                                            ::testing::Values(qint16(1), qint16(0))),
                         [](const auto& info) {
                             return stopName(std::get<0>(info.param).step, std::get<1>(info.param));
                         });

namespace {

struct BillStop {
    const char* step;
    QStringList work; // what the child does
    bool changed;     // the step comes after the change reached the file
};
void PrintTo(const BillStop& stop, std::ostream* os)
{
    *os << stop.step;
}

class BillChangeStopped : public Crash, public ::testing::WithParamInterface<BillStop> {};

const BillStop kBillStops[] = {
    {"bill.add.before", {"add", "1", "A1", "2"}, false},
    {"bill.add.after", {"add", "1", "A1", "2"}, true},
    {"bill.delete.before", {"delete", "1", "2"}, false},
    {"bill.delete.after", {"delete", "1", "2"}, true},
};

} // namespace

TEST_P(BillChangeStopped, TheRestartShowsTheBillBeforeOrAfterWithItsTotal)
{
    const BillStop& stop = GetParam();
    const QList<Line> before{cola, chips, coffee, bottle};
    prepare(1, before);
    ASSERT_EQ(runChild(stop.work, stop.step), platform::StoppedExitCode);
    start();
    QList<Line> after = before;
    if (stop.work[0] == "add")
        after.append({"A1", "Cola can", money("0.80"), money("1.50"), 2});
    else
        after.removeAt(1);
    expectRecordedBill(1, stop.changed ? after : before);
}

INSTANTIATE_TEST_SUITE_P(EachStep, BillChangeStopped, ::testing::ValuesIn(kBillStops), [](const auto& info) {
    std::string name = info.param.step;
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
});
