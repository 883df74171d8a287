/*
 * Carries each bill change through two stores, the recovery file first and the workstation's
 * record in memory after it. A change of several keys is collected between BeginChanges and
 * CommitChanges, and only a successful commit lets the record follow; the reset is the exception,
 * since it empties the record's lines even when the file refused. RowsChanged is emitted last, so
 * a listener that reads the record finds the new state. Line numbers count from 1 in both stores,
 * and the record's line count decides which keys are written.
 */
#include "server/monitor/clsBill.h"

#include "server/cashier/CashierText.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPC.h"
#include "server/monitor/clsRecovery.h"

#include "platform/runtime/Date.h"
#include "platform/runtime/StopPoint.h"

#include <algorithm>

namespace marlbeck {

using platform::Currency;
using platform::Date;

namespace {

// Overwrites the five fields inside the existing object, so whoever holds a pointer to that line
// sees the new content. Key is not carried over.
void copyLine(const clsBilling& from, clsBilling& to)
{
    to.setCode(from.Code());
    to.setDescription(from.Description());
    to.setCostPrice(from.CostPrice());
    to.setSellingPrice(from.SellingPrice());
    to.setUnit(from.Unit());
}

// Bill line From of PC FromPC written as line To of PC ToPC, its five fields as the file holds them.
void copyKey(clsRecovery& r, qint16 FromPC, qint16 From, qint16 ToPC, qint16 To)
{
    r.setCode(ToPC, To, r.Code(FromPC, From));
    r.setDescription(ToPC, To, r.Description(FromPC, From));
    r.setCostPrice(ToPC, To, r.CostPrice(FromPC, From));
    r.setSellingPrice(ToPC, To, r.SellingPrice(FromPC, From));
    r.setUnit(ToPC, To, r.Unit(FromPC, From));
}

// Collects a change of several keys and writes it in one replacement of the file; a change that raises writes
// nothing.
template <typename F> bool inOneChange(clsRecovery& recovery, const char* before, const char* after, F&& collect)
{
    recovery.BeginChanges();
    try {
        collect();
    } catch (...) {
        recovery.CancelChanges();
        throw;
    }
    // A null name means no stop point on that side, as the session changes pass. The second one is
    // reached only after a successful commit.
    if (before)
        platform::StopPoint(before);
    const bool written = recovery.CommitChanges();
    if (written && after)
        platform::StopPoint(after);
    return written;
}

} // namespace

clsBill::clsBill(qint16 PCIndex, clsPC& Record, clsRecovery& Recovery, TotalSource Source, QObject* parent)
    : QObject(parent), m_pcIndex(PCIndex), m_record(Record), m_recovery(Recovery), m_source(Source)
{
}

// Read afresh at each call. With the File source the next change starts from the rounded total
// AddLine stored, with Record from the exact sum.
Currency clsBill::Total() const
{
    return m_source == TotalSource::File ? m_recovery.TOTAL(m_pcIndex) : m_record.TotalPurchased();
}

bool clsBill::AddLine(const QString& Code, const QString& Description, Currency CostPrice, Currency SellingPrice,
                      qint32 Unit)
{
    // Everything is computed before anything changes: a total out of range adds nothing.
    const Currency total = Total() + SellingPrice * qint64(Unit);
    // The new line's key number must equal the place NewBilling gives it at the end of the record,
    // so it is taken before the record grows: with 3 lines held, the keys are written under 4.
    const qint16 n = qint16(m_record.BillingCount() + 1);
    const qint16 W = m_pcIndex;
    clsRecovery& r = m_recovery;
    if (!inOneChange(r, "bill.add.before", "bill.add.after", [&] {
            r.setCode(W, n, Code);
            r.setDescription(W, n, Description);
            r.setCostPrice(W, n, CostPrice);
            r.setSellingPrice(W, n, SellingPrice);
            r.setUnit(W, n, Unit);
            r.setTOTAL(W, RoundedAsShown(total));
        }))
        return false;
    m_record.NewBilling(Code, Description, CostPrice, SellingPrice, Unit);
    m_record.setTotalPurchased(total);
    emit RowsChanged(n, n);
    return true;
}

bool clsBill::DeleteLine(qint16 Row)
{
    return DeleteLine(Row, qint16(m_record.BillingCount()));
}

bool clsBill::DeleteLine(qint16 Row, qint16 LastRow)
{
    const qint16 W = m_pcIndex;
    const QString section = QString::number(W);
    const QString empty = clsRecovery::EmptyBillLine();
    clsRecovery& r = m_recovery;
    Currency total;
    if (!inOneChange(r, "bill.delete.before", "bill.delete.after", [&] {
            // Line Row emptied, the total lowered, each later line moved up one key and the last key emptied.
            r.Delete(RecoveryFilePath(), section, QString::number(Row), empty);
            // PurchasedItem raises for a row the record does not hold; inOneChange then cancels
            // the key deletion already collected. The price and units must be read here, because
            // the shift below overwrites this line in the record.
            const std::shared_ptr<clsBilling> gone = m_record.PurchasedItem(Row);
            total = Total() - gone->SellingPrice() * qint64(gone->Unit());
            r.setTOTAL(W, total);
            for (qint16 k = Row; k <= LastRow; ++k) {
                if (k == m_record.BillingCount()) {
                    r.Delete(RecoveryFilePath(), section, QString::number(k), empty);
                    break;
                }
                copyKey(r, W, qint16(k + 1), W, k);
            }
        }))
        return false;
    m_record.setTotalPurchased(total);
    for (qint16 k = Row; k <= LastRow; ++k) {
        if (k == m_record.BillingCount()) {
            m_record.RemoveBilling(k);
            break;
        }
        copyLine(*m_record.PurchasedItem(k + 1), *m_record.PurchasedItem(k));
    }
    // LastRow is included although its line is gone, so that a grid also redraws the emptied row.
    emit RowsChanged(Row, LastRow);
    return true;
}

// Both workstations' keys go through this bill's recovery object, so one commit moves the session
// and no state is written in which both or neither hold it. The file's values come from the file
// and the record's from the record, so a total stored rounded and a total held exact each stay as
// they were.
bool clsBill::MoveTo(clsBill& Target)
{
    const qint16 s = m_pcIndex, t = Target.m_pcIndex;
    const qint32 lines = m_record.BillingCount();
    clsRecovery& r = m_recovery;
    if (!inOneChange(r, nullptr, nullptr, [&] {
            // The session line and the total, as the file holds them for the source.
            r.setRecoveryMemberCode(t, r.RecoveryMemberCode(s));
            r.setRecoveryStartTime(t, r.RecoveryStartTime(s));
            r.setRecoveryEndTime(t, r.RecoveryEndTime(s));
            r.setRecoveryStatus(t, r.RecoveryStatus(s));
            r.setTOTAL(t, r.TOTAL(s));
            r.setRecoveryPrepaidedCredit(t, r.RecoveryPrepaidedCredit(s));
            // The source is cleared only after its session line, total and credit have been read
            // for the target.
            r.setRecoveryMemberCode(s, QString());
            r.setRecoveryStartTime(s, Date());
            r.setRecoveryEndTime(s, Date());
            r.setRecoveryStatus(s, pcAvailable);
            r.setTOTAL(s, Currency());
            r.setRecoveryPrepaidedCredit(s, Currency());
            // The target is unlocked for the session, the source locked: each as its new status says.
            r.setRecoveryLocked(t, false);
            r.setRecoveryLocked(s, true);
            for (qint16 i = 1; i <= lines; ++i)
                copyKey(r, s, i, t, i);
            // Runs after the copy loop, which still needs the source's lines.
            for (qint16 j = 1; j <= lines; ++j)
                r.DeleteBilling(s, j);
        }))
        return false;

    // The session and its bill lines go to the target, exact copies; the source is left free with none.
    clsPC& source = m_record;
    clsPC& target = Target.m_record;
    target.setMemberCode(source.MemberCode());
    target.setMembership(source.Membership());
    target.setStatus(source.Status());
    target.setStartTime(source.StartTime());
    target.setEndTime(source.EndTime());
    target.setTotalPurchased(source.TotalPurchased());
    target.setPrepaidedCredit(source.PrepaidedCredit());
    source.setMemberCode(QString());
    source.setMembership(MembershipEnum(0));
    source.setStatus(pcAvailable);
    source.setStartTime(Date());
    source.setEndTime(Date());
    source.setTotalPurchased(Currency());
    source.setPrepaidedCredit(Currency());
    target.setLocked(false);
    source.setLocked(true);
    // Taken before lines are appended, so that the signal below also covers rows the target showed
    // beyond the moved ones.
    const qint32 targetLines = target.BillingCount();
    for (qint32 i = 1; i <= lines; ++i) {
        // The blank line raises the count by one, which makes place i exist for the copy that
        // follows.
        if (i > target.BillingCount())
            target.NewBilling(QString(), QString(), Currency(), Currency(), 0);
        copyLine(*source.PurchasedItem(i), *target.PurchasedItem(i));
    }
    // Each removal moves the rest down one place, so the first line is removed as often as there
    // were lines.
    for (qint32 j = 1; j <= lines; ++j)
        source.RemoveBilling(1);
    if (lines > 0) {
        emit RowsChanged(1, lines);
        emit Target.RowsChanged(1, std::max(lines, targetLines));
    }
    return true;
}

// In the record only the lines and the lock change here; member, status, times, total and credit
// keep their values. The count is taken first because both the file's reset and the signal need
// the number of lines there were.
bool clsBill::Reset()
{
    const qint32 lines = m_record.BillingCount();
    const bool written = m_recovery.ResetSession(m_pcIndex, lines);
    while (m_record.BillingCount() > 0)
        m_record.RemoveBilling(1);
    m_record.setLocked(true);
    if (lines > 0)
        emit RowsChanged(1, lines);
    return written;
}

// An empty MemberCode opens a non-member session, and status and membership both follow from that
// one test. The end time is cleared, the workstation unlocked. Bill lines, total and deposit are
// not touched.
bool clsBill::OpenSession(const QString& MemberCode, Date Start)
{
    const bool member = !MemberCode.isEmpty();
    const PCStatus status = member ? pcInUseMember : pcInUseNonMember;
    const qint16 W = m_pcIndex;
    clsRecovery& r = m_recovery;
    if (!inOneChange(r, nullptr, nullptr, [&] {
            r.setRecoveryMemberCode(W, MemberCode);
            r.setRecoveryStartTime(W, Start);
            r.setRecoveryEndTime(W, Date());
            r.setRecoveryStatus(W, status);
            r.setRecoveryLocked(W, false);
        }))
        return false;
    m_record.setMemberCode(MemberCode);
    m_record.setMembership(member ? mbMember : mbNonMember);
    m_record.setStatus(status);
    m_record.setStartTime(Start);
    m_record.setEndTime(Date());
    m_record.setLocked(false);
    return true;
}

bool clsBill::setDeposit(Currency Stored, Currency Shown)
{
    if (!m_recovery.setRecoveryPrepaidedCredit(m_pcIndex, Stored))
        return false;
    m_record.setPrepaidedCredit(Shown);
    return true;
}

// The count is the one at the moment of the call, so lines added to the record later are not
// covered by the mark.
bool clsBill::MarkSettlement(const QString& Token)
{
    return m_recovery.setSettlementMark(m_pcIndex, Token, m_record.BillingCount());
}

bool clsBill::RemoveSettlementMark()
{
    return m_recovery.RemoveSettlementMark(m_pcIndex);
}

bool clsBill::CompleteSettlement()
{
    return m_recovery.CompleteSettlement(m_pcIndex);
}

// A bill with lines answers true without touching the file; false can only mean that the file
// refused the write.
bool clsBill::ClearTotalWhenEmpty()
{
    return m_record.BillingCount() != 0 || m_recovery.setTOTAL(m_pcIndex, Currency());
}

// Works without a record, hence the count of 0 and a recovery object of its own.
bool clsBill::ResetNewWorkstation(qint16 PCIndex)
{
    return clsRecovery().ResetSession(PCIndex, 0);
}

// Showing 3 lines, an added row 4 gives max(3, 4) = 4 of 4 lines. Showing 4, a deletion that
// reports up to row 4 leaves 3 lines, and the clamp gives 3. A line put into the record without a
// signal stays uncounted: showing 3, a change in row 1 with 4 lines held still gives 3.
qint16 clsBill::LinesShown(qint16 Shown, int Last, qint32 Lines)
{
    return qint16(std::clamp<qint32>(std::max<qint32>(Shown, Last), 0, Lines));
}

} // namespace marlbeck
