#include "habitat/movement.h"

#include "habitat/nutrient_grid.h"
#include "habitat/organism.h"
#include "platform/random.h"

int32_t drawDirection(const double (&weights)[8], double r) {
  int32_t d = 0;
  double sum = weights[0];
  while (r > sum) {
    d = (d + 1) & 7;
    // A whole round that added nothing means every weight is 0.0 and the sum would never
    // reach r: such an animal takes direction 0, as r = 0.0 would give it.
    if (d == 0 && sum == 0.0) return 0;
    sum += weights[d];
  }
  return d;
}

void Animal::move() {
  const double r = platform::rand() / 32767.0;
  const int32_t d = drawDirection(directionWeights, r);
  const int32_t step = static_cast<int32_t>(animalGenome.bits & 7) + 3;

  int32_t nx = x + directionDx[d] * step;
  if (nx <= 0) nx += fieldWidth;
  if (nx > fieldWidth - 1) nx -= fieldWidth;
  x = nx;

  int32_t ny = y + directionDy[d] * step;
  if (ny <= 0) ny += fieldHeight;
  if (ny > fieldHeight - 1) ny -= fieldHeight;
  y = ny;
}
