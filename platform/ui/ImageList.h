#pragma once

#include "platform/runtime/Variant.h"
#include "platform/ui/Picture.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <vector>

namespace platform {

// Error numbers of the common controls' collections.
namespace CollectionErr {
constexpr long IndexOutOfBounds = 35600;
constexpr long ElementNotFound = 35601;
constexpr long KeyNotUnique = 35602;
} // namespace CollectionErr

// The picture list of the list views: pictures numbered from 1, each with an optional key (unique, letter case
// ignored), all shown at one size. The size is set, or taken from the first picture added.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);

    // The size in pixels every picture is shown at; 0 until set or until the first picture.
    int ImageWidth() const { return m_size.width(); }
    int ImageHeight() const { return m_size.height(); }
    // Sizes can only change while the list is empty (error 35611 otherwise, as the original refuses).
    void setImageWidth(int pixels);
    void setImageHeight(int pixels);

    // ListImages.Add: appends a picture (or inserts it before position `index`) and returns its number.
    int Add(const Picture& picture, const QString& key = QString(), int index = 0);
    int Count() const { return int(m_images.size()); }
    // The picture that a number from 1 or a key names: 35600 for a number out of range, 35601 for an unknown key.
    Picture Item(const Variant& index) const;
    // Its number, by the same rules.
    int IndexOf(const Variant& index) const;
    QString Key(int index) const;
    void Remove(const Variant& index);
    void Clear();

    // The picture at the list's size, ready to draw; a null pixmap for a number or key that names none.
    QPixmap pixmap(const Variant& index) const;

Q_SIGNALS:
    // The pictures or their size changed: the lists that show them draw again.
    void changed();

private:
    struct Image {
        QString key;
        Picture picture;
        mutable QPixmap scaled;
    };
    int find(const Variant& index) const; // 0-based, -1 when none

    QSize m_size;
    std::vector<Image> m_images;
};

} // namespace platform
