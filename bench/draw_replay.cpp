/*
 * Makes the draws of seeding and of a tally with nothing else around them, so that a phase's time
 * can be set against its draws alone. The seeding replays go through innCapacity's plants,
 * herbivores and carnivores in that order, taking for each organism its placement remainders and
 * then its gene remainders. timeSeedingDraws runs those loops once through platform::rand and once
 * through a fresh DrawRun; timeSeedingDrawsInGroups takes the same remainders in groups through
 * DrawRun::nextGroup. Every sum ends in the volatile sink, and every replay advances the
 * generator.
 */
#include "bench/draw_replay.h"

#include "bench/phase_clock.h"
#include "habitat/fast_remainder.h"
#include "habitat/genome.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "platform/random.h"

namespace {

// Keeps the remainders alive so that the compiler cannot drop the draws.
volatile uint32_t sink;

// Layout.count draws, each reduced modulo the layout's gene modulus; the sum matters only as a
// value for sink.
template <GenomeLayout Layout, class Draw>
uint32_t genes(Draw& draw) {
  uint32_t sum = 0;
  for (int k = 0; k < Layout.count; ++k) sum += static_cast<uint32_t>(draw() % Layout.geneModulus());
  return sum;
}

// x, y and energy.
template <int Bound, class Draw>
uint32_t placement(Draw& draw) {
  // The order x, y, energy is kept, so each organism's remainders fall on the same draws in every
  // replay.
  uint32_t sum = static_cast<uint32_t>(draw() % 900);
  sum += static_cast<uint32_t>(draw() % 600);
  return sum + static_cast<uint32_t>(draw() % Bound);
}

// Draw is taken by value, but the DrawRun lambda captures its run by reference, so the copy still
// advances the caller's run.
template <class Draw>
double seedingDraws(Draw draw) {
  const auto start = BenchClock::now();
  uint32_t sum = 0;
  // A plant takes its placement, then the organism genes, then the plant genes; an animal adds the
  // animal genes before its kind's.
  for (int32_t i = 0; i < innCapacity.plants; ++i)
    sum += placement<plantInitialEnergyBound>(draw) + genes<organismLayout>(draw) + genes<plantLayout>(draw);
  for (int32_t i = 0; i < innCapacity.herbivores; ++i)
    sum += placement<herbivoreInitialEnergyBound>(draw) + genes<organismLayout>(draw) + genes<animalLayout>(draw) +
           genes<herbivoreLayout>(draw);
  for (int32_t i = 0; i < innCapacity.carnivores; ++i)
    sum += placement<carnivoreInitialEnergyBound>(draw) + genes<organismLayout>(draw) + genes<animalLayout>(draw) +
           genes<carnivoreLayout>(draw);
  sink = sum;
  return secondsSince(start);
}

// The same draws in the groups the builders take them in, each group's draws from their own
// jumps (DrawRun::nextGroup): x, y and energy; then a plant's genes, or an animal's genome and
// animal genes and then its kind's genes.
template <int Bound>
uint32_t placementOf(const uint32_t (&d)[3]) {
  // Reduces a filled group of three: d[0] by 900, d[1] by 600, d[2] by Bound.
  return d[0] % 900 + d[1] % 600 + d[2] % static_cast<uint32_t>(Bound);
}

// From lets two layouts share one group: organism genes start at 0 and animal genes at
// organismLayout.count, so a single nextGroup fills both.
template <GenomeLayout Layout, int From, int N>
uint32_t genesOf(const uint32_t (&d)[N]) {
  uint32_t sum = 0;
  for (int k = 0; k < Layout.count; ++k) sum += d[From + k] % static_cast<uint32_t>(Layout.geneModulus());
  return sum;
}

// Three groups per animal: placement, then the organism and animal genes together, then the kind's
// genes.
template <int Bound, GenomeLayout KindLayout>
uint32_t animalInGroups(platform::DrawRun& run) {
  uint32_t placement[3];
  uint32_t genes[organismLayout.count + animalLayout.count];
  uint32_t kindGenes[KindLayout.count];
  run.nextGroup(placement);
  run.nextGroup(genes);
  run.nextGroup(kindGenes);
  return placementOf<Bound>(placement) + genesOf<organismLayout, 0>(genes) +
         genesOf<animalLayout, organismLayout.count>(genes) + genesOf<KindLayout, 0>(kindGenes);
}

}  // namespace

ReplayTimes timeSeedingDraws() {
  ReplayTimes t{};
  t.plain = seedingDraws(platform::rand);
  platform::DrawRun run;
  t.run = seedingDraws([&run] { return run.next(); });
  return t;
}

double timeSeedingDrawsInGroups() {
  const auto start = BenchClock::now();
  // The braces end the DrawRun before the clock stops, so its destruction is timed as well.
  uint32_t sum = 0;
  {
    platform::DrawRun run;
    for (int32_t i = 0; i < innCapacity.plants; ++i) {
      uint32_t placement[3];
      uint32_t genes[organismLayout.count + plantLayout.count];
      run.nextGroup(placement);
      run.nextGroup(genes);
      sum += placementOf<plantInitialEnergyBound>(placement) + genesOf<organismLayout, 0>(genes) +
             genesOf<plantLayout, organismLayout.count>(genes);
    }
    for (int32_t i = 0; i < innCapacity.herbivores; ++i)
      sum += animalInGroups<herbivoreInitialEnergyBound, herbivoreLayout>(run);
    for (int32_t i = 0; i < innCapacity.carnivores; ++i)
      sum += animalInGroups<carnivoreInitialEnergyBound, carnivoreLayout>(run);
  }
  sink = sum;
  return secondsSince(start);
}

// Two passes over the same tally: the first with platform::rand() % divisor, the second with a
// DrawRun and a FastRemainder built once per entry. Both add into one sum, and the clock restarts
// between them.
ReplayTimes timeTallyDraws(const DrawTally& tally) {
  ReplayTimes t{};
  uint32_t sum = 0;
  auto start = BenchClock::now();
  for (int32_t i = 0; i < tally.used; ++i) {
    const int32_t divisor = tally.entries[i].divisor;
    // A zero or negative draw count for an entry makes no draws.
    for (int64_t n = tally.entries[i].draws; n > 0; --n) sum += static_cast<uint32_t>(platform::rand() % divisor);
  }
  t.plain = secondsSince(start);
  start = BenchClock::now();
  {
    platform::DrawRun run;
    for (int32_t i = 0; i < tally.used; ++i) {
      const FastRemainder byDivisor(static_cast<uint32_t>(tally.entries[i].divisor));
      for (int64_t n = tally.entries[i].draws; n > 0; --n) sum += byDivisor.of(static_cast<uint32_t>(run.next()));
    }
  }
  t.run = secondsSince(start);
  sink = sum;
  return t;
}
