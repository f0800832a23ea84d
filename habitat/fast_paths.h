#pragma once
// The memory of the fast paths, all of it reserved at start for the inn's capacity, so that
// no fast walk lacks memory in the middle of a run. Simulation thread, before the first
// generation.
//
// Reserves the phase scratch for the largest of feeding's indexes and breeding's sections, and
// the plant walk hint for every plant there can be, and the upkeep walk's order for every
// organism there can be. False when that memory cannot be had;
// seeding then reports no memory and the program ends at start. Again does nothing more.
[[nodiscard]] bool reserveFastPaths();
