// The recovery file's part in a settlement: the mark that names the settlement under way, and the reset of the
// workstation after payment.
#include "server/monitor/clsRecovery.h"

#include "server/foundation/ProgramPaths.h"

#include "common/Trap.h"
#include "platform/runtime/Variant.h"

namespace marlbeck {

namespace {
const QString kMark = QStringLiteral("Settlement");
} // namespace

std::optional<clsRecovery::SettlementMarkValue> clsRecovery::SettlementMark(qint16 PCIndex)
{
    std::optional<SettlementMarkValue> mark;
    common::trap(QStringLiteral("clsRecovery.SettlementMark(PCIndex)"),
                 [&] {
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

bool clsRecovery::setSettlementMark(qint16 PCIndex, const QString& Token, qint32 Lines)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.SettlementMark(PCIndex,Token,Lines)"),
                 [&] {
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
                     // Every line the file still holds goes too, so that no paid line comes back with a start.
                     const qint32 stored = qint32(Billings(PCIndex).size());
                     written = m_ini.WriteINI(RecoveryFilePath(), QStringLiteral("Status"), section, QString());
                     for (qint32 i = 1; written && i <= std::max(Lines, stored); ++i)
                         written = m_ini.WriteINI(RecoveryFilePath(), section, QString::number(i),
                                                  QString::fromLatin1(EmptyLine));
                     written = written && m_ini.WriteINI(RecoveryFilePath(), section, QStringLiteral("Total"),
                                                         QStringLiteral("0"));
                     // The mark goes last: a reset cut short is completed by the next start.
                     written = written && m_ini.WriteINI(RecoveryFilePath(), section, kMark, platform::Variant::null());
                 },
                 {PCIndex, Lines});
    return written;
}

} // namespace marlbeck
