#include "server/membership/MemberRules.h"

#include "common/clsError.h"
#include "common/clsINI.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/StopPoint.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/basEnhanceFunction.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"
#include "server/foundation/clsOptions.h"

#include <array>
#include <functional>

namespace marlbeck {

using namespace platform;

namespace {
const std::array<const char*, 4> kUnitTexts{"Day(s)", "Week(s)", "Month(s)", "Year(s)"};
}

QString LastMemberID()
{
    return common::IniFile().ReadINI(SettingsFilePath(), QStringLiteral("LastValue"), QStringLiteral("MemberID"));
}

namespace {

void tellRefusedSave()
{
    MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
}

// What the source holds pending for the member before its save: the new record, or the changed fields of the member
// it names by its stored ID. A save undone after the recordset took it for saved puts it back from here.
struct PendingMember {
    bool adding = false;
    Variant storedID;
    QList<std::pair<int, Variant>> values; // by field number
};

PendingMember pendingOf(clsDatabase& source)
{
    PendingMember pending;
    const RecordsetPtr rs = source.primaryRecordset();
    if (!rs || rs->isBOF() || rs->isEOF())
        return pending;
    pending.adding = rs->EditMode() == adEditAdd;
    if (!pending.adding)
        pending.storedID = rs->Fields(QStringLiteral("Member ID")).OriginalValue();
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const Field f = rs->Fields(Variant(i));
        const Variant value = f.Value();
        if (pending.adding ? !(value.isNull() || value.isEmpty()) : !(value == f.OriginalValue()))
            pending.values.append({i, value});
    }
    return pending;
}

// The source reads its rows again and holds the member pending once more, as the operator left it: the same Enter
// or Ok stores that member, and no other.
void restorePending(clsDatabase& source, const PendingMember& pending)
{
    source.Requery();
    const RecordsetPtr rs = source.primaryRecordset();
    if (!rs)
        return;
    if (pending.adding) {
        source.AddNew();
    } else {
        if (!(rs->isBOF() && rs->isEOF()))
            rs->MoveFirst();
        while (!rs->isEOF() && !(rs->Fields(QStringLiteral("Member ID")).Value() == pending.storedID))
            rs->MoveNext();
        // Gone meanwhile: there is nothing left to change.
        if (rs->isEOF())
            return;
    }
    for (const auto& [field, value] : pending.values)
        source.setFields(Variant(field), value);
}

// The member's pending change in `source` and its fee row in one transaction of the source's own connection; the
// fee row goes first, so that the member's recordset takes the change for saved only once everything else was.
// `beforeCommit` is the last step inside: the text of a refusal, which undoes all and is told, or nothing. `reread`
// runs when a refusal made the source read its rows again, before the operator is told.
qint32 saveWithFee(clsDatabase& source, const QString& id, Currency fee, MemberPaymentEnum type, Date date,
                   const QByteArray& steps, const std::function<void()>& reread,
                   const std::function<QString()>& beforeCommit = {})
{
    const ConnectionPtr cn = source.connection();
    if (!cn)
        Error::raise(ErrNo::ObjectVariableNotSet);
    const auto rollback = [&] {
        try {
            if (cn->InTransaction())
                cn->RollbackTrans();
        } catch (const std::exception&) {
        }
    };
    // The recordset took the change for saved: it reads the table again, with the change pending once more.
    const auto undone = [&](const PendingMember& pending) {
        rollback();
        restorePending(source, pending);
        if (reread)
            reread();
    };
    try {
        cn->BeginTrans();
        Recordset fees;
        fees.Open(QStringLiteral("Select * From [Profit Member] Where False"), cn, adOpenKeyset, adLockOptimistic);
        fees.AddNew();
        fees.Fields(QStringLiteral("Membercode")).setValue(Variant(id));
        fees.Fields(QStringLiteral("Amount")).setValue(Variant(fee));
        fees.Fields(QStringLiteral("Type")).setValue(Variant(qint32(type)));
        fees.Fields(QStringLiteral("Date")).setValue(Variant(date));
        fees.Update();
    } catch (const Error& e) {
        rollback();
        common::ErrorHandler().Trace(e, QStringLiteral("MemberRules.saveWithFee(id,fee,type,date)"));
        tellRefusedSave();
        return qint32(DataErr::GeneralFailure);
    }
    StopPoint((steps + ".fee").constData());
    const PendingMember pending = pendingOf(source);
    source.Update();
    if (const qint32 failure = source.LastDllError(); failure != 0) {
        rollback();
        return failure;
    }
    StopPoint((steps + ".saved").constData());
    if (beforeCommit) {
        if (const QString refusal = beforeCommit(); !refusal.isEmpty()) {
            undone(pending);
            MsgBox(refusal, Msg::Exclamation, QStringLiteral("Update"));
            return qint32(DataErr::GeneralFailure);
        }
    }
    try {
        cn->CommitTrans();
    } catch (const Error& e) {
        undone(pending);
        common::ErrorHandler().Trace(e, QStringLiteral("MemberRules.saveWithFee(id,fee,type,date)"));
        tellRefusedSave();
        return qint32(DataErr::GeneralFailure);
    }
    StopPoint((steps + ".commit").constData());
    return 0;
}

bool writeLastMemberID(const QString& id)
{
    return common::IniFile().WriteINI(SettingsFilePath(), QStringLiteral("LastValue"), QStringLiteral("MemberID"),
                                      Variant(id));
}

// Whether New can propose an ID after this one.
bool steppable(const QString& id)
{
    try {
        return !NextMemberID(id).isEmpty();
    } catch (const Error&) {
        return false;
    }
}

// Whether a member is stored under this ID.
bool memberStored(clsDatabase& source, const QString& id)
{
    const ConnectionPtr cn = source.connection();
    if (!cn)
        return false;
    Recordset found;
    found.Open(QStringLiteral("Select MemberID From Membership Where MemberID = ?"), cn, adOpenForwardOnly,
               adLockReadOnly, {Variant(id)});
    return !(found.isBOF() && found.isEOF());
}

} // namespace

