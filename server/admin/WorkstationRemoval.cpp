/*
 * Takes a workstation out of the recovery file, the table and the in-memory records, in that
 * order, after checking that it is free. The file's keys are read before the first write, so that
 * they can be written back when the table refuses; the records are touched only once the row is
 * gone. The work runs inside a trap whose body returns nothing, so the outcome goes out through a
 * captured result.
 */
#include "server/admin/WorkstationRemoval.h"

#include "server/monitor/clsPCs.h"
#include "server/monitor/clsRecovery.h"
#include "server/monitor/clsWorkstation.h"

#include "common/Trap.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StopPoint.h"

namespace marlbeck {

QString RemovalFailureText(RemovalResult result)
{
    switch (result) {
    case RemovalResult::Removed:
        return {};
    case RemovalResult::NoSuchPC:
        return QStringLiteral("The PC could not be removed: it is not in the list of workstations.");
    case RemovalResult::FileRefused:
        return QStringLiteral("The PC could not be removed: the recovery file could not be written. Nothing has "
                              "changed.");
    case RemovalResult::TableRefused:
        return QStringLiteral("The PC could not be removed from the workstation table. Nothing has changed.");
    case RemovalResult::InUse:
        return QStringLiteral("The PC could not be removed while it is in use: log its session out and settle its "
                              "bill first. Nothing has changed.");
    }
    // Each enumerator returns above; this serves a value outside the enumeration.
    return {};
}

RemovalResult CheckRemoval(qint16 PCNumber)
{
    RemovalResult result = RemovalResult::NoSuchPC;
    common::trap(QStringLiteral("CheckRemoval(PCNumber)"),
                 [&] {
                     const clsPCs& records = PCs();
                     // Numbers run from 1 to Count; outside them the initial NoSuchPC stands.
                     if (PCNumber < 1 || PCNumber > records.Count())
                         return;
                     // A session running on it (in the record, or in the file under the damaged mark) or goods
                     // billed to it would go unpaid.
                     const std::shared_ptr<clsPC> record = records.Item(PCNumber);
                     // The recovery file is asked only when the record itself shows no session.
                     // Removed means here that the removal may go ahead; nothing has been written.
                     result = SessionRuns(record->Status()) || SessionRuns(clsRecovery().RecoveryStatus(PCNumber)) ||
                                      record->BillingCount() > 0
                                  ? RemovalResult::InUse
                                  : RemovalResult::Removed;
                 },
                 {PCNumber});
    return result;
}

RemovalResult RemoveConfiguredWorkstation(qint16 PCNumber)
{
    RemovalResult result = RemovalResult::NoSuchPC;
    common::trap(QStringLiteral("RemoveConfiguredWorkstation(PCNumber)"),
                 [&] {
                     // Checked again although the configuration has asked before: a session may
                     // have started in the meantime.
                     if (const RemovalResult check = CheckRemoval(PCNumber); check != RemovalResult::Removed) {
                         result = check;
                         return;
                     }
                     clsPCs& records = PCs();
                     clsWorkstation& table = WorkstationList();
                     const qint16 last = qint16(records.Count());
                     clsRecovery recovery;
                     const clsRecovery::WorkstationKeys before = recovery.ReadWorkstations(PCNumber, last);
                     // Removing 3 of 5 needs the keys of 3, 4 and 5, thus 5 - 3 + 1 = 3 entries.
                     // With another number the old state could not be put back, so the file is not
                     // touched.
                     if (before.Status.size() != last - PCNumber + 1 ||
                         !recovery.RemoveWorkstation(PCNumber, last, table.Caption(PCNumber))) {
                         result = RemovalResult::FileRefused;
                         return;
                     }
                     platform::StopPoint("removal.file");
                     const qint16 rows = table.Count();
                     try {
                         table.Delete(PCNumber);
                     } catch (const platform::Error&) {
                         // A refusal passed on to the caller still leaves table and file in step.
                         recovery.WriteWorkstations(before);
                         throw;
                     }
                     // Covers a deletion that returns without an error but leaves the row: 5 rows
                     // must have become 4.
                     if (table.Count() != rows - 1) {
                         // Back as it was, so that table and file stay in step.
                         recovery.WriteWorkstations(before);
                         result = RemovalResult::TableRefused;
                         return;
                     }
                     platform::StopPoint("removal.table");
                     // A mark left behind is cleared by the next start, which finds the row already gone.
                     recovery.RemoveRemovalMark();
                     platform::StopPoint("removal.mark");
                     // Done last, so that after a refusal above the running records still match
                     // table and file.
                     records.RemoveWorkstation(PCNumber);
                     result = RemovalResult::Removed;
                 },
                 {PCNumber});
    return result;
}

} // namespace marlbeck
