// The X connection's loss (the server killed or gone). Xlib's I/O error path ends in `exit`
// on the interface thread, which would destroy the program's static objects while the
// simulation thread still runs on them. The handler here never returns into Xlib: it asks the
// generation loop to end at its next phase boundary, as a signal does, waits for it to write
// its last lines and finish (5 s at most: a phase stuck in a blocked write must not hang the
// end, and costs its lines), and ends the process with what was written flushed.
#include <X11/Xlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/kernel.h"
#include "platform/message_queue.h"
#include "platform/window_sdl.h"

namespace {

constexpr char lostMessage[] = "error, the display was lost\n";
constexpr DWORD endWaitMilliseconds = 5000;

[[noreturn]] void endAtPhaseBoundary() {
  platform::messages::requestEnd();
  const bool finished = platform::waitForStartedThreads(endWaitMilliseconds);
  if (finished) {
    std::cout.flush();
    std::fflush(nullptr);
  }
  ssize_t written = write(STDERR_FILENO, lostMessage, sizeof lostMessage - 1);
  (void)written;
  if (finished) _exit(1);
  // A thread still holds the output in a blocked write: the system call itself, since a
  // sanitizer's runtime wraps _exit with a flush that would wait on that output.
  syscall(SYS_exit_group, 1);
  __builtin_unreachable();
}

int onInputOutputError(Display*) { endAtPhaseBoundary(); }

}  // namespace

namespace platform::sdl {

void watchForDisplayLoss() { XSetIOErrorHandler(onInputOutputError); }

}  // namespace platform::sdl
