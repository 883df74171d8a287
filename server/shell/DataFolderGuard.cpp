/*
 * Keeps at most one lock file for the program: claim takes the new folder's lock before it gives
 * up the old one, so a refused claim leaves the earlier folder held.
 */
#include "server/shell/DataFolderGuard.h"

#include "platform/runtime/ProgramWide.h"

#include <QDir>
#include <QLockFile>

namespace marlbeck {

namespace {
constinit platform::ProgramObject<DataFolderGuard> guardInstance{"DataFolderGuard"};
} // namespace

DataFolderGuard::DataFolderGuard() = default;

DataFolderGuard::~DataFolderGuard()
{
    if (m_lock)
        m_lock->unlock();
}

bool DataFolderGuard::claim(const QString& folder)
{
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("Marlbeck.lock"));
    // A second QLockFile on this path would be refused by the program's own lock.
    if (m_lock && m_folder == path)
        return true;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // only a lock whose program has ended is stale, however old it is
    if (!lock->tryLock(0))
        return false;
    if (m_lock)
        m_lock->unlock();
    m_lock = std::move(lock);
    m_folder = path;
    return true;
}

DataFolderGuard& DataGuard()
{
    return guardInstance();
}

} // namespace marlbeck
