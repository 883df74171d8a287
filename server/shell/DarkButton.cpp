/*
 * Makes and styles the push buttons shared by the program's windows and paints the magnifier that
 * acts as a search button. The setting functions build on one another: the quiet one calls
 * DataButtonSetting, which calls StyleDataButton, so a change of colour or font there reaches them
 * all.
 */
#include "server/shell/DarkButton.h"

#include "controls/advCommandButton.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"

#include <QMouseEvent>
#include <QPainter>

namespace marlbeck {

controls::advCommandButton* DarkButton(QWidget* parent, const char* name, const QString& caption, bool sound,
                                       double points)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setFont(platform::StdFont(QStringLiteral("Arial"), points, true));
    b->setBackColor(platform::RGB(64, 64, 64));
    b->setForeColor(platform::RGB(255, 255, 255));
    b->setHighlightColor(platform::RGB(255, 255, 0));
    b->setAlignment(2); // centred
    b->setPlaySound(sound);
    return b;
}

void StyleDataButton(controls::advCommandButton* button, bool bold)
{
    button->setBackColor(0x00CEDBDE);
    button->setFont(platform::StdFont(QStringLiteral("Arial"), 8.25, bold));
    button->setAlignment(2); // centred
}

// A default argument is not part of a function's type, so the control table needs this
// one-argument form. The control must really be an advCommandButton, as the cast is unchecked.
void DataButtonSetting(QWidget* control)
{
    StyleDataButton(static_cast<controls::advCommandButton*>(control));
}

void QuietDataButtonSetting(QWidget* control)
{
    DataButtonSetting(control);
    static_cast<controls::advCommandButton*>(control)->setPlaySound(false);
}

SearchGlass::SearchGlass(QWidget* parent, QColor tint) : QWidget(parent), m_tint(tint) {}

void SearchGlass::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the widget abandons the click. Calling an empty std::function would
    // throw, hence the last test.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}

void SearchGlass::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_tint, 2));
    // For a 20 by 20 widget d is 14, and the handle runs from (13.9, 12.9), on the lens's lower
    // right edge, to (18, 18).
    const int d = std::min(width(), height()) - 6;
    p.drawEllipse(QRectF(2, 1, d, d));
    p.drawLine(QPointF(2 + d * 0.85, 1 + d * 0.85), QPointF(width() - 2, height() - 2));
}

} // namespace marlbeck
