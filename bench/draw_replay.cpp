#include "bench/draw_replay.h"

#include "bench/phase_clock.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "platform/random.h"

namespace {

// Keeps the remainders alive so that the compiler cannot drop the draws.
volatile uint32_t sink;

template <int Count, int Modulus>
uint32_t genes() {
  uint32_t sum = 0;
  for (int k = 0; k < Count; ++k) sum += static_cast<uint32_t>(platform::rand() % Modulus);
  return sum;
}

// x, y and energy, then the organism genes and the class's own.
template <int Bound>
uint32_t position() {
  uint32_t sum = static_cast<uint32_t>(platform::rand() % 900);
  sum += static_cast<uint32_t>(platform::rand() % 600);
  return sum + static_cast<uint32_t>(platform::rand() % Bound);
}

}  // namespace

double timeSeedingDraws() {
  const auto start = BenchClock::now();
  uint32_t sum = 0;
  for (int32_t i = 0; i < innCapacity.plants; ++i)
    sum += position<plantInitialEnergyBound>() + genes<4, 8>() + genes<3, 8>();
  for (int32_t i = 0; i < innCapacity.herbivores; ++i)
    sum += position<herbivoreInitialEnergyBound>() + genes<4, 8>() + genes<9, 8>() + genes<5, 16>();
  for (int32_t i = 0; i < innCapacity.carnivores; ++i)
    sum += position<carnivoreInitialEnergyBound>() + genes<4, 8>() + genes<9, 8>() + genes<6, 16>();
  sink = sum;
  return secondsSince(start);
}

double timeTallyDraws(const DrawTally& tally) {
  const auto start = BenchClock::now();
  uint32_t sum = 0;
  for (int32_t i = 0; i < tally.used; ++i) {
    const int32_t divisor = tally.entries[i].divisor;
    for (int64_t n = tally.entries[i].draws; n > 0; --n) sum += static_cast<uint32_t>(platform::rand() % divisor);
  }
  sink = sum;
  return secondsSince(start);
}
