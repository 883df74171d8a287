// The lock screen's look: its background colour and picture on the persistent drawing surface, and the side
// banner.
#include "client/frmClient.h"

#include "platform/ui/ControlHost.h"
#include "platform/ui/Picture.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tallisk {

using namespace platform;

namespace {

QImage drawDefaultBackground()
{
    // Drawn here rather than shipped: a cup with its steam on a deep blue field, at the top left of the black screen.
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, image.height());
    field.setColorAt(0, QColor(18, 44, 78));
    field.setColorAt(1, QColor(4, 12, 28));
    p.fillRect(image.rect(), field);
    QRadialGradient glow(QPointF(240, 200), 200);
    glow.setColorAt(0, QColor(70, 120, 170, 110));
    glow.setColorAt(1, QColor(70, 120, 170, 0));
    p.fillRect(image.rect(), glow);
    // The cup, its handle and its saucer.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 226, 206));
    QPainterPath cup;
    cup.moveTo(170, 170);
    cup.lineTo(290, 170);
    cup.cubicTo(290, 240, 270, 270, 230, 270);
    cup.cubicTo(190, 270, 170, 240, 170, 170);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(236, 226, 206), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(272, 186, 44, 44), -80 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 188, 166));
    p.drawEllipse(QRectF(140, 262, 180, 22));
    p.setBrush(QColor(96, 60, 36));
    p.drawEllipse(QRectF(176, 164, 108, 14));
    // Three wisps of steam.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double x = 200 + i * 30;
        QPainterPath wisp;
        wisp.moveTo(x, 150);
        wisp.cubicTo(x - 14, 130, x + 14, 115, x, 92);
        p.setPen(QPen(QColor(200, 214, 230, 170 - i * 25), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wisp);
    }
    p.end();
    return image;
}

} // namespace

Picture frmClient::DefaultBackgroundPicture()
{
    static const Picture picture = Picture::fromImage(drawDefaultBackground());
    return picture;
}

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
