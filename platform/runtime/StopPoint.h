#pragma once

namespace platform {

// The crash tests' seam: the server passes named steps of a settlement and of a bill change through here. When the
// environment variable CAFE_STOP_AT names the step, the process ends at once, as a crash ends it: no destructor runs,
// nothing is flushed or closed, and the exit code is StoppedExitCode. Without the variable nothing happens.
void StopPoint(const char* step);

// A step numbered in its run, named "step.n" (the rows of a settlement).
void StopPoint(const char* step, int n);

constexpr int StoppedExitCode = 86;

// The seam of the tests of a handler that waits (a database held by another program, a long report): when the
// environment variable CAFE_WAIT_AT names the step, the first pass through it holds the user-interface thread while
// the file that CAFE_WAIT_WHILE names exists (the other program's hold; a file of that name with ".waiting" added tells
// that it waits), or for five seconds where it names none. Without the variable nothing happens.
void WaitPoint(const char* step);

} // namespace platform
