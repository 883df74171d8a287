#pragma once

#include "platform/ui/BoundControls.h"

#include <QComboBox>
#include <QList>

namespace platform {

// The data-bound list: its rows come from one data member of a row source (read once per RowSource call),
// shown by one column (ListField) and stored by another (BoundColumn). A choice writes the stored value of the
// chosen row into the bound field of the window's own source as a pending change; a move there shows the row
// whose stored value the new current record holds, or no row. The list holds only its rows: a name that is not
// among them cannot be chosen.
//
// Click is raised when the operator chooses a row and also when code sets the list's value (BoundText, Text,
// ListIndex), as the list of the original platform does; showing another record raises none.
class BoundCombo : public QComboBox {
    Q_OBJECT
public:
    explicit BoundCombo(QWidget* parent = nullptr);

    // The rows: `dataMember` of `rowSource`, shown by `listField`, stored by `boundColumn`.
    void setRowSource(DataSource* rowSource, const QString& dataMember, const QString& listField,
                      const QString& boundColumn);
    QString ListField() const { return m_listField; }
    QString BoundColumn() const { return m_boundColumn; }
    // The field of the window's source that takes the stored value.
    void bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh = false)
    {
        m_binding.bind(source, dataMember, dataField, refresh);
    }
    DataBinding& binding() { return m_binding; }

    // The stored value of the chosen row (empty when none); setting it chooses the row that stores it.
    Variant BoundText() const;
    void setBoundText(const Variant& value);
    // The shown text of the chosen row; setting it chooses the row of that name, or empties the list.
    QString Text() const { return currentText(); }
    void setText(const QString& name);
    // The chosen row, -1 for none.
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    int ListCount() const { return count(); }

    // Delete and Backspace empty the list (nothing chosen, the field made null) where a window asks for it.
    bool DeleteEmpties() const { return m_deleteEmpties; }
    void setDeleteEmpties(bool on) { m_deleteEmpties = on; }

Q_SIGNALS:
    void Click();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int rowOf(const Variant& stored) const;
    void show();
    // Chooses a row (or none) as the operator or code does: the field takes its stored value, then Click.
    void choose(int index);

    DataBinding m_binding;
    QString m_listField;
    QString m_boundColumn;
    QList<Variant> m_stored;
    bool m_showing = false;
    bool m_deleteEmpties = false;
};

} // namespace platform
