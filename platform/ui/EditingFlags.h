#pragma once

#include "platform/runtime/ProgramWide.h"

#include <functional>

namespace platform {

// The program-wide editing flags of the data windows: `AddingRecord` while a new record is pending on a window's
// data source, `EditingRecord` while a change of its current record is pending. They are set and cleared here
// only: New sets the one, Edit the other, and a save, a cancel or a discard clears both.
class EditingFlags {
public:
    bool AddingRecord() const { return m_adding; }
    bool EditingRecord() const { return m_editing; }
    // Either flag is set: something is pending.
    bool pending() const { return m_adding || m_editing; }

    // New: a new record is pending (and no other change).
    void beginAdding()
    {
        m_adding = true;
        m_editing = false;
    }
    // Edit: a change of the current record is pending.
    void beginEditing()
    {
        m_adding = false;
        m_editing = true;
    }
    // Saved or cancelled: nothing is pending.
    void clear() { m_adding = m_editing = false; }

    // The grids' rule: a click in a data window's grid, or the grid's gaining the focus, discards what is
    // pending. When a flag is set, `cancel` drops the pending change on the window's data source and both flags
    // are cleared; true then. Nothing happens (false) when nothing is pending.
    bool discardPending(const std::function<void()>& cancel);

private:
    bool m_adding = false;
    bool m_editing = false;
};

// The one instance of the program.
extern constinit ProgramObject<EditingFlags> RecordEditing;

} // namespace platform
