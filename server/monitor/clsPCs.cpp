#include "server/monitor/clsPCs.h"

#include "platform/runtime/ProgramWide.h"
#include "server/monitor/clsBill.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/clsWorkstation.h"

#include "server/foundation/clsPolicy.h"

#include "common/clsError.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Regional.h"

#include <memory>

namespace marlbeck {

namespace {
constexpr long kKeyInUse = 457;
const QString kKeyInUseText = QStringLiteral("This key is already associated with an element of this collection");

// A record as the reset after payment leaves it, whatever the file still says.
void rtnAsReset(clsPC& record)
{
    while (record.BillingCount() > 0)
        record.RemoveBilling(1);
    record.setTotalPurchased(platform::Currency());
    if (!record.MarkAsDamaged())
        record.setStatus(pcAvailable);
    record.setMemberCode(QString());
    record.setMembership(mbNonMember);
    record.setStartTime(platform::Date());
    record.setEndTime(platform::Date());
    record.setPrepaidedCredit(platform::Currency());
    record.setLocked(true);
}
} // namespace

clsPCs::clsPCs()
{
    // Every record from one reading of the file, read again only after a repair or a completion has written it.
    clsRecovery recovery(clsRecovery::Reading::Once);
    rtnCompleteRemoval(recovery);
    // The counter entry always takes position 0, an empty table included, so that no workstation takes its
    // place.
    const qint16 count = WorkstationList().Count();
    const platform::Date serverStart = platform::Clock::current().now();
    const PayMethodEnum payMethod = clsPolicy().PayMethod();
    for (qint16 n = 0; n <= count; ++n) {
        rtnRepairAtStart(n, serverStart, recovery);
        std::shared_ptr<clsPC> record = rtnBuildRecord(n, recovery, payMethod);
        const QString key = rtnKeyOf(record->Caption());
        const bool keyed = !m_keys.contains(key);
        if (!keyed) {
            // A caption that is empty or already taken must not cost the later workstations their place and
            // their running sessions: the row is traced and its record kept without a key.
            common::ErrorHandler().Trace(platform::Error(kKeyInUse, QStringLiteral("clsPCs"), kKeyInUseText),
                                         QStringLiteral("clsPCs.Class_Initialize"), {n, record->Caption()});
        }
        if (keyed)
            m_keys.insert(key);
        m_records.push_back(std::move(record));
        m_recordKeys.push_back(keyed ? std::optional<QString>(key) : std::nullopt);
    }
}

void clsPCs::rtnCompleteRemoval(clsRecovery& recovery)
{
    const std::optional<clsRecovery::RemovalMarkValue> mark = recovery.RemovalMark();
    if (!mark)
        return;
    clsWorkstation& table = WorkstationList();
    // The file has the later workstations moved down already: the table row goes too, unless it went before the
    // stop. A table that does not hold the row the mark names, or refuses the deletion, gets the move undone.
    if (table.Count() == mark->Last && table.Caption(mark->Removed) == mark->Caption)
        table.Delete(mark->Removed);
    QString found;
    if (table.Count() == mark->Last - 1) {
        recovery.RemoveRemovalMark();
        found = mark->Caption + QStringLiteral(": its removal, cut short by the stop of the server, was finished.");
    } else if (recovery.UndoRemoval(*mark)) {
        // A mark of an older server kept no keys of the removed workstation, which comes back empty.
        found = mark->Caption +
                QStringLiteral(": its removal, cut short by the stop of the server, could not be "
                               "finished and was undone") +
                (mark->KeysKept ? QStringLiteral(".") : QStringLiteral("; its session was not kept."));
    } else {
        return; // traced by the recovery file
    }
    common::ErrorHandler().Trace(
        platform::Error(platform::ErrNo::InvalidProcedureCall, QStringLiteral("clsPCs"), found),
        QStringLiteral("clsPCs.Class_Initialize"), {mark->Removed});
    m_removalReport << found;
}

void clsPCs::rtnRepairAtStart(qint16 PCNumber, platform::Date ServerStart, clsRecovery& Recovery)
{
    const clsRecovery::StartRepair repair = Recovery.RepairAtStart(PCNumber, ServerStart);
    if (!repair.Damaged())
        return;
    const QString name = PCNumber == 0 ? QStringLiteral("Counter") : WorkstationList().Caption(PCNumber);
    QStringList found;
    if (repair.StartUnreadable)
        found << name +
                     QStringLiteral(": the start time of its running session could not be read; it is charged "
                                    "from ") +
                     platform::Regional::current().generalDate(repair.ChargedFrom) +
                     QStringLiteral(", the start of the server.");
    for (const clsRecovery::DroppedLine& line : repair.DroppedLines)
        found << name + QStringLiteral(": bill line %1 could not be read and was dropped (%2).")
                            .arg(line.Number)
                            .arg(line.Text);
    for (const QString& text : found)
        common::ErrorHandler().Trace(
            platform::Error(platform::ErrNo::TypeMismatch, QStringLiteral("clsRecovery"), text),
            QStringLiteral("clsPCs.Class_Initialize"), {PCNumber});
    m_startReport << found;
}

std::shared_ptr<clsPC> clsPCs::rtnBuildRecord(qint16 PCNumber, clsRecovery& recovery, PayMethodEnum PayMethod) const
{
    clsWorkstation& table = WorkstationList();
    // A settlement that a stop of the server cut short and that was booked: the record is built as reset, so the
    // session never comes back to be paid twice.
    const bool paid = recovery.CompleteSettlement(PCNumber);
    auto record = std::make_shared<clsPC>();
    record->setActivePC(PCNumber, recovery);
    record->setIndex(PCNumber);
    record->setCaption(table.Caption(PCNumber));
    record->setMachineIP(table.MachineIP(PCNumber));
    record->setMachineName(platform::displayText(table.MachineName(PCNumber)));
    record->setPolicy(table.Policy(PCNumber));
    record->setMarkAsDamaged(table.MarkAsDamaged(PCNumber));
    // The goods total follows the lines the record holds: a line that could not be read is no sale.
    platform::Currency goods;
    for (qint32 k = 1; k <= record->BillingCount(); ++k)
        goods += record->PurchasedItem(k)->SellingPrice() * qint64(record->PurchasedItem(k)->Unit());
    record->setTotalPurchased(goods);
    record->setPayMethod(PayMethod);
    // The damaged mark of the table wins over a session in the file; the session's other fields still load.
    record->setStatus(record->MarkAsDamaged() ? pcDamaged : recovery.RecoveryStatus(PCNumber));
    record->setMemberCode(recovery.RecoveryMemberCode(PCNumber));
    record->setMembership(record->MemberCode().isEmpty() ? mbNonMember : mbMember);
    record->setStartTime(recovery.RecoveryStartTime(PCNumber));
    record->setEndTime(recovery.RecoveryEndTime(PCNumber));
    record->setPrepaidedCredit(recovery.RecoveryPrepaidedCredit(PCNumber));
    record->setLocked(recovery.RecoveryLocked(PCNumber));
    if (paid)
        rtnAsReset(*record);
    return record;
}

void clsPCs::Add(qint16 PCNumber)
{
    clsRecovery recovery;
    std::shared_ptr<clsPC> record = rtnBuildRecord(PCNumber, recovery, clsPolicy().PayMethod());
    const QString key = rtnKeyOf(record->Caption());
    if (m_keys.contains(key))
        platform::Error::raise(kKeyInUse, QStringLiteral("clsPCs"), kKeyInUseText);
    m_keys.insert(key);
    m_records.push_back(std::move(record));
    m_recordKeys.push_back(key);
}

std::shared_ptr<clsPC> clsPCs::Item(qint32 Position) const
{
    if (Position < 0 || Position > Count())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_records[size_t(Position)];
}

void clsPCs::Remove(qint32 Position)
{
    if (Position < 0 || Position > Count())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    if (const auto& key = m_recordKeys[size_t(Position)])
        m_keys.remove(*key);
    m_records.erase(m_records.begin() + Position);
    m_recordKeys.erase(m_recordKeys.begin() + Position);
}

void clsPCs::RemoveWorkstation(qint32 Position)
{
    if (Position < 1 || Position > Count())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    Remove(Position);
    for (qint32 n = Position; n <= Count(); ++n) {
        clsPC& record = *m_records[size_t(n)];
        record.setIndex(qint16(n));
        if (record.ActivePC() > Position)
            record.setActivePC(qint16(record.ActivePC() - 1));
    }
    // The selection follows its workstations: the later ones take their new numbers, the removed one leaves it,
    // and a selection left empty starts again on the first workstation, as the monitor's does.
    QList<qint16> selected;
    for (const qint16 n : SelectedPC().items())
        if (n != Position)
            selected << (n > Position ? qint16(n - 1) : n);
    if (selected.isEmpty())
        selected << 1;
    SelectedPC().assign(selected);
}

void clsPCs::Rename(qint32 Position, const QString& Caption)
{
    const std::shared_ptr<clsPC> record = Item(Position);
    const QString key = rtnKeyOf(Caption);
    std::optional<QString>& own = m_recordKeys[size_t(Position)];
    if (m_keys.contains(key) && own != key)
        platform::Error::raise(kKeyInUse, QStringLiteral("clsPCs"), kKeyInUseText);
    if (own)
        m_keys.remove(*own);
    m_keys.insert(key);
    own = key;
    record->setCaption(Caption);
}

namespace {
constinit platform::ProgramObject<clsPCs> pcsInstance{"PCs"};
} // namespace

clsPCs& PCs()
{
    return pcsInstance();
}

void ReleasePCs()
{
    pcsInstance.release();
}

qint16 PCSelection::operator()(qint32 i) const
{
    if (i < 1 || i > UBound())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_items[i - 1];
}

qint16& PCSelection::operator()(qint32 i)
{
    if (i < 1 || i > UBound())
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_items[i - 1];
}

namespace {
constinit platform::ProgramObject<PCSelection> selection{"SelectedPC"};
}

PCSelection& SelectedPC()
{
    return selection();
}

void ClearSelectedPC()
{
    selection.release();
}

NewRecord AddNewWorkstationRecord(clsWorkstation& table, qint16 n)
{
    if (!clsBill::ResetNewWorkstation(n)) {
        table.Delete(n);
        return NewRecord::RecoveryRefused;
    }
    try {
        PCs().Add(n);
    } catch (const Error& e) {
        table.Delete(n);
        if (e.number() != 457)
            throw;
        return NewRecord::CaptionTaken;
    }
    return NewRecord::Built;
}

} // namespace marlbeck
