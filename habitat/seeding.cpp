#include "habitat/seeding.h"

#include "display/drawing.h"
#include "habitat/fast_paths.h"
#include "habitat/memory_prefault.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism_memory.h"
#include "habitat/population.h"
#include "habitat/upkeep.h"
#include "habitat/walk_mode.h"
#include "platform/random.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// The builders make every draw of the seeding: plants, then herbivores, then carnivores.
bool buildInnPlain() {
  for (int32_t i = 0; i < innCapacity.plants; ++i)
    if (!inn.addNewPlant()) return false;
  for (int32_t i = 0; i < innCapacity.herbivores; ++i)
    if (!inn.addNewHerbivore()) return false;
  for (int32_t i = 0; i < innCapacity.carnivores; ++i)
    if (!inn.addNewCarnivore()) return false;
  return true;
}

// The fast builders. A builder's draws go through memory stores that the compiler must assume
// may touch the generator, so they are made here through a DrawRun, which keeps the state in a
// register, into locals first: x, y and energy, then (once the memory is had) the genes in the
// constructors' order. The organism itself is a copy of the first one the plain builder made,
// every field then set as its constructor sets it: position, energy, age 1, each genome gene
// by gene (first gene in the highest bits), an animal's direction weights from its direction
// genes.
//
// A builder takes its draws a group at a time: in a DrawRun each draw of a group is one
// multiply and add from the state before the group, so that none waits on the one before
// (drawn one after another, the builders took half again as long); under a test's script they
// are rand()'s, one after another.
struct RandDraws {
  template <int N>
  void take(uint32_t (&draws)[N]) {
    for (uint32_t& d : draws) d = static_cast<uint32_t>(platform::rand());
  }
};

struct RunDraws {
  platform::DrawRun& run;
  template <int N>
  void take(uint32_t (&draws)[N]) {
    run.nextGroup(draws);
  }
};

// The genes of `Layout` from its draws, the first of them at `From`.
template <GenomeLayout Layout, int From, int N>
Genome genesFrom(const uint32_t (&draws)[N]) {
  static_assert(From + Layout.count <= N);
  uint32_t bits = 0;
#pragma GCC unroll 16
  for (int k = 0; k < Layout.count; ++k)
    bits = bits << Layout.width | draws[From + k] % static_cast<uint32_t>(Layout.geneModulus());
  return Layout.of(bits);
}

// The builders write their organisms one after another into fresh memory, whose lines are in
// no cache: each is asked for a few kilobytes ahead of the writes, so that the writes find it
// there. A prefetch past the memory committed is dropped, never a fault.
constexpr std::size_t writeAheadBytes = 4096;
constexpr std::size_t cacheLine = 64;

template <class T>
[[gnu::always_inline]] inline void askForLinesAhead(const void* block) {
  const char* ahead = static_cast<const char*>(block) + writeAheadBytes;
  for (std::size_t line = 0; line < sizeof(T); line += cacheLine) __builtin_prefetch(ahead + line, 1);
}

// Memory for a copy of `first` at a drawn place with drawn energy and age 1; null when no
// memory could be had (the three draws are spent, as with the plain builder).
template <class T, int32_t EnergyBound, class Draws>
T* copyAtDrawnPlace(const T& first, Draws& draws) {
  uint32_t placement[3];
  draws.take(placement);
  const auto x = static_cast<int32_t>(placement[0] % uint32_t{fieldWidth});
  const auto y = static_cast<int32_t>(placement[1] % uint32_t{fieldHeight});
  const auto energy = static_cast<int32_t>(placement[2] % uint32_t{EnergyBound});
  void* memory = obtainOrganismMemory(sizeof(T));
  if (memory == nullptr) return nullptr;
  askForLinesAhead<T>(memory);
  T* o = new (memory) T(first);
  o->x = x;
  o->y = y;
  o->energy = energy;
  o->age = 1;
  return o;
}

template <class Draws>
Plant* plantLike(const Plant& first, Draws& draws) {
  Plant* p = copyAtDrawnPlace<Plant, plantInitialEnergyBound>(first, draws);
  if (p == nullptr) return nullptr;
  uint32_t genes[organismLayout.count + plantLayout.count];
  draws.take(genes);
  p->genome = genesFrom<organismLayout, 0>(genes);
  p->plantGenome = genesFrom<plantLayout, organismLayout.count>(genes);
  return p;
}

