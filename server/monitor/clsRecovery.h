#pragma once

#include "server/monitor/PCTypes.h"
#include "server/monitor/clsBilling.h"

#include "common/clsINI.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace marlbeck {

// Typed access to the crash-recovery file "Recovery.log": the session line of every workstation in
// [Status] and its bill in a section of its own. Nothing is kept here: each Get reads the file and each
// Let writes one key at once, so any number of instances may work on the file in turn. Every write tells
// whether the file took it: a refused write (read-only file, full disk, missing folder) is traced and false.
//
// A change that spans several keys (a bill line added with its total, a line deleted with the shift of the
// lines after it, a session moved to another workstation) is made whole or not at all: between BeginChanges and
// CommitChanges every Let, Delete and DeleteBilling on the recovery file reads the file as the change so far
// leaves it and adds its key to the change (and tells true), and CommitChanges replaces the file once with all of
// them.
class clsRecovery {
public:
    // How the object reads the file: anew at each read, or whole at its first read and then from that reading until
    // it writes the file itself (the next read takes the file whole again): for a run of many reads that no other
    // writer of the file interrupts, such as the start's rebuild of every record, which then reads the file once, not
    // once a field.
    enum class Reading { EachTime, Once };
    explicit clsRecovery(Reading How = Reading::EachTime) : m_reading(How) {}

    // Starts collecting a change of several keys; a change already begun is dropped.
    void BeginChanges();
    // Writes every key collected since BeginChanges in one replacement of the file and ends the change. False
    // when the file refuses it (traced as "clsRecovery.CommitChanges"): the file is then as it was before.
    bool CommitChanges();
    // Ends the change without writing anything of it.
    void CancelChanges();
    bool InChanges() const { return m_pending.has_value(); }

    // Overwrites one key of any profile file with ReplaceData (the key stays).
    bool Delete(const QString& FilePath, const QString& Section, const QString& Key, const QString& ReplaceData);

    // The fields of a session line in [Status] and of a bill line in the PC's section, each read and written as the
    // field tables in clsRecovery.cpp say.
    enum class SessionField { Status, StartTime, EndTime, MemberCode, PrepaidedCredit, LockCommand };
    enum class BillField { Code, Description, CostPrice, SellingPrice, Unit };

    PCStatus RecoveryStatus(qint16 Index) { return PCStatus(readSession(SessionField::Status, Index).toLong()); }
    // The statuses of several workstations in one read of the file, each as RecoveryStatus reads it.
    std::vector<PCStatus> RecoveryStatuses(const std::vector<qint16>& Indexes);
    bool setRecoveryStatus(qint16 Index, PCStatus vData)
    {
        return writeSession(SessionField::Status, Index, qint32(vData));
    }
    platform::Date RecoveryStartTime(qint16 Index) { return readSession(SessionField::StartTime, Index).toDate(); }
    bool setRecoveryStartTime(qint16 Index, platform::Date vData)
    {
        return writeSession(SessionField::StartTime, Index, vData);
    }
    platform::Date RecoveryEndTime(qint16 Index) { return readSession(SessionField::EndTime, Index).toDate(); }
    bool setRecoveryEndTime(qint16 Index, platform::Date vData)
    {
        return writeSession(SessionField::EndTime, Index, vData);
    }
    QString RecoveryMemberCode(qint16 Index) { return readSession(SessionField::MemberCode, Index).toString(); }
    bool setRecoveryMemberCode(qint16 Index, const QString& vData)
    {
        return writeSession(SessionField::MemberCode, Index, vData);
    }
    platform::Currency RecoveryPrepaidedCredit(qint16 Index)
    {
        return readSession(SessionField::PrepaidedCredit, Index).toCurrency();
    }
    bool setRecoveryPrepaidedCredit(qint16 Index, platform::Currency vData)
    {
        return writeSession(SessionField::PrepaidedCredit, Index, vData);
    }
    // Whether the workstation is to be locked, as the operator last commanded it. The line's status says it (a
    // running session unlocked, any other workstation locked) unless field 6 holds "lock" or "unlock", which is
    // written only where the command differs from what the status says: a line written before the command was kept
    // reads as its status says, and one without a command reads the same to a reader that does not know the field.
    bool RecoveryLocked(qint16 Index);
    bool setRecoveryLocked(qint16 Index, bool vData);

    // Empties one bill line; the later lines stay where they are.
    bool DeleteBilling(qint16 PCIndex, qint16 BillingIndex);

