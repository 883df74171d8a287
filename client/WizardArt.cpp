/*
 * Paints the wizard's pictures with QPainter onto transparent pixmaps. The three public functions
 * each make a canvas, switch on antialiasing and place shapes by fractions of the requested size,
 * so a picture scales without image files. The helpers monitor, tower and padlock draw into a
 * rectangle given by the caller and leave their own pen and brush set on the painter, so whatever
 * is drawn after them has to set its own.
 */
#include "client/WizardArt.h"

#include <QPainter>
#include <QPainterPath>

namespace tallisk::WizardArt {

namespace {

// The same colour as SettingControls::StripColor, the title band.
const QColor Navy(20, 60, 112);
const QColor Screen(120, 170, 225);
const QColor Steel(198, 190, 181);

QPixmap canvas(QSize size)
{
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A monitor in the rectangle: frame, screen and stand.
void monitor(QPainter& p, const QRectF& r)
{
    // Body, neck and foot take 72, 14 and 9 percent of the height, stacked downwards, so the
    // lowest 5 percent of the rectangle stays empty.
    const QRectF body(r.left(), r.top(), r.width(), r.height() * 0.72);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRoundedRect(body, r.width() * 0.06, r.width() * 0.06);
    p.setBrush(Screen);
    const double inset = r.width() * 0.07;
    p.drawRect(body.adjusted(inset, inset, -inset, -inset));
    p.setBrush(Navy);
    const QRectF neck(r.center().x() - r.width() * 0.08, body.bottom(), r.width() * 0.16, r.height() * 0.14);
    p.drawRect(neck);
    p.drawRoundedRect(QRectF(r.center().x() - r.width() * 0.28, neck.bottom(), r.width() * 0.56, r.height() * 0.09), 3,
                      3);
}

// A server tower in the rectangle.
void tower(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Steel.darker(130));
    p.drawRoundedRect(r, r.width() * 0.1, r.width() * 0.1);
    p.setBrush(Navy);
    // The slots start at 12, 26 and 40 percent of the height and are 7 percent high, which leaves
    // gaps as tall as the slots.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * (0.12 + i * 0.14), r.width() * 0.64,
                          r.height() * 0.07));
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.14), r.width() * 0.08, r.width() * 0.08);
}

// A padlock in the rectangle.
void padlock(QPainter& p, const QRectF& r, const QColor& color)
{
    QPen shackle(color, r.width() * 0.14);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse.
    // Its ends lie at 30 percent of the height, where the two straight legs take over.
    p.drawArc(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.56, r.height() * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.3),
               QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.45));
    p.drawLine(QPointF(r.right() - r.width() * 0.22, r.top() + r.height() * 0.3),
               QPointF(r.right() - r.width() * 0.22, r.top() + r.height() * 0.45));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The body starts at 42 percent while the legs reach down to 45, so no gap shows between them.
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.42, r.width(), r.height() * 0.58), 3, 3);
}

} // namespace

QPixmap connection(int size)
{
    QPixmap pixmap = canvas(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    tower(p, QRectF(s * 0.62, s * 0.08, s * 0.3, s * 0.62));
    monitor(p, QRectF(s * 0.04, s * 0.3, s * 0.52, s * 0.55));
    QPen link(QColor(0, 160, 0), s * 0.04, Qt::DashLine);
    p.setPen(link);
    // The cable runs below the monitor to x = 0.77, the middle of the tower (0.62 + 0.3 / 2), then
    // up to just under the tower's bottom edge at 0.70.
    p.drawLine(QPointF(s * 0.4, s * 0.92), QPointF(s * 0.77, s * 0.92));
    p.drawLine(QPointF(s * 0.77, s * 0.92), QPointF(s * 0.77, s * 0.72));
    return pixmap;
}

QPixmap lockedWorkstation(QSize size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // Fits the monitor, 0.9 times as high as wide, into any proportions: a size of 200 by 100
    // gives a side of 90 and a rectangle of 90 by 81 at (55, 9.5).
    const double side = qMin(w, h * 0.9);
    const QRectF screen((w - side) / 2, (h - side * 0.9) / 2, side, side * 0.9);
    monitor(p, screen);
    // Drawn after the monitor so that it lies on the screen area, centred across it.
    padlock(p, QRectF(screen.center().x() - side * 0.14, screen.top() + side * 0.14, side * 0.28, side * 0.34), Navy);
    return pixmap;
}

QPixmap hintIcon(int hint, int size)
{
    QPixmap pixmap = canvas(QSize(size, size));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    // The half-pixel inset keeps the smoothed edge of the disc inside the pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
    p.setBrush(Qt::white);
    // This round white pen strokes the shapes of cases 0 to 2; on the filled arrow it also rounds
    // the corners.
    p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (hint) {
    case 0: { // the arrow that drops the administrator panel down
        QPainterPath arrow;
        arrow.moveTo(s * 0.28, s * 0.4);
        arrow.lineTo(s * 0.72, s * 0.4);
        arrow.lineTo(s * 0.5, s * 0.68);
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    case 1: // a key: the administrator's password opens the settings
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(s * 0.36, s * 0.5), s * 0.12, s * 0.12);
        // The shaft starts at 0.48, the right edge of the ring (0.36 + 0.12).
        p.drawLine(QPointF(s * 0.48, s * 0.5), QPointF(s * 0.76, s * 0.5));
        p.drawLine(QPointF(s * 0.68, s * 0.5), QPointF(s * 0.68, s * 0.62));
        break;
    case 2: { // a restart: a circling arrow
        p.setBrush(Qt::NoBrush);
        const QRectF ring(s * 0.27, s * 0.27, s * 0.46, s * 0.46);
        // Runs counterclockwise from 60 to 330 degrees, leaving a quarter open at the right. The
        // head drawn next covers the end at 60 degrees.
        p.drawArc(ring, 60 * 16, 270 * 16);
        p.setBrush(Qt::white);
        QPainterPath head;
        head.moveTo(s * 0.56, s * 0.18);
        head.lineTo(s * 0.74, s * 0.3);
        head.lineTo(s * 0.54, s * 0.38);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    // Takes 3 and every other number outside 0 to 2. The padlock sets its own pen, so the round
    // one above plays no part here.
    default: // the exit: an open padlock's body
        p.setPen(Qt::NoPen);
        padlock(p, QRectF(s * 0.3, s * 0.22, s * 0.4, s * 0.52), Qt::white);
        break;
    }
    return pixmap;
}

} // namespace tallisk::WizardArt