// Each direction gene's weight (a gene is 0..7): the very quotients that the constructor
// divides out, looked up rather than divided eight times an animal.
constexpr auto weightOfDirectionGene = [] {
  std::array<double, 8> weights{};
  for (int32_t gene = 0; gene < 8; ++gene) weights[gene] = gene / weightDivisor;
  return weights;
}();

template <class T, int32_t EnergyBound, GenomeLayout KindLayout, class Draws>
T* animalLike(const T& first, Draws& draws) {
  T* a = copyAtDrawnPlace<T, EnergyBound>(first, draws);
  if (a == nullptr) return nullptr;
  uint32_t genes[organismLayout.count + animalLayout.count];
  draws.take(genes);
  a->genome = genesFrom<organismLayout, 0>(genes);
  a->animalGenome = genesFrom<animalLayout, organismLayout.count>(genes);
  uint32_t kindGenes[KindLayout.count];
  draws.take(kindGenes);
  a->kindGenome = genesFrom<KindLayout, 0>(kindGenes);
#pragma GCC unroll 8
  for (int32_t k = 0; k < 8; ++k)
    a->directionWeights[k] = weightOfDirectionGene[animalLayout.field(a->animalGenome.bits, k + 1)];
  return a;
}

// Builds `count` organisms of a kind into the inn: the first by the plain builder, the rest as
// copies of it made by `like` with the draws of one DrawRun (rand() under a test's script).
template <class T, class Like>
bool buildKind(int32_t count, bool (Population::*addNew)(), T* Population::*head, void (Population::*push)(T*),
               Like like) {
  if (count == 0) return true;
  if (!(inn.*addNew)()) return false;
  const T& first = *(inn.*head);
  const auto buildRest = [&](auto draws) {
    for (int32_t i = 1; i < count; ++i) {
      T* o = like(first, draws);
      if (o == nullptr) return false;
      (inn.*push)(o);
    }
    return true;
  };
  if (!platform::DrawRun::available()) return buildRest(RandDraws{});
  platform::DrawRun run;
  return buildRest(RunDraws{run});
}

bool buildInnFast() {
  return buildKind<Plant>(innCapacity.plants, &Population::addNewPlant, &Population::plants, &Population::pushPlant,
                          [](const Plant& f, auto& d) { return plantLike(f, d); }) &&
         buildKind<Herbivore>(innCapacity.herbivores, &Population::addNewHerbivore, &Population::herbivores,
                              &Population::pushHerbivore,
                              [](const Herbivore& f, auto& d) {
                                return animalLike<Herbivore, herbivoreInitialEnergyBound, herbivoreLayout>(f, d);
                              }) &&
         buildKind<Carnivore>(innCapacity.carnivores, &Population::addNewCarnivore, &Population::carnivores,
                              &Population::pushCarnivore, [](const Carnivore& f, auto& d) {
                                return animalLike<Carnivore, carnivoreInitialEnergyBound, carnivoreLayout>(f, d);
                              });
}

bool buildInn() {
  // The builders fill the inn's memory from the front; helpers fault it in ahead of them, so
  // that the builders draw rather than wait on page faults.
  const MemoryRange memory = commitOrganismMemoryFor(innCapacity);
  const MemoryPrefault prefault(memory.begin, memory.end);
  return walkMode == WalkMode::plain ? buildInnPlain() : buildInnFast();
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
  // Organisms built before a failure stay in the inn: the caller ends the program. The fast
  // paths' memory comes first, so that a run never slows down for the lack of it.
  if (walkMode == WalkMode::fast && !reserveFastPaths()) return SeedResult::noMemory;
  if (!buildInn()) return SeedResult::noMemory;
  moveStartingPopulation();
  // Later organisms in the all list paint over earlier ones on a shared cell.
  for (cursor = living.all; cursor != nullptr; cursor = cursor->next) paintOrganism(windowDC, *cursor);
  return SeedResult::seeded;
}
