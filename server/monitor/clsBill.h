#pragma once

#include "server/monitor/PCTypes.h"
#include "server/monitor/clsBilling.h"

#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"

#include <QObject>

namespace marlbeck {

class clsPC;
class clsRecovery;

// The bill of one workstation record (or the counter's): its lines in the record and their keys in "Recovery.log",
// kept as one. Each change (a line added, a line deleted, the session and bill moved to another workstation, the
// reset after payment) is one replacement of the file, written before the record changes: a change the file refuses
// changes nothing anywhere and is told as false. The windows display the record's lines and call the bill; the
// bill tells its listeners which rows changed (rows are the record's line numbers from 1).
//
// What the callers differ in is named here: the total a new line is added to or a deleted line taken from (the
// counter cashier reckons from the file's "Total", the compact cashier from the record's), and the usage line of a
// settlement, which the cashier keeps in the record and its grid only and never gives the bill.
class clsBill : public QObject {
    Q_OBJECT
public:
    enum class TotalSource { File, Record };
    // The counter cashier's bill reckons from the file's "Total", the compact cashier's from the record's.
    static constexpr TotalSource CounterCashierTotal = TotalSource::File;
    static constexpr TotalSource CompactCashierTotal = TotalSource::Record;

    clsBill(qint16 PCIndex, clsPC& Record, clsRecovery& Recovery, TotalSource Source = TotalSource::Record,
            QObject* parent = nullptr);

    qint16 PCIndex() const { return m_pcIndex; }
    clsPC& Record() const { return m_record; }
    // The total the bill's changes reckon from.
    platform::Currency Total() const;

    // Appends a line of Unit units after the record's last one; the file's total becomes the total plus the line,
    // rounded as the bill shows it, the record's the exact sum.
    bool AddLine(const QString& Code, const QString& Description, platform::Currency CostPrice,
                 platform::Currency SellingPrice, qint32 Unit);
    // Deletes line Row; the lines after it up to LastRow move up one place and the last place is emptied. A row
    // that is not a line of the record raises error 9 before anything is written.
    bool DeleteLine(qint16 Row, qint16 LastRow);
    bool DeleteLine(qint16 Row);
    // Moves the running session and every bill line to Target's workstation, which is left as this one was; this
    // one is left free with no line.
    bool MoveTo(clsBill& Target);
    // The reset after payment: the session line, the lines the record holds (and any further the file holds), the
    // total and the settlement's mark go from the file in one write. The record's lines go whatever the file
    // answered (the session was paid; a start completes the file's reset). False when the file refused it.
    bool Reset();

    // Opens a session started at Start (a member's when MemberCode is not empty): the session line's four fields in
    // one change, then the record. False, with nothing opened, when the file refuses it.
    bool OpenSession(const QString& MemberCode, platform::Date Start);
    // A deposit: the file keeps the credit Stored, the record the credit Shown (as the bill shows amounts).
    bool setDeposit(platform::Currency Stored, platform::Currency Shown);
    // The mark of a settlement under way, naming Token and the record's lines; and its removal when nothing was
    // booked.
    bool MarkSettlement(const QString& Token);
    bool RemoveSettlementMark();
    // A booked settlement whose reset the file refused is reset now (see clsRecovery::CompleteSettlement).
    bool CompleteSettlement();
    // The stored total of a bill without a line goes (the counter's total outlives the cashier only with a line).
    bool ClearTotalWhenEmpty();

    // A workstation that is added starts free: whatever the file still holds under its number (a session line, a
    // bill, a total, a settlement's mark) goes in one write, before its record is built. False when the file refused.
    static bool ResetNewWorkstation(qint16 PCIndex);

    // The lines a bill grid shows after rows up to Last changed (RowsChanged), when it showed Shown lines and the
    // record now holds Lines: a row added below them is counted, a row emptied at their end is not.
    static qint16 LinesShown(qint16 Shown, int Last, qint32 Lines);

signals:
    // Rows First to Last of the bill changed (a deleted or moved row is now empty or holds the line that followed).
    void RowsChanged(int First, int Last);

private:
    qint16 m_pcIndex;
    clsPC& m_record;
    clsRecovery& m_recovery;
    TotalSource m_source;
};

} // namespace marlbeck
