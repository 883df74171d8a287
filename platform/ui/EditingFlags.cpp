#include "platform/ui/EditingFlags.h"

namespace platform {

constinit ProgramObject<EditingFlags> RecordEditing{"EditingFlags"};

bool EditingFlags::discardPending(const std::function<void()>& cancel)
{
    if (!pending())
        return false;
    // The flags go first: a cancel that fails (it traces its own errors) leaves nothing marked pending.
    clear();
    if (cancel)
        cancel();
    return true;
}

} // namespace platform
