/*
 * Keeps an ordered set of pictures that callers address by a number from 1 or by a key, and hands
 * them out as pixmaps of one common size. Lookups go through find, which gives a 0-based position
 * or -1; IndexOf turns that into a number or an error, while pixmap turns a miss into a null
 * pixmap. The common size stays fixed while the list holds pictures, which the stored scaled
 * pixmaps rely on.
 */
#include "platform/ui/ImageList.h"

#include "platform/runtime/Error.h"

namespace platform {

namespace {
constexpr long SizeLocked = 35611; // the size of a list that holds pictures cannot change

bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

ImageList::ImageList(QObject* parent) : QObject(parent) {}

void ImageList::setImageWidth(int pixels)
{
    if (!m_images.empty())
        Error::raise(SizeLocked, QString(), QStringLiteral("Property is read-only if image list contains images"));
    m_size.setWidth(pixels);
}

void ImageList::setImageHeight(int pixels)
{
    if (!m_images.empty())
        Error::raise(SizeLocked, QString(), QStringLiteral("Property is read-only if image list contains images"));
    m_size.setHeight(pixels);
}

int ImageList::Add(const Picture& picture, const QString& key, int index)
{
    // Both 0 and Count() + 1 append: with three pictures, 0 and 4 give number 4, while 2 inserts
    // before the second and renumbers those after it.
    if (index < 0 || index > Count() + 1)
        Error::raise(CollectionErr::IndexOutOfBounds, QString(), QStringLiteral("Index out of bounds"));
    if (!key.isEmpty())
        for (const Image& image : m_images)
            if (sameKey(image.key, key))
                Error::raise(CollectionErr::KeyNotUnique, QString(), QStringLiteral("Key is not unique in collection"));
    // Each dimension is filled in on its own, so a width set beforehand stays while the height
    // comes from the picture. Clear keeps the size, so a refilled list does not take a new one.
    if (m_size.width() <= 0)
        m_size.setWidth(picture.pixelSize().width());
    if (m_size.height() <= 0)
        m_size.setHeight(picture.pixelSize().height());
    const size_t at = index == 0 ? m_images.size() : size_t(index - 1);
    m_images.insert(m_images.begin() + qsizetype(at), Image{key, picture, {}});
    Q_EMIT changed();
    return int(at) + 1;
}

int ImageList::find(const Variant& index) const
{
    // Text is always a key: "2" looks for a picture with that key, not for the second picture.
    if (index.isString()) {
        const QString key = index.toString();
        for (size_t i = 0; i < m_images.size(); ++i)
            if (sameKey(m_images[i].key, key))
                return int(i);
        return -1;
    }
    if (index.isEmpty() || index.isNull() || !index.isNumber())
        return -1;
    const int n = index.toLong();
    return n >= 1 && n <= Count() ? n - 1 : -1;
}

int ImageList::IndexOf(const Variant& index) const
{
    const int i = find(index);
    if (i < 0) {
        if (index.isString())
            Error::raise(CollectionErr::ElementNotFound, QString(), QStringLiteral("Element not found"));
        Error::raise(CollectionErr::IndexOutOfBounds, QString(), QStringLiteral("Index out of bounds"));
    }
    return i + 1;
}

Picture ImageList::Item(const Variant& index) const
{
    return m_images[size_t(IndexOf(index) - 1)].picture;
}

QString ImageList::Key(int index) const
{
    return m_images[size_t(IndexOf(index) - 1)].key;
}

void ImageList::Remove(const Variant& index)
{
    // IndexOf raises for an unknown index before anything is erased.
    m_images.erase(m_images.begin() + (IndexOf(index) - 1));
    Q_EMIT changed();
}

void ImageList::Clear()
{
    m_images.clear();
    Q_EMIT changed();
}

QPixmap ImageList::pixmap(const Variant& index) const
{
    const int i = find(index);
    if (i < 0)
        return {};
    const Image& image = m_images[size_t(i)];
    // Scaled at the first request and then reused. The proportions are not kept: a 32 by 16
    // picture in a 16 by 16 list is squeezed to half its width.
    if (image.scaled.isNull() && !image.picture.isNone()) {
        const QImage& source = image.picture.image();
        image.scaled = QPixmap::fromImage(source.size() == m_size || m_size.isEmpty()
                                              ? source
                                              : source.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return image.scaled;
}

} // namespace platform
