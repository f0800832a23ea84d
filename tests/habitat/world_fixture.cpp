/*
 * Builds a small real Win32 world for habitat tests and checks the structure of its three global
 * populations. ensureDisplayAndGrid allocates the grid and fast paths and creates the window once
 * per process. SetUp then calls emptyWorld, which frees organisms and resets the grid, both
 * surfaces and the generation, and TearDown frees organisms again. Tests make organisms with
 * makeOrganism and the genome builders, push them into living, inn or newborns, and call
 * populationsAreSound, which walks every list forwards, checks the back links and compares the
 * walks.
 */
#include "tests/habitat/world_fixture.h"

#include "display/drawing.h"
#include "display/main_window.h"
#include "habitat/fast_paths.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/one_generation.h"
#include "habitat/organism_memory.h"
#include "habitat/organism_memory_testing.h"
#include "platform/win32_testing.h"

#include <algorithm>
#include <utility>

namespace {

// The main window with the program's back buffer, and nothing else of its procedure.
LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only creation is handled: it builds the back buffer, which bufferPixel and emptyWorld use;
  // every other message goes to the default procedure.
  if (message != WM_CREATE) return DefWindowProcA(window, message, wParam, lParam);
  createBackBuffer(window);
  return 0;
}

// The builders' organisms live in organism memory, which is given back all at once; the
// fixture's own are deleted one by one.
void freeList(Population& p) {
  // Only the all list is walked, and next is read before the organism is destroyed because its
  // links go with it.
  for (Organism *o = p.all, *next = nullptr; o != nullptr; o = next) {
    next = o->next;
    // Organisms from organism memory only have their destructor run; freeAllOrganisms returns
    // their storage with releaseOrganismMemory after all three lists are freed.
    if (isOrganismMemory(o))
      o->~Organism();
    else
      delete o;
  }
  // Clears heads and counts so the population keeps no pointer to a freed organism.
  p = Population{};
}

template <class T, T* T::*Next>
std::vector<Organism*> listFrom(T* head) {
  std::vector<Organism*> v;
  for (T* o = head; o != nullptr; o = o->*Next) v.push_back(o);
  return v;
}

// What one walk of a list found. Members are summed through a mixing function, so that two
// lists holding the same members give the same sum in whatever order.
struct Walk {
  int64_t length = 0;
  // A wrapping sum of mix over the members; it is the same for the same set of members in any
  // order.
  uint64_t memberSum = 0;
  int64_t plants = 0, herbivores = 0, carnivores = 0;  // by exact type
  const char* fault = nullptr;
};

// Scrambles the address so that sums of different member sets are unlikely to collide, as plain
// addresses added together easily could.
uint64_t mix(const void* p) {
  uint64_t z = reinterpret_cast<uintptr_t>(p) + 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Every back link must lead to the member before. Two lists checked so share no member unless
// they have the same head: a shared member's back links lead both walks to one head. The same
// check rules out cycles.
template <class T, T* T::*Next, T* T::*Prev>
Walk walk(const T* head) {
  Walk w;
  const T* previous = nullptr;
  for (const T* o = head; o != nullptr; previous = o, o = o->*Next) {
    // The head's back link must be null, because previous starts null.
    if (o->*Prev != previous) {
      w.fault = "a back link does not lead to the member before";
      return w;
    }
    // Valid positions run from 0 to fieldWidth - 1 and from 0 to fieldHeight - 1.
    if (o->x < 0 || o->x >= fieldWidth || o->y < 0 || o->y >= fieldHeight) {
      w.fault = "an organism outside the world";
      return w;
    }
    ++w.length;
    w.memberSum += mix(o);
    w.plants += isPlant(*o);
    w.herbivores += isHerbivore(*o);
    w.carnivores += isCarnivore(*o);
  }
  return w;
}

const char* faultOf(const Population& p) {
  const Walk all = walk<Organism, &Organism::next, &Organism::prev>(p.all);
  const Walk plants = walk<Plant, &Plant::nextPlant, &Plant::prevPlant>(p.plants);
  const Walk herbivores = walk<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(p.herbivores);
  const Walk carnivores = walk<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(p.carnivores);
  // A broken walk's counts are partial, so its fault is reported before any count comparison that
  // would follow from it.
  for (const Walk* w : {&all, &plants, &herbivores, &carnivores})
    if (w->fault != nullptr) return w->fault;
  if (plants.length != p.plantCount || herbivores.length != p.herbivoreCount || carnivores.length != p.carnivoreCount)
    return "a kind count differs from its list's length";
  if (plants.plants != plants.length || herbivores.herbivores != herbivores.length ||
      carnivores.carnivores != carnivores.length)
    return "a kind list holds an organism of another type";
  // Length, address sum and counts per exact type must all agree. Example: a plant left on the all
  // list only makes all.length one more than the kind lengths' total.
  if (all.length != plants.length + herbivores.length + carnivores.length ||
      all.memberSum != plants.memberSum + herbivores.memberSum + carnivores.memberSum || all.plants != plants.length ||
      all.herbivores != herbivores.length || all.carnivores != carnivores.length)
    return "the all list and the kind lists hold different organisms";
  return nullptr;
}

// Null heads may repeat, since empty lists share nothing: (null, null, x) passes, while a non-null
// head equal to another fails.
template <class T>
bool distinctHeads(T* a, T* b, T* c) {
  return (a == nullptr || (a != b && a != c)) && (b == nullptr || b != c);
}

}  // namespace

