#include "server/foundation/LedgerUpgrade.h"

#include "common/Trap.h"
#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/runtime/StopPoint.h"
#include "server/foundation/clsDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

namespace marlbeck {

using namespace platform;

namespace {

const QString kServices = QStringLiteral("Profit Services");
const QString kPaidAt = QStringLiteral("Paid At");

// An engine value kept past the statement that read it.
struct KeptValue {
    sqlite3_value* value = nullptr;
    explicit KeptValue(sqlite3_value* v) : value(sqlite3_value_dup(v)) {}
    KeptValue(KeptValue&& other) noexcept : value(std::exchange(other.value, nullptr)) {}
    KeptValue(const KeptValue&) = delete;
    KeptValue& operator=(const KeptValue&) = delete;
    KeptValue& operator=(KeptValue&&) = delete;
    ~KeptValue() { sqlite3_value_free(value); }
};

// A counter sale's services row has no time of its own (its log-out is the zero date): the reports found its sale by
// its goods lines, which the cashier writes after its services row, dated at the payment. Both tables are written in
// that order and never rewritten, so the goods lines of a services row follow those of the rows written before it: a
// counter sale was paid at the first goods line past the purchases of the rows before it. A counter sale without
// goods carries nothing any report sums, and keeps the date it had.
void dateCounterSales(sqlite3* db)
{
    std::vector<std::pair<qint64, KeptValue>> paid;
    {
        Statement rows(db, QStringLiteral("SELECT rowid, [PC ID], COALESCE(Purchase, 0) FROM [Profit Services] "
                                          "ORDER BY rowid"));
        Statement goods(db, QStringLiteral("SELECT [Date], COALESCE([Selling Price], 0) * COALESCE(Unit, 0) "
                                           "FROM [Profit Sales] ORDER BY rowid"));
        if (!rows.ok() || !goods.ok())
            raiseEngineError(db, QStringLiteral("ledger upgrade"));
        qint64 before = 0;  // the purchases of the services rows read so far
        qint64 through = 0; // the goods of the lines read so far
        bool line = false;  // whether a goods line is at hand, the last one read
        bool goodsLeft = true;
        while (rows.step() == SQLITE_ROW) {
            const qint64 purchase = sqlite3_column_int64(rows.get(), 2);
            if (sqlite3_column_int64(rows.get(), 1) == 0 && purchase > 0) {
                while (goodsLeft && (!line || through <= before)) {
                    goodsLeft = goods.step() == SQLITE_ROW;
                    line = goodsLeft;
                    if (line)
                        through += sqlite3_column_int64(goods.get(), 1);
                }
                if (line)
                    paid.emplace_back(sqlite3_column_int64(rows.get(), 0),
                                      KeptValue(sqlite3_column_value(goods.get(), 0)));
            }
            before += purchase;
        }
    }
    Statement update(db, QStringLiteral("UPDATE [Profit Services] SET [Paid At] = ?1 WHERE rowid = ?2"));
    if (!update.ok())
        raiseEngineError(db, QStringLiteral("ledger upgrade"));
    for (const auto& [row, moment] : paid) {
        sqlite3_bind_value(update.get(), 1, moment.value);
        sqlite3_bind_int64(update.get(), 2, row);
        update.step();
        sqlite3_reset(update.get());
    }
}

// The services rows get the moment each was paid as the reports dated it until then: a session its log-out, a
// counter sale the moment of its goods; and the index the reports sum the days by.
void addPaymentTimes(Connection& cn)
{
    if (hasColumn(cn.handle(), kServices, kPaidAt))
        return;
    cn.BeginTrans();
    try {
        // Another start may have done it since the look above.
        if (!hasColumn(cn.handle(), kServices, kPaidAt)) {
            cn.Execute(QStringLiteral("ALTER TABLE [Profit Services] ADD COLUMN [Paid At] DATETIME"));
            cn.Execute(QStringLiteral("UPDATE [Profit Services] SET [Paid At] = [End At]"));
            dateCounterSales(cn.handle());
            cn.Execute(QStringLiteral(
                "CREATE INDEX IF NOT EXISTS [Profit Services Paid At] ON [Profit Services] ([Paid At], [Service])"));
        }
        StopPoint("ledger.upgrade.commit.before");
        cn.CommitTrans();
    } catch (...) {
        if (cn.InTransaction())
            cn.RollbackTrans();
        throw;
    }
}

} // namespace

void UpgradeLedger(Connection& cn)
{
    cn.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS [Settlement Tokens] ([Token] TEXT(16) PRIMARY KEY)"));
    addPaymentTimes(cn);
}

bool UpgradeLedger()
{
    bool upToDate = false;
    common::trap(QStringLiteral("UpgradeLedger"), [&] {
        Connection cn;
        cn.Open(DatabaseConnectionString());
        UpgradeLedger(cn);
        upToDate = true;
    });
    return upToDate;
}

} // namespace marlbeck
