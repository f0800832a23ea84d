#include "habitat/breeding_fast.h"

#include "habitat/all_walk_order.h"

#include "habitat/census.h"
#include "habitat/fast_remainder.h"
#include "habitat/newborn_join.h"
#include "habitat/organism_kind.h"
#include "habitat/phase_scratch.h"
#include "habitat/walk_hint.h"

#include <cassert>
#include <type_traits>

// A fast section gives the same births from the same draws as the plain one. Living's lists do
// not change during a pass, so a section holds its kind's list in an array and keeps the
// partner cursor as an index: a step from the last member goes to index 1, the head's
// successor. A walk's draws alone decide how many steps it takes, and the cursor moves that
// far at once when they stop. A birth reads of its partner only the genome words, which no
// birth changes in a living member, so the array holds those words and a walk touches no
// organism at all. Nor does a birth change any candidate's energy or age (the child comes from
// the inn), so the candidates that breed are known from the one walk of the list at the start.
// The count, fixed for the section, takes its remainders through FastRemainder, exactly, and
// the walk draws through a DrawRun, which keeps the generator's state in a register.
//
// The section's walk also finds its list's tail and its members' ages, which the join and the
// census need: after a completed pass nothing has changed them, so the join walks nothing of
// living.

namespace breeding_detail {
namespace {

// What a section saw of its kind list; its arrays live in the phase scratch until the next
// section begins.
template <class Kind>
struct IndexedSection {
  bool indexed = false;
  typename Kind::Genes* genes = nullptr;  // every member's genome words, in list order
  // The candidates that breed, in list order. Each birth's child takes the place of a
  // candidate already done with, so that the first `born` places hold the children in order.
  typename Kind::Member** parents = nullptr;
  uint32_t size = 0;
  uint32_t parentCount = 0;
  typename Kind::Member* tail = nullptr;
  int32_t maxAge = 0;
  int64_t ageSum = 0;
  uint32_t born = 0;  // children the section put into newborns
};

template <class Kind>
IndexedSection<Kind>& section() {
  static IndexedSection<Kind> s;
  return s;
}

// The prefetch helpers are inlined by force: left as calls, the compiler takes a function that
// only loads and prefetches for one without effects, and drops the calls.

// The bytes of an organism that a birth reads and writes lie in its first line or two.
[[gnu::always_inline]] inline void prefetchOrganism(const Organism* o) {
  __builtin_prefetch(o);
  __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
}

// Asks for what the next births will touch while this one's draws run: the parent after next,
// the next parent's cell, and the next child (the inn's head once this child has left) with
// its neighbours in the inn's lists, which its unlink writes to.
template <class Kind>
[[gnu::always_inline]] inline void prefetchNextBirths(const IndexedSection<Kind>& s, uint32_t next) {
  if (next + 1 < s.parentCount) prefetchOrganism(s.parents[next + 1]);
  if (next < s.parentCount) __builtin_prefetch(&nutrients[cellIndex(s.parents[next]->x, s.parents[next]->y)]);
  if (const auto* child = Kind::head(inn)) {
    if (child->next != nullptr) __builtin_prefetch(child->next);
    if (child->prev != nullptr) __builtin_prefetch(child->prev);
    if (const auto* after = Kind::next(child)) prefetchOrganism(after);
  }
}

// The partner walk's draws: steps are taken until a draw's remainder by the count is at most
// the steps taken. Returns the steps (one draw more than that was made).
template <class Draw>
uint32_t partnerSteps(const FastRemainder& byCount, Draw draw) {
  uint32_t steps = 0;
  while (byCount.of(static_cast<uint32_t>(draw())) > steps) ++steps;
  return steps;
}

// Where `steps` steps take the cursor in a list of `size` members: from the head (0) to 1, and
// from the last member back to 1, the head's successor, so that past the head it goes round
// the members 1 .. size - 1.
uint32_t advanceCursor(uint32_t cursor, uint32_t steps, uint32_t size) {
  if (steps == 0) return cursor;
  if (cursor == 0) {
    cursor = 1;
    --steps;
  }
  return 1 + static_cast<uint32_t>((uint64_t{cursor} - 1 + steps) % (size - 1));
}

template <class Kind>
void countSection(CensusTally& census, OrganismKind kind) {
  const auto& s = section<Kind>();
  census.countKind(kind, static_cast<int32_t>(s.size), s.maxAge, s.ageSum);
}

// When newborns holds just this pass's children, each of age 1 since its birth, they count
// without a walk; children left waiting by an earlier pass make it walk.
void countNewbornsOfThePass(CensusTally& census) {
  const auto born = [](const auto& s) { return static_cast<int32_t>(s.born); };
  if (newborns.plantCount != born(section<PlantKind>()) || newborns.herbivoreCount != born(section<HerbivoreKind>()) ||
      newborns.carnivoreCount != born(section<CarnivoreKind>())) {
    countNewborns(census);
    return;
  }
  census.countKind(OrganismKind::carnivore, newborns.carnivoreCount, 1, newborns.carnivoreCount);
  census.countKind(OrganismKind::herbivore, newborns.herbivoreCount, 1, newborns.herbivoreCount);
  census.countKind(OrganismKind::plant, newborns.plantCount, 1, newborns.plantCount);
}

// The newborn plants join the plant list's tail in newborns' order: this pass's children
// last-born first, then any left waiting by an earlier pass.
void hintNewbornPlants() {
  const auto& s = section<PlantKind>();
  if (newborns.plantCount == static_cast<int32_t>(s.born)) {
    for (uint32_t i = s.born; i > 0; --i) plantWalkHint.append(s.parents[i - 1]);
    return;
  }
  for (const Plant* p = newborns.plants; p != nullptr; p = p->nextPlant) plantWalkHint.append(p);
}

// The newborns join the all list's tail in newborns' order. When newborns holds just this
// pass's children, that is each kind's children last-born first, the plants (born last) first:
// the plants' array is still there to give theirs, the animals' kind lists give the few others.
// Children left waiting by an earlier pass make it walk.
void hintNewborns() {
  const auto& plants = section<PlantKind>();
  if (newborns.plantCount != static_cast<int32_t>(plants.born) ||
      newborns.herbivoreCount != static_cast<int32_t>(section<HerbivoreKind>().born) ||
      newborns.carnivoreCount != static_cast<int32_t>(section<CarnivoreKind>().born)) {
    for (const Organism* o = newborns.all; o != nullptr; o = o->next) allWalkOrder.append(o);
    return;
  }
  for (uint32_t i = plants.born; i > 0; --i) allWalkOrder.append(plants.parents[i - 1]);
  for (const Herbivore* h = newborns.herbivores; h != nullptr; h = h->nextOfKind) allWalkOrder.append(h);
  for (const Carnivore* c = newborns.carnivores; c != nullptr; c = c->nextOfKind) allWalkOrder.append(c);
}

}  // namespace

void forgetIndexedSections() {
  section<CarnivoreKind>().indexed = false;
  section<HerbivoreKind>().indexed = false;
  section<PlantKind>().indexed = false;
}

template <class Kind>
bool indexSection() {
  auto& s = section<Kind>();
  s = {};
  const auto capacity = static_cast<std::size_t>(Kind::count(living));
  PhaseScratch& scratch = phaseScratch();
  if (!scratch.begin(PhaseScratch::bytesFor<typename Kind::Genes>(capacity) +
                     PhaseScratch::bytesFor<typename Kind::Member*>(capacity)))
    return false;
  s.genes = scratch.take<typename Kind::Genes>(capacity);
  s.parents = scratch.take<typename Kind::Member*>(capacity);
  constexpr bool plants = std::is_same_v<Kind, PlantKind>;
  if constexpr (plants) plantWalkHint.start(capacity);
  for (auto* m = Kind::head(living); m != nullptr; m = Kind::next(m)) {
    assert(s.size < capacity);  // the list is as long as its count
    if constexpr (plants) plantWalkHint.visit(m);
    if (mayBreed<Kind>(*m)) s.parents[s.parentCount++] = m;
    s.genes[s.size++] = Kind::genesOf(*m);
    s.tail = m;
    if (m->age > s.maxAge) s.maxAge = m->age;
    s.ageSum += m->age;
  }
  if constexpr (plants) plantWalkHint.finish();
  s.indexed = true;
  return true;
}

template <class Kind>
bool breedIndexedSection(SectionDraws& draws) {
  auto& s = section<Kind>();
  const int32_t count = Kind::count(living);
  if (s.parentCount == 0 || count <= 1) return true;  // a kind alone has nobody to breed with
  assert(s.size >= 2);  // the count is the list's length
  const FastRemainder byCount(static_cast<uint32_t>(count));
  prefetchNextBirths<Kind>(s, 0);
  uint32_t cursor = 0;
  for (uint32_t i = 0; i < s.parentCount; ++i) {
    uint32_t steps;
    if (platform::DrawRun::available()) {
      platform::DrawRun run;  // ends before the birth's own draws
      steps = partnerSteps(byCount, [&run] { return run.next(); });
    } else {
      steps = partnerSteps(byCount, platform::rand);
    }
    cursor = advanceCursor(cursor, steps, s.size);
    draws.partner += steps + 1;
    if (!giveBirth<Kind>(*s.parents[i], s.genes[cursor], draws)) return false;
    s.parents[s.born++] = Kind::head(newborns);  // born <= i: that candidate is done with
    prefetchNextBirths<Kind>(s, i + 1);
  }
  return true;
}

template bool indexSection<CarnivoreKind>();
template bool indexSection<HerbivoreKind>();
template bool indexSection<PlantKind>();
template bool breedIndexedSection<CarnivoreKind>(SectionDraws&);
template bool breedIndexedSection<HerbivoreKind>(SectionDraws&);
template bool breedIndexedSection<PlantKind>(SectionDraws&);

// The kind tails are the sections' tails; the all list's tail is the one of them that nothing
// follows in the all list.
bool joinAfterIndexedSections() {
  if (!section<CarnivoreKind>().indexed || !section<HerbivoreKind>().indexed || !section<PlantKind>().indexed)
    return false;
  Plant* lastPlant = section<PlantKind>().tail;
  Herbivore* lastHerbivore = section<HerbivoreKind>().tail;
  Carnivore* lastCarnivore = section<CarnivoreKind>().tail;
  Organism* last = nullptr;
  for (Organism* tail : {static_cast<Organism*>(lastPlant), static_cast<Organism*>(lastHerbivore),
                         static_cast<Organism*>(lastCarnivore)})
    if (tail != nullptr && tail->next == nullptr) last = tail;
  assert((last == nullptr) == (living.all == nullptr));
  CensusTally census;
  countSection<CarnivoreKind>(census, OrganismKind::carnivore);
  countSection<HerbivoreKind>(census, OrganismKind::herbivore);
  countSection<PlantKind>(census, OrganismKind::plant);
  countNewbornsOfThePass(census);
  hintNewbornPlants();
  hintNewborns();
  appendNewborns(last, lastPlant, lastHerbivore, lastCarnivore);
  census.store();
  return true;
}

}  // namespace breeding_detail
