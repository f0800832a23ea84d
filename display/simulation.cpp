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

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace {

std::atomic<bool> stopRequested{false};

// Runs one phase under the display lock unless a stop was asked for; false when stopping.
template <class Phase>
bool runPhase(Phase phase) {
  if (stopRequested.load()) return false;
  std::lock_guard hold(platform::displayLock());
  phase();
  return true;
}

}  // namespace

bool aKindRanOut() {
  return living.plantCount <= extinctionLevel || living.herbivoreCount <= extinctionLevel ||
         living.carnivoreCount <= extinctionLevel;
}

void requestSimulationStop() { stopRequested.store(true); }

DWORD simulationThread(void*) {
  {
    std::lock_guard hold(platform::displayLock());
    windowDC = GetDC(mainWindow);
  }
  for (;;) {
    if (stopRequested.load()) return 0;
    // fertilise draws nothing on screen and reads the atomic generation number.
    if (generation.load() % fertiliseInterval == 0) fertilise();
    if (!runPhase([] { feedAll(windowDC); })) return 0;
    if (!runPhase(upkeepAll)) return 0;
    if (!runPhase(showStatistics)) return 0;
    if (!runPhase(breedAll)) return 0;
    if (aKindRanOut()) break;
  }
  // Hold the lock to the end so that no repaint's line is cut off by the exit.
  platform::displayLock().lock();
  ReleaseDC(mainWindow, windowDC);
  std::fflush(stdout);
  std::cout.flush();
  ExitProcess(0);
}
