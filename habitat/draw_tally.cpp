/*
 * Keeps one entry per pair of divisor and way of drawing; a repeated add merges into that entry,
 * and total sums every entry's draws.
 */
#include "habitat/draw_tally.h"

#include <cassert>

DrawTally breedingDraws;

void DrawTally::add(int32_t divisor, int64_t draws, Made made) {
  // A zero count takes no slot of the 32.
  if (draws == 0) return;
  for (int32_t i = 0; i < used; ++i)
    if (entries[i].divisor == divisor && entries[i].made == made) {
      entries[i].draws += draws;
      return;
    }
  assert(used < static_cast<int32_t>(entries.size()));
  entries[used++] = {divisor, draws, made};
}

int64_t DrawTally::total() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < used; ++i) sum += entries[i].draws;
  return sum;
}