void ensureDisplayAndGrid() {
  // The nutrients pointer guards both allocations, so the grid and the fast paths are allocated
  // once per test process.
  if (nutrients == nullptr) {
    ASSERT_TRUE(allocateNutrients());
    ASSERT_TRUE(reserveFastPaths());
  }
  if (mainWindow != nullptr) return;
  ASSERT_TRUE(registerMainWindowClass(nullptr, testWindowProc));
  ASSERT_NE(createMainWindow(nullptr), nullptr);
  // The window's device context is kept for windowPixel and emptyWorld.
  windowDC = GetDC(mainWindow);
}

void freeAllOrganisms() {
  freeList(living);
  freeList(inn);
  freeList(newborns);
  habitat::testing::releaseOrganismMemory();
}

Genome organismGenome(int32_t metabolism, int32_t intake, int32_t yield, int32_t maturity) {
  const auto field = [](int32_t gene) { return static_cast<uint32_t>(gene - 1); };
  // Each gene 1..8 is stored as gene - 1 in three bits, metabolism highest. Example: (2, 1, 1, 8)
  // gives 1 << 9 | 7 = 519, length 12.
  return {field(metabolism) << 9 | field(intake) << 6 | field(yield) << 3 | field(maturity), 12};
}

// Example: range 16 gives 15 << 4 = 240 in a 24-bit genome; range 1 gives 0.
Genome carnivoreKindGenome(int32_t range) { return {static_cast<uint32_t>(range - 1) << 4, 24}; }

Organism* makeOfKind(Kind kind, int32_t x, int32_t y, int32_t energy, Genome genes) {
  switch (kind) {
    case Kind::plant: return makeOrganism<Plant>(x, y, energy, genes);
    case Kind::herbivore: return makeOrganism<Herbivore>(x, y, energy, genes);
    case Kind::carnivore: return makeOrganism<Carnivore>(x, y, energy, genes);
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

void pushByKind(Population& p, Organism* o) {
  if (isPlant(*o)) p.pushPlant(static_cast<Plant*>(o));
  if (isHerbivore(*o)) p.pushHerbivore(static_cast<Herbivore*>(o));
  if (isCarnivore(*o)) p.pushCarnivore(static_cast<Carnivore*>(o));
}

std::vector<Organism*> kindList(const Population& p, Kind kind) {
  switch (kind) {
    case Kind::plant: return plantList(p);
    case Kind::herbivore: return herbivoreList(p);
    case Kind::carnivore: return carnivoreList(p);
  }
  return {};
}

int32_t kindCount(const Population& p, Kind kind) {
  switch (kind) {
    case Kind::plant: return p.plantCount;
    case Kind::herbivore: return p.herbivoreCount;
    case Kind::carnivore: return p.carnivoreCount;
  }
  return 0;
}

testing::AssertionResult populationsAreSound() {
  for (auto [name, p] : {std::pair{"living", &living}, std::pair{"inn", &inn}, std::pair{"newborns", &newborns}})
    if (const char* fault = faultOf(*p)) return testing::AssertionFailure() << name << ": " << fault;
  // Runs only after each population passed on its own, since distinct heads rule out shared
  // members only when the back links have been verified.
  if (!distinctHeads(living.all, inn.all, newborns.all) || !distinctHeads(living.plants, inn.plants, newborns.plants) ||
      !distinctHeads(living.herbivores, inn.herbivores, newborns.herbivores) ||
      !distinctHeads(living.carnivores, inn.carnivores, newborns.carnivores))
    return testing::AssertionFailure() << "two populations share a list";
  return testing::AssertionSuccess();
}

COLORREF windowPixel(int32_t x, int32_t y) { return platform::testing::pixelAt(windowDC, x, y); }
COLORREF bufferPixel(int32_t x, int32_t y) { return platform::testing::pixelAt(bufferDC, x, y); }

std::vector<Organism*> allList(const Population& p) { return listFrom<Organism, &Organism::next>(p.all); }
std::vector<Organism*> plantList(const Population& p) { return listFrom<Plant, &Plant::nextPlant>(p.plants); }
std::vector<Organism*> herbivoreList(const Population& p) {
  return listFrom<Herbivore, &Herbivore::nextOfKind>(p.herbivores);
}
std::vector<Organism*> carnivoreList(const Population& p) {
  return listFrom<Carnivore, &Carnivore::nextOfKind>(p.carnivores);
}

void advanceGeneration() { generation += 1; }

void runGeneration() { runOneGeneration(advanceGeneration); }

void emptyWorld() {
  std::fill(nutrients, nutrients + usedCells, initialNutrients);
  freeAllOrganisms();
  // Both surfaces are blackened over the whole buffer size, not only over the field.
  PatBlt(windowDC, 0, 0, bufferWidth, bufferHeight, BLACKNESS);
  // Selects the back buffer's bitmap into bufferDC, so the blackening lands on that bitmap.
  SelectObject(bufferDC, bufferBitmap);
  PatBlt(bufferDC, 0, 0, bufferWidth, bufferHeight, BLACKNESS);
  generation = 0;
}

void WorldTest::SetUp() {
  ensureDisplayAndGrid();
  emptyWorld();
}

void WorldTest::TearDown() {
  // Freeing here keeps organisms and the generation count from reaching the next test.
  freeAllOrganisms();
  generation = 0;
}
