/*
 * Turns Qt's paint, resize, focus, mouse, key and show events into the UserControl_ notifications
 * that a control overrides, and paints the Shape figures. A SurfaceWidget keeps its Surface at the
 * widget's size and copies the surface image to the screen, asking for a new drawing first when
 * AutoRedraw is off. Mouse positions are converted from pixels to the surface's scale units before
 * a notification gets them. Docking has one worker, dock(), reached when the alignment is set,
 * when the control is shown and when the parent resizes.
 */
#include "platform/ui/ControlHost.h"

#include "platform/runtime/Error.h"
#include "platform/ui/FocusRule.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background before a paint, so the surface image has to cover the
    // widget; resizeEvent keeps the two the same size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface.resize(size());
}

void SurfaceWidget::Refresh()
{
    update();
}

void SurfaceWidget::paintEvent(QPaintEvent*)
{
    // A handler that forces a repaint at once comes back here with m_painting set, and the nested
    // call then only shows the image instead of asking for another drawing.
    if (!m_surface.AutoRedraw() && !m_painting) {
        m_painting = true;
        UserControl_Paint();
        Q_EMIT paintRequested();
        m_painting = false;
    }
    // Opened after the handlers, so that the image copied below already holds what they drew.
    QPainter p(this);
    if (!m_surface.image().isNull())
        p.drawImage(0, 0, m_surface.image());
}

void SurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The surface gets its new size before the notification, so that an override can draw or
    // measure at that size.
    m_surface.resize(size());
    UserControl_Resize();
}

PictureBox::PictureBox(QWidget* parent) : SurfaceWidget(parent) {}

UserControl::UserControl(QWidget* parent) : SurfaceWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

StdFont UserControl::AmbientFont() const
{
    // The nearest match going up wins: a control in a picture box on a form gets the picture box's
    // surface font, not the form's.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<Form*>(w))
            return form->Font();
        if (auto* host = qobject_cast<SurfaceWidget*>(w))
            return host->surface().Font();
        if (w->isWindow())
            return StdFont::fromQFont(w->font());
    }
    return StdFont();
}

void UserControl::setAlign(int align)
{
    if (align < Align::None || align > Align::Right)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_align = align;
    if (QWidget* container = parentWidget()) {
        // Taken off in every case, so that a change to Align::None leaves no filter behind.
        container->removeEventFilter(this);
        if (align != Align::None)
            container->installEventFilter(this);
    }
    // The filter hears only of later resizes, so the first docking is done here.
    dock();
}

void UserControl::dock()
{
    QWidget* container = parentWidget();
    if (!container || m_align == Align::None)
        return;
    // The control keeps its own thickness and takes the container's full length. In a container of
    // 400 by 300 pixels, a control 40 high docked to the bottom goes to (0, 260) with size 400 by
    // 40.
    const QSize c = container->size();
    switch (m_align) {
    case Align::Top:
        setGeometry(0, 0, c.width(), height());
        break;
    case Align::Bottom:
        setGeometry(0, c.height() - height(), c.width(), height());
        break;
    case Align::Left:
        setGeometry(0, 0, width(), c.height());
        break;
    case Align::Right:
        setGeometry(c.width() - width(), 0, width(), c.height());
        break;
    default:
        break;
    }
}

bool UserControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        dock();
    return SurfaceWidget::eventFilter(watched, event);
}

bool UserControl::isDefault() const
{
    // Kept as a Qt property under a name, so it can be read through a plain QWidget; when it was
    // never set it reads as false.
    return property("Default").toBool();
}
void UserControl::setDefault(bool on)
{
    setProperty("Default", on);
}
bool UserControl::isCancel() const
{
    return property("Cancel").toBool();
}
void UserControl::setCancel(bool on)
{
    setProperty("Cancel", on);
}

int UserControl::Left() const
{
    return leftTwips(this);
}
int UserControl::Top() const
{
    return topTwips(this);
}
int UserControl::Width() const
{
    return widthTwips(this);
}
int UserControl::Height() const
{
    return heightTwips(this);
}
void UserControl::setLeft(int twips)
{
    setLeftTwips(this, twips);
}
void UserControl::setTop(int twips)
{
    setTopTwips(this, twips);
}
void UserControl::setWidth(int twips)
{
    setWidthTwips(this, twips);
}
void UserControl::setHeight(int twips)
{
    setHeightTwips(this, twips);
}

