/*
 * Drains the queue from one loop in the outermost call; a nested call only adds to it and returns.
 */
#include "platform/runtime/Turns.h"

#include <exception>
#include <utility>

namespace platform {

void Turns::run(std::function<void()> call)
{
    m_waiting.push_back(std::move(call));
    if (m_running)
        return;
    m_running = true;
    std::exception_ptr first;
    while (!m_waiting.empty()) {
        const std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        try {
            next();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    // Cleared before the rethrow, or later calls would queue up and never run.
    m_running = false;
    if (first)
        std::rethrow_exception(first);
}

} // namespace platform
