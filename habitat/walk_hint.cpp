#include "habitat/walk_hint.h"

#include "habitat/population.h"

PlantWalkHint plantWalkHint;

void PlantWalkHint::start(std::size_t members) {
  const auto plants = static_cast<std::size_t>(living.plantCount + inn.plantCount + newborns.plantCount);
  order_.start(members, plants);
}