    platform::Currency TOTAL(qint16 PCIndex);
    bool setTOTAL(qint16 PCIndex, platform::Currency vData);
    QString Code(qint16 PCIndex, qint16 BillingIndex)
    {
        return readBill(BillField::Code, PCIndex, BillingIndex).toString();
    }
    bool setCode(qint16 PCIndex, qint16 BillingIndex, const QString& vData)
    {
        return writeBill(BillField::Code, PCIndex, BillingIndex, vData);
    }
    QString Description(qint16 PCIndex, qint16 BillingIndex)
    {
        return readBill(BillField::Description, PCIndex, BillingIndex).toString();
    }
    bool setDescription(qint16 PCIndex, qint16 BillingIndex, const QString& vData)
    {
        return writeBill(BillField::Description, PCIndex, BillingIndex, vData);
    }
    platform::Currency CostPrice(qint16 PCIndex, qint16 BillingIndex)
    {
        return readBill(BillField::CostPrice, PCIndex, BillingIndex).toCurrency();
    }
    bool setCostPrice(qint16 PCIndex, qint16 BillingIndex, platform::Currency vData)
    {
        return writeBill(BillField::CostPrice, PCIndex, BillingIndex, vData);
    }
    platform::Currency SellingPrice(qint16 PCIndex, qint16 BillingIndex)
    {
        return readBill(BillField::SellingPrice, PCIndex, BillingIndex).toCurrency();
    }
    bool setSellingPrice(qint16 PCIndex, qint16 BillingIndex, platform::Currency vData)
    {
        return writeBill(BillField::SellingPrice, PCIndex, BillingIndex, vData);
    }
    qint32 Unit(qint16 PCIndex, qint16 BillingIndex)
    {
        return readBill(BillField::Unit, PCIndex, BillingIndex).toLong();
    }
    bool setUnit(qint16 PCIndex, qint16 BillingIndex, qint32 vData)
    {
        return writeBill(BillField::Unit, PCIndex, BillingIndex, vData);
    }

    // The bill of a PC in one read of the file: lines 1, 2, 3 ... up to the first whose code is empty, each
    // as Code, Description, Unit, CostPrice and SellingPrice would read it (a failure is traced the same way).
    std::vector<clsBilling> Billings(qint16 PCIndex);

    // The template of a field line that does not exist yet: eight empty fields.
    static constexpr const char* EmptyLine = "|||||||";
    // A deleted bill line: five bars, no code.
    static QString EmptyBillLine() { return QStringLiteral("|||||"); }

    // A settlement under way: the mark in the PC's section (key "Settlement", the token and the number of bill
    // lines the record held, as "token|lines"), written before the booking is committed and removed by the reset
    // that follows. Readers of the bill ignore the key. Each of these is a write of its own, outside any change.
    struct SettlementMarkValue {
        QString Token;
        qint32 Lines = 0;
    };
    std::optional<SettlementMarkValue> SettlementMark(qint16 PCIndex);
    bool setSettlementMark(qint16 PCIndex, const QString& Token, qint32 Lines);
    // Removes the mark of a settlement that was not booked.
    bool RemoveSettlementMark(qint16 PCIndex);
    // The reset after payment: the PC's [Status] value empty, its bill lines 1 to Lines (and any further line the
    // file holds) "|||||||", its "Total" "0" and its mark removed, in one replacement of the file. False when the
    // file refused it: the file is then as it was.
    bool ResetSession(qint16 PCIndex, qint32 Lines);
    // A settlement a stop or a refused reset cut short: when the ledger holds the mark's token the session was
    // booked, and its reset is completed (true, also when the file refuses it again). Otherwise the mark goes and
    // the session stays as it runs. A ledger that cannot tell leaves the mark for a later start or payment. The
    // start asks it for every workstation; a free section is asked before its first new use (a session opened or
    // moved onto it, a counter sale on an empty counter bill), so nothing new is built on a paid bill.
    bool CompleteSettlement(qint16 PCIndex);

    // What a start found that it could not read whole, for one PC: a running session without a readable start
    // time (now charged from ServerStart), and the bill lines dropped (their number and text as the file held
    // them). The repair is written in one change; Written tells whether the file took it.
    struct DroppedLine {
        qint16 Number = 0;
        QString Text;
    };
    struct StartRepair {
        bool StartUnreadable = false;
        platform::Date ChargedFrom;
        QList<DroppedLine> DroppedLines;
        bool Written = false;
        bool Damaged() const { return StartUnreadable || !DroppedLines.isEmpty(); }
    };
    StartRepair RepairAtStart(qint16 PCIndex, platform::Date ServerStart);
    // A bill line that can be read whole: a code and a description of printable characters, amounts and a count;
    // and its fields as Code, Description, CostPrice, SellingPrice and Unit read them (nothing when it cannot).
    static bool BillLineReadable(const QString& line);
    static std::optional<clsBilling> ReadBillLine(const QString& line);

