#pragma once

#include "controls/toolbar/modTbrGDI.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/Picture.h"

#include <QImage>

namespace controls {

// A screen-compatible copy of a bitmap held in memory, taken from a file, a picture or a bitmap resource of the
// program; the tool bar keeps its checked pattern in one.
class clsTbrMemoryBitmap {
public:
    clsTbrMemoryBitmap() = default;
    clsTbrMemoryBitmap(const clsTbrMemoryBitmap&) = delete;
    clsTbrMemoryBitmap& operator=(const clsTbrMemoryBitmap&) = delete;

    // The held bitmap as a picture; none when empty.
    platform::Picture Picture() const;
    // A number naming the held bitmap; 0 when empty.
    qint64 hBmp() const;
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    // Empties the object.
    void ClearUp();
    // The memory device context that holds the bitmap (no image when empty).
    TbrDC& hDC() { return m_dc; }
    const QImage& image() const { return m_image; }

    // Each returns whether a bitmap is now held; a failure is raised again with the source
    // "<program>.clsTbrMemoryBitmap:<procedure>".
    bool CreateByFile(const QString& FileName);
    bool CreateByPicture(const platform::Picture& Picture);
    bool CreateByResource(const platform::Variant& ResourceID);

    // The bitmap resources of the program: "DITHER" is the 8 x 8 one-bit checkerboard of the checked buttons,
    // its top-left pixel set. An unknown name raises error 326.
    static QImage bitmapResource(const platform::Variant& ResourceID);

private:
    bool LoadBitmapIntoMemory(const platform::Picture& Picture);
    [[noreturn]] static void RaiseTrappedError(const QString& ProcedureName, const platform::Error& error);
    [[noreturn]] static void RaiseNumberedError(const QString& ProcedureName, long Number, const QString& Description);

    QImage m_image;
    TbrDC m_dc;
    qint32 m_width = 0;
    qint32 m_height = 0;
};

} // namespace controls
