#pragma once
// Seeding a world, once per run on the interface thread, after the window (and with it the
// grid's storage) exists and the generator is seeded: clears the window, fills the grid,
// builds every organism of the run into the inn, moves the starting population into living
// and paints it.
#include "habitat/organism.h"

#include <cstdint>

struct KindCounts {
  int32_t plants;
  int32_t herbivores;
  int32_t carnivores;
};

inline constexpr KindCounts innCapacity{800000, 400000, 4000};     // built at seeding
inline constexpr KindCounts startingPopulation{6000, 9000, 1000};  // moved into living

enum class SeedResult { seeded, noGrid, noMemory };

// Does not go on when the grid is missing or memory for an organism (or, on the fast paths,
// for their walks) cannot be had, and says which; the caller reports it.
SeedResult seedWorld();
