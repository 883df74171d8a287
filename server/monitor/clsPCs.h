#pragma once

#include "server/monitor/clsPC.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace marlbeck {

// The records of every workstation by position: 0 the counter (counter sales), n the workstation with PC
// number n. Creating it rebuilds each record from the workstation table and the recovery file, which is how
// running sessions come back after a restart. Each record is kept under its caption, so two records with
// one caption (letter case ignored) cannot both be added.
class clsPCs {
public:
    using RecordList = std::vector<std::shared_ptr<clsPC>>;

    clsPCs();

    // Builds the record of a PC number from the workstation table and the recovery file and appends it.
    // Error 457 when another record has its caption.
    void Add(qint16 PCNumber);
    // The record at a position from 0; error 9 when there is none.
    std::shared_ptr<clsPC> Item(qint32 Position) const;
    // The highest position: the number of records minus one.
    qint32 Count() const { return qint32(m_records.size()) - 1; }
    // Removes the record at a position; the later records move down and keep their Index and ActivePC.
    void Remove(qint32 Position);
    // The removal of a workstation: removes its record, and every later record takes its new PC number (Index and
    // ActivePC one lower), as the selection SelectedPC does.
    void RemoveWorkstation(qint32 Position);
    // Gives the record at a position a new caption and moves its key with it, so that the old caption is free
    // for a workstation added later. Error 457, and nothing changes, when another record has the new caption.
    void Rename(qint32 Position, const QString& Caption);

    // What the start could not read whole in the recovery file (a session without a readable start, torn bill
    // lines), one text per finding, each traced once; empty when all was read. The operator is shown it once.
    QStringList TakeStartReport() { return std::exchange(m_startReport, {}); }
    // A removal of a workstation that a stop of the server cut short, finished or undone by the start: one text,
    // traced once; empty when there was none. Told apart from what could not be read.
    QStringList TakeRemovalReport() { return std::exchange(m_removalReport, {}); }

    // The records in position order, the counter first.
    RecordList::const_iterator begin() const { return m_records.begin(); }
    RecordList::const_iterator end() const { return m_records.end(); }

private:
    // A removal of a workstation that a stop of the server cut short: finished, or undone, before any record is
    // built from the table and the file.
    void rtnCompleteRemoval(clsRecovery& Recovery);
    // The record of a workstation from the table and the file; `PayMethod` is the pay method of the policy in force.
    std::shared_ptr<clsPC> rtnBuildRecord(qint16 PCNumber, clsRecovery& Recovery, PayMethodEnum PayMethod) const;
    void rtnRepairAtStart(qint16 PCNumber, platform::Date ServerStart, clsRecovery& Recovery);
    static QString rtnKeyOf(const QString& caption) { return caption.toCaseFolded(); }

    RecordList m_records;
    // The key each record was added under (its caption then, letter case folded); none for a record whose
    // caption was empty or taken when the table was read.
    std::vector<std::optional<QString>> m_recordKeys;
    QSet<QString> m_keys;
    QStringList m_startReport;
    QStringList m_removalReport;
};

// The program-wide collection, built at its first use; ReleasePCs ends it, and the next use builds it again.
clsPCs& PCs();
void ReleasePCs();

class clsWorkstation;
// A workstation just written to the table at row n gets its record, once the recovery file holds nothing of a former
// one under its number (it starts free). The row is taken out again when either refuses; an error other than a
// caption that another record has (457) goes on to the caller, the row taken out.
enum class NewRecord { Built, RecoveryRefused, CaptionTaken };
NewRecord AddNewWorkstationRecord(clsWorkstation& table, qint16 n);

// The monitor's selection: a 1-based array of PC numbers whose element 1 is the workstation every command,
// dialog and the cashier act on.
class PCSelection {
public:
    // Element i from 1; error 9 outside the array.
    qint16 operator()(qint32 i) const;
    qint16& operator()(qint32 i);
    qint32 UBound() const { return qint32(m_items.size()); }
    // Replaces the whole array (the monitor writes it at every click).
    void assign(const QList<qint16>& items) { m_items = items; }
    const QList<qint16>& items() const { return m_items; }

private:
    QList<qint16> m_items;
};

PCSelection& SelectedPC();
void ClearSelectedPC();

} // namespace marlbeck
