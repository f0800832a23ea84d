#include "display/simulation.h"

#include "display/drawing.h"
#include "display/statistics.h"
#include "habitat/breeding.h"
#include "habitat/feeding.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "habitat/upkeep.h"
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

// Runs one phase under the display lock unless the run is to end; false when ending. Lines
// the phase (or a repaint meanwhile) queued are written once the lock is let go.
template <class Phase>
bool runPhase(Phase phase) {
  if (endRequested()) return false;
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
    phase();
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

void upkeepAll() {
  for (cursor = living.all; cursor != nullptr;) {
    // Take the successor first: a death moves this organism to the inn's lists.
    Organism* successor = cursor->next;
    upkeep(windowDC, *cursor);
    cursor = successor;
  }
}

bool aKindRanOut() {
  return living.plantCount <= extinctionLevel || living.herbivoreCount <= extinctionLevel ||
         living.carnivoreCount <= extinctionLevel;
}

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
    // fertilise draws nothing on screen and reads the atomic generation number.
    if (generation.load() % fertiliseInterval == 0) fertilise();
    if (!runPhase([] { feedAll(windowDC); })) return stopped();
    if (!runPhase(upkeepAll)) return stopped();
    if (!runPhase(showStatistics)) return stopped();
    if (!runPhase(breedAll)) return stopped();
    if (aKindRanOut()) break;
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
