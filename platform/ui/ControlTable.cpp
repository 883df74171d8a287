/*
 * Makes a window's controls from its rows, strictly in order, and keeps them by name for later
 * lookup; a mistake in the table prints one line to stderr and aborts the program.
 */
#include "platform/ui/ControlTable.h"

#include "platform/ui/Twips.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
[[noreturn]] void tableFault(const char* what, const char* name)
{
    std::fprintf(stderr, "ControlTable: %s \"%s\"\n", what, name);
    std::abort();
}
} // namespace

void captionWithoutPlace(const QString& caption)
{
    tableFault("a caption is given to a control that shows none:", caption.toUtf8().constData());
}

ControlTable::ControlTable(QWidget* window, std::initializer_list<ControlRow> rows)
{
    for (const ControlRow& row : rows) {
        // The container is sought among the controls already made, so a row that names a later one
        // ends in a fault.
        QWidget* parent = row.container ? widget(row.container) : window;
        QWidget* made = row.make(parent, QString::fromUtf8(row.caption ? row.caption : ""));
        made->setObjectName(QString::fromLatin1(row.name));
        placeTwips(made, row.left, row.top, row.width, row.height);
        if (row.setting)
            row.setting(made);
        if (!m_controls.emplace(row.name, made).second)
            tableFault("two rows are named", row.name);
    }
}

QWidget* ControlTable::widget(const char* name) const
{
    // The map's transparent comparison lets this search run without building a std::string.
    const auto found = m_controls.find(std::string_view(name));
    if (found == m_controls.end())
        tableFault("no row is named", name);
    return found->second;
}

void ControlTable::wrongType(const char* name)
{
    tableFault("the control is not of the type asked for:", name);
}

} // namespace platform
