#pragma once

#include <initializer_list>

class QEvent;
class QFocusEvent;
class QObject;
class QWidget;

namespace platform {

// A message box, an input box, a pop-up menu or a file dialog takes the focus from the control that has it and
// gives it back when it closes. Neither move is a change of focus for the program: the control raises no
// LostFocus when the dialog takes the focus and no GotFocus when it comes back (the data windows' handlers
// discard a pending record on those events, so a message box would otherwise drop what the operator typed).
//
// The dialogs open a FocusLoan for as long as they are shown; the controls that raise GotFocus and LostFocus ask
// isLoanMove() in their focus events first.
class FocusLoan {
public:
    FocusLoan();
    ~FocusLoan();
    FocusLoan(const FocusLoan&) = delete;
    FocusLoan& operator=(const FocusLoan&) = delete;

    // Whether this focus event of `widget` is the focus leaving it for a dialog, or coming back from one.
    static bool isLoanMove(const QWidget* widget, const QFocusEvent* event);
};

// The control that a focus-out event seen by a window's event filter tells it about: the widget that lost the focus,
// or nothing when the event is no focus-out, when the object is no widget (the window system's own objects, the
// window behind a widget among them, lose the focus too), or when the focus only went to a dialog (a loan).
QWidget* focusLeaving(QObject* watched, const QEvent* event);

// Enables `gaining`, then disables `losing`; the focus that one of `losing` holds goes first to the first of
// `gaining` that can take it. Disabled while it holds the focus, a control would pass it on along its window's tab
// chain, as far as a data window's grid, whose getting the focus drops the record that New or Edit has just begun.
void enableInTurn(std::initializer_list<QWidget*> gaining, std::initializer_list<QWidget*> losing);

} // namespace platform
