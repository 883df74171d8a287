#pragma once

#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/OleColor.h"

#include <QString>

#include <functional>
#include <optional>

namespace marlbeck {

// The rules of the member register that need no window: numbering, the colour of an expiry date, the proposed
// renewal and the membership settings as the options window reads and stores them.

// The member ID proposed after the last one registered: its run from the first to the last digit advanced by one
// with its width kept; the empty text when the last ID has no digit or is empty. Raises the conversion error when
// the run is not a number (A1-2).
QString NextMemberID(const QString& lastID);

// Dark red once today is past the expiry date, green while the member expires today or later; nothing for a text
// that is not a date.
std::optional<platform::OleColor> ExpiryColour(platform::Date today, const QString& expiryText);
// The same from the stored value: a date as it is, a text read as typed; nothing for null or another text.
std::optional<platform::OleColor> StoredExpiryColour(platform::Date today, const platform::Variant& expiry);
constexpr platform::OleColor ExpiredColour = 0x0000C0, ActiveColour = 0x14741E;

// The expiry date a renewal proposes: the old one plus `duration` days, weeks, months or years (unit 1 to 4),
// months and years clamped to the last day of the month. Nothing for any other unit.
std::optional<platform::Date> RenewedExpiry(platform::Date oldExpiry, qint32 duration, qint32 unit);

class clsDatabase;

// The last member ID registered, as the settings file keeps it for the next proposal.
QString LastMemberID();
// The ID New proposes: the one after the last ID registered, stepping over any that a stored member has. Raises the
// conversion error as NextMemberID does.
QString ProposedMemberID(clsDatabase& source);
// Stores the new member pending in `source` with its joining fee (the fee of that moment, dated its registration) in
// one transaction, refused while the settings file cannot be written, and keeps its ID as the last one registered
// once it is stored: a crash at any point leaves the member with its fee or neither, and the next proposal neither an
// ID already stored nor one skipped. Returns 0, or the number of the failure (the operator was told of a refused
// save). A failure stores nothing and leaves the member pending in the source as it was, so that the same save can be
// tried again; `reread` runs when the source read its rows again for that, before the operator is told.
qint32 RegisterNewMember(clsDatabase& source, const QString& id, platform::Date registered,
                         const std::function<void()>& reread = {});
// Stores the renewal pending in `source` (the member's new expiry) with its renewal fee dated `paid`, in one
// transaction; returns as RegisterNewMember does.
qint32 RenewMember(clsDatabase& source, const QString& id, platform::Date paid,
                   const std::function<void()>& reread = {});

// A date typed in a member's date box, read in the locale's short date: nothing for a text that is not a date.
std::optional<platform::Date> TypedDate(const QString& text);

// The five membership settings as the options window stores them.
struct MembershipSettings {
    platform::Currency newMemberFee;
    platform::Currency renewalFee;
    qint16 duration = 0;
    // Nothing: the unit text matched none of the four, so the stored unit stays.
    std::optional<qint32> durationUnit;
    bool enabled = true;
};

// What refuses settings that read as numbers: a fee or a duration below nothing (a joining fee that pays the member,
// a renewal that takes time off) is told by name; the empty text when they may be stored.
QString RefusedMembershipSettings(const MembershipSettings& settings);

// The unit of a unit text ("Day(s)" 1 ... "Year(s)" 4), nothing for any other text; and the text of a unit.
std::optional<qint32> DurationUnitOf(const QString& text);
QString DurationUnitText(qint32 unit);

// Reads the typed settings: nothing when a fee or the duration does not read as a number (a duration also
// when it does not fit 16 bits).
std::optional<MembershipSettings> ReadMembershipSettings(const QString& newFee, const QString& renewalFee,
                                                         const QString& duration, const QString& unitText,
                                                         bool enabled);

} // namespace marlbeck
