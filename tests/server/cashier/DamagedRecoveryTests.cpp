// Start-ups on a recovery file that cannot be read whole: the server starts, tells the operator once what it left
// out, charges no session from the zero date-time, books no torn bill line, and the services row's goods are the
// sales rows booked with it.
#include "tests/server/cashier/CashierFixture.h"

using namespace marlbeck;
using namespace cashier_tests;

namespace {

using platform::Date;

struct Case {
    const char* name;
    QByteArray file;
    QStringList told;     // fragments of the one message, none when nothing is told
    bool startUnreadable; // the session is charged from the server's start
    QStringList codes;    // the bill the record keeps
};

const QByteArray running = "[Status]\r\n1=|3|12/12/2026 1:00:00 PM|12:00:00 AM||0||\r\n";
const Case cases[] = {
    {"start cut", "[Status]\r\n1=|3|12/", {"PC-01: the start time of its running session could not be read"}, true, {}},
    {"garbage time",
     "[Status]\r\n1=|3|\x01\xfe#x|12:00:00 AM||0||\r\n[1]\r\n1=|A1|Cola can|0.8|1.5|2||\r\n"
     "Total=3\r\n",
     {"PC-01: the start time"},
     true,
     {"A1"}},
    {"line cut after its code",
     running + "[1]\r\n1=|A1|Cola can|0.8|1.5|2||\r\n2=|B\r\nTotal=6.5\r\n",
     {"PC-01: bill line 2 could not be read and was dropped (|B)."},
     false,
     {"A1"}},
    {"garbage code",
     running + "[1]\r\n1=|\x01\x02|Junk|0|1|1||\r\n2=|B2|Chips|2.1|3.5|1||\r\nTotal=4.5\r\n",
     {"PC-01: bill line 1 could not be read"},
     false,
     {"B2"}},
    {"section repeated",
     running + "[1]\r\n1=|A1|Cola can|0.8|1.5|2||\r\nTotal=3\r\n[1]\r\n1=|B2|Chips|2.1|3.5|1||\r\n"
               "2=|C3|Coffee cup|1|4.15|1||\r\nTotal=7.65\r\n",
     {},
     false,
     {}},
};

class DamagedRecovery : public CashierFixture, public testing::WithParamInterface<Case> {};

TEST_P(DamagedRecovery, TheServerStartsTellsOnceAndBooksOnlyWhatItCouldRead)
{
    const Case& c = GetParam();
    {
        data.write("Data/Recovery.log", c.file);
        startCafe();
        const Date serverStart = clock.now();

        QStringList told;
        for (const auto& m : prompts.messages())
            if (m.title == "Recovery")
                told << m.prompt;
        if (c.told.isEmpty()) {
            EXPECT_LE(told.size(), 1);
        } else {
            ASSERT_EQ(told.size(), 1) << messages().join('\n').toStdString();
            for (const QString& fragment : c.told)
                EXPECT_TRUE(told[0].contains(fragment)) << told[0].toStdString();
        }
        EXPECT_TRUE(errorLog().contains("clsPCs.Class_Initialize") || c.told.isEmpty());

        const auto r = pc(1);
        ASSERT_TRUE(r->Status() == pcInUseNonMember);
        EXPECT_NE(r->StartTime(), Date());
        if (c.startUnreadable) {
            EXPECT_EQ(r->StartTime(), serverStart);
        }
        if (c.name != QLatin1String("section repeated")) {
            QStringList codes;
            for (int k = 1; k <= r->BillingCount(); ++k)
                codes << r->PurchasedItem(k)->Code();
            EXPECT_EQ(codes, c.codes);
        }

        // Half an hour later the session is settled: the usage of at most that (or of the whole session), the goods
        // of the services row are the sales rows.
        clock.advanceMinutes(30);
        frmCashier& w = openLogOut(1);
        EXPECT_LT(w.Settlement().StaticComputerUsage(), money("100"));
        pay(openPayment(w), "1000");
        EXPECT_TRUE(w.SessionEnded());
        ASSERT_EQ(servicesRows(), 1);
        EXPECT_NE(data.scalar("SELECT [Start At] FROM [Profit Services]").toDate(), Date());
        // The amounts are stored as counts of ten-thousandths.
        EXPECT_EQ(
            data.scalar("SELECT Purchase FROM [Profit Services]").toCurrency().raw(),
            qint64(data.scalar("SELECT COALESCE(SUM([Selling Price] * Unit), 0) FROM [Profit Sales]").toDouble()));
        EXPECT_EQ(data.scalar("SELECT COUNT(*) FROM [Profit Sales] WHERE [Product Code] = 'B' OR "
                              "[Selling Price] = 0")
                      .toLong(),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(StartUps, DamagedRecovery, testing::ValuesIn(cases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    return name.replace(' ', '_').toStdString();
});

} // namespace
