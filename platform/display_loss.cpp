// The X connection's loss (the server killed or gone). Xlib's I/O error path ends in `exit`
// on the interface thread, which would destroy the program's static objects while the
// simulation thread still runs on them. The handler here never returns into Xlib: it waits
// for the simulation thread to finish the phase it is in (5 s at most), keeps it from
// starting another, and ends the process at once with what was written flushed.
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <thread>

#include "platform/display_lock.h"
#include "platform/window_sdl.h"

namespace {

constexpr char lostMessage[] = "error, the display was lost\n";

constexpr int waitSteps = 500;  // of 10 ms: a stuck phase (blocked output) must not hang the end
std::atomic<bool> phasesHeld{false};

void holdPhases() {
  platform::displayLock().lock();  // never let go
  phasesHeld = true;
}

[[noreturn]] void endAtPhaseBoundary() {
  // Every phase of the simulation thread and every repaint run under this lock, and the
  // interface thread makes no X call while it holds it: once it is taken no line is being
  // written. It is taken on a thread of its own, so that a phase stuck in a blocked write
  // costs its lines but cannot keep the process from ending.
  try {
    std::thread(holdPhases).detach();
  } catch (const std::system_error&) {
    holdPhases();  // no thread to be had: wait here
  }
  for (int step = 0; step < waitSteps && !phasesHeld; ++step)
    usleep(10000);
  if (phasesHeld) {
    std::cout.flush();
    std::fflush(nullptr);
  }
  ssize_t written = write(STDERR_FILENO, lostMessage, sizeof lostMessage - 1);
  (void)written;
  _exit(1);
}

int onInputOutputError(Display*) { endAtPhaseBoundary(); }

}  // namespace

namespace platform::sdl {

void watchForDisplayLoss() { XSetIOErrorHandler(onInputOutputError); }

}  // namespace platform::sdl
