#pragma once

#include "platform/data/DataSource.h"
#include "platform/runtime/Variant.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {

// The tie of one control to one field of a data source's data member. Every control bound to the same member of
// the same source shares the recordset the source answered for it (DataSource::bind), so all of them, on any
// window, show and edit one current record. The binding follows the recordset: a move, a requery, a filter, a
// cancel or a new record, a value set by another control, and the source answering the member anew all ask the
// control to show the field again (`refresh`); a change of another field of the record does not. What the control
// writes back goes into the current record as a pending change, saved or dropped with the rest of the batch.
class DataBinding : public QObject {
    Q_OBJECT
public:
    explicit DataBinding(QObject* parent = nullptr);

    // Binds to `dataField` of `dataMember` of `source`. The control shares the recordset already answered for
    // the member; with `refresh`, or when none was answered yet, the source answers the member anew (and every
    // control bound to it shows the fresh rows). Unbound again with a null source.
    void bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh = false);
    DataSource* source() const { return m_source; }
    const QString& DataMember() const { return m_member; }
    const QString& DataField() const { return m_field; }
    RecordsetPtr recordset() const { return m_recordset; }

    // The field of the current record: nothing (empty) when unbound, without a current record or for an unknown
    // field name.
    bool hasCurrentRecord() const;
    Variant value() const;
    DataTypeEnum fieldType() const;
    // Writes a value into the current record as a pending change; false when there is no current record or the
    // value does not convert to the field's kind (nothing is written then).
    bool write(const Variant& value);

Q_SIGNALS:
    // The control shows value() again. Never raised by the control's own write.
    void refresh();

private:
    void attach(const RecordsetPtr& recordset);
    int fieldIndex() const;

    QPointer<DataSource> m_source;
    QString m_member;
    QString m_field;
    RecordsetPtr m_recordset;
    QMetaObject::Connection m_rebound;
    bool m_writing = false;
};

// The data formats of bound controls: "" shows the value as it is, "Currency" in the profile's currency form,
// "Short Date" in the profile's short date form (any other named format or pattern of Format is shown too).
// Text that a format reads back is turned into the value again: "Currency" takes the profile's currency or
// number text, "Short Date" the profile's dates.
QString boundText(const Variant& value, const QString& dataFormat);
// The value for a field of `type` from the text of a bound box; nothing when it does not read as one.
std::optional<Variant> boundValue(const QString& text, const QString& dataFormat, DataTypeEnum type);

// A text box bound to a field. It shows the field of the current record in its data format; a change of its
// text, typed or set from code, goes into the record as a pending change: the value its whole text reads, or
// nothing (null) while the text reads as no value of the field's kind (DataChanged() is true then, and the text
// stays as typed until the record is shown anew). Showing another record is not a change.
class BoundTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit BoundTextBox(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh = false)
    {
        m_binding.bind(source, dataMember, dataField, refresh);
    }
    DataBinding& binding() { return m_binding; }
    QString DataFormat() const { return m_format; }
    void setDataFormat(const QString& format);
    // The text was changed since the field was last shown and could not yet be written into the record.
    bool DataChanged() const { return m_unwritten; }
    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }

Q_SIGNALS:
    // The text changed by typing or from code; never for showing the field.
    void Change();
    // The box gains or loses the focus (not when a dialog borrows it: FocusLoan).
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show();
    void written(const QString& text);

    DataBinding m_binding;
    QString m_format;
    bool m_showing = false;
    bool m_unwritten = false;
};

// A text box of several lines bound to a text field (an address): Enter makes a new line, a vertical scroll bar
// shows when the lines overflow. Typing and text set from code go into the record as a pending change; showing
// another record is not a change.
class BoundTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BoundTextArea(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh = false)
    {
        m_binding.bind(source, dataMember, dataField, refresh);
    }
    DataBinding& binding() { return m_binding; }
    QString Text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

Q_SIGNALS:
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show();
    void written();

    DataBinding m_binding;
    bool m_showing = false;
};

// A read-only label bound to a field: it shows the field of the current record in its data format.
class BoundLabel : public QLabel {
    Q_OBJECT
public:
    explicit BoundLabel(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh = false)
    {
        m_binding.bind(source, dataMember, dataField, refresh);
    }
    DataBinding& binding() { return m_binding; }
    QString DataFormat() const { return m_format; }
    void setDataFormat(const QString& format);
    QString Caption() const { return text(); }

private:
    void show();

    DataBinding m_binding;
    QString m_format;
};

// A check box bound to a yes/no field: ticked for a true value, clear for false, null or no record. A tick, by
// click or from code, goes into the record as a pending change.
class BoundCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit BoundCheckBox(QWidget* parent = nullptr);

    void bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh = false)
    {
        m_binding.bind(source, dataMember, dataField, refresh);
    }
    DataBinding& binding() { return m_binding; }
    // vbUnchecked 0, vbChecked 1.
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }

Q_SIGNALS:
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void show();

    DataBinding m_binding;
    bool m_showing = false;
};

} // namespace platform
