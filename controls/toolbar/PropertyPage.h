#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace controls {

// What the design environment gives a property page: the controls selected in the designer, in selection
// order, and the changed flag that says the page holds edits not yet applied.
class PropertyPageHost {
public:
    virtual ~PropertyPageHost() = default;
    virtual QList<QWidget*> SelectedControls() const = 0;
    virtual bool Changed() const = 0;
    virtual void setChanged(bool changed) = 0;
};

// A design-time property page. The host calls SelectionChanged when the selection changes (the page loads its
// fields) and ApplyChanges when the user confirms; no window of the running programs opens a page.
class PropertyPage : public QWidget {
    Q_OBJECT
public:
    PropertyPage(PropertyPageHost& host, const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    virtual void SelectionChanged() = 0;
    // False when the fields could not be applied; the host then keeps its changed flag.
    virtual bool ApplyChanges() = 0;

    // Enables or disables every control of the page that carries the tag.
    void EnableTaggedControls(const QString& tag, bool enabled);

protected:
    bool Changed() const { return m_host.Changed(); }
    void setChanged(bool changed) { m_host.setChanged(changed); }
    QList<QWidget*> SelectedControls() const { return m_host.SelectedControls(); }

    // Gives a control the tag that EnableTaggedControls looks for.
    static void setTag(QWidget* control, const QString& tag);
    // Entering the field selects its whole text.
    void selectAllOnEntry(QLineEdit* field);
    // The field takes only the digits and backspace; any other typed key is dropped with a beep.
    void digitsOnly(QLineEdit* field);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PropertyPageHost& m_host;
    QString m_caption;
    QList<QLineEdit*> m_selectOnEntry;
    QList<QLineEdit*> m_digitsOnly;
};

} // namespace controls
