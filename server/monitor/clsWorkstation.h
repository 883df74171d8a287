#pragma once

#include "platform/data/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>

#include <utility>
#include <vector>

namespace marlbeck {

// The table of configured workstations, [SETTING Workstation]: row n (in the order the rows were added) is
// PC number n everywhere in the server. Each row's ID is a number no other row has had, after the highest before
// it, so the rows are read in the order of their IDs. Rows are read once, when the object is made, and kept as a
// cursor for the whole run; every change is saved at once. An Index is either a PC number or a caption (letter case
// ignored). Every operation traps its own errors.
class clsWorkstation {
public:
    clsWorkstation();
    ~clsWorkstation();
    clsWorkstation(const clsWorkstation&) = delete;
    clsWorkstation& operator=(const clsWorkstation&) = delete;

    // The error number of the last write: -2147467259 when the database refused it (duplicated data), 0 after
    // a write that was saved. The windows that add workstations read it right after their own write.
    double LastDllError = 0;
    // The last refusal was another program's hold of the database (busy or locked), not data the table refuses.
    bool LastRefusalHeld = false;

    qint16 ID(const platform::Variant& Index);
    void setID(const platform::Variant& Index, qint16 vData);
    QString Caption(const platform::Variant& Index);
    void setCaption(const platform::Variant& Index, const QString& vData);
    platform::Variant MachineName(const platform::Variant& Index);
    void setMachineName(const platform::Variant& Index, const platform::Variant& vData);
    QString MachineIP(const platform::Variant& Index);
    void setMachineIP(const platform::Variant& Index, const QString& vData);
    QString Policy(const platform::Variant& Index);
    void setPolicy(const platform::Variant& Index, const QString& vData);
    bool MarkAsDamaged(const platform::Variant& Index);
    void setMarkAsDamaged(const platform::Variant& Index, bool vData);
    // The saved icon position in twips; 0 when none is saved.
    double left(const platform::Variant& Index);
    void setleft(const platform::Variant& Index, double vData);
    double tOp(const platform::Variant& Index);
    void settOp(const platform::Variant& Index, double vData);
    // Both coordinates of the saved icon position in one save, as setleft and settOp would write them.
    void setPlace(const platform::Variant& Index, double Left, double Top);

    // Caption, machine name and address of the row that Index names in one save: all three are saved or none.
    // False when the row is not there or the table refuses the change (LastDllError tells, as for one column;
    // a refused caption is told to the operator as every duplicate is).
    bool setIdentity(const platform::Variant& Index, const QString& Caption, const QString& MachineName,
                     const QString& MachineIP);

    // A loop of the same change over many rows is one change: the writes between BeginBatch and CommitBatch are
    // saved in one transaction with one sync to the disk, so a stop of the server keeps all of them or none. A write
    // refused inside the batch changes nothing and ends it (LastDllError tells); CommitBatch is then false, as when
    // the commit is refused, and the rows are read again as the table holds them.
    void BeginBatch();
    bool CommitBatch();

    qint16 Count();
    // The number the next row takes: the one after the highest ID in the table (1 for an empty one); 0, traced, when
    // the highest is the largest a 16-bit number holds.
    qint16 NextID();
    // Appends a workstation with the next ID; the policy is stored when given.
    void Add(const QString& NickName, const QString& MachineName, const QString& MachineIP, const QString& Policy);
    // Deletes the row that Index names; an Index that names no row changes nothing and is traced.
    void Delete(const platform::Variant& Index);

private:
    platform::Variant GetData(const platform::Variant& Index, qint16 Column);
    void SetData(const platform::Variant& NewValue, const platform::Variant& Index, qint16 Column);
    // Several columns of one row in one save; the trace names Column and NewValue of the first.
    void SetColumns(const std::vector<std::pair<qint16, platform::Variant>>& Values, const platform::Variant& Index);
    // Makes the row that Index names the current one; false when there is none.
    bool rtnFindRow(const platform::Variant& Index);
    // NextID's reading, whose failure (a hold by another program among them) reaches the caller's own handler.
    qint16 rtnNextID();
    // At the object's making: numbers anew, in the order in which they were added, the rows an earlier version left
    // with a number used twice, below an earlier row's, or none; false when they could not be (the rows are then read
    // in the order of their addition for the run).
    bool rtnNumberInOrder();

    platform::ConnectionPtr m_connection;
    platform::RecordsetPtr m_rs;
    bool m_batchRefused = false;
    // The rows as the cursor holds them may not be the table's (a write refused, a reading refused): they are read
    // again before the next use.
    bool m_readAgain = false;
};

// The program-wide table object, made at its first use and kept for the run.
clsWorkstation& WorkstationList();
// Ends it (tests start from a fresh database); the next use reads the table again.
void ReleaseWorkstationList();

} // namespace marlbeck
