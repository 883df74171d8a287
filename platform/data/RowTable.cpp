/*
 * Combines the packed rows with a small map of states for rows that were touched. A value is
 * looked for in the pending values first, then in the last saved ones, and finally in the stored
 * cell, which is converted on each request. Edits create a state through touch, and settle removes
 * it once it says nothing more than the stored row.
 */
#include "platform/data/RowTable.h"

namespace platform {

void RowTable::reset(std::vector<DataTypeEnum> types, bool withRowids)
{
    m_types = std::move(types);
    m_store.reset(int(m_types.size()), withRowids);
    m_reader.reset();
    m_states.clear();
}

int RowTable::addRow()
{
    m_store.appendNulls();
    const int row = rowCount() - 1;
    // The state is made directly and not through touch, so the before-change callback is not
    // called for a new row.
    State& s = m_states[row];
    s.status = s.statusBeforeEdit = adRecNew;
    s.editing = s.adding = true;
    return row;
}

const RowTable::State* RowTable::state(int row) const
{
    const auto it = m_states.find(row);
    return it == m_states.end() ? nullptr : &it->second;
}

RowTable::State& RowTable::touch(int row)
{
    // Runs before the state is created, so the callback still sees the row as it was.
    if (m_beforeChange)
        m_beforeChange(row);
    return m_states[row];
}

void RowTable::settle(int row)
{
    const auto it = m_states.find(row);
    if (it == m_states.end())
        return;
    const State& s = it->second;
    // The copies kept for cancelling are not tested, as they matter only while an edit runs.
    // Erasing ends the life of pointers and references to this state.
    if (s.values.empty() && s.saved.empty() && s.status == adRecUnmodified && !s.editing && !s.adding && !s.hidden)
        m_states.erase(it);
}

RecordStatusEnum RowTable::status(int row) const
{
    const State* s = state(row);
    return s ? s->status : adRecUnmodified;
}

bool RowTable::isHidden(int row) const
{
    const State* s = state(row);
    return s && s->hidden;
}

bool RowTable::isEditing(int row) const
{
    const State* s = state(row);
    return s && s->editing;
}

bool RowTable::isAdding(int row) const
{
    const State* s = state(row);
    return s && s->adding;
}

Variant RowTable::value(int row, int field) const
{
    const State* s = state(row);
    if (s && !s->values.empty())
        return s->values[size_t(field)];
    return savedValue(row, field);
}

Variant RowTable::savedValue(int row, int field) const
{
    const State* s = state(row);
    if (s && !s->saved.empty())
        return s->saved[size_t(field)];
    return storedValue(cell(row, field), field);
}

std::vector<Variant> RowTable::values(int row) const
{
    const State* s = state(row);
    if (s && !s->values.empty())
        return s->values;
    return savedValues(row);
}

std::vector<Variant> RowTable::savedValues(int row) const
{
    const State* s = state(row);
    if (s && !s->saved.empty())
        return s->saved;
    // The row's cells in one walk over it, then each converted.
    const std::vector<StoredCell> cells = m_store.cells(row);
    std::vector<Variant> out;
    out.reserve(m_types.size());
    for (int f = 0; f < fieldCount(); ++f)
        out.push_back(storedValue(cells[size_t(f)], f));
    return out;
}

void RowTable::setValue(int row, int field, const Variant& value)
{
    State& s = touch(row);
    // The first change copies the whole row, because a non-empty list is taken as the complete set
    // of shown values. Later changes only replace their own field.
    if (s.values.empty())
        s.values = savedValues(row);
    s.values[size_t(field)] = value;
}

} // namespace platform
