/*
 * Paints the program's pictures in code on each call, with nothing cached. Both functions work on
 * a QPixmap, so the QGuiApplication must exist before either is called.
 */
#include "server/shell/ShellArt.h"

#include "platform/ui/Font.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace marlbeck::ShellArt {

QIcon programIcon()
{
    QPixmap pixmap(64, 64);
    // A new pixmap's contents are undefined; clearing it keeps the corners outside the rounded box
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 64);
    face.setColorAt(0, QColor(40, 100, 170));
    face.setColorAt(1, QColor(20, 60, 112));
    QPainterPath box;
    box.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.fillPath(box, face);
    // A screen on a stand: the counter's view of its workstations.
    p.setPen(QPen(Qt::white, 4));
    p.drawRoundedRect(QRectF(14, 14, 36, 26), 3, 3);
    p.drawLine(32, 40, 32, 48);
    p.drawLine(22, 50, 42, 50);
    // The painter must let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pixmap);
}

QPixmap banner()
{
    // 9795 x 2415 twips at 15 twips to the pixel.
    QPixmap pixmap(653, 161);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 653, 161);
    sky.setColorAt(0, QColor(20, 60, 112));
    sky.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(pixmap.rect(), sky);
    p.setPen(QColor(255, 255, 255, 28));
    // Each line rises 161 pixels over 161 across. Starting at -161, the first runs from the point
    // (-161, 161) to (0, 0), so the stripes cover the left corner too.
    for (int x = -161; x < 653; x += 24)
        p.drawLine(x, 161, x + 161, 0);
    p.setPen(Qt::white);
    p.setFont(platform::StdFont(QStringLiteral("Arial"), 24, true).toQFont());
    p.drawText(QRect(24, 30, 620, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Cordavel Server System"));
    p.setPen(QColor(200, 210, 225));
    p.setFont(platform::StdFont(QStringLiteral("Arial"), 11).toQFont());
    p.drawText(QRect(26, 92, 620, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Workstations, cashier, members and reports of the café counter"));
    p.end();
    return pixmap;
}

} // namespace marlbeck::ShellArt
