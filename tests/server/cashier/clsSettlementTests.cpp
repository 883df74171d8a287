// The settlement a cashier shows, without a window: the lines its grid shows as the bill changes, the usage line it
// puts on the record and takes off again, the amount due and the usage line's unit price.
#include "server/cashier/clsSettlement.h"

#include "server/monitor/clsPC.h"
#include "tests/server/foundation/OptionsFixture.h"
#include "tests/support/server/Money.h"

#include <functional>
#include <optional>

using namespace marlbeck;
using platform::Currency;

namespace {

using testing_support::money;

// Checks the settlement's state on bare records and policies: how many lines the grid shows, when
// the usage line goes on the record and comes off, and how amounts and unit price are worked out.
// Each test runs a table of cases, with a fresh settlement wherever one is needed. The two helpers
// fill a record with simple goods and read its codes back in order, which is enough to see which
// line was removed.
QStringList codes(const clsPC& pc)
{
    QStringList c;
    for (const auto& line : pc)
        c << line->Code();
    return c;
}

// Each code also serves as the description, with no cost, a price of 1 and one unit. Only the
// lines are added; the record's total purchased stays at zero, as the usage line test checks.
void addGoods(clsPC& pc, const QStringList& goods)
{
    for (const QString& code : goods)
        pc.NewBilling(code, code, Currency(), money("1"), 1);
}

} // namespace

