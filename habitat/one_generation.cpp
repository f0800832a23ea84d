/*
 * Tells whether any kind's count in living has fallen to extinctionLevel or below.
 */
#include "habitat/one_generation.h"

#include "habitat/population.h"

bool aKindRanOut() {
  return living.plantCount <= extinctionLevel || living.herbivoreCount <= extinctionLevel ||
         living.carnivoreCount <= extinctionLevel;
}
