/*
 * Keeps controls and a field of a shared current record in step, in both directions. A DataBinding
 * gets the recordset from its source, listens to it and raises refresh, on which a control's
 * show() reads value() and displays it. The other way, a change in an editable control goes
 * through write(). Two flags stop echoes: m_writing keeps a binding from refreshing its control
 * during that control's own write, and m_showing keeps a control from writing back what it is
 * being shown. boundText() and boundValue() convert between value and text by data format.
 */
#include "platform/ui/BoundControls.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/FocusRule.h"

#include <QFocusEvent>

namespace platform {

// ---- The binding.

DataBinding::DataBinding(QObject* parent) : QObject(parent) {}

void DataBinding::bind(DataSource* source, const QString& dataMember, const QString& dataField, bool refresh)
{
    // Dropped first, also for a null source, so that the former source's Rebound no longer reaches
    // this binding.
    QObject::disconnect(m_rebound);
    m_source = source;
    m_member = dataMember;
    m_field = dataField;
    if (!source) {
        attach(nullptr);
        return;
    }
    // A member answered anew (by this control or another consumer) is what every consumer shows from then on.
    m_rebound = connect(source, &DataSource::Rebound, this, [this](const QString& member) {
        if (member == m_member && m_source)
            attach(m_source->boundRecordset(member));
    });
    RecordsetPtr shared = refresh ? nullptr : source->boundRecordset(dataMember);
    if (!shared)
        shared = source->bind(dataMember, true); // Rebound attaches it
    // If Rebound has already attached this same recordset, attach() connects nothing a second time
    // and only raises refresh again.
    attach(shared);
}

// Moves the four change handlers from the old recordset to the new one. For the recordset already
// held they stay as they are, since connecting them again would raise refresh several times per
// change. The control is asked to show its field in either case, also after null, when value() is
// empty.
void DataBinding::attach(const RecordsetPtr& recordset)
{
    if (m_recordset != recordset) {
        if (m_recordset)
            m_recordset->disconnect(this);
        m_recordset = recordset;
        if (Recordset* rs = recordset.get()) {
            const auto again = [this] {
                if (!m_writing)
                    Q_EMIT refresh();
            };
            connect(rs, &Recordset::MoveComplete, this, again);
            // Another field's change leaves this one as it was: a box keeps its text as typed, also a text that
            // reads as no value of the field.
            connect(rs, &Recordset::FieldChangeComplete, this, [this, again](qint32, const QList<qint32>& fields) {
                if (fields.contains(fieldIndex()))
                    again();
            });
            connect(rs, &Recordset::RecordChangeComplete, this, [again](qint32 adReason) {
                if (adReason != adRsnFirstChange) // the record begins to change: no value has yet
                    again();
            });
            connect(rs, &Recordset::RecordsetChangeComplete, this, again);
        }
    }
    Q_EMIT refresh();
}

// Looked up by name at each use, so the binding holds no column number that a newly attached
// recordset could make stale; -1 when unbound or the name is unknown.
int DataBinding::fieldIndex() const
{
    return m_recordset ? m_recordset->fieldIndex(m_field) : -1;
}

bool DataBinding::hasCurrentRecord() const
{
    const Recordset* rs = m_recordset.get();
    return rs && rs->State() == adStateOpen && !rs->isBOF() && !rs->isEOF();
}

Variant DataBinding::value() const
{
    const int index = fieldIndex();
    if (index < 0 || !hasCurrentRecord())
        return Variant();
    try {
        return m_recordset->Fields(Variant(index)).Value();
    } catch (const Error&) {
        return Variant(); // a deleted current record shows nothing
    }
}

// Needs no current record, only a known field; otherwise adEmpty, which boundValue() treats like a
// text type.
DataTypeEnum DataBinding::fieldType() const
{
    const int index = fieldIndex();
    return index < 0 ? adEmpty : m_recordset->Fields(Variant(index)).Type();
}

bool DataBinding::write(const Variant& value)
{
    const int index = fieldIndex();
    if (index < 0 || !hasCurrentRecord())
        return false;
    // The recordset's change signals raised during the assignment are ignored by this binding, so
    // a box is not rewritten while the operator types in it. Other bindings on the same recordset
    // have their own flag and do refresh.
    m_writing = true;
    bool ok = true;
    try {
        m_recordset->Fields(Variant(index)).setValue(value);
    } catch (const Error&) {
        ok = false;
    }
    m_writing = false;
    return ok;
}

// ---- Formats.

namespace {
bool isFormat(const QString& format, const char* name)
{
    return format.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

QString boundText(const Variant& value, const QString& dataFormat)
{
    if (value.isEmpty() || value.isNull())
        return QString();
    if (dataFormat.isEmpty())
        return value.toString();
    // A value that is not a number falls through to the general format() instead of being
    // converted to currency.
    if (isFormat(dataFormat, "Currency") && value.isNumber())
        return Regional::current().currencyText(value.toCurrency());
    return format(value, dataFormat);
}

// Keeps three outcomes apart: a value, null for blank text in a field that is not text, and
// nullopt for text that cannot be read. Two spaces stay two spaces for adVarWChar but become null
// for adCurrency, while "abc" there gives nullopt if the profile reads no amount in it. A data
// format takes precedence over the field type, which decides only when the format is empty.
std::optional<Variant> boundValue(const QString& text, const QString& dataFormat, DataTypeEnum type)
{
    const Regional& profile = Regional::current();
    if (text.trimmed().isEmpty())
        return type == adVarWChar || type == adEmpty ? Variant(text) : Variant::null();
    if (isFormat(dataFormat, "Currency") || (dataFormat.isEmpty() && type == adCurrency)) {
        if (const std::optional<Currency> money = profile.parseCurrency(text))
            return Variant(*money);
        return std::nullopt;
    }
    if (isFormat(dataFormat, "Short Date") || (dataFormat.isEmpty() && type == adDate)) {
        if (const std::optional<Date> day = profile.parseDate(text))
            return Variant(*day);
        return std::nullopt;
    }
    // Other types get the text itself; whether it converts shows when write() assigns it to the
    // field.
    return Variant(text);
}

// ---- The text box.

BoundTextBox::BoundTextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(&m_binding, &DataBinding::refresh, this, &BoundTextBox::show);
    connect(this, &QLineEdit::textChanged, this, &BoundTextBox::written);
}

// Showing the field again replaces the text in the box, including typed text that the record did
// not take.
void BoundTextBox::setDataFormat(const QString& format)
{
    m_format = format;
    show();
}

void BoundTextBox::show()
{
    m_showing = true;
    QLineEdit::setText(boundText(m_binding.value(), m_format));
    // setText() emits textChanged before it returns, so the flag has to cover just this call.
    m_showing = false;
    m_unwritten = false;
}

void BoundTextBox::written(const QString& text)
{
    if (m_showing)
        return;
    if (m_binding.recordset()) {
        // The record holds what the whole text reads, or nothing: never what a part of it read on the way ("4/3"
        // typed on the way to "4/31/2027").
        const std::optional<Variant> value = boundValue(text, m_format, m_binding.fieldType());
        // Unreadable text and a refused write both count as unwritten. For "abc" in a date field
        // that reads no date, the flag becomes true and null replaces the field's earlier value;
        // the box still shows "abc", because write() raises no refresh here.
        m_unwritten = !(value && m_binding.write(*value));
        if (m_unwritten)
            m_binding.write(Variant::null());
    }
    // Raised after the write, so a handler finds the record already updated; an unbound box raises
    // it too.
    Q_EMIT Change();
}

void BoundTextBox::focusInEvent(QFocusEvent* event)
{
    // The base class goes first, so a GotFocus handler that sets the selection has the last word
    // over Qt's own focus handling.
    QLineEdit::focusInEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT GotFocus();
}

void BoundTextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT LostFocus();
}

// ---- The box of several lines.

BoundTextArea::BoundTextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of entering a tab character.
    setTabChangesFocus(true);
    connect(&m_binding, &DataBinding::refresh, this, &BoundTextArea::show);
    connect(this, &QPlainTextEdit::textChanged, this, &BoundTextArea::written);
}

