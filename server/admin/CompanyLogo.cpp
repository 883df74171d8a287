/*
 * Copies a company logo into the data folder under the name Company with the logo's own extension.
 * copy takes its target from copyPath, which refuses a path without an extension, and it replaces
 * an existing target only once the whole source has been written.
 */
#include "server/admin/CompanyLogo.h"

#include "platform/runtime/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace marlbeck {

using platform::Error;
namespace ErrNo = platform::ErrNo;

QString CompanyLogo::extension(const QString& logoPath)
{
    // Both separators count, so a dot in a folder name is not taken for an extension: art.old\logo
    // gives an empty string, art.old\logo.png gives .png.
    const QString name = logoPath.mid(std::max(logoPath.lastIndexOf(u'/'), logoPath.lastIndexOf(u'\\')) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString CompanyLogo::copyPath(const QString& logoPath) const
{
    const QString ext = extension(logoPath);
    if (ext.isEmpty())
        Error::raise(ErrNo::InvalidProcedureCall);
    return m_dataFolder + QStringLiteral("Company") + ext;
}

void CompanyLogo::copy(const QString& logoPath) const
{
    const QString target = copyPath(logoPath);
    if (!QFileInfo(logoPath).isFile())
        Error::raise(ErrNo::FileNotFound);
    std::error_code ec;
    // A logo that already is the target needs no copy. If the comparison fails, it gives false and
    // the copy goes on.
    if (std::filesystem::equivalent(QFile::encodeName(logoPath).toStdString(), QFile::encodeName(target).toStdString(),
                                    ec))
        return;
    QFile source(logoPath);
    if (!source.open(QIODevice::ReadOnly))
        Error::raise(ErrNo::PathFileAccessError);
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        Error::raise(ErrNo::PathFileAccessError);
    // Read until the source says it is done: a file whose size is not known ahead still copies whole.
    for (;;) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            break;
    }
    // An empty read means the end or a failure, so the errors decide here. Without commit,
    // QSaveFile discards what it wrote and the old target stays.
    if (source.error() != QFileDevice::NoError || copy.error() != QFileDevice::NoError || !copy.commit())
        Error::raise(ErrNo::PathFileAccessError);
}

} // namespace marlbeck
