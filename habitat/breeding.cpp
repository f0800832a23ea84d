#include "habitat/breeding.h"

#include "habitat/census.h"
#include "habitat/draw_tally.h"
#include "habitat/fast_remainder.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism_kind.h"
#include "habitat/population.h"
#include "habitat/walk_mode.h"
#include "platform/random.h"

#include <cassert>
#include <cstdio>
#include <vector>

// A pass breeds carnivores, then herbivores, then plants. Each section walks living's list of
// its kind once; a parent's partner comes from a random walk of one cursor that lasts the
// whole section. Every draw of a birth, in order: the partner walk, the column and row
// offsets, the crossover cuts (genome first, the kind's own genomes after), then the mutation
// draws. A birth that finds the inn's list of its kind empty ends the whole pass, join and
// census included; its children wait in newborns for the next pass that completes.
//
// The fast section gives the same births from the same draws. Living's lists do not change
// during a pass, so a section may hold its kind's list in an array and walk the partner cursor
// as an index: a step from the last member goes to index 1, the head's successor. A walk then
// touches no organism until it stops. Nor does a birth change any candidate's energy or age
// (the child comes from the inn, the partner is only read), so the candidates that will
// breed are known from one walk of the list at the start. The count, fixed for the section,
// takes its remainders through FastRemainder, exactly.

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

void mutateTallied(Genome& genome) {
  breedingDraws.add(genome.length, 1);
  mutate(genome);
}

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
    if (platform::rand() % 1000 <= 50) mutateTallied(child.animalGenome);
    if (platform::rand() % 1000 <= 0) mutateTallied(child.kindGenome);
  }
  static constexpr int32_t mutationDecisions = 2;
  static constexpr int32_t cutLengths[] = {12, 27, 24};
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
      mutateTallied(child.animalGenome);
      mutateTallied(child.kindGenome);
    }
  }
  static constexpr int32_t mutationDecisions = 1;
  static constexpr int32_t cutLengths[] = {12, 27, 20};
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
    if (platform::rand() % 1000 < 20) mutateTallied(child.genome);
    if (platform::rand() % 1000 < 50) mutateTallied(child.plantGenome);
  }
  static constexpr int32_t mutationDecisions = 2;
  static constexpr int32_t cutLengths[] = {12, 9};
};

// What a section drew, for breedingDraws: the partner walks' draws, the births that drew their
// offsets and those that went on to their genomes.
struct SectionDraws {
  int64_t partner = 0;
  int64_t placed = 0;
  int64_t born = 0;
};

template <class Kind>
void tally(const SectionDraws& d) {
  breedingDraws.add(Kind::count(living), d.partner);
  breedingDraws.add(Kind::scatterRange, 2 * d.placed);
  for (int32_t length : Kind::cutLengths) breedingDraws.add(length, d.born);  // every genome keeps its length
  breedingDraws.add(1000, Kind::mutationDecisions * d.born);
}

// Walks the cursor on until a draw of rand() % count is at most the steps taken so far. A step
// from the last member goes to the second: the head can be chosen only until the cursor first
// leaves it.
template <class Kind>
typename Kind::Member* pickPartner(typename Kind::Member*& cursor, SectionDraws& draws) {
  const int32_t count = Kind::count(living);
  int32_t steps = 0;
  for (; platform::rand() % count > steps; ++steps) {
    auto* successor = Kind::next(cursor);
    cursor = successor != nullptr ? successor : Kind::next(Kind::head(living));
  }
  draws.partner += steps + 1;
  return cursor;
}

int32_t wrap(int32_t value, int32_t size) {
  if (value < 0) return value + size;
  if (value > size - 1) return value - size;
  return value;
}

// One child of parent and partner; false when the inn has no organism of the kind left.
template <class Kind>
bool giveBirth(typename Kind::Member& parent, const typename Kind::Member& partner, SectionDraws& draws) {
  ++draws.placed;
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
  ++draws.born;
  parent.energy = e / 2;
  depositUnderCeiling(cellIndex(parent.x, parent.y), e / 6);
  return true;
}

template <class Kind>
bool mayBreed(const typename Kind::Member& candidate) {
  if (candidate.energy < Kind::breedEnergy) return false;
  // The maturity gene is the organism's own: Herbivore and Carnivore hide gene().
  return candidate.age >= static_cast<const Organism&>(candidate).gene(maturityGene);
}

// False when a birth found the inn empty: the pass ends there.
template <class Kind>
bool breedSectionLiteral(SectionDraws& draws) {
  auto* cursor = Kind::head(living);
  for (auto* parent = cursor; parent != nullptr; parent = Kind::next(parent)) {
    if (!mayBreed<Kind>(*parent)) continue;
    if (Kind::count(living) <= 1) return true;  // a kind alone has nobody to breed with
    if (!giveBirth<Kind>(*parent, *pickPartner<Kind>(cursor, draws), draws)) return false;
  }
  return true;
}

