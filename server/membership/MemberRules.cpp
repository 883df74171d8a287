#include "server/membership/MemberRules.h"

#include "common/clsINI.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/basEnhanceFunction.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsOptions.h"

#include <array>

namespace marlbeck {

using namespace platform;

namespace {
const std::array<const char*, 4> kUnitTexts{"Day(s)", "Week(s)", "Month(s)", "Year(s)"};
}

QString LastMemberID()
{
    return common::IniFile().ReadINI(SettingsFilePath(), QStringLiteral("LastValue"), QStringLiteral("MemberID"));
}

void BookNewMember(const QString& id, Date registered)
{
    DbHelper().DBAddMemberPayment(id, AppOptions().MBSNewMemberFee(), NewMemberPayment, registered);
    common::IniFile().WriteINI(SettingsFilePath(), QStringLiteral("LastValue"), QStringLiteral("MemberID"),
                               Variant(id));
}

QString NextMemberID(const QString& lastID)
{
    const qint16 step = 1;
    const Variant next = basEnhanceFunction::NextValue(Variant(lastID), step);
    return next.isEmpty() || next.isNull() ? QString() : next.toString();
}

std::optional<Date> TypedDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Regional::current().parseDate(text);
}

namespace {
OleColor colourOfExpiry(Date today, Date expiry)
{
    return today.datePart().serial() > expiry.datePart().serial() ? ExpiredColour : ActiveColour;
}
} // namespace

std::optional<OleColor> ExpiryColour(Date today, const QString& expiryText)
{
    const std::optional<Date> expiry = TypedDate(expiryText);
    if (!expiry)
        return std::nullopt;
    return colourOfExpiry(today, *expiry);
}

std::optional<OleColor> StoredExpiryColour(Date today, const Variant& expiry)
{
    if (expiry.isDate())
        return colourOfExpiry(today, expiry.toDate());
    if (expiry.isNull() || expiry.isEmpty())
        return std::nullopt;
    return ExpiryColour(today, expiry.toString());
}

std::optional<Date> RenewedExpiry(Date oldExpiry, qint32 duration, qint32 unit)
{
    static const std::array<const char*, 4> intervals{"d", "ww", "m", "yyyy"};
    if (unit < 1 || unit > 4)
        return std::nullopt;
    return dateAdd(QString::fromLatin1(intervals[unit - 1]), duration, oldExpiry);
}

std::optional<qint32> DurationUnitOf(const QString& text)
{
    for (qint32 unit = 1; unit <= 4; ++unit)
        if (text == QLatin1String(kUnitTexts[unit - 1]))
            return unit;
    return std::nullopt;
}

QString DurationUnitText(qint32 unit)
{
    return unit >= 1 && unit <= 4 ? QString::fromLatin1(kUnitTexts[unit - 1]) : QString();
}

std::optional<MembershipSettings> ReadMembershipSettings(const QString& newFee, const QString& renewalFee,
                                                         const QString& duration, const QString& unitText, bool enabled)
{
    const Regional& locale = Regional::current();
    const std::optional<Currency> fee = locale.parseCurrency(newFee.trimmed());
    const std::optional<Currency> renewal = locale.parseCurrency(renewalFee.trimmed());
    const std::optional<double> count = locale.parseNumber(duration.trimmed());
    if (!fee || !renewal || !count)
        return std::nullopt;
    MembershipSettings settings;
    settings.newMemberFee = *fee;
    settings.renewalFee = *renewal;
    try {
        settings.duration = Variant(*count).toInt();
    } catch (const Error&) {
        return std::nullopt;
    }
    settings.durationUnit = DurationUnitOf(unitText);
    settings.enabled = enabled;
    return settings;
}

} // namespace marlbeck
