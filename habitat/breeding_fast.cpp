#include "habitat/breeding_fast.h"

#include "habitat/all_walk_order.h"
#include "habitat/census.h"
#include "habitat/fast_remainder.h"
#include "habitat/newborn_join.h"
#include "habitat/organism_kind.h"
#include "habitat/phase_scratch.h"
#include "habitat/walk_hint.h"

#include <algorithm>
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
// The walk draws through a DrawRun, which keeps the generator's state in a register and looks
// at sixteen draws at once, their remainders by the count taken in wide registers where the
// processor has them; elsewhere eight at once, through FastRemainder. Either way exactly (a
// count above randMax takes none: no draw reaches it).
//
// The section's walk also finds its list's tail and its members' ages, which the join and the
// census need: after a completed pass nothing has changed them, so the join walks nothing of
// living.

namespace breeding_detail {
namespace {

// A fast section's arrays, in a layout of the phase scratch that lives as long as the section:
// every member's genome words and the candidates that breed, in list order.
template <class Kind>
struct SectionArrays {
  explicit SectionArrays(std::size_t capacity);
  SectionArrays(const SectionArrays&) = delete;
  SectionArrays& operator=(const SectionArrays&) = delete;
  ~SectionArrays() { assert(phaseScratch().holds(layout)); }  // no other layout took the scratch meanwhile

  static constexpr std::size_t bytesFor(std::size_t capacity) {
    return PhaseScratch::bytesFor<typename Kind::Genes>(capacity) +
           PhaseScratch::bytesFor<typename Kind::Member*>(capacity);
  }

