#pragma once

#include "platform/runtime/Error.h"

#include <functional>

namespace testing_support {

// The number of the error that the call raised, 0 when it raised none.
inline long errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace testing_support
