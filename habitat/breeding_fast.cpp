#include "habitat/breeding_fast.h"

#include "habitat/census.h"
#include "habitat/fast_remainder.h"
#include "habitat/newborn_join.h"
#include "habitat/organism_kind.h"
#include "habitat/phase_scratch.h"

#include <algorithm>
#include <cassert>

// A fast section gives the same births from the same draws as the plain one. Living's lists do
// not change during a pass, so a section holds its kind's list in an array and walks the
// partner cursor as an index: a step from the last member goes to index 1, the head's
// successor. A birth reads of its partner only the genome words, which no birth changes in a
// living member, so the array holds those words and a walk touches no organism at all. Nor
// does a birth change any candidate's energy or age (the child comes from the inn), so the
// candidates that breed are known from the one walk of the list at the start. The count,
// fixed for the section, takes its remainders through FastRemainder, exactly, and the walk
// draws through a DrawRun, which keeps the generator's state in a register.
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
  typename Kind::Member** parents = nullptr;  // the candidates that breed, in list order
  uint32_t size = 0;
  uint32_t parentCount = 0;
  typename Kind::Member* tail = nullptr;
  int32_t maxAge = 0;
  int64_t ageSum = 0;
  int64_t born = 0;  // children the section put into newborns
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

// The partner walk: moves the cursor on until a draw's remainder by the count is at most the
// steps taken, asking on the way for the partners' words a little ahead of it. Returns the
// steps taken (one draw more than that was made).
template <class Kind, class Draw>
uint32_t walkCursor(const IndexedSection<Kind>& s, const FastRemainder& byCount, uint32_t lookahead,
                    uint32_t& cursor, Draw draw) {
  uint32_t steps = 0;
  for (; byCount.of(static_cast<uint32_t>(draw())) > steps; ++steps) {
    cursor = cursor + 1 < s.size ? cursor + 1 : 1;
    const uint32_t ahead = cursor + lookahead;
    __builtin_prefetch(&s.genes[ahead < s.size ? ahead : ahead - s.size + 1]);
  }
  return steps;
}

template <class Kind>
void countSection(CensusTally& census, OrganismKind kind) {
  const auto& s = section<Kind>();
  census.countKind(kind, static_cast<int32_t>(s.size), s.maxAge, s.ageSum);
}

// When newborns holds just this pass's children, each of age 1 since its birth, they count
// without a walk; children left waiting by an earlier pass make it walk.
void countNewbornsOfThePass(CensusTally& census) {
  if (newborns.plantCount != section<PlantKind>().born || newborns.herbivoreCount != section<HerbivoreKind>().born ||
      newborns.carnivoreCount != section<CarnivoreKind>().born) {
    countNewborns(census);
    return;
  }
  census.countKind(OrganismKind::carnivore, newborns.carnivoreCount, 1, newborns.carnivoreCount);
  census.countKind(OrganismKind::herbivore, newborns.herbivoreCount, 1, newborns.herbivoreCount);
  census.countKind(OrganismKind::plant, newborns.plantCount, 1, newborns.plantCount);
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
  for (auto* m = Kind::head(living); m != nullptr; m = Kind::next(m)) {
    assert(s.size < capacity);  // the list is as long as its count
    if (mayBreed<Kind>(*m)) s.parents[s.parentCount++] = m;
    s.genes[s.size++] = Kind::genesOf(*m);
    s.tail = m;
    if (m->age > s.maxAge) s.maxAge = m->age;
    s.ageSum += m->age;
  }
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
  // How far ahead of the cursor its walk asks for the partners' words: two lines.
  const uint32_t lookahead = std::min<uint32_t>(s.size - 1, 128 / sizeof(typename Kind::Genes));
  prefetchNextBirths<Kind>(s, 0);
  uint32_t cursor = 0;
  for (uint32_t i = 0; i < s.parentCount; ++i) {
    uint32_t steps;
    if (platform::DrawRun::available()) {
      platform::DrawRun run;  // ends before the birth's own draws
      steps = walkCursor(s, byCount, lookahead, cursor, [&run] { return run.next(); });
    } else {
      steps = walkCursor(s, byCount, lookahead, cursor, platform::rand);
    }
    draws.partner += steps + 1;
    if (!giveBirth<Kind>(*s.parents[i], s.genes[cursor], draws)) return false;
    ++s.born;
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
  appendNewborns(last, lastPlant, lastHerbivore, lastCarnivore);
  census.store();
  return true;
}

}  // namespace breeding_detail
