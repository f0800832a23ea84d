#include "habitat/relocation.h"

#include "habitat/all_walk_order.h"
#include "habitat/organism_memory.h"
#include "habitat/population.h"
#include "habitat/upkeep.h"
#include "habitat/walk_hint.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>

// How a kind is laid out: its list is walked once, and its i-th member is exchanged with the
// organism in the kind's i-th block of organism memory (seeding builds each kind's organisms
// one after another). The blocks before it hold the members before it already, so what stands
// there is a member further on, or one of the inn or of newborns; after the exchange each
// object's links, and the links and heads that lead to it, are mended. Both objects are of the
// class, so the sizes agree and each object keeps its class. The walk stops at the first block
// that holds another class, and at the first member outside organism memory.

namespace {

// A kind's list in living and its links, with the links' offsets for asking ahead.
template <class T, T* Population::*Head, T* T::*Next, T* T::*Prev, std::size_t NextOffset, std::size_t PrevOffset>
struct KindLinks {
  using Member = T;
  static T*& head(Population& p) { return p.*Head; }
  static T*& next(T* m) { return m->*Next; }
  static T*& prev(T* m) { return m->*Prev; }
  static constexpr std::size_t nextOffset = NextOffset;
  static constexpr std::size_t prevOffset = PrevOffset;
};

// The classes have virtual functions, so they are not of standard layout, but their members'
// offsets are fixed, and GCC and Clang give them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
using PlantLinks = KindLinks<Plant, &Population::plants, &Plant::nextPlant, &Plant::prevPlant,
                             offsetof(Plant, nextPlant), offsetof(Plant, prevPlant)>;
using HerbivoreLinks = KindLinks<Herbivore, &Population::herbivores, &Herbivore::nextOfKind, &Herbivore::prevOfKind,
                                 offsetof(Herbivore, nextOfKind), offsetof(Herbivore, prevOfKind)>;
constexpr std::size_t nextOffset = offsetof(Organism, next);
constexpr std::size_t prevOffset = offsetof(Organism, prev);
#pragma GCC diagnostic pop

template <class P>
void exchangeIn(P& p, P a, P b) {
  if (p == a)
    p = b;
  else if (p == b)
    p = a;
}

// Points the links that lead to o from its neighbours back at it.
template <class Links>
void mendAround(typename Links::Member* o) {
  if (o->next != nullptr) o->next->prev = o;
  if (o->prev != nullptr) o->prev->next = o;
  if (Links::next(o) != nullptr) Links::prev(Links::next(o)) = o;
  if (Links::prev(o) != nullptr) Links::next(Links::prev(o)) = o;
}

// Exchanges the objects at a and b, two organisms of one class, with every pointer to them.
template <class Links>
void exchange(typename Links::Member* a, typename Links::Member* b) {
  using T = typename Links::Member;
  // Byte for byte, as the objects are: both are of one class, so each keeps its dispatch
  // table, and no member of theirs is called on the way.
  alignas(T) unsigned char held[sizeof(T)];
  std::memcpy(held, static_cast<const void*>(a), sizeof(T));
  std::memcpy(static_cast<void*>(a), static_cast<const void*>(b), sizeof(T));
  std::memcpy(static_cast<void*>(b), held, sizeof(T));
  for (T* o : {a, b}) {
    // A link from one of the two to the other still holds the other's old place.
    exchangeIn<Organism*>(o->next, a, b);
    exchangeIn<Organism*>(o->prev, a, b);
    exchangeIn<T*>(Links::next(o), a, b);
    exchangeIn<T*>(Links::prev(o), a, b);
  }
  mendAround<Links>(a);
  mendAround<Links>(b);
  for (Population* p : {&living, &inn, &newborns}) {
    exchangeIn<Organism*>(p->all, a, b);
    exchangeIn<T*>(Links::head(*p), a, b);
  }
  exchangeIn<Organism*>(cursor, a, b);
}

// The first block of organism memory that holds a T, found once for each lifetime of the
// memory: blocks are never given back one by one, so a block found stays one.
template <class T>
Organism* firstBlockOf() {
  static uint64_t lifetime = 0;
  static Organism* first = nullptr;
  if (first == nullptr || lifetime != organismMemoryLifetime()) {
    Organism* block = firstOrganismBlock();
    while (block != nullptr && typeid(*block) != typeid(T)) block = organismBlockAfter(block);
    first = block;
    lifetime = organismMemoryLifetime();
  }
  return first;
}

// How many places ahead the walk asks for the members it will move (by the order it expects),
// and for the neighbours of the organisms in the blocks it will move them to, which their
// exchanges mend.
constexpr std::size_t membersAhead = 32;
constexpr std::size_t neighboursAhead = 8;
constexpr std::size_t blocksAhead = 24;

// Asks for the neighbours of the organism neighboursAhead blocks past `block`. Read as words,
// so that the place need not hold an organism (past the kind's blocks); nothing is asked for
// past the memory handed out.
template <class Links>
[[gnu::always_inline]] inline void askForNeighbours(const Organism* block) {
  using T = typename Links::Member;
  // Asked for so far ahead that its links are in the cache by the time they are read below.
  const char* further = reinterpret_cast<const char*>(block) + blocksAhead * organismBlockBytes<T>;
  __builtin_prefetch(further, 1);
  __builtin_prefetch(further + sizeof(T) - 1, 1);
  const char* ahead = reinterpret_cast<const char*>(block) + neighboursAhead * organismBlockBytes<T>;
  if (!isOrganismMemory(ahead + sizeof(T) - 1)) return;
  for (std::size_t offset : {nextOffset, prevOffset, Links::nextOffset, Links::prevOffset}) {
    const void* neighbour;
    std::memcpy(&neighbour, ahead + offset, sizeof neighbour);
    __builtin_prefetch(neighbour, 1);
  }
}

// What laying out a kind did: the member the walk stopped at (it and the ones after it stay
// where they are; null when it placed them all) and how many it placed.
template <class T>
struct KindLaidOut {
  T* stopped;
  std::size_t placed;
};

// Lays out living's members of the kind and hands each to `placed` where it ends, in list
// order. The walk orders know the list's order as `expected` places, aheadAt(0) to
// aheadAt(expected - 1), to ask ahead by; expected is 0 when they do not.
template <class Links, class AheadAt, class Then>
KindLaidOut<typename Links::Member> layOutKind(std::size_t expected, AheadAt aheadAt, Then placed) {
  using T = typename Links::Member;
  Organism* block = firstBlockOf<T>();
  T* m = Links::head(living);
  std::size_t i = 0;
  for (; m != nullptr && isOrganismMemory(m); ++i) {
    if (block == nullptr || typeid(*block) != typeid(T)) break;
    if (i + membersAhead < expected)
      if (const char* ahead = reinterpret_cast<const char*>(aheadAt(i + membersAhead))) {
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(ahead + sizeof(T) - 1, 1);
      }
    askForNeighbours<Links>(block);
    auto* place = static_cast<T*>(block);
    if (m != place) exchange<Links>(m, place);
    placed(place);
    m = Links::next(place);
    block = organismBlockAfterClass(place);
  }
  return {m, i};
}

// The new place of each of a kind's members in the all list's order: the i-th member of the kind
// met there now stands in the kind's i-th block. Handles of the kind's `blocks` blocks tell its
// members, by place alone.
template <class T>
class KindRenumbering {
public:
  KindRenumbering(std::size_t blocks, std::size_t placed) : placed_(static_cast<uint32_t>(placed)) {
    if (const Organism* first = firstBlockOf<T>()) {
      first_ = organismHandle(first);
      end_ = first_ + static_cast<uint32_t>(blocks) * step;
    }
  }
  bool holds(uint32_t h) const { return h >= first_ && h < end_; }
  uint32_t next() { return first_ + met_++ * step; }
  // Every member of the kind was met, each in its own block.
  bool complete() const { return met_ == placed_; }

private:
  static constexpr uint32_t step = organismBlockBytes<T> / organismBlockAlignment;
  uint32_t first_ = 0;
  uint32_t end_ = 0;
  uint32_t placed_;
  uint32_t met_ = 0;
};

// Gives the upkeep walk's order the new places without walking the all list, which waits on
// every member in turn. The order holds that list as it stands: upkeep kept its survivors and the
// join appended the newborns. The all list holds each kind in its kind list's order, so the i-th
// plant met there is the plant list's i-th, now in the plants' i-th block; the carnivores stayed.
// False when the order did not hold every living member of the kinds moved, each once.
bool renumberAllWalkOrder(std::size_t plantsPlaced, std::size_t herbivoresPlaced) {
  const auto livingCount =
      static_cast<std::size_t>(living.plantCount) + living.herbivoreCount + living.carnivoreCount;
  if (allWalkOrder.expectedCount() != livingCount) return false;
  KindRenumbering<Plant> plants(living.plantCount + inn.plantCount + newborns.plantCount, plantsPlaced);
  KindRenumbering<Herbivore> herbivores(living.herbivoreCount + inn.herbivoreCount + newborns.herbivoreCount,
                                        herbivoresPlaced);
  allWalkOrder.rewrite([&](uint32_t h) {
    if (plants.holds(h)) return plants.next();
    if (herbivores.holds(h)) return herbivores.next();
    return h;
  });
  return plants.complete() && herbivores.complete();
}

}  // namespace

