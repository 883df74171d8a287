// The real file copy: into a temporary file beside the target, then renamed over it.
#include "platform/system/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::system {

bool Files::copy(const QString& from, const QString& to)
{
    QFile source(from);
    if (!QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    QString target = to;
    if (QFileInfo(to).isDir())
        target = QDir(to).filePath(QFileInfo(from).fileName());
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(from).canonicalFilePath())
        return true; // copying a file onto itself leaves it as it is
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, source.permissions());
    return true;
}

} // namespace platform::system
