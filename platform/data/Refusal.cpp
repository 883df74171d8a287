#include "platform/data/Refusal.h"

namespace platform {

namespace {
// The texts the data layer gives these causes (Connection.cpp): the engine's busy or locked answer, and the open of a
// file another program holds; the engine's own text for a unique key.
constexpr const char* kHeldTexts[] = {"in use by another connection", "file already in use"};
constexpr const char* kDuplicateText = "UNIQUE constraint failed";
} // namespace

bool isHeldByAnother(const Error& e)
{
    for (const char* text : kHeldTexts)
        if (e.description().contains(QLatin1String(text)))
            return true;
    return false;
}

bool isDuplicateKey(const Error& e)
{
    return e.description().contains(QLatin1String(kDuplicateText));
}

} // namespace platform