void layOutInWalkOrder() {
  // After breeding's join the plant hint holds the whole plant list in order. The walk rewrites
  // it with the new places as it goes, each entry after it was read.
  std::size_t plants = plantWalkHint.expectedCount();
  if (plants != static_cast<std::size_t>(living.plantCount)) plants = 0;
  plantWalkHint.clear();
  const auto formerPlace = [](std::size_t i) { return plantWalkHint.formerlyAt(i); };
  const auto plantsLaid =
      layOutKind<PlantLinks>(plants, formerPlace, [](const Plant* p) { plantWalkHint.append(p); });
  for (const Plant* p = plantsLaid.stopped; p != nullptr; p = p->nextPlant) plantWalkHint.append(p);
  const auto herbivoresLaid = layOutKind<HerbivoreLinks>(
      0, [](std::size_t) -> const Herbivore* { return nullptr; }, [](const Herbivore*) {});
  // With every member of both kinds placed, upkeep's order can be renumbered; otherwise, or when
  // it did not hold the list, it is rebuilt from the list.
  if (plantsLaid.stopped == nullptr && herbivoresLaid.stopped == nullptr &&
      renumberAllWalkOrder(plantsLaid.placed, herbivoresLaid.placed))
    return;
  allWalkOrder.clear();
  for (const Organism* o = living.all; o != nullptr; o = o->next) allWalkOrder.append(o);
}

void layOutInWalkOrderWhenDue(int32_t generationNumber) {
  const int32_t interval = living.plantCount >= manyPlants ? relocationInterval : sparseRelocationInterval;
  if (generationNumber % interval == 0) layOutInWalkOrder();
}
