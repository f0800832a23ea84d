/*
 * Begins a walk of living's all list, sized by the three kinds' counts summed.
 */
#include "habitat/all_walk_order.h"

#include "habitat/population.h"

AllWalkOrder allWalkOrder;

void AllWalkOrder::start() {
  WalkOrder<Organism>::start(static_cast<std::size_t>(living.plantCount) + living.herbivoreCount +
                             living.carnivoreCount);
}