void BoundTextArea::show()
{
    m_showing = true;
    setPlainText(boundText(m_binding.value(), QString()));
    m_showing = false;
}

// The text is written as it stands, without boundValue(): an emptied box writes an empty text, not
// null.
void BoundTextArea::written()
{
    if (m_showing)
        return;
    if (m_binding.recordset())
        m_binding.write(Variant(toPlainText()));
    Q_EMIT Change();
}

void BoundTextArea::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT GotFocus();
}

void BoundTextArea::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT LostFocus();
}

// ---- The label.

BoundLabel::BoundLabel(QWidget* parent) : QLabel(parent)
{
    connect(&m_binding, &DataBinding::refresh, this, &BoundLabel::show);
}

void BoundLabel::setDataFormat(const QString& format)
{
    m_format = format;
    show();
}

// The label never writes back, so it needs no m_showing guard.
void BoundLabel::show()
{
    setText(boundText(m_binding.value(), m_format));
}

// ---- The check box.

BoundCheckBox::BoundCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(&m_binding, &DataBinding::refresh, this, &BoundCheckBox::show);
    // toggled comes only when the state really changes. A null field is shown clear, so
    // setValue(0) on it writes nothing and the field stays null.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            m_binding.write(Variant(on));
    });
}

void BoundCheckBox::show()
{
    const Variant value = m_binding.value();
    bool on = false;
    // A value that does not convert to a yes/no raises an Error and is shown as clear; the field
    // itself keeps it.
    try {
        on = !value.isEmpty() && !value.isNull() && value.toBool();
    } catch (const Error&) {
        on = false;
    }
    m_showing = true;
    setChecked(on);
    m_showing = false;
}

void BoundCheckBox::focusInEvent(QFocusEvent* event)
{
    QCheckBox::focusInEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT GotFocus();
}

void BoundCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (!FocusLoan::isLoanMove(this, event))
        Q_EMIT LostFocus();
}

} // namespace platform
