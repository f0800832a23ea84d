#include "habitat/seeding.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"

#include <algorithm>

Organism* cursor = nullptr;

namespace {

// The builders make every draw of the seeding: plants, then herbivores, then carnivores.
bool buildInn() {
  for (int32_t i = 0; i < innCapacity.plants; ++i)
    if (!inn.addNewPlant()) return false;
  for (int32_t i = 0; i < innCapacity.herbivores; ++i)
    if (!inn.addNewHerbivore()) return false;
  for (int32_t i = 0; i < innCapacity.carnivores; ++i)
    if (!inn.addNewCarnivore()) return false;
  return true;
}

// Each move takes the head of the inn's list: the last built of each kind go to living, and
// there they stand in the order they were built.
void moveStartingPopulation() {
  for (int32_t i = 0; i < startingPopulation.plants; ++i) {
    Plant* p = inn.plants;
    inn.unlinkPlant(p);
    living.pushPlant(p);
  }
  for (int32_t i = 0; i < startingPopulation.herbivores; ++i) {
    Herbivore* h = inn.herbivores;
    inn.unlinkHerbivore(h);
    living.pushHerbivore(h);
  }
  for (int32_t i = 0; i < startingPopulation.carnivores; ++i) {
    Carnivore* c = inn.carnivores;
    inn.unlinkCarnivore(c);
    living.pushCarnivore(c);
  }
}

}  // namespace

SeedResult seedWorld() {
  if (nutrients == nullptr) return SeedResult::noGrid;
  clearClientArea();
  std::fill(nutrients, nutrients + usedCells, initialNutrients);
  // Organisms built before a failure stay in the inn: the caller ends the program.
  if (!buildInn()) return SeedResult::noMemory;
  moveStartingPopulation();
  // Later organisms in the all list paint over earlier ones on a shared cell.
  for (cursor = living.all; cursor != nullptr; cursor = cursor->next) paintOrganism(windowDC, *cursor);
  return SeedResult::seeded;
}
