// The recovery file's part in removing a workstation: the keys of the later workstations move down with them.
#include "server/monitor/clsRecovery.h"

#include "server/foundation/ProgramPaths.h"

#include "common/Trap.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"

namespace marlbeck {

namespace {
const QString kStatusSection = QStringLiteral("Status");
} // namespace

clsRecovery::WorkstationKeys clsRecovery::ReadWorkstations(qint16 From, qint16 To)
{
    WorkstationKeys keys;
    keys.From = From;
    common::trap(QStringLiteral("clsRecovery.ReadWorkstations(From,To)"),
                 [&] {
                     const QString path = RecoveryFilePath();
                     QHash<QString, QString> status;
                     for (const auto& [key, value] : platform::Profile::readSection(path, kStatusSection))
                         if (const QString k = key.toCaseFolded(); !status.contains(k))
                             status.insert(k, value);
                     for (qint16 n = From; n <= To; ++n) {
                         keys.Status.append(status.value(QString::number(n)));
                         keys.Sections.append(platform::Profile::readSection(path, QString::number(n)));
                     }
                 },
                 {From, To});
    return keys;
}

bool clsRecovery::WriteWorkstations(const WorkstationKeys& Keys)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.WriteWorkstations(Keys)"), [&] {
        platform::Profile::KeyChanges changes;
        for (qsizetype i = 0; i < Keys.Status.size(); ++i) {
            const QString n = QString::number(Keys.From + i);
            changes.set(kStatusSection, n, Keys.Status[i]);
            changes.removeKeys(n);
            if (i < Keys.Sections.size())
                for (const auto& [key, value] : Keys.Sections[i])
                    changes.set(n, key, value);
        }
        BeginChanges();
        m_pending->changes = std::move(changes);
        written = CommitChanges();
    });
    return written;
}

bool clsRecovery::RemoveWorkstation(qint16 Removed, qint16 Last)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RemoveWorkstation(Removed,Last)"),
                 [&] {
                     if (Removed < 1 || Removed > Last)
                         platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
                     WorkstationKeys keys = ReadWorkstations(Removed, Last);
                     // A read cut short would write the later workstations away: nothing is written then.
                     if (keys.Status.size() != Last - Removed + 1 || keys.Sections.size() != keys.Status.size())
                         platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
                     keys.Status.removeFirst();
                     keys.Sections.removeFirst();
                     keys.Status.append(QString());
                     keys.Sections.append(QList<std::pair<QString, QString>>());
                     written = WriteWorkstations(keys);
                 },
                 {Removed, Last});
    return written;
}

} // namespace marlbeck