TEST(SettlementState, TheLinesShownFollowTheRowsTheBillTells)
{
    struct Case {
        const char* name;
        qint16 shown;
        int last;
        qint32 lines;
        qint16 after;
    } cases[] = {
        {"the first line of an empty bill", 0, 1, 1, 1},
        {"a line added below three", 3, 4, 4, 4},
        {"line 2 of 4 deleted", 4, 4, 3, 3},
        {"the only line deleted", 1, 1, 0, 0},
        {"a bill of 100 lines moved away", 100, 100, 0, 0},
        {"a bill of 3 lines moved onto an empty one", 0, 3, 3, 3},
        {"the reset of a bill with its usage line", 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        clsSettlement s;
        s.setTotalRowInGrid(c.shown);
        s.RowsChanged(c.last, c.lines);
        EXPECT_EQ(s.TotalRowInGrid(), c.after) << c.name;
    }
}

// The closing may only remove the line the settlement itself added. A booked session keeps it,
// under the code 0000, and a line that has since moved into its place must survive.
TEST(SettlementState, TheUsageLineGoesOnTheRecordOnceAndComesOffOnlyWhileItIsThere)
{
    struct Case {
        const char* name;
        QStringList goods;
        std::function<void(clsPC&, clsSettlement&)> between;
        QStringList left; // the record's codes after the closing took the usage line off
    } cases[] = {
        {"an unpaid settlement closes", {"A", "B"}, [](clsPC&, clsSettlement&) {}, {"A", "B"}},
        {"a settlement without goods", {}, [](clsPC&, clsSettlement&) {}, {}},
        {"the session was booked", {"A"}, [](clsPC&, clsSettlement& s) { s.KeepUsageLine(); }, {"A", "0000"}},
        {"the record lost its lines meanwhile", {"A"}, [](clsPC& pc, clsSettlement&) { pc.RemoveBilling(2); }, {"A"}},
        {"another line took its place",
         {"A"},
         [](clsPC& pc, clsSettlement&) {
             pc.RemoveBilling(2);
             addGoods(pc, {"C"});
         },
         {"A", "C"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsPC pc;
        addGoods(pc, c.goods);
        clsSettlement s;
        // The usage line goes below the number of lines shown, so this has to match the goods on
        // the record before the line is added.
        s.setTotalRowInGrid(qint16(c.goods.size()));
        s.setStaticComputerUsage(money("6.2"));
        const qint16 row = s.AddUsageLine(pc, Currency(), money("2.5"), 0);
        // Below the goods, in the grid and on the record, with nothing else changed.
        EXPECT_EQ(row, c.goods.size() + 1);
        EXPECT_EQ(s.TotalRowInGrid(), row);
        EXPECT_EQ(s.UsageLineIndex(), row);
        ASSERT_EQ(pc.BillingCount(), row);
        EXPECT_TRUE(clsSettlement::IsUsageLine(*pc.PurchasedItem(row)));
        EXPECT_EQ(pc.PurchasedItem(row)->Description(), "COMPUTER USAGE");
        EXPECT_EQ(pc.PurchasedItem(row)->SellingPrice(), money("2.5"));
        // The charge is held in the settlement and not in the record's total, so adding the line
        // must not make the goods look dearer.
        EXPECT_EQ(pc.TotalPurchased(), Currency());
        c.between(pc, s);
        s.RemoveUsageLine(pc);
        EXPECT_EQ(codes(pc), c.left);
        // The index goes back to 0 even when the line was kept or was already gone, so the
        // settlement no longer points at any line.
        EXPECT_EQ(s.UsageLineIndex(), 0);
    }
}

// The amount due is goods plus usage less the advance, and may be negative: 5 and 3.8 less 10 give
// -1.2. In the last case 1.004 and 2.004 round to 1.00 and 2.00, so 3 is due, while their sum
// 3.008 rounds to a sub total of 3.01.
TEST(SettlementState, TheAmountDueIsEachAmountAsShown)
{
    struct Case {
        const char *billing, *usage, *prepaid, *due, *subTotal;
    } cases[] = {
        {"12.35", "0", "0", "12.35", "12.35"},
        {"5", "3.8", "10", "-1.2", "8.8"},
        // Each amount rounds to the cents it shows before it is added, the sub total only once.
        {"1.006", "2.004", "0", "3.01", "3.01"},
        {"1.004", "2.004", "0.004", "3", "3.01"},
    };
    for (const Case& c : cases) {
        clsPC pc;
        pc.setTotalPurchased(money(c.billing));
        pc.setPrepaidedCredit(money(c.prepaid));
        clsSettlement s;
        s.setStaticComputerUsage(money(c.usage));
        const clsSettlement::PaymentAmounts amounts = s.Amounts(pc);
        // Amounts hands the values over unrounded; the rounding to cents happens in AmountDue.
        EXPECT_EQ(amounts, (clsSettlement::PaymentAmounts{money(c.billing), money(c.usage), money(c.prepaid)}));
        EXPECT_EQ(clsSettlement::AmountDue(amounts), money(c.due)) << c.billing << " " << c.usage << " " << c.prepaid;
        EXPECT_EQ(s.SubTotal(pc), money(c.subTotal)) << c.billing << " " << c.usage;
    }
}

class SettlementUnitPrice : public StoreTest {};

// With a total discount the price is the discount's part of the rate, 20 percent of 2.5 being 0.5,
// and not the 2 that remains. A daily or weekly scheme gives no single price, hence no value.
TEST_F(SettlementUnitPrice, TheUsageLinesUnitPriceIsTheNormalRateUnlessASchemeIsInForce)
{
    const auto rates = [](clsPolicy& p) {
        p.setChargeRate(1, scNormalRate, mbNonMember, money("2.5"));
        p.setChargeRate(1, scNormalRate, mbMember, money("2"));
    };
    struct Case {
        const char* name;
        std::function<void(clsPolicy&)> policy;
        qint32 membership;
        std::optional<const char*> price;
    } cases[] = {
        {"no rate stored", [](clsPolicy&) {}, mbNonMember, "0"},
        {"the non-member's normal rate", rates, mbNonMember, "2.5"},
        {"the member's normal rate", rates, mbMember, "2"},
        {"the total discount's part",
         [&](clsPolicy& p) {
             rates(p);
             p.setUseTotalDiscount(true);
             p.setTotalDiscountPercent(20);
         },
         mbNonMember, "0.5"},
        {"a daily scheme",
         [&](clsPolicy& p) {
             rates(p);
             p.setUseDailyScheme(true);
         },
         mbNonMember, std::nullopt},
        {"a weekly scheme",
         [&](clsPolicy& p) {
             rates(p);
             p.setUseWeeklyScheme(true);
         },
         mbNonMember, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the stored rates before the policy is created, so that a case starts only with
        // what its own function sets.
        folder.write("Data/Default.chr", "");
        clsPolicy policy;
        c.policy(policy);
        const std::optional<Currency> price = clsSettlement::UsageUnitPrice(policy, c.membership);
        // No value and a price of zero are different results: a missing rate gives 0, a scheme
        // gives nothing.
        ASSERT_EQ(price.has_value(), c.price.has_value());
        if (price) {
            EXPECT_EQ(*price, money(*c.price));
        }
    }
}
