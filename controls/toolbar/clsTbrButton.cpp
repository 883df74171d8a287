/*
 * Guards a button's three pictures behind a slot number: reading or writing slot 0, 1 or 2 reaches
 * the array, while -1 or 3 raises the subscript error first.
 */
#include "controls/toolbar/clsTbrButton.h"

#include "platform/runtime/Error.h"

namespace controls {

platform::Picture clsTbrButton::APicture(qint16 WhichPicture) const
{
    if (WhichPicture < 0 || WhichPicture > 2)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    return m_pictures[size_t(WhichPicture)];
}

void clsTbrButton::setAPicture(qint16 WhichPicture, const platform::Picture& picture)
{
    if (WhichPicture < 0 || WhichPicture > 2)
        platform::Error::raise(platform::ErrNo::SubscriptOutOfRange);
    m_pictures[size_t(WhichPicture)] = picture;
}

} // namespace controls
