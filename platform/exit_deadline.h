#pragma once
// The last resort of an ending: once the program has been asked to end (its window closed,
// SIGINT, SIGTERM), it must be gone soon whatever its output does. A thread blocked in a write
// to a console nobody reads (Ctrl-S, a stopped pipe) cannot be joined; the deadline ends the
// process with code 0 without waiting for it. Every line already written is whole in its
// file; a line still blocked in its write is lost whole.
namespace platform {

inline constexpr long exitDeadlineMilliseconds = 1000;  // ample for one phase, even under the sanitizers

// Ends the process with exit code 0 exitDeadlineMilliseconds from now, unless cancelled
// first; arming it again starts the time afresh. Safe inside a signal handler.
void armExitDeadline();
// Called once the ending is orderly: nothing is left that could block.
void cancelExitDeadline();

}  // namespace platform
