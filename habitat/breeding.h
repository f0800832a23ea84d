#pragma once
// Breeding: carnivores, then herbivores, then plants; every mature, well-fed organism of a
// kind with two or more living members has one child by a partner drawn by a random walk.
// Children come from the head of the inn's list of their kind into newborns; a completed pass
// joins them to the tails of living's lists and takes the census. Simulation thread only.
#include <cstdint>

inline constexpr int32_t carnivoreBreedEnergy = 1024;
inline constexpr int32_t herbivoreBreedEnergy = 64;
inline constexpr int32_t plantBreedEnergy = 8;

void breedAll();
// Appends newborns to living, empties newborns and takes the census; nothing when empty.
void joinNewborns();