qint32 RegisterNewMember(clsDatabase& source, const QString& id, Date registered, const std::function<void()>& reread)
{
    const qint32 failure =
        saveWithFee(source, id, AppOptions().MBSNewMemberFee(), NewMemberPayment, registered, "member.new", reread, [] {
            // The settings file must take the new ID once the member is stored: the last ID, written again as it
            // stands, shows that it does while the member can still be undone.
            return writeLastMemberID(LastMemberID())
                       ? QString()
                       : QStringLiteral("The settings file Corda.ini cannot be written, so the change was not kept.");
        });
    if (failure != 0)
        return failure;
    // Written only once the member is stored, so that a crash never leaves an ID kept that no member has; one that
    // ends the server before it is written leaves the last ID behind the member, which the next proposal steps over.
    // An ID New cannot step from (no digits, or digits that are no number) leaves the last one kept: the numbering
    // goes on after it.
    if (steppable(id))
        writeLastMemberID(id);
    StopPoint("member.new.lastid");
    return 0;
}

qint32 RenewMember(clsDatabase& source, const QString& id, Date paid, const std::function<void()>& reread)
{
    return saveWithFee(source, id, AppOptions().MBSRenewalMemberFee(), RenewalPayment, paid, "member.renew", reread);
}

QString ProposedMemberID(clsDatabase& source)
{
    QString proposal = NextMemberID(LastMemberID());
    // A last ID that fell behind the members stored (the server ended between a member's save and the keeping of its
    // ID) proposes the first ID after it that no member has. Each step passes a member, so the steps are few.
    while (!proposal.isEmpty() && memberStored(source, proposal))
        proposal = NextMemberID(proposal);
    return proposal;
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

QString RefusedMembershipSettings(const MembershipSettings& settings)
{
    const auto negative = [](const QString& name) { return name + QStringLiteral(" cannot be negative !"); };
    if (settings.newMemberFee < Currency())
        return negative(QStringLiteral("New Member Fee"));
    if (settings.renewalFee < Currency())
        return negative(QStringLiteral("Renewal Fee"));
    if (settings.duration < 0)
        return negative(QStringLiteral("Duration"));
    return QString();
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
