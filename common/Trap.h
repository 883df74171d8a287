#pragma once

#include "common/clsError.h"

#include <exception>
#include <utility>

namespace common {

// The error handler of a procedure: runs its body and hands any run-time error to the program's
// tracer (or to the tracer given) with the procedure text. Returns false when the body failed; in trace mode 0 the
// error passes on to the caller instead. A procedure that returns a value keeps it in a local that the body sets, so
// that a failure returns what the result held at that moment.
template <typename Body>
bool trap(clsError& tracer, const QString& procedure, Body&& body,
          std::initializer_list<platform::Variant> parameters = {})
{
    try {
        body();
        return true;
    } catch (const platform::Error& e) {
        tracer.Trace(e, procedure, parameters);
    } catch (const std::exception& e) {
        tracer.Trace(platform::Error(51, QString(), QString::fromLocal8Bit(e.what())), procedure, parameters);
    }
    return false;
}
template <typename Body>
bool trap(const QString& procedure, Body&& body, std::initializer_list<platform::Variant> parameters = {})
{
    return trap(ErrorHandler(), procedure, std::forward<Body>(body), parameters);
}

// Runs the handler of an event that comes from outside the program (a socket's): the handler traps its own errors,
// and one that the trace mode passes on (mode 0) ends here, so that nothing a peer sends can end the program.
template <typename Handler> void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const platform::Error&) {
    } catch (const std::exception&) {
    }
}

} // namespace common
