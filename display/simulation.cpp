#include "display/simulation.h"

#include "display/drawing.h"
#include "display/statistics.h"
#include "habitat/one_generation.h"
#include "platform/display_lock.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace {

std::atomic<bool> stopRequested{false};

// Runs a phase unless a stop was asked for; false when stopping. The drawing phases run under
// the display lock, so a repaint waits at most one phase; fertilise draws nothing on screen and
// reads the atomic generation number.
bool runPhase(Phase phase, auto body) {
  if (stopRequested.load()) return false;
  if (phase == Phase::fertilise) {
    body();
    return true;
  }
  std::lock_guard hold(platform::displayLock());
  body();
  return true;
}

}  // namespace

void requestSimulationStop() { stopRequested.store(true); }

DWORD simulationThread(void*) {
  {
    std::lock_guard hold(platform::displayLock());
    windowDC = GetDC(mainWindow);
  }
  for (;;) {
    if (stopRequested.load()) return 0;
    const GenerationEnd end = runOneGeneration(showStatistics, [](Phase phase, auto body) { return runPhase(phase, body); });
    if (end == GenerationEnd::stopped) return 0;
    if (end == GenerationEnd::aKindRanOut) break;
  }
  // Hold the lock to the end so that no repaint's line is cut off by the exit.
  platform::displayLock().lock();
  ReleaseDC(mainWindow, windowDC);
  std::fflush(stdout);
  std::cout.flush();
  ExitProcess(0);
}
