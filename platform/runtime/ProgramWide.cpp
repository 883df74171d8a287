#include "platform/runtime/ProgramWide.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
struct Entry {
    const void* owner;
    const char* name;
    ProgramWide::Kind kind;
    std::function<void()> release;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

// The newest entry of a kind, taken off the register; false when there is none.
bool takeNewest(ProgramWide::Kind kind, Entry& taken)
{
    auto& list = entries();
    const auto it = std::find_if(list.rbegin(), list.rend(), [kind](const Entry& e) { return e.kind == kind; });
    if (it == list.rend())
        return false;
    taken = std::move(*it);
    list.erase(std::next(it).base());
    return true;
}
} // namespace

void ProgramWide::enrol(const void* owner, const char* name, Kind kind, std::function<void()> release)
{
    withdraw(owner);
    entries().push_back({owner, name, kind, std::move(release)});
}

void ProgramWide::withdraw(const void* owner)
{
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const Entry& e) { return e.owner == owner; }),
               list.end());
}

void ProgramWide::releaseAll()
{
    // A window's unloading may use (and so create) objects again: windows first, until none is left.
    Entry entry;
    while (takeNewest(Kind::Window, entry) || takeNewest(Kind::Object, entry))
        entry.release();
}

QStringList ProgramWide::alive()
{
    QStringList names;
    for (const Entry& e : entries())
        names << QString::fromLatin1(e.name);
    return names;
}

} // namespace platform
