// terrivale-bench: seeds a world headless, runs the simulation thread's generations phase by
// phase and times them. stdout carries exactly the program's console lines; the figures go to
// stderr. A development tool: the program a user runs is terrivale.
#include "bench/draw_replay.h"
#include "bench/memory_figures.h"
#include "bench/options.h"
#include "bench/phase_clock.h"
#include "bench/phase_floor.h"
#include "display/drawing.h"
#include "display/main_window.h"
#include "display/simulation.h"
#include "display/statistics.h"
#include "display/window.h"
#include "habitat/draw_tally.h"
#include "habitat/generation.h"
#include "habitat/one_generation.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "habitat/walk_mode.h"
#include "platform/random.h"
#include "records/snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static_assert(countingDraws, "the breeding replay needs the rules that count their draws");

namespace {

// The window as WinMain makes it; its creation allocates the grid and the back buffer.
bool createWindow() {
  // With a display in the environment the platform layer would open a real window.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(variable);
  return registerMainWindowClass(nullptr, windowProc) && createMainWindow(nullptr) != nullptr && nutrients != nullptr;
}

// The generation with the most breeding draws, kept for the draws-alone replay.
struct BreedingPeak {
  int32_t generation = -1;
  double seconds = 0.0;
  uint64_t draws = 0;
  DrawTally tally;
};

// What the last generation's phases met, for their floors.
struct LastGeneration {
  int32_t number = -1;
  LivingCounts feeding;
  LivingCounts upkeep;
  LivingCounts breeding;
  DrawTally breedingDraws;
};

struct Phases {
  PhaseTimes fertilise{"fertilise"};
  PhaseTimes feeding{"feeding"};
  PhaseTimes upkeep{"upkeep"};
  PhaseTimes statistics{"statistics"};
  PhaseTimes breeding{"breeding"};

