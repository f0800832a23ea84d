#include "display/simulation.h"

#include "display/drawing.h"
#include "display/statistics.h"
#include "habitat/one_generation.h"
#include "platform/display_lock.h"
#include "platform/exit_deadline.h"
#include "platform/message_queue.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace {

std::atomic<bool> stopRequested{false};

// A closed window, or a signal, which may have come before the window could be closed.
bool endRequested() { return stopRequested.load() || platform::messages::terminationSignalled(); }

// Runs a phase unless the run is to end; false when ending. The drawing phases run under the
// display lock, so a repaint waits at most one phase; fertilise draws nothing on screen and
// reads the atomic generation number. Lines the phase (or a repaint meanwhile) queued are
// written once the lock is let go.
bool runPhase(Phase phase, auto body) {
  if (endRequested()) return false;
  if (phase == Phase::fertilise) {
    body();
    return true;
  }
  {
    std::unique_lock hold(platform::displayLock());
    // A repaint since the last phase queued its line: it comes out before anything this phase
    // prints (an empty inn's message), as it would have had it been written at once.
    while (statisticsLinesQueued()) {
      hold.unlock();
      writeStatisticsLines();
      if (endRequested()) return false;
      hold.lock();
    }
    body();
  }
  writeStatisticsLines();
  return true;
}

// The orderly end: the last queued lines out, then nothing is left that could block.
DWORD stopped() {
  writeStatisticsLines();
  platform::cancelExitDeadline();
  return 0;
}

}  // namespace

void requestSimulationStop() {
  stopRequested.store(true);
  platform::armExitDeadline();
}

DWORD simulationThread(void*) {
  {
    std::lock_guard hold(platform::displayLock());
    windowDC = GetDC(mainWindow);
  }
  writeStatisticsLines();  // the first repaint's: the interface thread writes none
  for (;;) {
    if (endRequested()) return stopped();
    const GenerationEnd end =
        runOneGeneration(showStatistics, [](Phase phase, auto body) { return runPhase(phase, body); });
    if (end == GenerationEnd::stopped) return stopped();
    if (end == GenerationEnd::aKindRanOut) break;
  }
  writeStatisticsLines();
  // Hold the lock to the end so that no repaint comes after the last lines are written; only
  // one that came in since is left to write under it.
  platform::displayLock().lock();
  writeStatisticsLines();
  ReleaseDC(mainWindow, windowDC);
  std::fflush(stdout);
  std::cout.flush();
  ExitProcess(0);
}
