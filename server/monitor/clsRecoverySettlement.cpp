// The recovery file's part in a settlement: the mark that names the settlement under way, and the reset of the
// workstation after payment.
#include "server/monitor/clsRecovery.h"

#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDBFunction.h"

#include "common/Trap.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

namespace marlbeck {

namespace {
// The key, in the section named by the PC number, under which a settlement under way is noted as
// token, a bar and the number of lines, such as "T1|3". The mark is read back by
// CompleteSettlement, which asks the database whether that token was booked and then either resets
// the workstation or drops the mark.
const QString kMark = QStringLiteral("Settlement");
} // namespace

// Empty when the value is not exactly a non-empty token and a count of zero or more: "T1|3" gives
// T1 and 3, while "T1", "|3", "T1|x" and "T1|-1" give no mark.
std::optional<clsRecovery::SettlementMarkValue> clsRecovery::SettlementMark(qint16 PCIndex)
{
    std::optional<SettlementMarkValue> mark;
    common::trap(QStringLiteral("clsRecovery.SettlementMark(PCIndex)"),
                 [&] {
                     // The split must give two fields, so a token that itself holds a bar would be
                     // read as no mark.
                     const QStringList fields = rtnReadValue(QString::number(PCIndex), kMark).split('|');
                     if (fields.size() != 2 || fields[0].isEmpty())
                         return;
                     bool number = false;
                     const qint32 lines = fields[1].toInt(&number);
                     if (number && lines >= 0)
                         mark = SettlementMarkValue{fields[0], lines};
                 },
                 {PCIndex});
    return mark;
}

// Lines is kept beside the token so that a later CompleteSettlement knows how many lines to clear
// without the caller that began the settlement.
bool clsRecovery::setSettlementMark(qint16 PCIndex, const QString& Token, qint32 Lines)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.SettlementMark(PCIndex,Token,Lines)"),
                 [&] {
                     rtnFileWritten();
                     written = m_ini.WriteINI(RecoveryFilePath(), QString::number(PCIndex), kMark,
                                              Token + '|' + QString::number(Lines));
                 },
                 {PCIndex, Token, Lines});
    return written;
}

bool clsRecovery::RemoveSettlementMark(qint16 PCIndex)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RemoveSettlementMark(PCIndex)"),
                 [&] {
                     rtnFileWritten();
                     written =
                         m_ini.WriteINI(RecoveryFilePath(), QString::number(PCIndex), kMark, platform::Variant::null());
                 },
                 {PCIndex});
    return written;
}

bool clsRecovery::ResetSession(qint16 PCIndex, qint32 Lines)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.ResetSession(PCIndex,Lines)"),
                 [&] {
                     const QString section = QString::number(PCIndex);
                     platform::Profile::KeyChanges changes;
                     // Here the section is "Status" and the PC number is the key; the other
                     // changes use the PC number as the section.
                     changes.set(QStringLiteral("Status"), section, QString());
                     // Every line the file still holds goes too, so that no paid line comes back with a start.
                     const qint32 stored = qint32(Billings(PCIndex).size());
                     for (qint32 i = 1; i <= std::max(Lines, stored); ++i)
                         changes.set(section, QString::number(i), QString::fromLatin1(EmptyLine));
                     changes.set(section, QStringLiteral("Total"), QStringLiteral("0"));
                     changes.set(section, kMark, std::nullopt);
                     // One replacement of the file: the reset is there whole, or the mark is there to complete it.
                     rtnFileWritten();
                     const platform::Profile::WriteResult result =
                         platform::Profile::writeKeys(platform::nativePath(RecoveryFilePath()), changes);
                     // Raising leaves the block before written is set, so a failed replacement
                     // returns false.
                     if (!result)
                         platform::Error::raise(result.error);
                     written = true;
                 },
                 {PCIndex, Lines});
    return written;
}

bool clsRecovery::CompleteSettlement(qint16 PCIndex)
{
    const std::optional<SettlementMarkValue> mark = SettlementMark(PCIndex);
    if (!mark)
        return false;
    const std::optional<bool> booked = DbHelper().SettlementCommitted(mark->Token);
    // No answer from the database is not a "no": the mark stays, so that a later call can still
    // decide.
    if (!booked)
        return false;
    // The token was not booked, so only the mark goes and the unpaid lines stay in the file.
    if (!*booked) {
        RemoveSettlementMark(PCIndex);
        return false;
    }
    // The reset takes the mark out in the same write as the lines, so the mark needs no separate
    // removal.
    ResetSession(PCIndex, mark->Lines);
    return true;
}

} // namespace marlbeck
