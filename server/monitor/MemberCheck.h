#pragma once

#include "platform/runtime/Date.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <optional>

namespace marlbeck {

// One row of the member table, as the opening of a member's session reads it.
struct MemberRow {
    QString MemberID;
    platform::Variant ExpiredDate; // null when the member has none
};

// The member table's row for an ID typed at the counter: the first row, in the table's order, whose MemberID
// equals the ID once both are in upper case (nothing is trimmed; a row without an ID matches nothing); none when
// no row matches. The check opens a database connection of its own and closes it again; a database that cannot
// be opened or read raises the error.
std::optional<MemberRow> FindMember(const QString& MemberID);

// A membership is valid while its expiry date, in calendar days, is today or later; none counts as expired.
bool MembershipValid(const platform::Variant& ExpiredDate, platform::Date today);

} // namespace marlbeck
