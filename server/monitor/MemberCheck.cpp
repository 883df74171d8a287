#include "server/monitor/MemberCheck.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Text.h"
#include "server/foundation/clsDatabase.h"

namespace marlbeck {

using namespace platform;

std::optional<MemberRow> FindMember(const QString& MemberID)
{
    auto connection = std::make_shared<Connection>();
    connection->setCursorLocation(adUseClient);
    connection->Open(DatabaseConnectionString());
    // The engine compares, with the runtime's upper case, and stops at the first row in the table's order: the
    // same row as reading every member and comparing them here, without carrying the whole table over.
    Recordset members;
    members.Open(QStringLiteral("SELECT MemberID, ExpiredDate FROM Membership WHERE UCase(MemberID) = ? "
                                "ORDER BY rowid LIMIT 1"),
                 connection, adOpenForwardOnly, adLockReadOnly, {upperCase(MemberID)});
    std::optional<MemberRow> found;
    if (!members.isEOF())
        found = MemberRow{displayText(members.Fields("MemberID").Value()), members.Fields("ExpiredDate").Value()};
    members.Close();
    connection->Close();
    return found;
}

bool MembershipValid(const Variant& ExpiredDate, Date today)
{
    if (ExpiredDate.isNull() || ExpiredDate.isEmpty())
        return false;
    return ExpiredDate.toDate().datePart() >= today.datePart();
}

} // namespace marlbeck
