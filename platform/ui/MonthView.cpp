// The month calendar over Qt's calendar: its date events, its keys, its focus and its one-at-a-time showing.
#include "platform/ui/MonthView.h"

#include "platform/runtime/Clock.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

namespace {

// A message box, an input box or a file dialog (modal) and a pop-up menu borrow the focus and give it back: the
// control that had it keeps it for the program.
bool borrowsFocus(const QWidget* widget)
{
    if (!widget)
        return true;
    const QWidget* window = widget->window();
    if (window->windowType() == Qt::Popup)
        return true;
    const auto* dialog = qobject_cast<const QDialog*>(window);
    return dialog && dialog->isModal();
}

} // namespace

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    // Day names of one letter fit the narrow calendars of the windows; typed characters go to the window's handlers,
    // not into a date editor of the calendar's own.
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setDateEditEnabled(false);
    setFirstDayOfWeek(Qt::Sunday); // the weeks of the default regional settings
    setSelectedDate(Clock::current().today().date());
    hide();
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    connect(this, &QCalendarWidget::clicked, this,
            [this](QDate date) { Q_EMIT DateClick(Date::fromDate(date.year(), date.month(), date.day())); });
    // Enter never reaches the calendar (see keyPressed): what it activates comes from a double click.
    connect(this, &QCalendarWidget::activated, this,
            [this](QDate date) { Q_EMIT DateDblClick(Date::fromDate(date.year(), date.month(), date.day())); });
    connect(qApp, &QApplication::focusChanged, this, &MonthView::focusMoved);
}

MonthView::~MonthView() = default;

Date MonthView::Value() const
{
    const QDate d = selectedDate();
    return Date::fromDate(d.year(), d.month(), d.day());
}

void MonthView::setValue(const Date& value)
{
    setSelectedDate(value.date());
}

void MonthView::ShowBy(QWidget* box, int place)
{
    QWidget* owner = parentWidget();
    const QRect r = owner ? QRect(box->mapTo(owner, QPoint(0, 0)), box->size()) : box->geometry();
    const int top = place == MonthViewPlace::Above ? r.top() - height() : r.bottom() + 1;
    move(r.right() + 1 - width(), top);
    show();
    raise();
    setFocus();
}

void MonthView::ShowAt(int left, int top)
{
    setLeftTwips(this, left);
    setTopTwips(this, top);
    show();
    raise();
    setFocus();
}

void MonthView::showEvent(QShowEvent* event)
{
    for (MonthView* other : window()->findChildren<MonthView*>())
        if (other != this && other->isVisible())
            other->hide();
    raise();
    QCalendarWidget::showEvent(event);
}

void MonthView::focusMoved(QWidget*, QWidget* to)
{
    const bool inside = to && (to == this || isAncestorOf(to));
    if (inside == m_holdsFocus)
        return;
    if (!inside && borrowsFocus(to))
        return; // it comes back here, and raises nothing then
    m_holdsFocus = inside;
    if (inside)
        Q_EMIT GotFocus();
    else
        Q_EMIT LostFocus();
}

bool MonthView::keyPressed(QKeyEvent* key)
{
    QPointer<MonthView> self(this);
    int code = keyCode(key);
    const int original = code;
    Q_EMIT KeyDown(code, shiftState(key->modifiers()));
    if (!self || (original != 0 && code == 0))
        return true;
    int ascii = keyAscii(key);
    if (ascii != 0 && !(shiftState(key->modifiers()) & ShiftMask::Alt)) {
        Q_EMIT KeyPress(ascii);
        if (!self || ascii == 0)
            return true;
    }
    // Enter and Escape belong to the window's handlers: the calendar would take Enter for a double click.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
}

bool MonthView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget())
        return keyPressed(static_cast<QKeyEvent*>(event));
    return QCalendarWidget::eventFilter(watched, event);
}

} // namespace platform
