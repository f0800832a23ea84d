#include "habitat/breeding.h"

#include "habitat/census.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "platform/random.h"

#include <cstdio>

// A pass breeds carnivores, then herbivores, then plants. Each section walks living's list of
// its kind once; a parent's partner comes from a random walk of one cursor that lasts the
// whole section. Every draw of a birth, in order: the partner walk, the column and row
// offsets, the crossover cuts (genome first, the kind's own genomes after), then the mutation
// draws. A birth that finds the inn's list of its kind empty ends the whole pass, join and
// census included; its children wait in newborns for the next pass that completes.

namespace {

// The kind's list in a population, its count and the moves of one member.
template <class T, T* Population::*Head, int32_t Population::*Count, T* T::*Next,
          void (Population::*Unlink)(T*), void (Population::*Push)(T*)>
struct KindList {
  using Member = T;
  static Member* head(const Population& p) { return p.*Head; }
  static Member* next(const Member* m) { return m->*Next; }
  static int32_t count(const Population& p) { return p.*Count; }
  static void unlink(Population& p, Member* m) { (p.*Unlink)(m); }
  static void push(Population& p, Member* m) { (p.*Push)(m); }
};

// What differs between the three sections: the list, the least energy of a parent, the scatter
// of a child around its parent (rand() % scatterRange - scatterShift on each axis: not
// centred), the genomes a child inherits and how it mutates.
struct CarnivoreKind : KindList<Carnivore, &Population::carnivores, &Population::carnivoreCount, &Carnivore::nextOfKind,
                                &Population::unlinkCarnivore, &Population::pushCarnivore> {
  static constexpr int32_t breedEnergy = carnivoreBreedEnergy;
  static constexpr int32_t scatterRange = 11;
  static constexpr int32_t scatterShift = 6;
  static constexpr const char* innEmpty = "no carnivores left at the inn\n";
  static void inherit(Member& child, const Member& parent, const Member& partner) {
    child.animalGenome = {crossover(parent.animalGenome, partner.animalGenome), 27};
    child.kindGenome = {crossover(parent.kindGenome, partner.kindGenome), 24};
  }
  static void mutateChild(Member& child) {
    if (platform::rand() % 1000 <= 50) mutate(child.animalGenome);
    if (platform::rand() % 1000 <= 0) mutate(child.kindGenome);
  }
};

struct HerbivoreKind : KindList<Herbivore, &Population::herbivores, &Population::herbivoreCount, &Herbivore::nextOfKind,
                                &Population::unlinkHerbivore, &Population::pushHerbivore> {
  static constexpr int32_t breedEnergy = herbivoreBreedEnergy;
  static constexpr int32_t scatterRange = 7;
  static constexpr int32_t scatterShift = 4;
  static constexpr const char* innEmpty = "no herbivores left at the inn\n";
  static void inherit(Member& child, const Member& parent, const Member& partner) {
    child.animalGenome = {crossover(parent.animalGenome, partner.animalGenome), 27};
    child.kindGenome = {crossover(parent.kindGenome, partner.kindGenome), 20};
  }
  static void mutateChild(Member& child) {
    if (platform::rand() % 1000 < 50) {  // one draw decides both
      mutate(child.animalGenome);
      mutate(child.kindGenome);
    }
  }
};

struct PlantKind : KindList<Plant, &Population::plants, &Population::plantCount, &Plant::nextPlant,
                            &Population::unlinkPlant, &Population::pushPlant> {
  static constexpr int32_t breedEnergy = plantBreedEnergy;
  static constexpr int32_t scatterRange = 23;
  static constexpr int32_t scatterShift = 12;
  static constexpr const char* innEmpty = "no plants left at the inn\n";
  static void inherit(Member& child, const Member& parent, const Member& partner) {
    child.plantGenome = {crossover(parent.plantGenome, partner.plantGenome), 9};
  }
  static void mutateChild(Member& child) {
    if (platform::rand() % 1000 < 20) mutate(child.genome);
    if (platform::rand() % 1000 < 50) mutate(child.plantGenome);
  }
};

// Walks the cursor on until a draw of rand() % count is at most the steps taken so far. A step
// from the last member goes to the second: the head can be chosen only until the cursor first
// leaves it.
template <class Kind>
typename Kind::Member* pickPartner(typename Kind::Member*& cursor) {
  const int32_t count = Kind::count(living);
  for (int32_t steps = 0; platform::rand() % count > steps; ++steps) {
    auto* successor = Kind::next(cursor);
    cursor = successor != nullptr ? successor : Kind::next(Kind::head(living));
  }
  return cursor;
}

int32_t wrap(int32_t value, int32_t size) {
  if (value < 0) return value + size;
  if (value > size - 1) return value - size;
  return value;
}

// One child of parent; false when the inn has no organism of the kind left.
template <class Kind>
bool giveBirth(typename Kind::Member& parent, typename Kind::Member*& cursor) {
  const auto& partner = *pickPartner<Kind>(cursor);
  const int32_t dx = platform::rand() % Kind::scatterRange - Kind::scatterShift;
  const int32_t dy = platform::rand() % Kind::scatterRange - Kind::scatterShift;
  auto* child = Kind::head(inn);
  if (child == nullptr) {
    std::fputs(Kind::innEmpty, stdout);
    return false;
  }
  const int32_t e = parent.energy;
  Kind::unlink(inn, child);
  child->x = wrap(parent.x + dx, fieldWidth);
  child->y = wrap(parent.y + dy, fieldHeight);
  child->age = 1;
  child->energy = e / 3;
  Kind::push(newborns, child);
  child->genome = {crossover(parent.genome, partner.genome), 12};
  Kind::inherit(*child, parent, partner);
  Kind::mutateChild(*child);
  parent.energy = e / 2;
  depositUnderCeiling(cellIndex(parent.x, parent.y), e / 6);
  return true;
}

// False when a birth found the inn empty: the pass ends there.
template <class Kind>
bool breedSection() {
  auto* cursor = Kind::head(living);
  for (auto* parent = cursor; parent != nullptr; parent = Kind::next(parent)) {
    if (parent->energy < Kind::breedEnergy) continue;
    // The maturity gene is the organism's own: Herbivore and Carnivore hide gene().
    if (parent->age < static_cast<const Organism&>(*parent).gene(maturityGene)) continue;
    if (Kind::count(living) <= 1) return true;  // a kind alone has nobody to breed with
    if (!giveBirth<Kind>(*parent, cursor)) return false;
  }
  return true;
}

// Appends the list that newcomers heads behind the last member of head's list (the lists keep
// no tail, so this walks to it); an empty list takes the newcomers whole.
template <class T, T* T::*Next, T* T::*Prev>
void append(T*& head, T* newcomers) {
  if (newcomers == nullptr) return;
  if (head == nullptr) {
    head = newcomers;
    return;
  }
  T* last = head;
  while (last->*Next != nullptr) last = last->*Next;
  last->*Next = newcomers;
  newcomers->*Prev = last;
}

}  // namespace

void breedAll() {
  if (!breedSection<CarnivoreKind>()) return;
  if (!breedSection<HerbivoreKind>()) return;
  if (!breedSection<PlantKind>()) return;
  joinNewborns();
}

void joinNewborns() {
  if (newborns.all == nullptr) return;
  append<Organism, &Organism::next, &Organism::prev>(living.all, newborns.all);
  append<Plant, &Plant::nextPlant, &Plant::prevPlant>(living.plants, newborns.plants);
  append<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(living.herbivores, newborns.herbivores);
  append<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(living.carnivores, newborns.carnivores);
  // The counts are left to the census, which recounts living from its all list.
  newborns = Population{};
  takeCensus();
}
