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

// The fields of a bill line ("|code|description|cost|selling|unit|...") as a line that can be read whole.
struct ReadLine {
    bool whole = false;
    Currency total;
};

bool printable(const QString& text)
{
    for (QChar c : text)
        if (!c.isPrint())
            return false;
    return true;
}

ReadLine readLine(const QString& line)
{
    ReadLine r;
    const QStringList fields = line.split('|');
    if (fields.size() < 6 || fields[1].isEmpty() || !printable(fields[1]) || !printable(fields[2]))
        return r;
    try {
        const auto amount = [](const QString& f) { return f.isEmpty() ? Currency() : Variant(f).toCurrency(); };
        amount(fields[3]);
        const Currency selling = amount(fields[4]);
        if (fields[5].isEmpty())
            return r;
        bool number = false;
        const qint32 unit = fields[5].trimmed().toInt(&number);
        if (!number)
            return r;
        r.total = selling * qint64(unit);
        r.whole = true;
    } catch (const platform::Error&) {
    }
    return r;
}

} // namespace

bool clsRecovery::BillLineReadable(const QString& line)
{
    return readLine(line).whole;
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
                     Currency total;
                     qint32 last = 0;
                     for (qint32 k = 1; k <= std::numeric_limits<qint16>::max(); ++k) {
                         const QString line = values.value(QString::number(k));
                         if (line.isEmpty() || (line.contains('|') && line.section('|', 1, 1).isEmpty()))
                             break;
                         last = k;
                         const ReadLine read = readLine(line);
                         if (!read.whole) {
                             repair.DroppedLines.append({qint16(k), line});
                             continue;
                         }
                         kept.append(line);
                         total += read.total;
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
                     if (changed)
                         repair.Written = CommitChanges();
                     else
                         CancelChanges();
                 },
                 {PCIndex, ServerStart});
    if (InChanges())
        CancelChanges();
    return repair;
}

} // namespace marlbeck
