/*
 * Measures the floors that reportFloor sets beside a phase's time: a walk over a packed array of
 * organism-sized records, n step draws, and a tally's draws made the fastest way a DrawRun allows.
 * Each timer stores its result in the volatile sink so that the work is kept, and the draw timers
 * advance the generator.
 */
#include "bench/phase_floor.h"

#include "bench/phase_clock.h"
#include "habitat/fast_remainder.h"
#include "habitat/organism.h"
#include "habitat/population.h"
#include "platform/random.h"

#include <memory>

namespace {

volatile uint64_t sink;  // keeps the walk's reads and the draws alive

}  // namespace

LivingCounts livingCounts() { return {living.plantCount, living.herbivoreCount, living.carnivoreCount}; }

double timeArrayWalk(const LivingCounts& counts) {
  const std::size_t bytes = std::size_t{sizeof(Plant)} * counts.plants +
                            std::size_t{sizeof(Herbivore)} * counts.herbivores +
                            std::size_t{sizeof(Carnivore)} * counts.carnivores;
  // The trailing () zeroes the array, touching every page before the clock starts.
  const std::unique_ptr<char[]> organisms(new char[bytes]());  // written once: no page faults in the walk
  // One word of each organism, where its energy and age stand, is read and written.
  constexpr std::size_t word = sizeof(Organism) - sizeof(int32_t);
  char* p = organisms.get();
  uint64_t sum = 0;
  const auto walk = [&](int32_t count, std::size_t size) {
    // p runs on across the three calls, so plants, herbivores and carnivores sit back to back,
    // exactly filling bytes.
    for (int32_t i = 0; i < count; ++i, p += size) {
      auto* field = reinterpret_cast<int32_t*>(p + word);
      sum += static_cast<uint32_t>(*field);
      *field += 1;
    }
  };
  const auto start = BenchClock::now();
  walk(counts.plants, sizeof(Plant));
  walk(counts.herbivores, sizeof(Herbivore));
  walk(counts.carnivores, sizeof(Carnivore));
  // The empty asm with a memory clobber makes the compiler treat the array as read, so the
  // increments cannot be dropped; it falls inside the timed span.
  asm volatile("" : : "r"(organisms.get()) : "memory");  // the writes stay
  const double seconds = secondsSince(start);
  sink = sum;
  return seconds;
}

double timeStepDraws(int64_t n) {
  double sum = 0.0;
  const auto start = BenchClock::now();
  {
    platform::DrawRun run;
    // Each draw is divided by 32767.0 into a fraction; the sum exists only for sink.
    for (int64_t i = 0; i < n; ++i) sum += run.next() / 32767.0;
  }
  const double seconds = secondsSince(start);
  sink = static_cast<uint64_t>(sum);
  return seconds;
}

double timeTallyDrawsAtOnce(const DrawTally& tally) {
  constexpr int atOnce = 8;
  uint32_t sum = 0;
  const auto start = BenchClock::now();
  {
    platform::DrawRun run;
    for (int32_t i = 0; i < tally.used; ++i) {
      const auto divisor = static_cast<uint32_t>(tally.entries[i].divisor);
      int64_t n = tally.entries[i].draws;
      const FastRemainder byDivisor(divisor);
      const auto remainder = [&](uint32_t draw) {
        // A draw never exceeds randMax, so for a larger divisor the draw is already its own
        // remainder and FastRemainder is skipped.
        return divisor > static_cast<uint32_t>(platform::randMax) ? draw : byDivisor.of(draw);
      };
      if (tally.entries[i].made == DrawTally::Made::inWalks) {
        // Walk after walk: the last may run past the tally by part of a walk.
        while (n > 0) {
          // Each walk takes steps + 1 off n, so the last walk can leave n below zero.
          const uint32_t steps = run.drawWhileAbovePlace(divisor, remainder);
          sum += steps;
          n -= int64_t{steps} + 1;
        }
        continue;
      }
      // Full batches go through peek(1..8) and then skip(8); e.g. 21 draws make two batches (16)
      // and five single next() calls.
      for (; n >= atOnce; n -= atOnce) {
#pragma GCC unroll 8
        for (int k = 1; k <= atOnce; ++k) sum += remainder(static_cast<uint32_t>(run.peek(k)));
        run.skip(atOnce);
      }
      for (; n > 0; --n) sum += remainder(static_cast<uint32_t>(run.next()));
    }
  }
  const double seconds = secondsSince(start);
  sink = sum;
  return seconds;
}

void reportFloor(std::FILE* stream, const char* name, double seconds, double draws, double walk) {
  // A zero floor prints a ratio of 0 rather than dividing.
  const double floor = draws + walk;
  std::fprintf(stream, "  %-12s %9.3f ms   floor %8.3f ms (draws %.3f + walk %.3f)   phase / floor = %.2f\n", name,
               seconds * 1e3, floor * 1e3, draws * 1e3, walk * 1e3, floor > 0.0 ? seconds / floor : 0.0);
}
