#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <map>
#include <string>

namespace platform {

// One control of a window as its design gives it: what it is, its name, its caption and its place in twips, and the
// container that holds it. A window lists its controls in such a table, in the order they are created (which is also
// the order they stack in), and lays them out with `ControlTable`; its constructor then keeps only what a table
// cannot say: the signals, the order of the tab stops and what depends on the data.
struct ControlRow {
    // Creates the control on its parent with its caption: `kind<T>`, or a function of the window's own.
    QWidget* (*make)(QWidget* parent, const QString& caption);
    const char* name;
    const char* caption;
    int left, top, width, height;
    // The name of an earlier row that holds this control; the window itself when null.
    const char* container = nullptr;
    // What the kind cannot say alone (an alignment, a colour, a bold font), done once the control is placed.
    void (*setting)(QWidget* control) = nullptr;
};

// A caption given to a kind of control that shows none: a fault of the window's table, which stops the program.
[[noreturn]] void captionWithoutPlace(const QString& caption);

// Puts a caption where a control of type T shows it.
template <typename T> void setControlCaption(T* control, const QString& caption)
{
    if constexpr (requires { control->setCaption(caption); })
        control->setCaption(caption);
    else if constexpr (requires { control->setText(caption); })
        control->setText(caption);
    else if constexpr (requires { control->setTitle(caption); })
        control->setTitle(caption);
    else
        captionWithoutPlace(caption);
}

// The maker of a row for a control of type T: created on its parent, with the row's caption when it has one.
template <typename T> QWidget* kind(QWidget* parent, const QString& caption)
{
    auto* made = new T(parent);
    if (!caption.isEmpty())
        setControlCaption(made, caption);
    return made;
}

// The controls of one window made from their table, found again by name.
class ControlTable {
public:
    ControlTable(QWidget* window, std::initializer_list<ControlRow> rows);

    // The control of that name, as its type. A name the table lacks, or a type the control does not have, is a fault
    // of the window's code and stops the program.
    template <typename T> T* get(const char* name) const
    {
        auto* found = qobject_cast<T*>(widget(name));
        if (!found)
            wrongType(name);
        return found;
    }
    template <typename T> T* get(const QString& name) const { return get<T>(name.toLatin1().constData()); }
    QWidget* widget(const char* name) const;

private:
    [[noreturn]] static void wrongType(const char* name);

    std::map<std::string, QWidget*, std::less<>> m_controls;
};

} // namespace platform
