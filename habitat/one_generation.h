#pragma once
// One generation: the phases in their order, then the end test. The simulation thread, the
// benchmark and the tests all run generations through runOneGeneration, each wrapping every
// phase in its own way (the thread with its stop check and the display lock, the benchmark with
// its clocks, the tests with nothing). The statistics update belongs to the display and comes in
// from the caller. Simulation thread only.
#include "display/drawing.h"
#include "habitat/breeding.h"
#include "habitat/feeding.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/upkeep.h"

#include <cstdint>

inline constexpr int32_t extinctionLevel = 2;

enum class Phase { fertilise, feeding, upkeep, statistics, breeding };

enum class GenerationEnd {
  ranOn,        // every phase ran and every kind has more than extinctionLevel members
  stopped,      // a wrapper did not run its phase: the generation ended there
  aKindRanOut,  // the end test: the run is over
};

// The end test: a kind (plants, herbivores, carnivores, in that order) at two or fewer.
bool aKindRanOut();

// Runs each phase as wrap(phase, body): the wrapper calls body() and returns true, or returns
// false without calling it to end the generation before that phase. Fertilise runs every
// fertiliseInterval-th generation only, by the number before the statistics update advances it.
template <class Wrap>
GenerationEnd runOneGeneration(void (*statisticsUpdate)(), Wrap&& wrap) {
  if (generation.load() % fertiliseInterval == 0 && !wrap(Phase::fertilise, fertilise)) return GenerationEnd::stopped;
  if (!wrap(Phase::feeding, [] { feedAll(windowDC); })) return GenerationEnd::stopped;
  if (!wrap(Phase::upkeep, [] { upkeepAll(windowDC); })) return GenerationEnd::stopped;
  if (!wrap(Phase::statistics, statisticsUpdate)) return GenerationEnd::stopped;
  if (!wrap(Phase::breeding, breedAll)) return GenerationEnd::stopped;
  return aKindRanOut() ? GenerationEnd::aKindRanOut : GenerationEnd::ranOn;
}

// The same with every phase run as it is.
inline GenerationEnd runOneGeneration(void (*statisticsUpdate)()) {
  return runOneGeneration(statisticsUpdate, [](Phase, auto body) {
    body();
    return true;
  });
}
