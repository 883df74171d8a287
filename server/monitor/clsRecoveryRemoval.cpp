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
// Beside the workstations' lines, whose readers look their numbers up: taking it away leaves the file as it was.
const QString kRemovalSection = kStatusSection;
const QString kRemovalKey = QStringLiteral("Removal");
// The removed workstation's own keys while its removal is under way: its number (which says the keys were kept), its
// [Status] line and the keys of its section, whose names are the bill lines' numbers, "Total" and "Settlement".
const QString kRemovedSection = QStringLiteral("Removed PC");
const QString kRemovedNumber = QStringLiteral("PC");
const QString kRemovedStatus = QStringLiteral("Status");

// The keys of workstations, each one's [Status] line and its section replaced whole, with the removal's mark set
// (with the removed workstation's keys) or taken away (none).
platform::Profile::KeyChanges workstationChanges(const clsRecovery::WorkstationKeys& Keys,
                                                 const std::optional<clsRecovery::RemovalMarkValue>& mark)
{
    platform::Profile::KeyChanges changes;
    for (qsizetype i = 0; i < Keys.Status.size(); ++i) {
        const QString n = QString::number(Keys.From + i);
        changes.set(kStatusSection, n, Keys.Status[i]);
        changes.removeKeys(n);
        if (i < Keys.Sections.size())
            for (const auto& [key, value] : Keys.Sections[i])
                changes.set(n, key, value);
    }
    changes.removeKeys(kRemovedSection);
    if (!mark) {
        changes.set(kRemovalSection, kRemovalKey, std::nullopt);
        return changes;
    }
    changes.set(kRemovalSection, kRemovalKey,
                QStringLiteral("%1|%2|%3").arg(mark->Removed).arg(mark->Last).arg(mark->Caption));
    changes.set(kRemovedSection, kRemovedNumber, QString::number(mark->Removed));
    changes.set(kRemovedSection, kRemovedStatus, mark->Status);
    for (const auto& [key, value] : mark->Section)
        changes.set(kRemovedSection, key, value);
    return changes;
}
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
                         const auto line = status.constFind(QString::number(n));
                         keys.Status.append(line == status.constEnd() ? std::nullopt : std::optional(*line));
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
        BeginChanges();
        m_pending->changes = workstationChanges(Keys, std::nullopt);
        written = CommitChanges();
    });
    return written;
}

bool clsRecovery::RemoveWorkstation(qint16 Removed, qint16 Last, const QString& Caption)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RemoveWorkstation(Removed,Last,Caption)"),
                 [&] {
                     if (Removed < 1 || Removed > Last)
                         platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
                     WorkstationKeys keys = ReadWorkstations(Removed, Last);
                     // A read cut short would write the later workstations away: nothing is written then.
                     if (keys.Status.size() != Last - Removed + 1 || keys.Sections.size() != keys.Status.size())
                         platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
                     RemovalMarkValue mark{
                         Removed, Last, Caption, true, keys.Status.takeFirst(), keys.Sections.takeFirst()};
                     keys.Status.append(std::nullopt);
                     keys.Sections.append(SectionKeys());
                     BeginChanges();
                     m_pending->changes = workstationChanges(keys, mark);
                     written = CommitChanges();
                 },
                 {Removed, Last, Caption});
    return written;
}

std::optional<clsRecovery::RemovalMarkValue> clsRecovery::RemovalMark()
{
    std::optional<RemovalMarkValue> mark;
    common::trap(QStringLiteral("clsRecovery.RemovalMark"), [&] {
        // Cut as a read of the settings file cuts it.
        const QString text = rtnReadValue(kRemovalSection, kRemovalKey).left(254);
        const QStringList parts = text.split(QLatin1Char('|'));
        if (parts.size() < 3)
            return;
        bool removedRead = false, lastRead = false;
        RemovalMarkValue value;
        value.Removed = qint16(parts[0].toInt(&removedRead));
        value.Last = qint16(parts[1].toInt(&lastRead));
        value.Caption = parts.mid(2).join(QLatin1Char('|'));
        if (!removedRead || !lastRead || value.Removed < 1 || value.Removed > value.Last)
            return;
        // The removed workstation's keys, when this mark kept them.
        for (const auto& [key, line] : platform::Profile::readSection(RecoveryFilePath(), kRemovedSection)) {
            if (key.compare(kRemovedNumber, Qt::CaseInsensitive) == 0)
                value.KeysKept = line == QString::number(value.Removed);
            else if (key.compare(kRemovedStatus, Qt::CaseInsensitive) == 0)
                value.Status = line;
            else
                value.Section.append({key, line});
        }
        if (!value.KeysKept) {
            value.Status.reset();
            value.Section.clear();
        }
        mark = value;
    });
    return mark;
}

bool clsRecovery::RemoveRemovalMark()
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.RemoveRemovalMark"), [&] {
        BeginChanges();
        m_pending->changes.set(kRemovalSection, kRemovalKey, std::nullopt);
        m_pending->changes.removeKeys(kRemovedSection);
        written = CommitChanges();
    });
    return written;
}

bool clsRecovery::UndoRemoval(const RemovalMarkValue& Mark)
{
    bool written = false;
    common::trap(QStringLiteral("clsRecovery.UndoRemoval(Mark)"), [&] {
        WorkstationKeys keys = ReadWorkstations(Mark.Removed, Mark.Last);
        if (keys.Status.size() != Mark.Last - Mark.Removed + 1 || keys.Sections.size() != keys.Status.size())
            platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
        keys.Status.removeLast();
        keys.Sections.removeLast();
        keys.Status.prepend(Mark.Status);
        keys.Sections.prepend(Mark.Section);
        written = WriteWorkstations(keys);
    });
    return written;
}

} // namespace marlbeck
