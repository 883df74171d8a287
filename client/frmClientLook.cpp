// The lock screen's look: its background colour and picture on the persistent drawing surface, and the side
// banner.
#include "client/frmClient.h"

#include "platform/ui/ControlHost.h"
#include "platform/ui/Picture.h"

#include <QLabel>

namespace tallisk {

using namespace platform;

void frmClient::setBackgroundColor(OleColor color)
{
    // A new colour clears the surface; the same colour leaves what is printed on it.
    if (color != BackColor() || color != m_canvas.BackColor()) {
        setBackColor(color);
        m_canvas.setBackColor(color);
        m_printed.clear();
    }
    update();
}

void frmClient::setBackgroundPicture(const QString& path)
{
    const Picture picture = path.isEmpty() ? Picture() : LoadPicture(path);
    if (!(picture == m_canvas.Picture())) {
        m_canvas.setPicture(picture);
        m_printed.clear();
    }
    update();
}

void frmClient::setSideBannerVisible(bool visible)
{
    picLogo->setVisible(visible);
    lblDesign->setVisible(visible);
}

} // namespace tallisk
