#pragma once

#include "platform/runtime/Date.h"

#include <QCalendarWidget>

namespace platform {

// Where a month calendar opens beside the box it fills: its right edge on the box's right edge, and its bottom on
// the box's top (Above) or its top on the box's bottom (Below).
namespace MonthViewPlace {
constexpr int Above = 0, Below = 1;
} // namespace MonthViewPlace

// The month calendar that drops from a date box: a current date (Value), DateClick when a date is clicked and
// DateDblClick when one is double-clicked, each carrying the date; KeyDown and KeyPress with the original platform's
// values for every key pressed on it (Enter and Escape included, which the calendar itself leaves alone); GotFocus
// and LostFocus when the focus comes from or goes to a control outside it. A message box, an input box or a menu
// that takes the focus for a while and gives it back is no loss of focus.
//
// One calendar is open at a time in a window: showing one hides the others of its window. It starts hidden and
// holds today's date; it lies in front of the controls it covers while it shows.
class MonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthView(QWidget* parent = nullptr);
    ~MonthView() override;

    Date Value() const;
    void setValue(const Date& value);

    // Places the calendar by a box (the box may sit in frames inside the calendar's parent), shows it in front and
    // gives it the focus.
    void ShowBy(QWidget* box, int place = MonthViewPlace::Below);
    // Shows the calendar at a place in twips of its parent, in front, with the focus.
    void ShowAt(int left, int top);

Q_SIGNALS:
    void DateClick(const platform::Date& DateClicked);
    void DateDblClick(const platform::Date& DateDblClicked);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusMoved(QWidget* from, QWidget* to);
    bool keyPressed(QKeyEvent* key);

    bool m_holdsFocus = false;
};

} // namespace platform
