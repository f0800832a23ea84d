// The X connection's loss (the server killed or gone). Xlib's I/O error path ends in `exit`
// on the interface thread, which would destroy the program's static objects while the
// simulation thread still runs on them. The handler here never returns into Xlib: it waits
// for the simulation thread to finish the phase it is in, keeps it from starting another,
// and ends the process at once with what was written flushed.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/display_lock.h"
#include "platform/window_sdl.h"

namespace {

constexpr char lostMessage[] = "error, the display was lost\n";

[[noreturn]] void endAtPhaseBoundary() {
  // Every phase of the simulation thread and every repaint run under this lock, and the
  // interface thread makes no X call while it holds it: taking it here cannot wait on
  // ourselves, and once taken no line is being written. It is never let go.
  platform::displayLock().lock();
  std::cout.flush();
  std::fflush(nullptr);
  ssize_t written = write(STDERR_FILENO, lostMessage, sizeof lostMessage - 1);
  (void)written;
  _exit(1);
}

int onInputOutputError(Display*) { endAtPhaseBoundary(); }

}  // namespace

namespace platform::sdl {

void watchForDisplayLoss() { XSetIOErrorHandler(onInputOutputError); }

}  // namespace platform::sdl
