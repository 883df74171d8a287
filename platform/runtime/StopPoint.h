#pragma once

namespace platform {

// The crash tests' seam: the server passes named steps of a settlement and of a bill change through here. When the
// environment variable CAFE_STOP_AT names the step, the process ends at once, as a crash ends it: no destructor runs,
// nothing is flushed or closed, and the exit code is StoppedExitCode. Without the variable nothing happens.
void StopPoint(const char* step);

// A step numbered in its run, named "step.n" (the rows of a settlement).
void StopPoint(const char* step, int n);

constexpr int StoppedExitCode = 86;

} // namespace platform
