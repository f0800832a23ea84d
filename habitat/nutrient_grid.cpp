#include "habitat/nutrient_grid.h"

#include "habitat/generation.h"
#include "habitat/nutrient_grid_testing.h"
#include "platform/random.h"

#include <new>

int32_t* nutrients = nullptr;

namespace {
bool gridAllocationFails = false;
}

void habitat::testing::failNutrientAllocation(bool fail) { gridAllocationFails = fail; }

bool allocateNutrients() {
  nutrients = gridAllocationFails ? nullptr : new (std::nothrow) int32_t[gridStorageCells];
  return nutrients != nullptr;
}

namespace {

// Whole-field rain: a random tested cell lets a random amount through to another random cell.
void rainOnField() {
  const int32_t xA = platform::rand() % fieldWidth;
  const int32_t yA = platform::rand() % fieldHeight;
  if (nutrients[cellIndex(xA, yA)] >= nutrientCeiling) return;
  const int32_t amount = platform::rand() % depositUnit;
  const int32_t xB = platform::rand() % fieldWidth;
  const int32_t yB = platform::rand() % fieldHeight;
  nutrients[cellIndex(xB, yB)] += amount;
}

// Quarter rain: the same within x 0..449, y 0..299, always a deposit of 55.
void rainOnQuarter() {
  const int32_t xC = (platform::rand() % fieldWidth) / 2;
  const int32_t yC = (platform::rand() % fieldHeight) / 2;
  if (nutrients[cellIndex(xC, yC)] >= nutrientCeiling) return;
  const int32_t xD = (platform::rand() % fieldWidth) / 2;
  const int32_t yD = (platform::rand() % fieldHeight) / 2;
  nutrients[cellIndex(xD, yD)] += depositUnit;
}

void fertiliseCornerSquare() {
  for (int32_t x = fieldWidth - 80; x < fieldWidth; ++x)
    for (int32_t y = fieldHeight - 80; y < fieldHeight; ++y) depositUnderCeiling(cellIndex(x, y), depositUnit);
}

}  // namespace

void fertilise() {
  for (int32_t round = 0; round < fertiliseRounds; ++round) {
    rainOnField();
    rainOnQuarter();
  }
  // Only a repaint on the other thread can have moved the number during the rounds.
  if (generation.load() % fertiliseInterval != 0) fertiliseCornerSquare();
}
