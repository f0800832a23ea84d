#pragma once
// Seams for tests only; the program never calls these. They reach into the grid's
// storage: an allocation that fails on purpose.

namespace habitat::testing {

// While set, allocateNutrients finds no memory.
void failNutrientAllocation(bool fail);

}  // namespace habitat::testing
