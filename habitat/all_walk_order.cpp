#include "habitat/all_walk_order.h"

#include "habitat/population.h"

AllWalkOrder allWalkOrder;

void AllWalkOrder::start() {
  const auto count = [](const Population& p) {
    return static_cast<std::size_t>(p.plantCount) + p.herbivoreCount + p.carnivoreCount;
  };
  WalkOrder<Organism>::start(count(living), count(living) + count(inn) + count(newborns));
}
