/*
 * Puts a unique index on the code column of two tables and answers whether a code is already in
 * use. A table is first searched for repeated codes, because an index over them would be refused.
 * Both functions open their own connection, so neither depends on the other having run.
 */
#include "server/pos/CodeIndexes.h"

#include "common/Trap.h"
#include "platform/runtime/Error.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "server/foundation/clsDatabase.h"

#include <memory>

namespace marlbeck {

using namespace platform;

namespace {
struct Keyed {
    const char* table;
    const char* index;
};
// Names are kept in their brackets because they go into the statements as they stand.
constexpr Keyed Tables[] = {{"[POS Supplier]", "[POS Supplier Code]"}, {"[POS Department]", "[POS Department Code]"}};

ConnectionPtr open()
{
    auto connection = std::make_shared<Connection>();
    connection->Open(DatabaseConnectionString());
    return connection;
}
} // namespace

QStringList EnsureCodeIndexes()
{
    QStringList without;
    common::trap(QStringLiteral("EnsureCodeIndexes"), [&] {
        const ConnectionPtr connection = open();
        for (const Keyed& keyed : Tables) {
            const QString table = QString::fromLatin1(keyed.table);
            Recordset twice;
            // One row for each repeated code: A1, A1, B2 gives only A1.
            twice.Open(QStringLiteral("Select Code from %1 Group By Code Having Count(*) > 1 Order By Code").arg(table),
                       connection, adOpenForwardOnly, adLockReadOnly);
            QStringList codes;
            for (; !twice.isEOF(); twice.MoveNext())
                codes << twice.Fields(Variant(QStringLiteral("Code"))).Value().toString();
            if (!codes.isEmpty()) {
                // 3022: the database's number for values that a unique index refuses.
                common::trap(QStringLiteral("EnsureCodeIndexes"), [&] {
                    Error::raise(3022, table,
                                 QStringLiteral("%1 holds codes used more than once, kept as they are: %2")
                                     .arg(table, codes.join(QStringLiteral(", "))));
                });
                without << table;
                continue;
            }
            connection->Execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 ([Code])")
                                    .arg(QString::fromLatin1(keyed.index), table));
        }
    });
    return without;
}

bool CodeTaken(const QString& table, const QString& code, const QString& ownCode)
{
    // A record may keep its code or change only its case: ab1 to AB1 needs no query.
    if (!ownCode.isEmpty() && ownCode.compare(code, Qt::CaseInsensitive) == 0)
        return false;
    // Compared in any case of any letter, as the windows find a code again (the table's own comparison folds only
    // the unaccented letters).
    Recordset found;
    found.Open(QStringLiteral("Select Code from %1 where UCase(Code) = UCase(?)").arg(table), open(), adOpenForwardOnly,
               adLockReadOnly, {Variant(code)});
    // A recordset without rows stands at its beginning and its end at once.
    return !(found.isBOF() && found.isEOF());
}

} // namespace marlbeck