void UserControl::Move(int left, int top, int width, int height)
{
    placeTwips(this, left, top == -1 ? Top() : top, width == -1 ? Width() : width, height == -1 ? Height() : height);
}

bool UserControl::Visible() const
{
    // isVisibleTo the parent leaves hidden ancestors out of account; a control without a parent,
    // or one that is a window, can only report its actual visibility.
    return parentWidget() && !isWindow() ? isVisibleTo(parentWidget()) : isVisible();
}

void UserControl::ZOrder(int position)
{
    if (position == 0)
        raise();
    else
        lower();
}

void UserControl::InitNew()
{
    UserControl_InitProperties();
}
void UserControl::Load(const PropertyBag& stored)
{
    UserControl_ReadProperties(stored);
}

PropertyBag UserControl::Save()
{
    // The bag starts empty and holds just what the override writes. Saving does not clear the list
    // of changed names; that is left to clearChangedProperties.
    PropertyBag bag;
    UserControl_WriteProperties(bag);
    return bag;
}

void UserControl::PropertyChanged(const QString& name)
{
    // Recorded before the signal, so a slot already finds the name in the list. A property changed
    // twice is listed twice.
    m_changed << name;
    Q_EMIT propertyChanged(name);
}

void UserControl::focusInEvent(QFocusEvent* event)
{
    SurfaceWidget::focusInEvent(event);
    // Qt's own handling has run by now; a move that counts as a focus loan reaches neither the
    // override nor the signal.
    if (FocusLoan::isLoanMove(this, event))
        return;
    UserControl_GotFocus();
    Q_EMIT gotFocus();
}

void UserControl::focusOutEvent(QFocusEvent* event)
{
    SurfaceWidget::focusOutEvent(event);
    if (FocusLoan::isLoanMove(this, event))
        return;
    UserControl_LostFocus();
    Q_EMIT lostFocus();
}

void UserControl::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the primary one is held clears the flag, so the release that
    // follows makes no click.
    m_pressed = event->button() == Qt::LeftButton;
    const QPointF p = event->position();
    UserControl_MouseDown(mouseButtons(event->button()), shiftState(event->modifiers()), surface().fromPixelX(p.x()),
                          surface().fromPixelY(p.y()));
}

void UserControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    UserControl_MouseMove(mouseButtons(event->buttons()), shiftState(event->modifiers()), surface().fromPixelX(p.x()),
                          surface().fromPixelY(p.y()));
}

void UserControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    // Settled before UserControl_MouseUp runs, since an override may move or resize the control
    // and so change what rect() contains.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(p.toPoint());
    m_pressed = false;
    // Becomes null if the override destroys the control, and the click is then dropped.
    QPointer<UserControl> self(this);
    UserControl_MouseUp(mouseButtons(event->button()), shiftState(event->modifiers()), surface().fromPixelX(p.x()),
                        surface().fromPixelY(p.y()));
    // A press and release of the primary button over the control is a click.
    if (self && click)
        UserControl_Click();
}

void UserControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's default handler would pass this on to mousePressEvent. Here m_pressed stays false, so
    // the release that ends a double click sends MouseUp without a second Click.
    if (event->button() == Qt::LeftButton)
        UserControl_DblClick();
}

void UserControl::keyPressEvent(QKeyEvent* event)
{
    int code = keyCode(event);
    const int shift = shiftState(event->modifiers());
    QPointer<UserControl> self(this);
    // The code goes by reference: an override that sets it to 0 suppresses the KeyPress below.
    UserControl_KeyDown(code, shift);
    if (!self || code == 0)
        return;
    int ascii = keyAscii(event);
    if (ascii != 0 && !(shift & (ShiftMask::Alt)))
        UserControl_KeyPress(ascii);
}

void UserControl::keyReleaseEvent(QKeyEvent* event)
{
    int code = keyCode(event);
    UserControl_KeyUp(code, shiftState(event->modifiers()));
}

