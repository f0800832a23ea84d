#pragma once
// The soil: one 32-bit nutrient count per cell of the 900 x 600 world, cell (x, y) at index
// x * fieldHeight + y (the cells of a column follow one another). The block is allocated once,
// at window creation, with room for 905 x 605 cells, and never freed.
//
// The ceiling rule: most deposits are made only when their tested cell holds less than
// nutrientCeiling; the sum is never clamped. A dying organism's deposit ignores the rule.
//
// Thread: after seeding only the simulation thread reads or writes the grid.
#include <cstdint>

inline constexpr int32_t fieldWidth = 900;
inline constexpr int32_t fieldHeight = 600;
inline constexpr int32_t usedCells = fieldWidth * fieldHeight;
inline constexpr int32_t gridStorageCells = 905 * 605;
inline constexpr int32_t initialNutrients = 100;
inline constexpr int32_t nutrientCeiling = 15000;
inline constexpr int32_t fertiliseInterval = 12;
inline constexpr int32_t fertiliseRounds = 4000;
inline constexpr int32_t depositUnit = 55;

// The world's one grid; null until allocated.
extern int32_t* nutrients;

inline int32_t cellIndex(int32_t x, int32_t y) { return x * fieldHeight + y; }

// A deposit under the ceiling rule with the receiving cell as its tested cell.
inline void depositUnderCeiling(int32_t index, int32_t amount) {
  if (nutrients[index] < nutrientCeiling) nutrients[index] += amount;
}

// Allocates the grid's storage into `nutrients` (cells left uninitialised); false when the
// memory cannot be had, leaving `nutrients` null.
bool allocateNutrients();
// The periodic rain: 4000 rounds of random deposits, then the corner square when
// `generation` has moved on from a multiple of 12 while the rounds ran.
void fertilise();
