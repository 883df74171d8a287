#include "platform/ui/FocusRule.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

struct LoanState {
    int depth = 0;            // dialogs open, one inside another
    QPointer<QWidget> lender; // the control that had the focus when the outermost dialog opened
    bool left = false;        // the focus did leave it for the dialog
    bool owedBack = false;    // the dialog has closed: the focus's return to the lender is not a change either
};

LoanState& state()
{
    static LoanState s;
    return s;
}

bool isWindowMove(const QFocusEvent* event)
{
    // The focus goes to another window (the dialog's) and back, or to a pop-up menu and back.
    const Qt::FocusReason reason = event->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::OtherFocusReason;
}

} // namespace

FocusLoan::FocusLoan()
{
    LoanState& s = state();
    if (s.depth++ == 0) {
        s.lender = QApplication::focusWidget();
        s.left = false;
        s.owedBack = false;
    }
}

FocusLoan::~FocusLoan()
{
    LoanState& s = state();
    if (--s.depth > 0)
        return;
    // A dialog that never took the focus (a scripted answer, a dialog refused) owes nothing back.
    if (!s.left || !s.lender || QApplication::focusWidget() == s.lender.data())
        s.lender.clear();
    else
        s.owedBack = true;
}

bool FocusLoan::isLoanMove(const QWidget* widget, const QFocusEvent* event)
{
    LoanState& s = state();
    if (!s.lender)
        return false;
    if (s.lender.data() != widget || !isWindowMove(event)) {
        // The focus went on elsewhere: the loan is over.
        if (event->gotFocus() && s.depth == 0)
            s.lender.clear();
        return false;
    }
    if (event->lostFocus())
        return s.depth > 0 ? (s.left = true) : false;
    if (s.depth > 0)
        return true; // the focus came back while the dialog is still being taken down
    s.lender.clear();
    s.owedBack = false;
    return true;
}

QWidget* focusLeaving(QObject* watched, const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || FocusLoan::isLoanMove(widget, static_cast<const QFocusEvent*>(event)))
        return nullptr;
    return widget;
}

void enableInTurn(std::initializer_list<QWidget*> gaining, std::initializer_list<QWidget*> losing)
{
    for (QWidget* w : gaining)
        if (w)
            w->setEnabled(true);
    for (QWidget* l : losing) {
        QWidget* const focused = l ? l->window()->focusWidget() : nullptr;
        if (!focused || (focused != l && !l->isAncestorOf(focused)))
            continue;
        for (QWidget* w : gaining)
            if (w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(w->window())) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        break;
    }
    for (QWidget* w : losing)
        if (w)
            w->setEnabled(false);
}

} // namespace platform
