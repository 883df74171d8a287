#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace platform {

// The picture object: none, a bitmap or an icon, with a handle and its size in HIMETRIC (1/100 mm).
// Copies share the picture, as object references do.
class Picture {
public:
    enum Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3 };

    Picture() = default;
    static Picture fromImage(const QImage& image);
    static Picture fromIcon(const QIcon& icon, QSize size);

    int type() const { return m_image.isNull() ? None : m_type; }
    bool isNone() const { return type() == None; }
    // A number that names the picture for as long as it lives; 0 for none.
    qint64 Handle() const { return isNone() ? 0 : m_image.cacheKey(); }
    double Width() const;  // HIMETRIC
    double Height() const; // HIMETRIC
    QSize pixelSize() const { return m_image.size(); }
    // The pixels (an icon as rendered at its own size), 32-bit ARGB.
    const QImage& image() const { return m_image; }

    bool operator==(const Picture& o) const { return Handle() == o.Handle(); }

private:
    int m_type = None;
    QImage m_image;
};

// LoadPicture: a bitmap (.bmp, .jpg, .gif, .png) or an icon (.ico, .cur) from a file; an empty path gives none.
// A missing file raises error 53, a file that is no picture error 481 (invalid picture).
Picture LoadPicture(const QString& path);

} // namespace platform
