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

// Lays out living's members of the kind and hands each to `placed` where it ends, in list
// order. The walk orders know the list's order as `expected` places, aheadAt(0) to
// aheadAt(expected - 1), to ask ahead by; expected is 0 when they do not.
// Returns the member the walk stopped at: it and the ones after it stay where they are.
template <class Links, class AheadAt, class Then>
typename Links::Member* layOutKind(std::size_t expected, AheadAt aheadAt, Then placed) {
  using T = typename Links::Member;
  Organism* block = firstBlockOf<T>();
  T* m = Links::head(living);
  for (std::size_t i = 0; m != nullptr && isOrganismMemory(m); ++i) {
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
    block = organismBlockAfter(place);
  }
  return m;
}

}  // namespace

void layOutInWalkOrder() {
  // After breeding's join the plant hint holds the whole plant list in order. The walk rewrites
  // it with the new places as it goes, each entry after it was read.
  std::size_t plants = plantWalkHint.expectedCount();
  if (plants != static_cast<std::size_t>(living.plantCount)) plants = 0;
  plantWalkHint.clear();
  const auto formerPlace = [](std::size_t i) { return plantWalkHint.formerlyAt(i); };
  for (const Plant* p = layOutKind<PlantLinks>(plants, formerPlace, [](const Plant* p) { plantWalkHint.append(p); });
       p != nullptr; p = p->nextPlant)
    plantWalkHint.append(p);
  layOutKind<HerbivoreLinks>(
      0, [](std::size_t) -> const Herbivore* { return nullptr; }, [](const Herbivore*) {});
  allWalkOrder.clear();
  for (const Organism* o = living.all; o != nullptr; o = o->next) allWalkOrder.append(o);
}

void layOutInWalkOrderWhenDue(int32_t generationNumber) {
  const int32_t interval = living.plantCount >= manyPlants ? relocationInterval : sparseRelocationInterval;
  if (generationNumber % interval == 0) layOutInWalkOrder();
}