  PhaseTimes& of(Phase phase) {
    switch (phase) {
      case Phase::fertilise: return fertilise;
      case Phase::feeding: return feeding;
      case Phase::upkeep: return upkeep;
      case Phase::statistics: return statistics;
      case Phase::breeding: return breeding;
    }
    return breeding;
  }
};

// One generation as the simulation thread runs it, each phase timed and breeding's draws
// counted.
GenerationEnd runGeneration(Phases& phases, BreedingPeak& peak, LastGeneration& last) {
  const int32_t number = generation.load();
  last.number = number;
  uint64_t draws = 0;
  // The benchmark has no second thread: the update's lines are written at once.
  const auto statisticsUpdate = +[] {
    showStatistics();
    writeStatisticsLines();
  };
  const GenerationEnd end = runOneGeneration(statisticsUpdate, [&](Phase phase, auto body) {
    if (phase == Phase::feeding) last.feeding = livingCounts();
    if (phase == Phase::upkeep) last.upkeep = livingCounts();
    if (phase == Phase::breeding) last.breeding = livingCounts();
    const uint64_t drawsBefore = platform::drawCount();
    phases.of(phase).time(body);
    if (phase == Phase::breeding) {
      draws = platform::drawCount() - drawsBefore;
      last.breedingDraws = breedingDraws;
    }
    return true;
  });
  std::fprintf(stderr, "gen %d: feeding %.2f ms, upkeep %.2f ms, breeding %.2f ms with %llu draws; then %d plants\n",
               number, phases.feeding.last() * 1e3, phases.upkeep.last() * 1e3, phases.breeding.last() * 1e3,
               static_cast<unsigned long long>(draws), living.plantCount);
  if (draws > peak.draws) peak = {number, phases.breeding.last(), draws, breedingDraws};
  return end;
}

void reportBreedingPeak(const BreedingPeak& peak) {
  if (peak.generation < 0) return;
  std::fprintf(stderr, "breeding at its most drawing generation (%d): %.4f s for %llu draws\n", peak.generation,
               peak.seconds, static_cast<unsigned long long>(peak.draws));
  if (static_cast<uint64_t>(peak.tally.total()) != peak.draws) {
    std::fprintf(stderr, "  the draw tally (%lld) does not match: no replay\n",
                 static_cast<long long>(peak.tally.total()));
    return;
  }
  const ReplayTimes alone = timeTallyDraws(peak.tally);
  std::fprintf(stderr,
               "  the same draws alone: %.4f s with rand() %% n, %.4f s in a DrawRun; breeding / draws = %.2f, %.2f\n",
               alone.plain, alone.run, peak.seconds / alone.plain, peak.seconds / alone.run);
}

// Each phase of the last generation beside its floor. Feeding draws nothing; upkeep draws one
// step for each animal; breeding's draws are its tally's (the fast path keeps one).
void reportFloors(const Phases& phases, const LastGeneration& last) {
  if (last.number < 0) return;
  std::fprintf(stderr,
               "floors at generation %d (the draws in a DrawRun, the walk over an array of the organisms living at the "
               "phase's start):\n",
               last.number);
  reportFloor(stderr, "feeding", phases.feeding.last(), 0.0, timeArrayWalk(last.feeding));
  reportFloor(stderr, "upkeep", phases.upkeep.last(),
              timeStepDraws(int64_t{last.upkeep.herbivores} + last.upkeep.carnivores), timeArrayWalk(last.upkeep));
  // Breeding's floor makes its draws as its partner walks make them.
  const bool drew = last.breedingDraws.total() > 0;
  const double oneAtATime = drew ? timeTallyDraws(last.breedingDraws).run : 0.0;
  const double atOnce = drew ? timeTallyDrawsAtOnce(last.breedingDraws) : 0.0;
  reportFloor(stderr, "breeding", phases.breeding.last(), atOnce, timeArrayWalk(last.breeding));
  std::fprintf(stderr, "  (breeding's draws as its walks make them %.3f ms; one at a time in a DrawRun %.3f ms)\n",
               atOnce * 1e3, oneAtATime * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parseOptions(argc, argv);
  if (!options) {
    std::fputs(benchUsage, stderr);
    return 2;
  }
  // Found out before the run, not after minutes of it.
  if (!options->snapshot.empty()) {
    if (const int problem = snapshotPathProblem(options->snapshot)) {
      std::fprintf(stderr, "terrivale-bench: the snapshot %s cannot be written: %s\n", options->snapshot.c_str(),
                   std::strerror(problem));
      std::fputs(benchUsage, stderr);
      return 2;
    }
  }
  const auto processStart = BenchClock::now();
  walkMode = options->plain ? WalkMode::plain : WalkMode::fast;
  if (!createWindow()) {
    std::fputs("terrivale-bench: the window or the grid could not be made\n", stderr);
    return 1;
  }

  const double windowSeconds = secondsSince(processStart);
  platform::srand(options->seed);
  const ProcessorTime seedingProcessorStart = processorTime();
  const ProcessorTime seedingThreadStart = threadProcessorTime();
  const double seedingWaitStart = threadWaitForProcessor();
  const auto seedingStart = BenchClock::now();
  if (seedWorld() != SeedResult::seeded) {
    std::fputs("terrivale-bench: seeding failed\n", stderr);
    return 1;
  }
  const double seedingSeconds = secondsSince(seedingStart);
  const ProcessorTime seedingProcessorEnd = processorTime();
  const ProcessorTime seedingThreadEnd = threadProcessorTime();
  const double seedingWaitEnd = threadWaitForProcessor();
  const uint64_t seedingDraws = platform::drawCount();
  ShowWindow(mainWindow, SW_SHOWDEFAULT);
  UpdateWindow(mainWindow);  // the first repaint: generation 0's statistics update
  writeStatisticsLines();
  windowDC = GetDC(mainWindow);

  Phases phases;
  BreedingPeak peak;
  LastGeneration last;
  int32_t ran = 0;
  const auto loopStart = BenchClock::now();
  while (ran < options->generations) {
    const GenerationEnd end = runGeneration(phases, peak, last);
    ++ran;
    if (end == GenerationEnd::aKindRanOut) break;
  }
  const double loopSeconds = secondsSince(loopStart);
  std::fflush(stdout);
  const uint64_t draws = platform::drawCount();

  if (!options->snapshot.empty() && writeSnapshot(options->snapshot.c_str()) != 1) {
    std::fprintf(stderr, "terrivale-bench: the snapshot %s could not be written\n", options->snapshot.c_str());
    return 1;
  }
  const double processSeconds = secondsSince(processStart);

  std::fprintf(stderr, "terrivale-bench: seed %u, %s walks, %d generations\n", options->seed,
               options->plain ? "plain" : "fast", ran);
  std::fprintf(stderr, "window       %10.4f s  (its creation with the back buffer and the grid)\n", windowSeconds);
  // The process's figures hold the helper threads that fault seeding's memory in.
  std::fprintf(stderr,
               "seeding      %10.4f s  (%llu draws; processor %.4f s in the program, %.4f s in the kernel; on the "
               "seeding thread %.4f s, %.4f s, and %.4f s waiting for a processor)\n",
               seedingSeconds, static_cast<unsigned long long>(seedingDraws),
               seedingProcessorEnd.user - seedingProcessorStart.user,
               seedingProcessorEnd.system - seedingProcessorStart.system,
               seedingThreadEnd.user - seedingThreadStart.user, seedingThreadEnd.system - seedingThreadStart.system,
               seedingWaitStart < 0 ? 0.0 : seedingWaitEnd - seedingWaitStart);
  std::fprintf(stderr, "phases:\n");
  for (const PhaseTimes* p : {&phases.fertilise, &phases.feeding, &phases.upkeep, &phases.statistics, &phases.breeding})
    p->report(stderr);
  std::fprintf(stderr, "generations  %10.4f s  %.2f generations/s\n", loopSeconds, ran / loopSeconds);
  std::fprintf(stderr, "process      %10.4f s  (before the replays below)\n", processSeconds);
  std::fprintf(stderr, "draws        %llu\n", static_cast<unsigned long long>(draws));
  reportMemory(stderr);
  // The replays come last: they advance the generator.
  const ReplayTimes seedingAlone = timeSeedingDraws();
  const double seedingGroups = timeSeedingDrawsInGroups();
  std::fprintf(stderr,
               "seeding's draws alone: %.4f s with rand() %% n, %.4f s in a DrawRun, %.4f s in its groups as the "
               "builders take them; seeding / draws = %.2f, %.2f, %.2f\n",
               seedingAlone.plain, seedingAlone.run, seedingGroups, seedingSeconds / seedingAlone.plain,
               seedingSeconds / seedingAlone.run, seedingSeconds / seedingGroups);
  reportBreedingPeak(peak);
  reportFloors(phases, last);
  return 0;
}