void UserControl::showEvent(QShowEvent* event)
{
    SurfaceWidget::showEvent(event);
    // An alignment set before the control had this parent installed no filter on it, so filter and
    // docking are renewed here, ahead of UserControl_Show.
    if (m_align != Align::None && parentWidget()) {
        parentWidget()->removeEventFilter(this);
        parentWidget()->installEventFilter(this);
        dock();
    }
    UserControl_Show();
}

void UserControl::hideEvent(QHideEvent* event)
{
    SurfaceWidget::hideEvent(event);
    UserControl_Hide();
}

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setShape(int shape)
{
    if (shape < Rectangle || shape > RoundedSquare)
        Error::raise(ErrNo::InvalidPropertyValue);
    m_shape = shape;
    update();
}

void Shape::setBackStyle(int style)
{
    m_backStyle = style;
    update();
}

void Shape::setBackColor(OleColor color)
{
    // The result is not kept: the field holds the OleColor as given, and paintEvent converts it
    // for each drawing.
    toQRgb(color);
    m_backColor = color;
    update();
}

void Shape::setBorderColor(OleColor color)
{
    toQRgb(color);
    m_borderColor = color;
    update();
}

void Shape::setBorderWidth(int width)
{
    // Zero and negative widths become 1; a shape without a border is had through
    // setBorderStyle(0).
    m_borderWidth = std::max(1, width);
    update();
}

void Shape::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void Shape::setFillStyle(int style)
{
    m_fillStyle = style;
    update();
}

Shape* Shape::band(QWidget* parent, const QString& name, OleColor fill, int left, int top, int width, int height)
{
    auto* shape = new Shape(parent);
    shape->setObjectName(name);
    // With no border, paintEvent uses neither inset nor edge, and the fill reaches the widget's
    // last pixel.
    shape->setBorderStyle(0);
    shape->setFillStyle(Fill::Solid);
    shape->setFillColor(fill);
    placeTwips(shape, left, top, width, height);
    return shape;
}

void Shape::setFillColor(OleColor color)
{
    toQRgb(color);
    m_fillColor = color;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    if (m_shape == Square || m_shape == Circle || m_shape == RoundedSquare) {
        const int side = std::min(r.width(), r.height());
        // Centres the largest square that fits: 100 by 40 gives side 40 at x = 30, y = 0.
        r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
    }
    const int inset = m_borderStyle ? m_borderWidth / 2 : 0;
    const int edge = m_borderStyle ? 1 : 0;
    // The pen straddles the outline, and Qt draws the right and bottom lines one pixel beyond the
    // rectangle. For a border of 3 on 40 by 40, inset 1 and edge 1 give 37 by 37 at (1, 1), which
    // keeps the whole stroke inside the widget.
    const QRect shapeRect = r.adjusted(inset, inset, -inset - edge, -inset - edge);
    auto drawShape = [&](QPainter& painter) {
        switch (m_shape) {
        case Oval:
        case Circle:
            painter.drawEllipse(shapeRect);
            break;
        case RoundedRectangle:
        case RoundedSquare:
            painter.drawRoundedRect(shapeRect, 6, 6);
            break;
        default:
            painter.drawRect(shapeRect);
            break;
        }
    };
    // Background, fill and border are painted in this order over the same outline, so a hatched
    // fill shows the background between its lines and the border lies on top.
    p.setPen(Qt::NoPen);
    if (m_backStyle == 1) {
        p.setBrush(toQColor(m_backColor));
        drawShape(p);
    }
    if (m_fillStyle != Fill::Transparent) {
        static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
        // setFillStyle stores any number, so the index is clamped: 9 is drawn as entry 7, the
        // diagonal cross, and -2 as entry 0, solid.
        p.setBrush(QBrush(toQColor(m_fillColor), styles[std::clamp(m_fillStyle, 0, 7)]));
        drawShape(p);
    }
    if (m_borderStyle != 0) {
        QPen pen(toQColor(m_borderColor));
        pen.setWidth(m_borderWidth);
        // Qt's default bevel join would cut off the corners of a wide border.
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        drawShape(p);
    }
}

} // namespace platform