    // The keys of workstations From to To: each one's [Status] line (none where the file has no key) and the whole
    // of its own section (bill lines, total, settlement mark), as the file holds them.
    using SectionKeys = QList<std::pair<QString, QString>>;
    struct WorkstationKeys {
        qint16 From = 0;
        QList<std::optional<QString>> Status;
        QList<SectionKeys> Sections;
    };
    WorkstationKeys ReadWorkstations(qint16 From, qint16 To);
    // Puts back what ReadWorkstations read, each workstation's section replaced whole, and takes away a removal's
    // mark, in one replacement of the file. False (traced) when the file refuses it: the file is then as it was.
    bool WriteWorkstations(const WorkstationKeys& Keys);
    // The removal of workstation Removed of Last: the [Status] lines and sections of the workstations after it move
    // down one with them, settlement marks included, the last are left empty and the removed workstation's own keys
    // go; the removal's mark (the table row still to delete, named by its caption, and the removed workstation's keys,
    // for an undo) is written with them, in one replacement of the file. False (traced) when the file refuses it:
    // nothing has changed.
    bool RemoveWorkstation(qint16 Removed, qint16 Last, const QString& Caption);

    // A removal under way: its mark (key "Removal" of [Status], as "removed|last|caption") says that the file
    // has the later workstations moved down while the table may still hold the removed row. The start finishes the
    // removal (the row deleted, then the mark removed) or, when the table refuses, undoes the move.
    struct RemovalMarkValue {
        qint16 Removed = 0;
        qint16 Last = 0;
        QString Caption;
        // The removed workstation's own keys as they were, when the mark keeps them (a mark of an older server does
        // not: its undo puts the workstation back empty).
        bool KeysKept = false;
        std::optional<QString> Status;
        SectionKeys Section;
    };
    std::optional<RemovalMarkValue> RemovalMark();
    bool RemoveRemovalMark();
    // Moves the workstations after the removed one back up to their old numbers, the removed one with the keys the
    // mark kept (empty without them), and takes the mark away, in one replacement of the file.
    bool UndoRemoval(const RemovalMarkValue& Mark);

private:
    // One field of a session line or a bill line through its table entry: read and converted (its type's empty
    // value when it cannot be, traced under the accessor's name), or converted and written.
    platform::Variant readSession(SessionField Field, qint16 Index);
    bool writeSession(SessionField Field, qint16 Index, const platform::Variant& vData);
    platform::Variant readBill(BillField Field, qint16 PCIndex, qint16 BillingIndex);
    bool writeBill(BillField Field, qint16 PCIndex, qint16 BillingIndex, const platform::Variant& vData);

    QString GetRecovery(qint16 Index, qint16 Column);
    bool SetRecovery(const QString& NewValue, qint16 Index, qint16 Column);
    QString GetBilling(qint16 PCIndex, qint16 BillingIndex, qint16 Column);
    bool SetBilling(const QString& NewValue, qint16 PCIndex, qint16 BillingIndex, qint16 Column);

    // The whole value of a key, without the 254-character cut of the settings-file access, so a long bill
    // line keeps its last fields; during a change, the value the change has given it.
    QString rtnReadValue(const QString& Section, const QString& Key);
    // Writes one key of the recovery file at once (false, traced, when the file refuses it), or adds it to the
    // change being collected.
    bool rtnWriteValue(const QString& Section, const QString& Key, const QString& Value);
    // The keys of a section (folded) and their values, the first line of each key counting: during a change, as
    // the change leaves them.
    QHash<QString, QString> rtnSectionValues(const QString& Section);

    // A change being collected: its keys in order, and the sections it has read with its own keys applied.
    struct Pending {
        platform::Profile::KeyChanges changes;
        QHash<QString, QHash<QString, QString>> sections;
        // The bills a start's repair found whole, by section (folded): what Billings reads from the same lines.
        QHash<QString, std::vector<clsBilling>> bills;
    };
    QHash<QString, QString>& rtnPendingSection(const QString& Section);

    // The keys of a section as the file holds them: read now, or taken from the reading kept (Reading::Once).
    QHash<QString, QString> rtnFileSection(const QString& Section);
    // What the file holds has been written: a reading kept is no longer the file.
    void rtnFileWritten() { m_read.reset(); }

    // The file as read whole once: the first section of each name (folded) with the first value of each of its
    // keys (folded).
    struct FileRead {
        QHash<QString, QHash<QString, QString>> sections;
        // The bills a start's repair found whole, by section (folded): what Billings reads from the same lines.
        QHash<QString, std::vector<clsBilling>> bills;
    };
    const FileRead& rtnFileRead();

    common::clsINI m_ini;
    std::optional<Pending> m_pending;
    Reading m_reading;
    std::optional<FileRead> m_read;
};

} // namespace marlbeck
