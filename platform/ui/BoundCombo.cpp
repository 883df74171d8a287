/*
 * Fills a combo box from a row source and ties its choice to one bound field. m_stored runs
 * parallel to the combo's items, so an index into one serves the other. A refresh of the binding
 * leads to show(), which looks up the row for the field's value; the operator's choice and the
 * code setters meet in choose(), which writes the field and raises Click. While m_showing is set,
 * choose() does nothing.
 */
#include "platform/ui/BoundCombo.h"

#include "platform/runtime/Error.h"
#include "platform/ui/FocusRule.h"

#include <QKeyEvent>

namespace platform {

BoundCombo::BoundCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(&m_binding, &DataBinding::refresh, this, &BoundCombo::show);
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void BoundCombo::setRowSource(DataSource* rowSource, const QString& dataMember, const QString& listField,
                              const QString& boundColumn)
{
    m_listField = listField;
    m_boundColumn = boundColumn;
    m_showing = true;
    clear();
    m_stored.clear();
    // A row source's list is read afresh each time it is set, and read without moving anyone's record.
    if (const RecordsetPtr rows = rowSource ? rowSource->bind(dataMember, true) : nullptr) {
        const int shown = rows->fieldIndex(listField);
        const int stored = rows->fieldIndex(boundColumn);
        if (shown < 0 || stored < 0)
            Error::raise(ErrNo::ItemNotFound);
        for (int r = 0, n = rows->RecordCount(); r < n; ++r) {
            addItem(rows->valueAt(r, shown).toString());
            m_stored.append(rows->valueAt(r, stored));
        }
    }
    m_showing = false;
    // Qt selects row 0 when the first item is added to an empty combo, so the row of the bound
    // field is looked up again here.
    show();
}

int BoundCombo::rowOf(const Variant& stored) const
{
    // An empty or null field shows no row, even if a row stores null.
    if (stored.isEmpty() || stored.isNull())
        return -1;
    // The first of several equal stored values wins. A row whose comparison raises an Error counts
    // as no match and the search goes on.
    for (int i = 0; i < m_stored.size(); ++i) {
        try {
            if (m_stored.at(i) == stored)
                return i;
        } catch (const Error&) {
        }
    }
    return -1;
}

void BoundCombo::show()
{
    if (!m_binding.recordset())
        return;
    m_showing = true;
    setCurrentIndex(rowOf(m_binding.value()));
    m_showing = false;
}

Variant BoundCombo::BoundText() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_stored.size() ? m_stored.at(index) : Variant();
}

void BoundCombo::setBoundText(const Variant& value)
{
    choose(rowOf(value));
}

void BoundCombo::setText(const QString& name)
{
    // The match is exact, case included: with a row "North", the name "north" gives -1 and so
    // empties the list.
    choose(name.isEmpty() ? -1 : findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void BoundCombo::setListIndex(int index)
{
    // With three rows, -1 to 2 is accepted; -1 chooses nothing.
    if (index < -1 || index >= count())
        Error::raise(ErrNo::InvalidProcedureCall);
    choose(index);
}

void BoundCombo::choose(int index)
{
    if (m_showing)
        return;
    setCurrentIndex(index);
    if (m_binding.recordset())
        m_binding.write(index >= 0 ? m_stored.at(index) : Variant::null());
    // Raised after the write, and also when the row was chosen already.
    Q_EMIT Click();
}

void BoundCombo::keyPressEvent(QKeyEvent* event)
{
    if (m_deleteEmpties && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        choose(-1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void BoundCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT GotFocus();
}

void BoundCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT LostFocus();
}

} // namespace platform
