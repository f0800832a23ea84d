#include "habitat/seeding.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism_memory.h"
#include "habitat/population.h"
#include "habitat/walk_mode.h"
#include "platform/random.h"

#include <algorithm>
#include <new>

Organism* cursor = nullptr;

namespace {

// The builders make every draw of the seeding: plants, then herbivores, then carnivores.
bool buildInnLiteral() {
  for (int32_t i = 0; i < innCapacity.plants; ++i)
    if (!inn.addNewPlant()) return false;
  for (int32_t i = 0; i < innCapacity.herbivores; ++i)
    if (!inn.addNewHerbivore()) return false;
  for (int32_t i = 0; i < innCapacity.carnivores; ++i)
    if (!inn.addNewCarnivore()) return false;
  return true;
}

// The fast builders. A builder's draws go through memory stores that the compiler must assume
// may touch the generator, so they are made here into locals first: x, y and energy, then
// (once the memory is had) the genes in the constructors' order. The organism itself is a
// copy of the first one the plain builder made, every field then set as its constructor sets
// it: position, energy, age 1, each genome gene by gene (first gene in the highest bits), an
// animal's direction weights from its direction genes.
template <int Count, int Width>
uint32_t drawGenes() {
  uint32_t bits = 0;
  for (int k = 0; k < Count; ++k) bits = bits << Width | static_cast<uint32_t>(platform::rand() % (1 << Width));
  return bits;
}

// Memory for a copy of `first` at a drawn place with drawn energy and age 1; null when no
// memory could be had (the three draws are spent, as with the plain builder).
template <class T, int32_t EnergyBound>
T* copyAtDrawnPlace(const T& first) {
  const int32_t x = platform::rand() % fieldWidth;
  const int32_t y = platform::rand() % fieldHeight;
  const int32_t energy = platform::rand() % EnergyBound;
  void* memory = obtainOrganismMemory(sizeof(T));
  if (memory == nullptr) return nullptr;
  T* o = new (memory) T(first);
  o->x = x;
  o->y = y;
  o->energy = energy;
  o->age = 1;
  return o;
}

template <class T, int KindGenes>
void setAnimalGenes(T& a, uint32_t organismBits) {
  a.genome = {organismBits, 12};
  a.animalGenome = {drawGenes<9, 3>(), 27};
  a.kindGenome = {drawGenes<KindGenes, 4>(), KindGenes * 4};
  for (int32_t k = 0; k < 8; ++k) a.directionWeights[k] = a.Animal::gene(k + 1) / weightDivisor;
}

bool addPlantLike(const Plant& first) {
  Plant* p = copyAtDrawnPlace<Plant, plantInitialEnergyBound>(first);
  if (p == nullptr) return false;
  p->genome = {drawGenes<4, 3>(), 12};
  p->plantGenome = {drawGenes<3, 3>(), 9};
  inn.pushPlant(p);
  return true;
}

template <class T, int32_t EnergyBound, int KindGenes>
bool addAnimalLike(const T& first, void (Population::*push)(T*)) {
  T* a = copyAtDrawnPlace<T, EnergyBound>(first);
  if (a == nullptr) return false;
  setAnimalGenes<T, KindGenes>(*a, drawGenes<4, 3>());
  (inn.*push)(a);
  return true;
}

// The first organism of each kind comes from the plain builder; the rest are copies of it.
bool buildInnFast() {
  if (innCapacity.plants > 0 && !inn.addNewPlant()) return false;
  const Plant& firstPlant = *inn.plants;
  for (int32_t i = 1; i < innCapacity.plants; ++i)
    if (!addPlantLike(firstPlant)) return false;
  if (innCapacity.herbivores > 0 && !inn.addNewHerbivore()) return false;
  const Herbivore& firstHerbivore = *inn.herbivores;
  for (int32_t i = 1; i < innCapacity.herbivores; ++i)
    if (!addAnimalLike<Herbivore, herbivoreInitialEnergyBound, 5>(firstHerbivore, &Population::pushHerbivore))
      return false;
  if (innCapacity.carnivores > 0 && !inn.addNewCarnivore()) return false;
  const Carnivore& firstCarnivore = *inn.carnivores;
  for (int32_t i = 1; i < innCapacity.carnivores; ++i)
    if (!addAnimalLike<Carnivore, carnivoreInitialEnergyBound, 6>(firstCarnivore, &Population::pushCarnivore))
      return false;
  return true;
}

bool buildInn() { return walkMode == WalkMode::literal ? buildInnLiteral() : buildInnFast(); }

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
