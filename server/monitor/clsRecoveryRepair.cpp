// What a start of the server finds in the recovery file and cannot read whole: a running session whose start time
// is no date-time, and bill lines torn or holding bytes that are no code, amount or count. None of it is taken as
// data: the session is charged from the server's start, a torn line is dropped, and the bill's total follows the
// lines kept, all written back in one change.
#include "server/monitor/clsRecovery.h"

#include "common/Trap.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

#include <limits>

namespace marlbeck {

using platform::Currency;
using platform::Date;
using platform::Variant;

namespace {

bool printable(const QString& text)
{
    for (QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

} // namespace

std::optional<clsBilling> clsRecovery::ReadBillLine(const QString& line)
{
    // "|code|description|cost|selling|unit|...": each field read as its accessor reads it.
    const QStringList fields = line.split('|');
    if (fields.size() < 6 || fields[1].isEmpty() || !printable(fields[1]) || !printable(fields[2]))
        return std::nullopt;
    try {
        const auto amount = [](const QString& f) { return f.isEmpty() ? Currency() : Variant(f).toCurrency(); };
        const Currency cost = amount(fields[3]);
        const Currency selling = amount(fields[4]);
        if (fields[5].isEmpty())
            return std::nullopt;
        bool number = false;
        const qint32 unit = fields[5].trimmed().toInt(&number);
        if (!number)
            return std::nullopt;
        clsBilling read;
        read.setCode(fields[1]);
        read.setDescription(fields[2]);
        read.setCostPrice(cost);
        read.setSellingPrice(selling);
        read.setUnit(unit);
        return read;
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

bool clsRecovery::BillLineReadable(const QString& line)
{
    return ReadBillLine(line).has_value();
}

clsRecovery::StartRepair clsRecovery::RepairAtStart(qint16 PCIndex, Date ServerStart)
{
    StartRepair repair;
    common::trap(QStringLiteral("clsRecovery.RepairAtStart(PCIndex,ServerStart)"),
                 [&] {
                     BeginChanges();
                     bool changed = false;
                     const PCStatus status = RecoveryStatus(PCIndex);
                     if (status == pcInUseMember || status == pcInUseNonMember) {
                         const QString text = GetRecovery(PCIndex, 2);
                         Date start;
                         try {
                             if (!text.isEmpty())
                                 start = Variant(text).toDate();
                         } catch (const platform::Error&) {
                             start = Date();
                         }
                         if (start == Date()) {
                             repair.StartUnreadable = true;
                             repair.ChargedFrom = ServerStart;
                             changed = setRecoveryStartTime(PCIndex, ServerStart) || changed;
                         }
                     }

                     // The lines up to the first without a code; a torn one is dropped and the later ones close up.
                     const QString section = QString::number(PCIndex);
                     const QHash<QString, QString> values = rtnSectionValues(section);
                     QStringList kept;
                     std::vector<clsBilling> bill;
                     Currency total;
                     qint32 last = 0;
                     for (qint32 k = 1; k <= std::numeric_limits<qint16>::max(); ++k) {
                         const QString line = values.value(QString::number(k));
                         if (line.isEmpty() || (line.contains('|') && line.section('|', 1, 1).isEmpty()))
                             break;
                         last = k;
                         const std::optional<clsBilling> read = ReadBillLine(line);
                         if (!read) {
                             repair.DroppedLines.append({qint16(k), line});
                             continue;
                         }
                         kept.append(line);
                         total += read->SellingPrice() * qint64(read->Unit());
                         bill.push_back(*read);
                     }
                     bool totalReadable = true;
                     Currency stored;
                     try {
                         const QString t = values.value(QStringLiteral("total"));
                         stored = t.isEmpty() ? Currency() : Variant(t).toCurrency();
                     } catch (const platform::Error&) {
                         totalReadable = false;
                     }
                     if (!repair.DroppedLines.isEmpty() || !totalReadable || stored != total) {
                         for (qint32 k = 1; k <= last; ++k)
                             rtnWriteValue(section, QString::number(k),
                                           k <= kept.size() ? kept[k - 1] : QString::fromLatin1(EmptyLine));
                         setTOTAL(PCIndex, total);
                         changed = true;
                     }
                     if (changed) {
                         repair.Written = CommitChanges();
                     } else {
                         CancelChanges();
                         // Nothing to repair: the bill as read here is the one the record reads next.
                         if (m_reading == Reading::Once && m_read)
                             m_read->bills.insert(section.toCaseFolded(), std::move(bill));
                     }
                 },
                 {PCIndex, ServerStart});
    if (InChanges())
        CancelChanges();
    return repair;
}

} // namespace marlbeck
