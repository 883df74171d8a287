/*
 * Builds Picture values from images, icons or files by converting their pixels to 32-bit ARGB and
 * tagging them as bitmap or icon, with sizes computed from the pixels on request.
 */
#include "platform/ui/Picture.h"

#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace platform {

Picture Picture::fromImage(const QImage& image)
{
    Picture p;
    p.m_type = Bitmap;
    // A null image stays null through the conversion, so type() still reports None despite the
    // Bitmap tag.
    p.m_image = image.convertToFormat(QImage::Format_ARGB32);
    return p;
}

Picture Picture::fromIcon(const QIcon& icon, QSize size)
{
    Picture p;
    p.m_type = Icon;
    p.m_image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    return p;
}

double Picture::Width() const
{
    return std::round(pixelsToHimetric(m_image.width()));
}
double Picture::Height() const
{
    return std::round(pixelsToHimetric(m_image.height()));
}

Picture LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (!QFileInfo::exists(path))
        Error::raise(ErrNo::FileNotFound, QString(), QString());
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        Error::raise(481, QString(), QStringLiteral("Invalid picture"));
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("cur")) {
        // The decoded image only supplies the size here; the icon is loaded from the path again
        // and rendered at that size.
        return Picture::fromIcon(QIcon(path), image.size());
    }
    return Picture::fromImage(image);
}

} // namespace platform
