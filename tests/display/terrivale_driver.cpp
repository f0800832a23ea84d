// The program with its test seams reachable from the command line, for end-to-end tests of
// what the real binary cannot be made to do on demand:
//   --fail-organism N   the Nth organism allocation of seeding fails
//   --fail-grid         the grid's storage cannot be had
//   --carnivores K      after seeding, all but K carnivores go back to the inn
//   --repaints N        once the loop has shown two generations, another thread posts N
//                       WM_PAINTs in one burst
//   --close-after MS    another thread asks the window to close MS milliseconds after seeding,
//                       as its close button would
#include "display/drawing.h"
#include "display/process_start.h"
#include "display/window.h"
#include "display/window_testing.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/nutrient_grid_testing.h"
#include "habitat/organism_memory.h"
#include "habitat/organism_memory_testing.h"
#include "habitat/population.h"
#include "platform/win32_testing.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

int keptCarnivores = -1;
int repaints = 0;
int closeAfterMilliseconds = -1;

// Ends the helper thread's waits once WinMain has returned, and tells main when the helper is
// done. The helper is detached: the process may end through ExitProcess at any moment, and a
// finished thread nobody joined would count as a leak.
std::mutex endMutex;
std::condition_variable endSignal;
bool programEnded = false;
bool helperRunning = false;

void thinCarnivores() {
  while (living.carnivoreCount > keptCarnivores) {
    Carnivore* c = living.carnivores;
    living.unlinkCarnivore(c);
    inn.pushCarnivore(c);
  }
}

// Waits for `ready` or the program's end, polling what the other threads advance.
template <class Ready>
bool waitUntil(Ready ready) {
  std::unique_lock hold(endMutex);
  while (!programEnded && !ready()) endSignal.wait_for(hold, std::chrono::milliseconds(1));
  return !programEnded;
}

void helperThread() {
  const auto start = std::chrono::steady_clock::now();
  if (repaints > 0 && waitUntil([] { return generation.load() >= 3; }))
    for (int i = 0; i < repaints; ++i) platform::testing::postMessage(mainWindow, WM_PAINT, 0, 0);
  if (closeAfterMilliseconds >= 0) {
    const auto due = start + std::chrono::milliseconds(closeAfterMilliseconds);
    if (waitUntil([due] { return std::chrono::steady_clock::now() >= due; }))
      platform::testing::requestClose(mainWindow);
  }
  std::lock_guard hold(endMutex);
  helperRunning = false;
  endSignal.notify_all();  // under the lock: main may return as soon as it is let go
}

void afterSeeding() {
  if (keptCarnivores >= 0) thinCarnivores();
  if (repaints > 0 || closeAfterMilliseconds >= 0) {
    helperRunning = true;
    std::thread(helperThread).detach();
  }
}

}  // namespace

// As the program does, ahead of every static object.
__attribute__((constructor(101))) static void beforeStaticObjects() { prepareProcess(); }

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fail-organism") == 0 && i + 1 < argc)
      habitat::testing::failOrganismMemoryAt(std::atoll(argv[++i]));
    else if (std::strcmp(argv[i], "--fail-grid") == 0)
      habitat::testing::failNutrientAllocation(true);
    else if (std::strcmp(argv[i], "--carnivores") == 0 && i + 1 < argc)
      keptCarnivores = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--repaints") == 0 && i + 1 < argc)
      repaints = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--close-after") == 0 && i + 1 < argc)
      closeAfterMilliseconds = std::atoi(argv[++i]);
  }
  display::testing::afterSeeding = afterSeeding;
  char noArguments[] = "";
  const int result = WinMain(nullptr, nullptr, noArguments, SW_SHOWDEFAULT);
  std::unique_lock hold(endMutex);
  programEnded = true;
  endSignal.notify_all();
  endSignal.wait(hold, [] { return !helperRunning; });
  return result;
}