// The section's kind list as an array, and the positions in it of the candidates that breed.
template <class Member>
struct IndexedList {
  std::vector<Member*> members;
  std::vector<uint32_t> parents;
};

template <class Kind>
bool breedSectionIndexed(SectionDraws& draws) {
  static IndexedList<typename Kind::Member> list;
  list.members.clear();
  list.parents.clear();
  for (auto* m = Kind::head(living); m != nullptr; m = Kind::next(m)) {
    if (mayBreed<Kind>(*m)) list.parents.push_back(static_cast<uint32_t>(list.members.size()));
    list.members.push_back(m);
  }
  const int32_t count = Kind::count(living);
  if (list.parents.empty() || count <= 1) return true;  // a kind alone has nobody to breed with
  const FastRemainder byCount(static_cast<uint32_t>(count));
  const uint32_t size = static_cast<uint32_t>(list.members.size());
  assert(size >= 2);  // the count is the list's length
  uint32_t cursor = 0;
  for (uint32_t parent : list.parents) {
    uint32_t steps = 0;
    for (; byCount.of(static_cast<uint32_t>(platform::rand())) > steps; ++steps)
      cursor = cursor + 1 < size ? cursor + 1 : 1;
    draws.partner += steps + 1;
    if (!giveBirth<Kind>(*list.members[parent], *list.members[cursor], draws)) return false;
  }
  return true;
}

template <class Kind>
bool breedSection() {
  SectionDraws draws;
  const bool completed =
      walkMode == WalkMode::literal ? breedSectionLiteral<Kind>(draws) : breedSectionIndexed<Kind>(draws);
  tally<Kind>(draws);
  return completed;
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
  breedingDraws.clear();
  if (!breedSection<CarnivoreKind>()) return;
  if (!breedSection<HerbivoreKind>()) return;
  if (!breedSection<PlantKind>()) return;
  joinNewborns();
}

namespace {

template <class T, T* T::*Next, T* T::*Prev>
void appendAt(T*& head, T* last, T* newcomers) {
  if (newcomers == nullptr) return;
  if (head == nullptr) {
    head = newcomers;
    return;
  }
  last->*Next = newcomers;
  newcomers->*Prev = last;
}

void joinNewbornsLiteral() {
  append<Organism, &Organism::next, &Organism::prev>(living.all, newborns.all);
  append<Plant, &Plant::nextPlant, &Plant::prevPlant>(living.plants, newborns.plants);
  append<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(living.herbivores, newborns.herbivores);
  append<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(living.carnivores, newborns.carnivores);
  // The counts are left to the census, which recounts living from its all list.
  newborns = Population{};
  takeCensus();
}

// One walk of living's all list finds all four tails and counts the census on the way: the
// members of a kind stand in the all list in their kind list's order, so the last of each kind
// met is its kind list's tail. The newborns are counted after the appends.
void joinNewbornsFast() {
  CensusTally census;
  Organism* last = nullptr;
  Plant* lastPlant = nullptr;
  Herbivore* lastHerbivore = nullptr;
  Carnivore* lastCarnivore = nullptr;
  for (Organism* o = living.all; o != nullptr; o = o->next) {
    last = o;
    census.count(*o);
    switch (kindOf(*o)) {
      case OrganismKind::plant: lastPlant = static_cast<Plant*>(o); break;
      case OrganismKind::herbivore: lastHerbivore = static_cast<Herbivore*>(o); break;
      case OrganismKind::carnivore: lastCarnivore = static_cast<Carnivore*>(o); break;
      case OrganismKind::none: break;
    }
  }
  assert(lastPlant == nullptr || lastPlant->nextPlant == nullptr);
  assert(lastHerbivore == nullptr || lastHerbivore->nextOfKind == nullptr);
  assert(lastCarnivore == nullptr || lastCarnivore->nextOfKind == nullptr);
  for (const Organism* o = newborns.all; o != nullptr; o = o->next) census.count(*o);
  appendAt<Organism, &Organism::next, &Organism::prev>(living.all, last, newborns.all);
  appendAt<Plant, &Plant::nextPlant, &Plant::prevPlant>(living.plants, lastPlant, newborns.plants);
  appendAt<Herbivore, &Herbivore::nextOfKind, &Herbivore::prevOfKind>(living.herbivores, lastHerbivore,
                                                                      newborns.herbivores);
  appendAt<Carnivore, &Carnivore::nextOfKind, &Carnivore::prevOfKind>(living.carnivores, lastCarnivore,
                                                                      newborns.carnivores);
  newborns = Population{};
  census.store();
}

}  // namespace

void joinNewborns() {
  if (newborns.all == nullptr) return;
  if (walkMode == WalkMode::literal)
    joinNewbornsLiteral();
  else
    joinNewbornsFast();
}