  uint64_t layout;
  typename Kind::Genes* genes;
  // Each birth's child takes the place of a candidate already done with, so that the first
  // `born` places hold the children in order.
  typename Kind::Member** parents;
  uint32_t parentCount = 0;
};

template <class Kind>
SectionArrays<Kind>::SectionArrays(std::size_t capacity) {
  PhaseScratch& scratch = phaseScratch();
  layout = scratch.begin(bytesFor(capacity));
  genes = scratch.take<typename Kind::Genes>(capacity);
  parents = scratch.take<typename Kind::Member*>(capacity);
}

// The prefetch helpers are inlined by force: left as calls, the compiler takes a function that
// only loads and prefetches for one without effects, and drops the calls.

// The bytes of an organism that a birth reads and writes lie in its first line or two.
[[gnu::always_inline]] inline void prefetchOrganism(const Organism* o) {
  __builtin_prefetch(o);
  __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
}

// How many births ahead a parent is asked for: its draws no longer hide much of a wait.
constexpr uint32_t parentsAhead = 4;

// Asks for what the next births will touch while this one's draws run: the parent a few births
// on, the cell of the parent after the next one (asked for births ago, so its place has come),
// and the next child (the inn's head once this child has left) with its neighbours in the inn's
// lists, which its unlink writes to. Before the first birth it asks for the first parents.
template <class Kind>
[[gnu::always_inline]] inline void prefetchNextBirths(const SectionArrays<Kind>& s, uint32_t next) {
  if (next == 0)
    for (uint32_t i = 0; i < parentsAhead && i < s.parentCount; ++i) prefetchOrganism(s.parents[i]);
  if (next + parentsAhead < s.parentCount) prefetchOrganism(s.parents[next + parentsAhead]);
  for (uint32_t i = next == 0 ? 0 : next + 1; i <= next + 1 && i < s.parentCount; ++i)
    __builtin_prefetch(&nutrients[cellIndex(s.parents[i]->x, s.parents[i]->y)]);
  if (const auto* child = Kind::head(inn)) {
    if (child->next != nullptr) __builtin_prefetch(child->next);
    if (child->prev != nullptr) __builtin_prefetch(child->prev);
    if (const auto* after = Kind::next(child)) prefetchOrganism(after);
  }
}

// The partner walk's draws: steps are taken until a draw's remainder by the count is at most
// the steps taken. Returns the steps (one draw more than that was made).
uint32_t partnerSteps(const FastRemainder& byCount) {
  uint32_t steps = 0;
  while (byCount.of(static_cast<uint32_t>(platform::rand())) > steps) ++steps;
  return steps;
}

uint32_t partnerSteps(platform::DrawRun& run, const FastRemainder& byCount, uint32_t count) {
  return run.drawWhileAbovePlace(count, [&byCount](uint32_t d) { return byCount.of(d); });
}

// Where `steps` steps take the cursor in a list of `size` members: from the head (0) to 1, and
// from the last member back to 1, the head's successor, so that past the head it goes round
// the members 1 .. size - 1.
// The remainder by size - 1 comes from `byRest`, exact: the sum stays within 32 bits (a cursor
// below the size, a walk's steps below the draws' range).
uint32_t advanceCursor(uint32_t cursor, uint32_t steps, const FastRemainder& byRest) {
  if (steps == 0) return cursor;
  if (cursor == 0) {
    cursor = 1;
    --steps;
  }
  return 1 + byRest.of(cursor - 1 + steps);
}

template <class Kind>
void countSection(CensusTally& census, OrganismKind kind, const SectionSeen<Kind>& s) {
  census.countKind(kind, static_cast<int32_t>(s.size), s.maxAge, s.ageSum);
}

// When newborns holds just this pass's children, each of age 1 since its birth, they count
// without a walk; children left waiting by an earlier pass make it walk.
void countNewbornsOfThePass(CensusTally& census, const FastPassSeen& seen) {
  if (newborns.plantCount != static_cast<int32_t>(seen.plants.born) ||
      newborns.herbivoreCount != static_cast<int32_t>(seen.herbivores.born) ||
      newborns.carnivoreCount != static_cast<int32_t>(seen.carnivores.born)) {
    countNewborns(census);
    return;
  }
  census.countKind(OrganismKind::carnivore, newborns.carnivoreCount, 1, newborns.carnivoreCount);
  census.countKind(OrganismKind::herbivore, newborns.herbivoreCount, 1, newborns.herbivoreCount);
  census.countKind(OrganismKind::plant, newborns.plantCount, 1, newborns.plantCount);
}

// The newborn plants will join the plant list's tail in newborns' order: this pass's children
// last-born first, then any left waiting by an earlier pass. Plants breed last, so once their
// section has completed nothing changes newborns before the join. Born last, they also head
// newborns' all list: the upkeep walk's order takes them here, while their array is there.
void hintNewbornPlants(const SectionArrays<PlantKind>& arrays, uint32_t born) {
  if (newborns.plantCount == static_cast<int32_t>(born)) {
    // The hint notes each child's cell: its place is asked for a little ahead.
    constexpr uint32_t childrenAhead = 16;
    for (uint32_t i = born; i > 0; --i) {
      if (i > childrenAhead) __builtin_prefetch(&arrays.parents[i - 1 - childrenAhead]->x);
      plantWalkHint.append(arrays.parents[i - 1]);
    }
    for (uint32_t i = born; i > 0; --i) allWalkOrder.append(arrays.parents[i - 1]);
    return;
  }
  for (const Plant* p = newborns.plants; p != nullptr; p = p->nextPlant) plantWalkHint.append(p);
}

// The newborns join the all list's tail in newborns' order. When newborns holds just this
// pass's children, that is each kind's children last-born first, the plants (born last) first,
// which hintNewbornPlants gave: the animals' kind lists give the few others. Children left
// waiting by an earlier pass make it walk, past the plants already given.
void hintNewbornAnimals(const FastPassSeen& seen) {
  const bool plantsGiven = newborns.plantCount == static_cast<int32_t>(seen.plants.born);
  if (plantsGiven && newborns.herbivoreCount == static_cast<int32_t>(seen.herbivores.born) &&
      newborns.carnivoreCount == static_cast<int32_t>(seen.carnivores.born)) {
    for (const Herbivore* h = newborns.herbivores; h != nullptr; h = h->nextOfKind) allWalkOrder.append(h);
    for (const Carnivore* c = newborns.carnivores; c != nullptr; c = c->nextOfKind) allWalkOrder.append(c);
    return;
  }
  uint32_t skip = plantsGiven ? seen.plants.born : 0;
  for (const Organism* o = newborns.all; o != nullptr; o = o->next) {
    if (skip > 0)
      --skip;
    else
      allWalkOrder.append(o);
  }
}

// Walks living's list of the kind into the arrays and what the join needs into `seen`.
template <class Kind>
void indexSection(SectionArrays<Kind>& s, SectionSeen<Kind>& seen, std::size_t capacity) {
  constexpr bool plants = std::is_same_v<Kind, PlantKind>;
  if constexpr (plants) plantWalkHint.start(capacity);
  for (auto* m = Kind::head(living); m != nullptr; m = Kind::next(m)) {
    assert(seen.size < capacity);  // the list is as long as its count
    if constexpr (plants) plantWalkHint.visit(m);
    if (mayBreed<Kind>(*m)) s.parents[s.parentCount++] = m;
    s.genes[seen.size++] = Kind::genesOf(*m);
    seen.tail = m;
    if (m->age > seen.maxAge) seen.maxAge = m->age;
    seen.ageSum += m->age;
  }
  if constexpr (plants) plantWalkHint.finish();
}

template <class Kind>
bool breedFromArrays(SectionArrays<Kind>& s, SectionSeen<Kind>& seen, SectionDraws& draws) {
  const int32_t count = Kind::count(living);
  if (s.parentCount == 0 || count <= 1) return true;  // a kind alone has nobody to breed with
  assert(seen.size >= 2);                             // the count is the list's length
  const FastRemainder byCount(static_cast<uint32_t>(count));
  const FastRemainder byRest(seen.size - 1);
  prefetchNextBirths<Kind>(s, 0);
  uint32_t cursor = 0;
  for (uint32_t i = 0; i < s.parentCount; ++i) {
    uint32_t steps;
    if (platform::DrawRun::available()) {
      platform::DrawRun run;  // ends before the birth's own draws
      steps = partnerSteps(run, byCount, static_cast<uint32_t>(count));
    } else {
      steps = partnerSteps(byCount);
    }
    cursor = advanceCursor(cursor, steps, byRest);
    // The partner's words lie anywhere in the array: asked for before the birth's first draws,
    // they come while the child is placed and linked.
    __builtin_prefetch(&s.genes[cursor]);
    draws.partner += steps + 1;
    if (!giveBirth<Kind>(*s.parents[i], s.genes[cursor], draws)) return false;
    s.parents[seen.born++] = Kind::head(newborns);  // born <= i: that candidate is done with
    prefetchNextBirths<Kind>(s, i + 1);
  }
  return true;
}

}  // namespace

template <class Kind>
bool breedSectionFast(SectionSeen<Kind>& seen, SectionDraws& draws) {
  const auto capacity = static_cast<std::size_t>(Kind::count(living));
  SectionArrays<Kind> arrays(capacity);
  indexSection<Kind>(arrays, seen, capacity);
  if (!breedFromArrays<Kind>(arrays, seen, draws)) return false;
  if constexpr (std::is_same_v<Kind, PlantKind>) hintNewbornPlants(arrays, seen.born);
  return true;
}

template bool breedSectionFast<CarnivoreKind>(SectionSeen<CarnivoreKind>&, SectionDraws&);
template bool breedSectionFast<HerbivoreKind>(SectionSeen<HerbivoreKind>&, SectionDraws&);
template bool breedSectionFast<PlantKind>(SectionSeen<PlantKind>&, SectionDraws&);

std::size_t sectionBytesFor(const KindCounts& capacity) {
  return std::max({SectionArrays<CarnivoreKind>::bytesFor(static_cast<std::size_t>(capacity.carnivores)),
                   SectionArrays<HerbivoreKind>::bytesFor(static_cast<std::size_t>(capacity.herbivores)),
                   SectionArrays<PlantKind>::bytesFor(static_cast<std::size_t>(capacity.plants))});
}

// The kind tails are the sections' tails; the all list's tail is the one of them that nothing
// follows in the all list.
void joinAfterFastPass(const FastPassSeen& seen) {
  Plant* lastPlant = seen.plants.tail;
  Herbivore* lastHerbivore = seen.herbivores.tail;
  Carnivore* lastCarnivore = seen.carnivores.tail;
  Organism* last = nullptr;
  for (Organism* tail : {static_cast<Organism*>(lastPlant), static_cast<Organism*>(lastHerbivore),
                         static_cast<Organism*>(lastCarnivore)})
    if (tail != nullptr && tail->next == nullptr) last = tail;
  assert((last == nullptr) == (living.all == nullptr));
  CensusTally census;
  countSection(census, OrganismKind::carnivore, seen.carnivores);
  countSection(census, OrganismKind::herbivore, seen.herbivores);
  countSection(census, OrganismKind::plant, seen.plants);
  countNewbornsOfThePass(census, seen);
  hintNewbornAnimals(seen);
  appendNewborns(last, lastPlant, lastHerbivore, lastCarnivore);
  census.store();
}

}  // namespace breeding_detail
