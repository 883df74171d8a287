#include "platform/runtime/EventNesting.h"

#include <utility>
#include <vector>

namespace platform {

namespace {
// One program, one window thread: the depth and what waits for it to return to zero.
int g_depth = 0;
std::vector<std::function<void()>>& deferred()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}
} // namespace

EventNesting::Scope::Scope()
{
    ++g_depth;
}

EventNesting::Scope::~Scope()
{
    if (--g_depth > 0)
        return;
    // A release may itself let events run and defer another: take the list as it stands each time.
    while (g_depth == 0 && !deferred().empty()) {
        std::vector<std::function<void()>> now = std::exchange(deferred(), {});
        for (std::function<void()>& release : now)
            release();
    }
}

bool EventNesting::active()
{
    return g_depth > 0;
}

void EventNesting::whenSettled(std::function<void()> release)
{
    if (g_depth == 0)
        release();
    else
        deferred().push_back(std::move(release));
}

} // namespace platform
