/*
 * Reserves the fast walks' memory in one call from the inn's capacity: one shared scratch, a plant
 * hint sized per plant, and an upkeep order sized per organism.
 */
#include "habitat/fast_paths.h"

#include "habitat/all_walk_order.h"
#include "habitat/breeding_fast.h"
#include "habitat/phase_scratch.h"
#include "habitat/seeding.h"
#include "habitat/spatial_index.h"
#include "habitat/walk_hint.h"

#include <algorithm>

bool reserveFastPaths() {
  const auto plants = static_cast<std::size_t>(innCapacity.plants);
  const auto herbivores = static_cast<std::size_t>(innCapacity.herbivores);
  // The feeding indexes and breeding's sections take the scratch in turn, so it needs only the
  // largest single demand, not their sum.
  const std::size_t scratch =
      std::max({SpatialIndex<Plant>::bytesFor(plants), SpatialIndex<Herbivore>::bytesFor(herbivores),
                breeding_detail::sectionBytesFor(innCapacity)});
  const std::size_t organisms = plants + herbivores + static_cast<std::size_t>(innCapacity.carnivores);
  return phaseScratch().reserve(scratch) && plantWalkHint.reserve(plants) && allWalkOrder.reserve(organisms);
}
