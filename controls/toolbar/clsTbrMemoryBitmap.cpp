/*
 * Keeps one bitmap as a 32-bit image together with a device context that points at it. The three
 * Create methods each obtain a picture in their own way and pass it to LoadBitmapIntoMemory, which
 * fills image, context and size together. The old bitmap is dropped before a new source is tried,
 * so a refused or failed load leaves the object empty. Errors travel outwards through the catch of
 * each method, which puts its own name in the source.
 */
#include "controls/toolbar/clsTbrMemoryBitmap.h"

#include "platform/runtime/App.h"

namespace controls {

using platform::Error;

namespace {
QString sourceOf(const QString& procedure)
{
    return platform::App::exeName() + QStringLiteral(".clsTbrMemoryBitmap:") + procedure;
}
} // namespace

platform::Picture clsTbrMemoryBitmap::Picture() const
{
    if (m_image.isNull())
        return {};
    return platform::Picture::fromImage(m_image);
}

qint64 clsTbrMemoryBitmap::hBmp() const
{
    // Qt gives an altered image a new cache key, so the number changes once the pixels are written
    // to.
    return m_image.isNull() ? 0 : m_image.cacheKey();
}

void clsTbrMemoryBitmap::ClearUp()
{
    m_image = QImage();
    // The context points at m_image, so both are reset together; a bare context has a null image,
    // which the painting routines test for.
    m_dc = TbrDC();
    m_width = 0;
    m_height = 0;
}

bool clsTbrMemoryBitmap::LoadBitmapIntoMemory(const platform::Picture& Picture)
{
    try {
        ClearUp();
        // Only a bitmap can be selected into a memory context.
        if (Picture.type() != platform::Picture::Bitmap)
            return false;
        // The copy takes the display's format: a one-bit bitmap becomes black and white pixels.
        m_image = Picture.image().convertToFormat(QImage::Format_RGB32);
        // The context stores the address of the member itself; a copied object would have a
        // context pointing into the other one.
        m_dc = TbrDC(m_image);
        m_width = m_image.width();
        m_height = m_image.height();
        return true;
    } catch (const Error& e) {
        RaiseTrappedError(QStringLiteral("LoadBitmapIntoMemory"), e);
    }
}

bool clsTbrMemoryBitmap::CreateByFile(const QString& FileName)
{
    try {
        ClearUp();
        const platform::Picture picture = platform::LoadPicture(FileName);
        if (picture.isNone())
            return false;
        return LoadBitmapIntoMemory(picture);
    } catch (const Error& e) {
        RaiseTrappedError(QStringLiteral("CreateByFile"), e);
    }
}

bool clsTbrMemoryBitmap::CreateByPicture(const platform::Picture& Picture)
{
    try {
        ClearUp();
        if (Picture.isNone())
            return false;
        // This error is thrown inside the try, so the catch below builds it again with the same
        // number, source and text.
        if (Picture.type() != platform::Picture::Bitmap)
            RaiseNumberedError(QStringLiteral("CreateByPicture"), 481,
                               QStringLiteral("Picture property must be of type Bitmap"));
        return LoadBitmapIntoMemory(Picture);
    } catch (const Error& e) {
        RaiseTrappedError(QStringLiteral("CreateByPicture"), e);
    }
}

bool clsTbrMemoryBitmap::CreateByResource(const platform::Variant& ResourceID)
{
    try {
        ClearUp();
        return LoadBitmapIntoMemory(platform::Picture::fromImage(bitmapResource(ResourceID)));
    } catch (const Error& e) {
        RaiseTrappedError(QStringLiteral("CreateByResource"), e);
    }
}

QImage clsTbrMemoryBitmap::bitmapResource(const platform::Variant& ResourceID)
{
    if (ResourceID.isString() && ResourceID.toString().compare(QLatin1String("DITHER"), Qt::CaseInsensitive) == 0) {
        QImage dither(8, 8, QImage::Format_Mono);
        dither.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // Index 1 is white and falls where x + y is even: (0, 0) is white, (1, 0) and (0, 1) are
        // black.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                dither.setPixel(x, y, (x + y) % 2 == 0 ? 1 : 0);
        return dither;
    }
    Error::raise(326, QString(),
                 QStringLiteral("Resource with identifier '%1' not found").arg(platform::displayText(ResourceID)));
}

void clsTbrMemoryBitmap::RaiseTrappedError(const QString& ProcedureName, const Error& error)
{
    // Only the source is replaced: a failure in LoadBitmapIntoMemory called by CreateByFile ends
    // up naming CreateByFile.
    throw Error(error.number(), sourceOf(ProcedureName), error.description());
}

void clsTbrMemoryBitmap::RaiseNumberedError(const QString& ProcedureName, long Number, const QString& Description)
{
    throw Error(Number, sourceOf(ProcedureName),
                Description.isEmpty() ? Error::standardDescription(Number) : Description);
}

} // namespace controls
