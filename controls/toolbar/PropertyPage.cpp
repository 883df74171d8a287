/*
 * Gives property pages shared field behaviour through one event filter. A page registers line
 * edits in either list, and the filter looks up each event's field there to select its text or to
 * refuse a key. Tags are kept as dynamic properties on the controls, so any widget can carry one.
 */
#include "controls/toolbar/PropertyPage.h"

#include "platform/ui/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace controls {

PropertyPage::PropertyPage(PropertyPageHost& host, const QString& caption, QWidget* parent)
    : QWidget(parent), m_host(host), m_caption(caption)
{
    setWindowTitle(caption);
}

void PropertyPage::setTag(QWidget* control, const QString& tag)
{
    control->setProperty("Tag", tag);
}

void PropertyPage::EnableTaggedControls(const QString& tag, bool enabled)
{
    // The search takes in nested children too. An untagged control reads as an empty string, so an
    // empty tag matches those.
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* control : controls)
        if (control->property("Tag").toString() == tag)
            control->setEnabled(enabled);
}

void PropertyPage::selectAllOnEntry(QLineEdit* field)
{
    m_selectOnEntry << field;
    field->installEventFilter(this);
}

void PropertyPage::digitsOnly(QLineEdit* field)
{
    m_digitsOnly << field;
    field->installEventFilter(this);
}

bool PropertyPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::FocusIn && m_selectOnEntry.contains(field)) {
        // After the line edit's own focus handling, which would place the cursor.
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
        field->selectAll();
    }
    if (field && event->type() == QEvent::KeyPress && m_digitsOnly.contains(field)) {
        const int ascii = platform::keyAscii(static_cast<QKeyEvent*>(event));
        // Besides the digits, codes 0, 8 (backspace), 9 (tab) and 127 (delete) pass; returning
        // true keeps any other key from the field.
        const bool allowed = ascii == 0 || ascii == 8 || ascii == 9 || ascii == 127 || (ascii >= '0' && ascii <= '9');
        if (!allowed) {
            QApplication::beep();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
